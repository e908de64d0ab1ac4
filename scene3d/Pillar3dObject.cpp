/*
 * Shows a pillar as one box, made in build() and sized and placed from the entity in
 * applyEntity(), which does nothing until the box exists.
 */
#include "scene3d/Pillar3dObject.h"

#include "document/contents/HomePillar.h"
#include "render/ProbeMask.h"
#include "scene3d/HouseBox.h"
#include "scene3d/MaterialBox.h"
#include "scene3d/WallLayout.h"

Pillar3dObject::Pillar3dObject(HomePillar* pillar) : ObjectBase3d(pillar, nullptr), m_pillar(pillar)
{
    setProbeMask(sceneNode(), 0x100);
}

Pillar3dObject::~Pillar3dObject()
{
    clearContent();
    if (m_box)
        m_box->destroy();
}

void Pillar3dObject::build()
{
    m_box = buildMaterialBox(this, m_pillar->getMaterial());
}

void Pillar3dObject::applyEntity(HomeEntityBase*)
{
    if (!m_box)
        return;
    const Vector2 size = m_pillar->size();
    // Every pillar reaches the walls' height.
    m_box->setScale(Ogre::Vector3(size.x, size.y, kWallHeight));
    // Shifts the box by half its plan size so the pillar's position is its centre: 0.4 by 0.6
    // gives (-0.2, -0.3).
    m_box->setPosition(Ogre::Vector3(-0.5f * size.x, -0.5f * size.y, 0));
    const Vector2 at = m_pillar->position();
    setPosition(Ogre::Vector3(at.x, at.y, 0));
}

std::vector<Ogre::Entity*> Pillar3dObject::highlightEntities()
{
    return m_box ? std::vector<Ogre::Entity*>{m_box->entity()} : std::vector<Ogre::Entity*>{};
}

void* Pillar3dObject::queryInterface(int id)
{
    // The cast comes before the conversion to void*, as the interface base may lie at another
    // address than this.
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

std::vector<RenderMaterial*> Pillar3dObject::materials()
{
    return {m_pillar->getMaterial()};
}
