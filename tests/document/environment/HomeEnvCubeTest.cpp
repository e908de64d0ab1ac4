#include "document/DocumentTestSupport.h"
#include "document/environment/EnvCubeSignals.h"
#include "document/environment/HomeEnvCube.h"
#include "foundation/SignalSaferGroup.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct CubeDeleter {
    void operator()(HomeEnvCube* cube) const { cube->destroy(); }
};
using CubePtr = std::unique_ptr<HomeEnvCube, CubeDeleter>;

CubePtr makeCube(const Ogre::Vector3& position = Ogre::Vector3(0, 0, 1))
{
    CubePtr cube(new HomeEnvCube);
    cube->setPosition3d(position);
    return cube;
}

TEST(HomeEnvCube, NewCubeDefaults)
{
    CubePtr a = makeCube();
    CubePtr b = makeCube();
    EXPECT_EQ(a->scale3d(), Ogre::Vector3(3, 3, 3));
    EXPECT_EQ(a->viewOffset(), Ogre::Vector3::ZERO);
    EXPECT_EQ(a->layerId(), 100);
    EXPECT_FALSE(a->isVisible(true));
    EXPECT_TRUE(a->isVisible(false));
    EXPECT_TRUE(a->name().isEmpty());
    const QRegularExpression braced("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    EXPECT_TRUE(braced.match(a->guid()).hasMatch()) << a->guid().toStdString();
    EXPECT_NE(a->guid(), b->guid());
    EXPECT_EQ(a->localBox(), Ogre::AxisAlignedBox(Ogre::Vector3(-0.5f), Ogre::Vector3(0.5f)));
}

TEST(HomeEnvCube, LoadedCubeKeepsItsGuidAndStaysHidden)
{
    CubePtr saved = makeCube(Ogre::Vector3(1, 2, 1));
    saved->setVisible(true, true);
    rapidxml::xml_document<> doc;
    std::string text = printElement(saved->saveXml(doc));

    CubePtr loaded(new HomeEnvCube);
    rapidxml::xml_document<> source;
    loaded->loadXml(parseElement(source, text));
    EXPECT_EQ(loaded->guid(), saved->guid());
    EXPECT_EQ(loaded->position3d(), Ogre::Vector3(1, 2, 1));
    EXPECT_FALSE(loaded->isVisible(true));
}

TEST(HomeEnvCube, CapturePointMovesOnlyStrictlyInsideTheBox)
{
    struct Case {
        Ogre::Vector3 target;
        bool accepted;
    };
    const Case cases[] = {
        {{1.4f, 0, 1}, true},
        {{1.5f, 0, 1}, false},
        {{-1.5f, 0, 1}, false},
        {{0, -1.49f, -0.49f}, true},
        {{0, 0, 2.5f}, false},
        {{0, 0, -0.6f}, false},
    };
    for (const Case& c : cases) {
        CubePtr cube = makeCube();
        auto* mover = static_cast<IMovable3DEntity*>(cube->queryInterface(Movable3DEntityId));
        ASSERT_NE(mover, nullptr);
        mover->setPosition3d(c.target);
        const Ogre::Vector3 expected = c.accepted ? c.target - Ogre::Vector3(0, 0, 1) : Ogre::Vector3::ZERO;
        EXPECT_TRUE(cube->viewOffset().positionEquals(expected, 1e-6f)) << c.target;
        EXPECT_TRUE(mover->position3d().positionEquals(cube->position3d() + cube->viewOffset(), 1e-6f));
    }
}

TEST(HomeEnvCube, ResizingKeepsTheCapturePointInsideTheBox)
{
    CubePtr cube = makeCube();
    static_cast<IMovable3DEntity*>(cube->queryInterface(Movable3DEntityId))->setPosition3d({1.4f, 0, 1});

    cube->setPositionAndScale(Ogre::Vector3(0, 0, 1), Ogre::Vector3(2, 2, 2));
    EXPECT_TRUE(cube->viewOffset().positionEquals(Ogre::Vector3(1, 0, 0), 1e-6f));
    EXPECT_EQ(cube->scale3d(), Ogre::Vector3(2, 2, 2));

    // Moving the box: the capture point stays where it is in the world while it fits.
    cube->setPositionAndScale(Ogre::Vector3(0.5f, 0, 1), Ogre::Vector3(2, 2, 2));
    EXPECT_TRUE(cube->viewOffset().positionEquals(Ogre::Vector3(0.5f, 0, 0), 1e-6f));
}

TEST(HomeEnvCube, GeometryChangesAnnounceTheGuid)
{
    CubePtr cube = makeCube();
    std::vector<QString> guids;
    SignalSaferGroup connections;
    connections.connectFunction(envCubeChanged(), [&](QString guid) { guids.push_back(guid); });

    cube->setPosition3d(Ogre::Vector3(1, 1, 1));
    cube->setVector3Field("boxScale", Ogre::Vector3(2, 2, 2));
    cube->setVector3Field("viewOffset", Ogre::Vector3(0.1f, 0, 0));
    EXPECT_EQ(guids, std::vector<QString>(3, cube->guid()));

    cube->setScale3d(Ogre::Vector3(4, 4, 4));
    EXPECT_EQ(guids.size(), 3u);
}

TEST(HomeEnvCube, AnswersOnlyTheMoverAndTheResizable)
{
    CubePtr cube = makeCube();
    EXPECT_EQ(cube->queryInterface(Movable3DEntityId), static_cast<IMovable3DEntity*>(&cube->viewPositionMove));
    EXPECT_EQ(cube->queryInterface(Resizable3DEntityId), static_cast<IResizable3DEntity*>(cube.get()));
    for (int id : {MovableEntityId, RotatableEntityId, Rotatable3DEntityId, Box3dEntityId})
        EXPECT_EQ(cube->queryInterface(id), nullptr) << id;
}

TEST(HomeEnvCube, DragEndsAnnounceEditFinished)
{
    CubePtr cube = makeCube();
    int finished = 0;
    cube->editFinished.connect([&] { ++finished; });
    cube->moveFinished();
    cube->resizeFinished();
    cube->viewPositionMove.moveFinished();
    EXPECT_EQ(finished, 3);
}

} // namespace
