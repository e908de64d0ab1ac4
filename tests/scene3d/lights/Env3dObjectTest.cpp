/*
 * Checks the path from the design's environment to the engine's lights and back. Changes to the
 * HomeEnv fields are announced by fieldChanged, and Env3dObject answers by setting the sun's
 * colour and direction or the scene's ambient light. LightDirection works the other way: it gives
 * the sun's direction as an orientation, writes a turned one into the design and shows an arrow
 * gizmo. The sun is the shared ViewGlobals::sun, so it has to exist before the environment is
 * applied, and the tests read their results from it and from the scene.
 */
#include "scene3d/SunAndDesign.h"
#include "scene3d/ViewInputFixture.h"

#include "document/environment/HomeEnv.h"
#include "document/home/HomeDocument.h"
#include "foundation/Files.h"
#include "render/materials/EntityColour.h"
#include "scene3d/lights/Env3dObject.h"
#include "scene3d/lights/LightNode.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/LightDirection.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSubEntity.h>
#include <QDir>

#include <cmath>
#include <limits>

namespace {

using Ogre::Vector3;

// The engine's sun as the render window makes it, the design's environment shown by its
// object, and the real undo list.
class Env3dObjectTest : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        createSceneSun(scene);
        env = freshCurrentDesign()->getEnv();
        object = new Env3dObject(env);
        object->initialise();
        // Connected last, so that changes made during the set-up are not counted.
        commands.changed.connect([this] { ++historyChanges; });
    }
    void TearDown() override
    {
        // The tool and its gizmo go first, while the document and the scene they work on still
        // exist.
        direction.reset();
        HomeDocument::current()->clear();
        ViewInputFixture::TearDown();
    }

    static Vector3 sunDirection() { return lightDirection(ViewGlobals::sun); }
    static Ogre::ColourValue sunColour() { return ViewGlobals::sun->getDiffuseColour(); }
    Ogre::ColourValue ambient() const { return scene->getAmbientLight(); }

    HomeEnv* env = nullptr;
    Env3dObject* object = nullptr;
    std::unique_ptr<LightDirection> direction = std::make_unique<LightDirection>();
    int historyChanges = 0;
};

void expectNear(const Vector3& a, const Vector3& b, const char* what)
{
    // A NaN distance fails as well, because every ordered comparison with NaN is false.
    EXPECT_LT(a.distance(b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x
                                    << ", " << b.y << ", " << b.z << ")";
}

TEST_F(Env3dObjectTest, ColoursTurnLinearAndBrightnessTravelsInAlpha)
{
    // Written through the reference, the colour sends no signal of its own; setting the brightness
    // next makes the object apply both.
    env->classDefinition()->findField("directLightColor")->value<QColor>(env) = QColor(128, 255, 0);
    env->setScalarField("directLightBrightness", 5.0);
    // A channel is scaled to 0..1 and raised to 2.2: 128 / 255 = 0.502 becomes about 0.22. Alpha
    // is the brightness divided by 5, so 5 gives 1 and 1 gives 0.2.
    EXPECT_NEAR(sunColour().r, std::pow(128.0 / 255.0, 2.2), 1e-6);
    EXPECT_NEAR(sunColour().r, 0.22f, 0.005f);
    EXPECT_FLOAT_EQ(sunColour().g, 1.0f);
    EXPECT_FLOAT_EQ(sunColour().b, 0.0f);
    EXPECT_FLOAT_EQ(sunColour().a, 1.0f);

    env->setScalarField("directLightBrightness", 1.0);
    EXPECT_FLOAT_EQ(sunColour().a, 0.2f);

    env->classDefinition()->findField("envLightColor")->value<QColor>(env) = QColor(128, 128, 128, 255);
    env->fieldChanged.emit(env->classDefinition()->findField("envLightColor"), env);
    EXPECT_NEAR(ambient().g, 0.22f, 0.005f);
    EXPECT_FLOAT_EQ(ambient().a, 1.0f);
}

TEST_F(Env3dObjectTest, OneFieldTouchesOnlyWhatItDrives)
{
    ClassDefinitionBase* d = env->classDefinition();
    d->findField("directLightColor")->value<QColor>(env) = QColor(10, 20, 30);
    d->findField("envLightColor")->value<QColor>(env) = QColor(40, 50, 60);
    d->findField("directLightDir")->value<Vector3>(env) = Vector3(1, 0, -1);
    // The values sit in the entity unannounced; each signal below must pick up its own only.
    const Ogre::ColourValue colourBefore = sunColour();
    const Vector3 directionBefore = sunDirection();
    const Ogre::ColourValue ambientBefore = ambient();

    env->fieldChanged.emit(d->findField("envLightColor"), env);
    EXPECT_NE(ambient(), ambientBefore);
    EXPECT_EQ(sunColour(), colourBefore);
    expectNear(sunDirection(), directionBefore, "ambient change");

    // Colour and brightness share one diffuse colour, so the brightness signal also picks up the
    // colour written above.
    env->fieldChanged.emit(d->findField("directLightBrightness"), env);
    EXPECT_NE(sunColour(), colourBefore);
    expectNear(sunDirection(), directionBefore, "brightness change");

    const Ogre::ColourValue ambientNow = ambient();
    const Ogre::ColourValue colourNow = sunColour();
    env->fieldChanged.emit(d->findField("directLightDir"), env);
    expectNear(sunDirection(), Vector3(1, 0, -1).normalisedCopy(), "direction change");
    // The sun stands 100 units from the origin against its direction, so light along (1, 0, -1)
    // comes from the side of (-1, 0, 1).
    expectNear(lightPosition(ViewGlobals::sun), Vector3(-1, 0, 1).normalisedCopy() * 100, "sun position");
    EXPECT_EQ(ambient(), ambientNow);
    EXPECT_EQ(sunColour(), colourNow);

    // A field that drives no light must leave the lights as they are.
    env->fieldChanged.emit(d->findField("id"), env);
    EXPECT_EQ(ambient(), ambientNow);
}

TEST_F(Env3dObjectTest, ALoadedEnvironmentAppliesEveryField)
{
    rapidxml::xml_document<> xml;
    // The parser writes into this buffer and its nodes point into it, so it has to be a writable
    // array that outlives them.
    char text[] = "<HomeEnv directLightColor=\"255,0,0,255\" directLightDir=\"0,0,-2\" envLightColor=\"0,255,0,255\" "
                  "directLightBrightness=\"2.5\"/>";
    xml.parse<0>(text);
    env->loadXml(xml.first_node());
    // Only the direction counts, not its length: (0, 0, -2) arrives as (0, 0, -1).
    expectNear(sunDirection(), Vector3(0, 0, -1), "direction");
    // Channels of 0 and 255 stay exactly 0 and 1 when raised to a power, so these can be compared
    // without a tolerance. The alpha is 2.5 / 5 = 0.5.
    EXPECT_EQ(sunColour(), Ogre::ColourValue(1, 0, 0, 0.5f));
    EXPECT_EQ(ambient(), Ogre::ColourValue(0, 1, 0, 1));
}

TEST_F(Env3dObjectTest, ADirectionWithoutLengthKeepsTheSunWhereItWasAndIsLogged)
{
    // Gives the log file read at the end a folder to be written in.
    QDir(programDir.path()).mkpath("appState");
    env->setVector3Field("directLightDir", Vector3(0.3f, 0.4f, -1));
    const Vector3 kept = sunDirection();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // None of these can be normalised: the first has length 0, the next two hold NaN or infinity,
    // and the last has finite parts whose squares, 1e60, overflow a float and make the length
    // infinite.
    for (const Vector3& bad : {Vector3::ZERO, Vector3(nan, 0, -1), Vector3(0, inf, -1), Vector3(1e30f, 1e30f, 0)}) {
        env->setVector3Field("directLightDir", bad);
        expectNear(sunDirection(), kept, "after a damaged direction");
        EXPECT_FALSE(sunDirection().isNaN());
    }
    const QByteArray log = readFileBytes(programPath("appState/log.txt"));
    // One message for each of the four damaged values; the good direction set first must not add
    // any.
    EXPECT_EQ(log.count("sun direction"), 4) << log.constData();
}

TEST_F(Env3dObjectTest, OrientationHasLocalZAlongTheLightForEveryDirection)
{
    // The first rows take world Z as reference, the next world Y; the last rows lie along
    // the reference axis itself (a noon sun), where the other axis must be taken.
    const Vector3 directions[] = {
        Vector3(1, 0.1f, -1), Vector3(-1, 0, 0.2f), Vector3(0.3f, 0.5f, -1), Vector3(0, -1, -1),
        Vector3(0, 0, -1),    Vector3(0, 0, 1),     Vector3(0, 1, 0),        Vector3(0, -1, 0),
        Vector3(0.01f, 0, -1),
    };
    for (const Vector3& d : directions) {
        env->setVector3Field("directLightDir", d);
        // The tool is not told of the new direction; it has to find it from what the environment
        // has just applied.
        const Ogre::Quaternion q = direction->orientation();
        // Stops here on NaN, since the checks on the axes would then only repeat the same failure.
        ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z)) << d.x << d.y << d.z;
        expectNear(q.zAxis(), d.normalisedCopy(), "local z");
        EXPECT_NEAR(q.Norm(), 1.0f, 1e-4f);
        // With a unit quaternion and z along the light, x must be square to the light; its turn
        // about the light depends on the reference axis.
        EXPECT_NEAR(q.xAxis().dotProduct(d.normalisedCopy()), 0.0f, 1e-4f);
    }
    // The x axis is square to the reference axis, so the component that is zero tells which one
    // was used: z for world Z, y for world Y.
    env->setVector3Field("directLightDir", Vector3(1, 0.1f, -1));
    EXPECT_NEAR(direction->orientation().xAxis().z, 0.0f, 1e-5f) << "x square to world Z";
    env->setVector3Field("directLightDir", Vector3(0.3f, 0.5f, -1));
    EXPECT_NEAR(direction->orientation().xAxis().y, 0.0f, 1e-5f) << "x square to world Y";
}

// The turn is announced, so that the sun's panel shows the direction the arrow gives; the
// rotate tool records the step, not the turn itself.
TEST_F(Env3dObjectTest, TurningTheSunWritesTheDesignAnnouncedAndMarksItModified)
{
    int fieldSignals = 0;
    env->fieldChanged.connect([&](EntityBase::Field*, EntityBase*) { ++fieldSignals; });
    const Vector3 noon(0, 0, -1);
    direction->setOrientation(LightDirection::orientationAlong(noon));
    expectNear(sunDirection(), noon, "sun");
    expectNear(env->directLightDir(), noon, "design");
    // One turn must send one signal, as each one makes the listeners apply the field again.
    EXPECT_EQ(fieldSignals, 1);
    // The history reports a change although it gains no step: that is how the turn marks the
    // design as modified.
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_EQ(historyChanges, 1);

    // A noon sun turned again by the tool stays a number all the way into the file.
    direction->setOrientation(direction->orientation() * Ogre::Quaternion(Ogre::Degree(30), Vector3::UNIT_X));
    // The 30 degree turn was multiplied on the right, so it went about the arrow's own x axis and
    // tilted the light 30 degrees away from the vertical.
    const Vector3 turned = env->directLightDir();
    ASSERT_FALSE(turned.isNaN());
    const QString path = programPath("sun.homx");
    ASSERT_TRUE(HomeDocument::current()->save(path));
    // A second document reads the file, so the direction compared comes from the disk and not from
    // the live design.
    HomeDocument reread;
    reread.createDefaults();
    ASSERT_TRUE(reread.load(path));
    expectNear(reread.getEnv()->directLightDir(), turned, "saved direction");
    reread.clear();
}

TEST_F(Env3dObjectTest, GizmoIsBuiltOnceInTheSunsColourAndFollowsShowAndHide)
{
    env->setScalarField("directLightBrightness", 2.0);
    // Set before the gizmo exists, the position has to be remembered and applied when showGizmo
    // first builds the node.
    direction->setPosition3d(Vector3(1, 2, 3));
    direction->showGizmo(true);
    Ogre::SceneNode* node = direction->gizmoNode();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(direction->arrowMeshes().size(), 1u);
    NativeMeshObject* arrow = direction->arrowMeshes().front();
    EXPECT_EQ(arrow->sceneNode()->getParent(), node);
    // The gizmo's local z runs along the light, so -1.2 puts the arrow upstream of the gizmo's
    // centre.
    expectNear(arrow->sceneNode()->getPosition(), Vector3(0, 0, -1.2f), "arrow position");
    expectNear(arrow->sceneNode()->getScale(), Vector3(3, 3, 3), "arrow scale");
    expectNear(node->getPosition(), Vector3(1, 2, 3), "gizmo position");
    expectNear(node->getOrientation().zAxis(), sunDirection(), "gizmo along the sun");
    // The colour reaches the material as a custom parameter of the sub-entity, with the brightness
    // in w: 2 / 5 = 0.4.
    const Ogre::Vector4 colour = arrow->entity()->getSubEntity(0)->getCustomParameter(EntityColourParameter);
    EXPECT_EQ(Ogre::ColourValue(colour.x, colour.y, colour.z, colour.w), sunColour());
    EXPECT_TRUE(arrow->entity()->isVisible());

    direction->showGizmo(false);
    EXPECT_FALSE(arrow->entity()->isVisible());
    // Moved while hidden, the gizmo must appear at the new place when shown again, with the same
    // node and the same single arrow.
    direction->setPosition3d(Vector3(4, 5, 6));
    direction->showGizmo(true);
    EXPECT_EQ(direction->gizmoNode(), node);
    EXPECT_EQ(direction->arrowMeshes().size(), 1u);
    EXPECT_TRUE(arrow->entity()->isVisible());
    expectNear(node->getPosition(), Vector3(4, 5, 6), "moved gizmo");
}

} // namespace
