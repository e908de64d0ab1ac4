#include "scene3d_view/CompositedSceneFixture.h"

#include "document/WallTestSupport.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/Files.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/objects/DecorateLine3dObject.h"
#include "scene3d/objects/PowerBox3dObjects.h"
#include "scene3d/objects/Scene3dRegistration.h"

#include <OgreEntity.h>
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
        registerScene3dObjects();
    }
    void TearDown() override
    {
        for (HomeEntityBase* entity : entities)
            entity->destroy();
        delete backdrop;
        walls.reset();
        CompositedSceneFixture::TearDown();
    }

    template <class Object> Object* show(HomeEntityBase* entity)
    {
        entities.push_back(entity);
        auto* object = dynamic_cast<Object*>(ObjectBase3d::create(entity));
        object->initialise();
        return object;
    }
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
    image.save(HOMEDESIGN_ARTEFACT_DIR "/scene3d_wiring_moulding.png");

    moulding->sceneNode()->_update(true, false);
    const Ogre::Vector3 mouldingCentre = moulding->meshEntity()->getWorldBoundingBox(true).getCenter();
    const Ogre::ColourValue red = at(image, mouldingCentre);
    EXPECT_GT(red.r, red.g + 0.15f) << red;
    EXPECT_GT(red.r, red.b + 0.15f) << red;
    const Ogre::ColourValue blue = at(image, box->getWorldPosition(0.02f));
    EXPECT_GT(blue.b, blue.r + 0.15f) << blue;
    const Ogre::ColourValue plain = at(image, wall->getFacePointWorld(0, {2.0f, 2.2f}));
    EXPECT_LT(std::abs(plain.r - plain.b), 0.1f) << plain;

    // Close up, the panel's picture shows the dark mark at its centre.
    ViewGlobals::setCameraPosition(panel->getWorldPosition(0.3f));
    Ogre::Image closeUp = render();
    closeUp.save(HOMEDESIGN_ARTEFACT_DIR "/scene3d_wiring_panel.png");
    const Ogre::ColourValue centre = at(closeUp, panel->getWorldPosition(0.005f));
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
    for (int type = 1; type <= 5; ++type) {
        panel->setType(type);
        EXPECT_EQ(unit->getTextureName(), PowerPanel3dObject::pictureOfType(type));
    }
    panel->setType(9);
    EXPECT_EQ(unit->getTextureName(), "power/power_panel.jpg");

    unit->setTextureName("white.png");
    panel->setScalarField("attachWallFace", 1);
    panel->attachToWall(wall, 0, {1.5f, 1.3f});
    EXPECT_EQ(unit->getTextureName(), "white.png");
}

} // namespace
