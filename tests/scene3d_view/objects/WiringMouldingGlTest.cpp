/*
 * Checks that mouldings, power boxes, panels and cables attached to a wall become visible 3D
 * objects, and that these follow their document entities. Each test builds a document wall,
 * attaches entities to its face and passes them to show(), which creates the matching scene
 * object. The rendering tests then project known wall points into the picture and compare colours
 * there. Entities passed to show() are destroyed in TearDown, ahead of the walls they are attached
 * to.
 */
#include "scene3d_view/CompositedSceneFixture.h"

#include "document/WallTestSupport.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/Files.h"
#include "render/engine/PictureFile.h"
#include "render/meshes/LineObject.h"
#include "render/meshes/PolylineObject.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/objects/DecorateLine3dObject.h"
#include "scene3d/objects/LineBase3dObject.h"
#include "scene3d/objects/PowerBox3dObjects.h"
#include "scene3d/objects/Scene3dRegistration.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureUnitState.h>
#include <OgrePass.h>

namespace {

class WiringMouldingGlTest : public CompositedSceneFixture
{
protected:
    void SetUp() override
    {
        CompositedSceneFixture::SetUp();
        // show() relies on this registration to get a scene object for an entity from
        // ObjectBase3d::create().
        registerScene3dObjects();
    }
    void TearDown() override
    {
        // Entities go before the walls they are attached to, and the base fixture's own teardown
        // comes last. The backdrop may be null, which delete accepts.
        for (HomeEntityBase* entity : entities)
            entity->destroy();
        delete backdrop;
        walls.reset();
        CompositedSceneFixture::TearDown();
    }

    // Creates and initialises the scene object for an entity and hands the entity to TearDown for
    // destruction. Object must be a type the created object really has, because the cast yields
    // null otherwise.
    template <class Object> Object* show(HomeEntityBase* entity)
    {
        entities.push_back(entity);
        auto* object = dynamic_cast<Object*>(ObjectBase3d::create(entity));
        object->initialise();
        return object;
    }
    // Overrides the material's colour in its first pass; the alpha is set to 1 whatever the given
    // colour holds.
    static void tint(const Ogre::MaterialPtr& material, const Ogre::ColourValue& colour)
    {
        const float values[4] = {colour.r, colour.g, colour.b, 1};
        setVertexConstant(firstPass(material), "materialColour", values, 4);
    }

    std::unique_ptr<WallSet> walls = std::make_unique<WallSet>();
    std::vector<HomeEntityBase*> entities;
    HouseBox* backdrop = nullptr;
};

// Seen from in front of a wall: a red moulding swept from the shipped cornice profile, a blue
// distribution box and a green panel, each in front of the wall, none culled inside out.
TEST_F(WiringMouldingGlTest, MouldingBoxAndPanelShowOnTheWallFace)
{
    HomeWall* wall = walls->add({-2, 0}, {2, 0}, 0.2f);
    // The box fills y from -0.1 to 0.1, as thick as the document wall, so whatever is attached to
    // the face must stand out of it to be seen.
    backdrop = new HouseBox(nullptr, "white_wall_deferr", 0);
    backdrop->setPosition(Ogre::Vector3(-3, -0.1f, 0));
    backdrop->setScale(Ogre::Vector3(6, 0.2f, 2.8f));

    auto* profile = dynamic_cast<BezierCurveLine2d*>(
        EntityBase::createFromXmlFile(appFilePathLocal8("/data/decorate_bezier_data.xml")));
    ASSERT_NE(profile, nullptr);
    auto* line = new HomeDecorateLine(profile);
    line->setAttachEntity(wall, 3);
    line->setLength(3);
    line->setHeight(0.3f);
    line->setLocalPos(Ogre::Vector3(0.5f, 0.4f, 0));
    auto* moulding = show<DecorateLine3dObject>(line);
    tint(moulding->material(), Ogre::ColourValue(0.9f, 0.1f, 0.1f));

    auto* box = new HomePowerBox;
    box->attachToWall(wall, 0, {1.0f, 1.6f});
    tint(show<HomePowerBox3dObject>(box)->box()->material(), Ogre::ColourValue(0.1f, 0.2f, 0.9f));
    auto* panel = new HomePowerPanel;
    panel->setType(2);
    panel->attachToWall(wall, 0, {3.0f, 1.6f});
    show<PowerPanel3dObject>(panel);

    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -5, 1.2f));
    ViewGlobals::setCameraDirection(Ogre::Vector3::UNIT_Y);
    Ogre::Image image = render();
    EXPECT_TRUE(savePicture(image, HOMEDESIGN_ARTEFACT_DIR "/scene3d_wiring_moulding.png"));

    // Brings the node's transform up to date before the world box is taken from it; a stale
    // transform would put the sampled pixel in the wrong place.
    moulding->sceneNode()->_update(true, false);
    const Ogre::Vector3 mouldingCentre = moulding->meshEntity()->getWorldBoundingBox(true).getCenter();
    const Ogre::ColourValue red = at(image, mouldingCentre);
    // Channels are compared with each other and not with fixed values, so the check depends less
    // on how brightly the scene is lit.
    EXPECT_GT(red.r, red.g + 0.15f) << red;
    EXPECT_GT(red.r, red.b + 0.15f) << red;
    const Ogre::ColourValue blue = at(image, box->getWorldPosition(0.02f));
    EXPECT_GT(blue.b, blue.r + 0.15f) << blue;
    // A bare spot midway between the box at 1.0 and the panel at 3.0, and above both. Red and blue
    // must nearly agree there, which shows that the tints stay on their own objects.
    const Ogre::ColourValue plain = at(image, wall->getFacePointWorld(0, {2.0f, 2.2f}));
    EXPECT_LT(std::abs(plain.r - plain.b), 0.1f) << plain;

    // Close up, the panel's picture shows the dark mark at its centre.
    ViewGlobals::setCameraPosition(panel->getWorldPosition(0.3f));
    Ogre::Image closeUp = render();
    EXPECT_TRUE(savePicture(closeUp, HOMEDESIGN_ARTEFACT_DIR "/scene3d_wiring_panel.png"));
    const Ogre::ColourValue centre = at(closeUp, panel->getWorldPosition(0.005f));
    // A point 0.1 along the wall from the panel's centre at the same height, to compare the dark
    // mark with.
    const Ogre::ColourValue aside = at(closeUp, wall->getFacePointWorld(0, {3.1f, 1.6f}));
    EXPECT_LT(centre.r + centre.g + centre.b, aside.r + aside.g + aside.b - 0.6f) << centre << aside;
}

// The picture follows the panel's type; other fields leave the texture alone.
TEST_F(WiringMouldingGlTest, APanelsPictureFollowsItsTypeOnly)
{
    HomeWall* wall = walls->add({-2, 0}, {2, 0}, 0.2f);
    auto* panel = new HomePowerPanel;
    panel->attachToWall(wall, 0, {1.0f, 1.3f});
    auto* object = show<PowerPanel3dObject>(panel);
    Ogre::TextureUnitState* unit = firstPass(object->box()->material())->getTextureUnitState("diffuse");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getTextureName(), "power/power_panel.jpg");
    // The same texture unit is read throughout, so a change of type has to alter the existing
    // material in place. Type 9, after the loop, falls back to the general picture.
    for (int type = 1; type <= 5; ++type) {
        panel->setType(type);
        EXPECT_EQ(unit->getTextureName(), PowerPanel3dObject::pictureOfType(type));
    }
    panel->setType(9);
    EXPECT_EQ(unit->getTextureName(), "power/power_panel.jpg");

    // A marker name: if a change of face or position set the picture again, power/power_panel.jpg
    // would replace it, as the type is still 9.
    unit->setTextureName("white.png");
    panel->setScalarField("attachWallFace", 1);
    panel->attachToWall(wall, 0, {1.5f, 1.3f});
    EXPECT_EQ(unit->getTextureName(), "white.png");
}

// A cable of three runs of segments, each run on a level of its own across the wall: every run
// draws, below the line's own node, which hangs in a group as every top-level object's does.
TEST_F(WiringMouldingGlTest, ALongCableDrawsEveryRunBelowItsOwnNode)
{
    HomeWall* wall = walls->add({-2, 0}, {2, 0}, 0.2f);
    const size_t run = PolylineObject::RunSegments;
    const float levels[] = {0.8f, 1.4f, 2.0f};
    auto* line = new HomePowerLine;
    // The remainder places a point along the wall and the quotient picks the level. Point run - 1
    // ends level 0.8 just short of u = 3.8, and point run starts level 1.4 back at u = 0.2. The 3
    // * run points make 3 * run - 1 segments, so two runs are full and the third is one short.
    for (size_t i = 0; i < 3 * run; ++i) {
        const float u = 0.2f + 3.6f * float(i % run) / float(run);
        line->insertPoint(-1)->attachToWall(wall, 0, {u, levels[i / run]});
    }
    // Counts the meshes whose name starts with the prefix; rfind() from position 0 can match only
    // at the start. Comparing with the count taken before the cable leaves out line meshes that
    // already existed.
    const auto lineMeshes = [] {
        size_t count = 0;
        for (auto& [handle, resource] : Ogre::MeshManager::getSingleton().getResourceIterator())
            count += resource->getName().rfind("LineMesh_", 0) == 0;
        return count;
    };
    const size_t meshesBefore = lineMeshes();
    auto* cable = show<LineBase3dObject>(line);
    ASSERT_EQ(cable->polyline()->runs().size(), 3u);
    EXPECT_EQ(lineMeshes(), meshesBefore + 3);
    for (const auto& part : cable->polyline()->runs())
        EXPECT_EQ(part->sceneNode()->getParentSceneNode(), cable->sceneNode());
    EXPECT_TRUE(isObjectNodeGroup(cable->sceneNode()->getParentSceneNode()));

    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -5, 1.4f));
    ViewGlobals::setCameraDirection(Ogre::Vector3::UNIT_Y);
    Ogre::Image image = render();
    EXPECT_TRUE(savePicture(image, HOMEDESIGN_ARTEFACT_DIR "/scene3d_long_cable.png"));
    // The brightest pixel within a pixel of where a point of the face shows: lines are one wide.
    const auto brightest = [&](float u, float v) {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(wall->getFacePointWorld(0, {u, v}));
        float best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, image.getColourAt(size_t(p.x + dx), size_t(p.y + dy), 0).g);
        return best;
    };
    for (float level : levels) {
        for (float u : {0.5f, 2.0f, 3.5f})
            EXPECT_GT(brightest(u, level), 0.6f) << "level " << level << " at " << u;
    }
    // Between the levels only the slanting segments from one run's end to the next one's start
    // pass, far from either end of the wall.
    for (float between : {1.1f, 1.7f}) {
        for (float u : {0.5f, 3.5f})
            EXPECT_LT(brightest(u, between), 0.3f) << between << " at " << u;
    }

    // Gone with the line: no run's mesh stays.
    line->destroy();
    // The line is already destroyed, so it must leave the list or TearDown would destroy it a
    // second time.
    entities.clear();
    EXPECT_EQ(lineMeshes(), meshesBefore);
}

} // namespace
