/*
 * Shows an entity as one box: the constructor only keeps the material and sets the probe mask,
 * build creates the box and binds the material, and derived classes lay it out in applyEntity.
 */
#include "scene3d/building/MaterialBoxObject.h"

#include "render/scene/ProbeMask.h"
#include "scene3d/building/HouseBox.h"

#include <OgreEntity.h>

MaterialBoxObject::MaterialBoxObject(HomeEntityBase* entity, RenderMaterial* material, unsigned probeMask)
    : ObjectBase3d(entity, nullptr), m_material(material)
{
    setProbeMask(sceneNode(), probeMask);
}

MaterialBoxObject::~MaterialBoxObject()
{
    // The bindings name the box's part: they go first.
    clearContent();
    if (m_box)
        m_box->destroy();
}

void MaterialBoxObject::build()
{
    m_box = new HouseBox(this, "white_wall_deferr", 0);
    // Without a material the box keeps the plain one it was created with.
    if (m_material)
        bindMaterial(m_box->entity()->getSubEntity(0), m_material);
    applyAllMaterials();
}

std::vector<Ogre::Entity*> MaterialBoxObject::highlightEntities()
{
    return m_box ? std::vector<Ogre::Entity*>{m_box->entity()} : std::vector<Ogre::Entity*>{};
}

void* MaterialBoxObject::queryInterface(int id)
{
    // The cast comes before the conversion to void*, since the interface base may lie at another
    // address than the object.
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}
