/*
 * Shows wiring items as scaled unit boxes and gives a panel the picture of its type. A derived
 * build() first calls makeBox(), then sizes, turns and shifts the box through box(), which is null
 * until then. The shared applyEntity() moves only the object's own node, so the offsets set in
 * build() stay as they are when the item moves. A panel also listens to its entity's field changes
 * and swaps the texture in the box's material.
 */
#include "scene3d/objects/PowerBox3dObjects.h"

#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/Log.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"

#include <OgreEntity.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <array>

namespace {

constexpr unsigned kPowerBoxProbeMask = 0x1000;
constexpr unsigned kPowerPanelProbeMask = 0x800;
constexpr float kPanelSide = 0.086f;
constexpr float kPanelDepth = 0.005f;
constexpr const char* kPictureGroup = "General";

// Indexed by panel type, so the order matters: type 0 is power_panel.jpg, type 5 four_switch.jpg.
const std::array<const char*, 6> kPanelPictures = {
    "power/power_panel.jpg", "power/power_one_switch.jpg", "power/one_switch.jpg",
    "power/two_switch.jpg",  "power/three_switch.jpg",     "power/four_switch.jpg",
};

// Turned half about y, so the unit box's front shows its texture upright from in front of the
// face.
const Ogre::Quaternion kFacingOut(Ogre::Radian(Ogre::Math::PI), Ogre::Vector3::UNIT_Y);

} // namespace

WallItemBox3dObject::WallItemBox3dObject(HomeAtWallObject* item) : ObjectBase3d(item, nullptr), m_item(item) {}

// The box goes first, its nodes hanging below the object's; an object never built has none.
WallItemBox3dObject::~WallItemBox3dObject() = default;

void WallItemBox3dObject::makeBox(const char* materialName)
{
    m_box = std::make_unique<HouseBox>(this, materialName, 1);
}

std::vector<Ogre::Entity*> WallItemBox3dObject::highlightEntities()
{
    // Before build() there is no box, and so nothing to highlight.
    if (!m_box)
        return {};
    return {m_box->entity()};
}

// Position and rotation come from the stored item; the entity passed in is not used.
void WallItemBox3dObject::applyEntity(HomeEntityBase*)
{
    setNodePosition(sceneNode(), m_item->getWorldPosition(0));
    setNodeOrientation(sceneNode(), m_item->getWorldRotation());
}

void HomePowerBox3dObject::build()
{
    makeBox("power_box");
    box()->boxNode()->setScale(0.5f, 0.02f, 0.35f);
    // Half the width and half the height: 0.5 / 2 = 0.25 and 0.35 / 2 = 0.175. A change of the
    // scale above needs the same change here.
    box()->boxNode()->setPosition(0.25f, 0, 0.175f);
    box()->boxNode()->setOrientation(kFacingOut);
    setProbeMask(sceneNode(), kPowerBoxProbeMask);
}

void HomePowerBox3dObject::registerCreator()
{
    ObjectBase3d::registerCreator(HomePowerBox::kTypeId, [](HomeEntityBase* entity) -> ObjectBase3d* {
        auto* item = dynamic_cast<HomePowerBox*>(entity);
        return item ? new HomePowerBox3dObject(item) : nullptr;
    });
}

// The panel is kept under its own type as well, since getType() is called on it and the base holds
// it only as a HomeAtWallObject.
PowerPanel3dObject::PowerPanel3dObject(HomePowerPanel* panel) : WallItemBox3dObject(panel), m_panel(panel) {}

void PowerPanel3dObject::build()
{
    makeBox("power_panel");
    box()->boxNode()->setScale(kPanelSide, kPanelDepth, kPanelSide);
    box()->boxNode()->setOrientation(kFacingOut);
    // Shifts the box by half a side, 0.086 * 0.5 = 0.043, along x and z; the depth axis stays at
    // 0.
    box()->setPosition(Ogre::Vector3(kPanelSide, 0, kPanelSide) * 0.5f);
    m_panelConnections.connect(m_panel->fieldChanged, this, &PowerPanel3dObject::updatePicture, m_panel, 0.5f);
    setProbeMask(sceneNode(), kPowerPanelProbeMask);
    // Shows the first picture without waiting for a change; the null field passes the name filter.
    // It needs the box, so it comes after makeBox().
    updatePicture(nullptr, m_panel);
}

void PowerPanel3dObject::registerCreator()
{
    ObjectBase3d::registerCreator(HomePowerPanel::kTypeId, [](HomeEntityBase* entity) -> ObjectBase3d* {
        auto* item = dynamic_cast<HomePowerPanel*>(entity);
        return item ? new PowerPanel3dObject(item) : nullptr;
    });
}

std::string PowerPanel3dObject::pictureOfType(int type)
{
    // With six pictures, types 0 to 5 pass; type 6 or -1 is logged and becomes 0, so the array is
    // never read out of range.
    if (type < 0 || type >= static_cast<int>(kPanelPictures.size())) {
        writeLog("power panel: type %d has no picture; it shows that of type 0", type);
        type = 0;
    }
    return kPanelPictures[static_cast<size_t>(type)];
}

void PowerPanel3dObject::updatePicture(Field* field, EntityBase*)
{
    // Changes of other fields leave the picture alone; a null field means update regardless.
    if (field && field->name != "type")
        return;
    Ogre::Technique* technique = box()->material()->getTechnique(0);
    Ogre::TextureUnitState* unit = technique ? technique->getPass(0)->getTextureUnitState("diffuse") : nullptr;
    // Without a technique, or a texture unit named "diffuse" in its first pass, there is nowhere
    // to put the picture.
    if (!unit)
        return;
    const std::string name = pictureOfType(m_panel->getType());
    // A picture missing from the program folder would stop the frame that first draws it.
    if (!Ogre::ResourceGroupManager::getSingleton().resourceExists(kPictureGroup, name)) {
        writeLog("power panel: the picture %s is missing; the panel stays plain", name.c_str());
        return;
    }
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    textures.createOrRetrieve(name, kPictureGroup);
    unit->setTexture(textures.getByName(name, kPictureGroup));
}
