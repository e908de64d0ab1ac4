#include "scene3d/BuildingPlan.h"
#include "scene3d_view/CompositedSceneFixture.h"
#include "scene3d_view/MaterialObject.h"
#include "support/QuarteredPicture.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeWindow.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/walls/HomeWall.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PictureFile.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/PointLightShared.h"
#include "render/materials/TextureDecodes.h"
#include "render/scene/SolidDrawBudget.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/Door3dObject.h"
#include "scene3d/building/BorderFrame.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/HousePlane.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/building/Window3dObject.h"
#include "scene3d/building/WindowPiece.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"

#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreLight.h>
#include <OgreRenderTexture.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QColor>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

// The engine shown in 3D with the program's 3D objects registered and the document-to-3D
// service following a document: every wall, room, pillar and piece of furniture added is
// built at once.
class BuildingGlTest : public CompositedSceneFixture
{
protected:
    void SetUp() override
    {
        CompositedSceneFixture::SetUp();
        registerScene3dObjects();
        scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
        newDocument();
        viewModeChanged.emit(true, false);
    }
    void TearDown() override
    {
        closeDocument();
        scene3d.reset();
        for (int type : {1, 7, 10, 17, HomeObject::kTypeId})
            ObjectBase3d::registerCreator(type, nullptr);
        CompositedSceneFixture::TearDown();
    }

    void newDocument()
    {
        document = std::make_unique<HomeDocument>();
        documentChanged.emit(document.get());
    }
    void closeDocument()
    {
        if (!document)
            return;
        document->clear();
        document.reset();
    }

    HomeWall* addWall(Vector2 from, Vector2 to) { return addPlanWall(*document, from, to); }
    template <class Opening>
    Opening* addOpening(HomeWall* wall, float position, float width, float height, float vposition)
    {
        return addPlanOpening<Opening>(wall, position, width, height, vposition);
    }
    Wall3dObject* wallObject(HomeWall* wall)
    {
        for (ObjectBase3d* object : scene3d->objects()) {
            if (object->entity() == wall)
                return dynamic_cast<Wall3dObject*>(object);
        }
        return nullptr;
    }
    template <class Object> Object* openingObject(HomeWall* wall)
    {
        for (Wall3dAttachement* child : wallObject(wall)->children()) {
            if (auto* object = dynamic_cast<Object*>(child))
                return object;
        }
        return nullptr;
    }
    Door3dObject* doorObject(HomeWall* wall)
    {
        for (Wall3dAttachement* child : wallObject(wall)->children()) {
            if (auto* door = dynamic_cast<Door3dObject*>(child))
                return door;
        }
        return nullptr;
    }
    void addRoom(std::initializer_list<Vector2> corners)
    {
        auto* area = new HomeArea;
        for (const Vector2& at : corners) {
            auto* p = new HomeAreaPoint;
            p->setPositionSilently(at);
            area->addPoint(p);
        }
        document->addEntity(area);
    }

    static Ogre::AxisAlignedBox worldBox(Ogre::SceneNode* node)
    {
        ViewGlobals::sceneManager()->getRootSceneNode()->_update(true, false);
        return subtreeWorldBounds(node);
    }

    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    std::unique_ptr<HomeDocument> document;
};

TEST_F(BuildingGlTest, TheDoorModelFillsItsOpeningFollowsItAndOpens)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    auto* door = addOpening<HomeDoor>(wall, 1.5f, 0.8f, 2.0f, 0.0f);
    door->setOpenType(1);
    Door3dObject* object = doorObject(wall);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->leaf().part, nullptr) << "the single door's leaf is found by its name";
    Ogre::SceneNode* frame = object->namedNodes().at("door_frame");

    // 0.025 beyond the opening on each side, 0.025 proud of each face, 0.05 above its top.
    Ogre::AxisAlignedBox box = worldBox(frame);
    EXPECT_NEAR(box.getMinimum().x, 1.475f, 1e-3f);
    EXPECT_NEAR(box.getMaximum().x, 2.325f, 1e-3f);
    EXPECT_NEAR(box.getMinimum().y, -0.145f, 1e-3f);
    EXPECT_NEAR(box.getMaximum().y, 0.145f, 1e-3f);
    EXPECT_NEAR(box.getMinimum().z, 0, 1e-3f);
    EXPECT_NEAR(box.getMaximum().z, 2.05f, 1e-3f);

    const Ogre::AxisAlignedBox closed = worldBox(object->leaf().part);
    object->setOpen(true);
    EXPECT_TRUE(object->leaf().pivot->getOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Z), Ogre::Degree(0.01f)));
    const Ogre::AxisAlignedBox open = worldBox(object->leaf().part);
    EXPECT_GT(open.getSize().y, 0.6f) << "the leaf stands across the wall";
    EXPECT_NEAR(open.getMinimum().x, closed.getMinimum().x, 0.05f) << "turned about its near edge";
    object->setOpen(false);
    EXPECT_TRUE(worldBox(object->leaf().part).getMinimum().positionEquals(closed.getMinimum(), 1e-4f));

    // Moved along the wall: the hole and the door follow.
    door->setPosition(3.0f);
    EXPECT_NEAR(worldBox(frame).getMinimum().x, 2.975f, 1e-3f);
    const WallQuadSet& hole = wallObject(wall)->quadSets()[1];
    EXPECT_NEAR(hole.planes[Face0]->position().x, 3.0f, 1e-5f);

    // Retyped while open: the double sliding door shows with its panel pushed aside.
    object->setOpen(true);
    int exchanged = 0;
    object->modelChanged.connect([&] { ++exchanged; });
    door->setDoorType(2);
    EXPECT_EQ(exchanged, 1);
    ASSERT_NE(object->slidePanel2().part, nullptr);
    EXPECT_EQ(object->leaf().part, nullptr);
    const DoorSlidePart& panel = object->slidePanel2();
    EXPECT_TRUE(panel.part->getPosition().positionEquals(
        panel.rest + Ogre::Vector3(panel.bounds.getSize().x, 0, 0), 1e-5f));
    EXPECT_NEAR(worldBox(object->namedNodes().at("door_frame")).getMinimum().x, 2.975f, 1e-3f);
}

// Two rooms side by side with a door between them, a window, floors, a pillar behind the
// door and a table, seen from the first room towards the door.
TEST_F(BuildingGlTest, AFurnishedTwoRoomPlanShowsHolesMaterialsAndLight)
{
    HomeWall* south = addWall({0, 0}, {8, 0});
    HomeWall* east = addWall({8, 0}, {8, 4});
    HomeWall* north = addWall({8, 4}, {0, 4});
    HomeWall* west = addWall({0, 4}, {0, 0});
    HomeWall::linkWalls(south, HomeWall::End, east, HomeWall::Start);
    HomeWall::linkWalls(east, HomeWall::End, north, HomeWall::Start);
    HomeWall::linkWalls(north, HomeWall::End, west, HomeWall::Start);
    HomeWall::linkWalls(west, HomeWall::End, south, HomeWall::Start);
    HomeWall* middle = addWall({4, 0}, {4, 4});
    auto* door = addOpening<HomeDoor>(middle, 1.6f, 0.8f, 2.0f, 0.0f);
    addOpening<HomeWindow>(south, 1.0f, 1.5f, 1.2f, 0.9f);
    addRoom({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    addRoom({{4, 0}, {8, 0}, {8, 4}, {4, 4}});
    auto* pillar = new HomePillar;
    pillar->setPosition(Vector2(5.5f, 2.0f));
    pillar->setSize(Vector2(0.6f, 0.6f));
    document->addEntity(pillar);
    auto* table = new HomeObject;
    table->setSymbolUrl(QStringLiteral("/innersymbol/dining_table.dxf"));
    table->setPosition3d(Ogre::Vector3(6.5f, 0.9f, 0));
    document->addEntity(table);
    editField(pillar->getMaterial(), "color", QColor(230, 25, 25, 255));
    // The face of the middle wall towards the first room.
    editField(middle->getFace1Material(), "color", QColor(40, 70, 230, 255));
    doorObject(middle)->setOpen(true);
    (void)door;

    // A morning sun through the window side, as the environment light sets it.
    ViewGlobals::sun->getParentSceneNode()->setDirection(Ogre::Vector3(0.3f, 0.6f, -1).normalisedCopy(),
                                                         Ogre::Node::TS_WORLD);
    ViewGlobals::setCameraPosition(Ogre::Vector3(0.8f, 2.0f, 1.6f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(1, 0, -0.3f).normalisedCopy());
    Ogre::Image picture = render();
    EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/building_two_rooms.png"));
    // Every solid of the rooms in view is drawn, far within the frame's budget.
    const SolidDrawBudget::Spent& spent = RenderEngine::instance()->solidDrawBudget()->lastPicture();
    EXPECT_EQ(spent.drawn, spent.solids);
    EXPECT_LT(spent.views, SolidDrawBudget::kViewsPerPicture / 2);

    // Through the hole: the red pillar in the second room, not the blue wall.
    const Ogre::ColourValue hole = at(picture, Ogre::Vector3(4, 2.0f, 1.1f));
    EXPECT_GT(hole.r, hole.g + 0.15f) << hole;
    EXPECT_GT(hole.r, hole.b + 0.15f) << hole;
    const Ogre::ColourValue wall = at(picture, Ogre::Vector3(3.88f, 0.9f, 1.6f));
    EXPECT_GT(wall.b, wall.r + 0.15f) << wall;
    EXPECT_GT(wall.b, wall.g + 0.1f) << wall;

    // The floor where the sun falls through the window, with the sun and under ambient light
    // alone; seen from the back of the first room.
    const Ogre::Vector3 sunDirection(0.3f, 0.6f, -1);
    const Ogre::Vector3 throughWindow(2.1f, 0, 1.5f);
    const Ogre::Vector3 floorPoint = throughWindow + sunDirection * throughWindow.z;
    ViewGlobals::setCameraPosition(Ogre::Vector3(1.0f, 3.6f, 1.6f));
    ViewGlobals::setCameraDirection((floorPoint - Ogre::Vector3(1.0f, 3.6f, 1.6f)).normalisedCopy());
    Ogre::Image sunlit = render();
    EXPECT_TRUE(savePicture(sunlit, HOMEDESIGN_ARTEFACT_DIR "/building_sunlit_floor.png"));
    const Ogre::ColourValue lit = at(sunlit, floorPoint);
    const Ogre::ColourValue sun = ViewGlobals::sun->getDiffuseColour();
    ViewGlobals::sun->setDiffuseColour(Ogre::ColourValue::Black);
    const Ogre::ColourValue ambient = at(render(), floorPoint);
    ViewGlobals::sun->setDiffuseColour(sun);
    EXPECT_GT(lit.r + lit.g + lit.b, ambient.r + ambient.g + ambient.b + 0.1f) << lit << " " << ambient;

    // Lamps in each room and one low in a corner: the frame that first shows them draws every
    // one's shadow map, far within the frame's budget of maps, and leaves none for the next.
    effect->setShadowEnabled(true);
    for (const Ogre::Vector3& place : {Ogre::Vector3(2, 2, 2.4f), Ogre::Vector3(6, 2, 2.4f), Ogre::Vector3(0.5f, 0.5f, 1)}) {
        Ogre::Light* lamp = RenderEngine::instance()->createPointLight();
        lamp->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 0.3f));
        lamp->setAttenuation(6, 1, 0, 0);
        lamp->getParentSceneNode()->setPosition(place);
    }
    render();
    const PointLightShared& shared = RenderEngine::instance()->pointLightShared();
    EXPECT_GT(shared.facesDrawn, 0.0f);
    EXPECT_LT(shared.facesDrawn, PointLightShared::kFacesPerPicture / 2);
    render();
    EXPECT_EQ(shared.facesDrawn, 0.0f) << "a map left for a later frame";
}

// A pillar whose material names a picture of the design shows untextured while the picture
// decodes, then the picture; a design closed before its picture arrives ends cleanly and
// makes no texture of it. The pictures are kept in the artefact folder.
TEST_F(BuildingGlTest, APillarShowsThePictureItsMaterialNamesOnceItArrives)
{
    const auto pillarNaming = [this](const QString& picture) {
        auto* pillar = new HomePillar;
        pillar->setSize(Vector2(2, 2));
        pillar->getMaterial()->classDefinition()->findField("diffuse")->value<QString>(pillar->getMaterial()) = picture;
        document->addEntity(pillar);
        return pillar;
    };
    // The front face, seen from the camera, on a grid: how many points show each quarter's colour.
    const auto quartersShown = [this](const Ogre::Image& picture) {
        std::set<int> shown;
        for (int i = 1; i < 10; ++i) {
            for (int j = 1; j < 10; ++j) {
                const Ogre::ColourValue c = at(picture, Ogre::Vector3(-1 + 0.2f * i, -1.01f, 0.28f * j));
                if (c.r > c.g + 0.2f && c.r > c.b + 0.2f)
                    shown.insert(0);
                if (c.g > c.r + 0.2f && c.g > c.b + 0.2f)
                    shown.insert(1);
                if (c.b > c.r + 0.2f && c.b > c.g + 0.2f)
                    shown.insert(2);
            }
        }
        return shown.size();
    };
    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -5, 1.4f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, 0));
    // Larger than a texture is made: it arrives at 2048 pixels a side.
    const QString picture = "embed:" + EmbedFileManager::instance().addFile(quarteredPng(4096, 4096), "png");
    pillarNaming(picture);
    Ogre::Image waiting = render();
    EXPECT_TRUE(savePicture(waiting, HOMEDESIGN_ARTEFACT_DIR "/building_pillar_picture_waiting.png"));
    EXPECT_EQ(quartersShown(waiting), 0u);
    TextureDecodes::installed()->finish();
    Ogre::Image arrived = render();
    EXPECT_TRUE(savePicture(arrived, HOMEDESIGN_ARTEFACT_DIR "/building_pillar_picture_arrived.png"));
    EXPECT_EQ(quartersShown(arrived), 3u);
    EXPECT_EQ(Ogre::TextureManager::getSingleton().getByName(picture.mid(6).toStdString(), "DocEmbed")->getWidth(),
              2048u);

    const QString late = "embed:" + EmbedFileManager::instance().addFile(quarteredPng(1024, 1024), "png");
    pillarNaming(late);
    render();
    closeDocument();
    TextureDecodes::installed()->finish();
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(late.mid(6).toStdString(), "DocEmbed"));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(picture.mid(6).toStdString(), "DocEmbed"));
}

// Two walls whose first faces look the same from the start (a picture of four quarters, as a
// design read from a file names it) show one material on their quads, and a third whose face
// is tinted shows its own; each tiles the picture a metre at a time along its own length, and
// painting one face changes that face alone. Drawn in the G-buffer and, self-luminous,
// forward; the pictures are kept in the artefact folder.
TEST_F(BuildingGlTest, WallsOfOneLookShareTheirMaterialYetTileAndChangeEachOnItsOwn)
{
    const auto differs = [](const Ogre::ColourValue& a, const Ogre::ColourValue& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    for (bool selfLuminous : {false, true}) {
        SCOPED_TRACE(selfLuminous ? "self-luminous, drawn forward" : "drawn in the G-buffer");
        const std::string name = selfLuminous ? "forward" : "deferred";
        closeDocument();
        newDocument();
        const QString picture = "embed:" + EmbedFileManager::instance().addFile(quarteredPng(256, 256), "png");
        const auto addFacedWall = [&](Vector2 from, Vector2 to, QColor tint) {
            auto* wall = new HomeWall;
            wall->setPosition1(from, true);
            wall->setPosition2(to);
            RenderMaterial* face = wall->getFace0Material();
            const ClassDefinitionBase& fields = *face->classDefinition();
            fields.findField("diffuse")->value<QString>(face) = picture;
            fields.findField("isSelfLuminous")->value<bool>(face) = selfLuminous;
            fields.findField("color")->value<QColor>(face) = tint;
            document->addEntity(wall);
            return wall;
        };
        HomeWall* shorter = addFacedWall({0, 0}, {2, 0}, Qt::white);
        HomeWall* longer = addFacedWall({3, 0}, {7, 0}, Qt::white);
        HomeWall* tinted = addFacedWall({7.5f, 0}, {8.5f, 0}, QColor(250, 250, 40));
        TextureDecodes::installed()->finish();
        ASSERT_EQ(wallObject(shorter)->fullFace0()->material(), wallObject(longer)->fullFace0()->material());
        EXPECT_NE(wallObject(tinted)->fullFace0()->material(), wallObject(shorter)->fullFace0()->material());

        ViewGlobals::setCameraPosition(Ogre::Vector3(4, -10, 1.5f));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, 0));
        // A face's colour a distance along it from its start, a quarter metre above the floor.
        const auto along = [this](const Ogre::Image& image, HomeWall* wall, float distance) {
            return at(image, wall->getFacePointWorld(0, Vector2(distance, 0.25f)));
        };
        Ogre::Image shared = render();
        const QString artefact = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/building_walls_one_") + name.c_str();
        EXPECT_TRUE(savePicture(shared, artefact + "_look.png"));
        for (HomeWall* wall : {shorter, longer}) {
            EXPECT_LT(differs(along(shared, wall, 0.25f), along(shared, wall, 1.25f)), 0.08f)
                << along(shared, wall, 0.25f) << " " << along(shared, wall, 1.25f);
            EXPECT_GT(differs(along(shared, wall, 0.25f), along(shared, wall, 0.75f)), 0.3f)
                << along(shared, wall, 0.25f) << " " << along(shared, wall, 0.75f);
        }
        EXPECT_LT(differs(along(shared, shorter, 0.75f), along(shared, longer, 0.75f)), 0.08f);
        const Ogre::ColourValue white = along(shared, shorter, 0.25f);
        const Ogre::ColourValue yellow = along(shared, tinted, 0.25f);
        EXPECT_LT(yellow.b, 0.5f * white.b) << white << " " << yellow;
        EXPECT_LT(differs(Ogre::ColourValue(yellow.r, yellow.g, 0), Ogre::ColourValue(white.r, white.g, 0)), 0.08f)
            << white << " " << yellow;

        editField(shorter->getFace0Material(), "color", QColor(40, 40, 40, 255));
        EXPECT_NE(wallObject(shorter)->fullFace0()->material(), wallObject(longer)->fullFace0()->material());
        Ogre::Image painted = render();
        EXPECT_TRUE(savePicture(painted, artefact + "_painted.png"));
        for (float distance : {0.25f, 0.75f}) {
            const Ogre::ColourValue was = along(shared, shorter, distance);
            const Ogre::ColourValue dark = along(painted, shorter, distance);
            EXPECT_LT(dark.r + dark.g + dark.b, 0.6f * (was.r + was.g + was.b)) << was << " " << dark;
            EXPECT_LT(differs(along(painted, longer, distance), along(shared, longer, distance)), 0.03f)
                << along(shared, longer, distance) << " " << along(painted, longer, distance);
        }
    }
}

// Two windows of one look show one material on each kind of part; a change of one window's
// material reaches every part of that window bound to it and no part of the other window.
TEST_F(BuildingGlTest, AChangeOfOneWindowsMaterialLeavesTheOtherWindowAsItWas)
{
    auto* first = addOpening<HomeWindow>(addWall({0, 0}, {4, 0}), 1.0f, 1.2f, 1.2f, 0.9f);
    auto* second = addOpening<HomeWindow>(addWall({0, 3}, {4, 3}), 1.0f, 1.2f, 1.2f, 0.9f);
    auto* firstObject = openingObject<Window3dObject>(first->wall());
    auto* secondObject = openingObject<Window3dObject>(second->wall());
    ASSERT_NE(firstObject, nullptr);
    ASSERT_NE(secondObject, nullptr);
    using Parts = std::vector<Ogre::Entity*>;
    const struct {
        const char* material;
        std::function<Parts(Window3dObject*)> parts;
    } cases[] = {
        {"frame",
         [](Window3dObject* w) { return Parts{w->outerFrame()->bottom->entity(), w->outerFrame()->top->entity()}; }},
        {"piece_frame",
         [](Window3dObject* w) { return Parts{w->sashA()->frame->left->entity(), w->sashB()->frame->right->entity()}; }},
        {"glass", [](Window3dObject* w) { return Parts{w->sashA()->glass[0], w->sashB()->glass.back()}; }},
        {"float_face_top", [](Window3dObject* w) { return Parts{w->bayFrame()->top->entity()}; }},
    };
    const auto colour = [](Ogre::Entity* part) {
        return vertexFloats(part->getSubEntity(0)->getMaterial(), "materialColour", 4);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        const Parts changed = c.parts(firstObject);
        const Parts kept = c.parts(secondObject);
        ASSERT_EQ(changed.front()->getSubEntity(0)->getMaterial(), kept.front()->getSubEntity(0)->getMaterial());
        const std::vector<float> was = colour(kept.front());
        editField(first->findMaterial(c.material), "color", QColor(255, 0, 0, 255));
        for (Ogre::Entity* part : changed)
            EXPECT_EQ(colour(part), (std::vector<float>{1, 0, 0, 1}));
        for (Ogre::Entity* part : kept)
            EXPECT_EQ(colour(part), was);
    }
}

// The program's New: the document ends with everything in it while the 3D view has shown
// its doors and windows, and a new one takes its place.
TEST_F(BuildingGlTest, ANewDocumentAfterShowingDoorsAndWindowsEndsTheOldOneCleanly)
{
    HomeWall* wall = addWall({0, 0}, {6, 0});
    addOpening<HomeDoor>(wall, 0.5f, 0.8f, 2.0f, 0.0f);
    auto* window = addOpening<HomeWindow>(wall, 3.0f, 1.2f, 1.2f, 0.9f);
    window->setScalarField("offset", 0.3f);
    doorObject(wall)->setOpen(true);
    ViewGlobals::setCameraPosition(Ogre::Vector3(3, -6, 1.5f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, 0));
    render();
    ASSERT_FALSE(scene3d->objects().empty());

    closeDocument();
    EXPECT_TRUE(scene3d->objects().empty());
    newDocument();
    addWall({0, 0}, {3, 0});
    render();
    EXPECT_EQ(scene3d->objects().size(), 1u);
}

} // namespace
