/*
 * Shows a ceiling as one HouseBox, which build() makes and applyEntity() sizes and places from the
 * document object; until build() has run there is no box and applyEntity() does nothing.
 */
#include "scene3d/HomeCeiling3dObject.h"

#include "document/contents/HomeCeiling.h"
#include "render/ProbeMask.h"
#include "scene3d/HouseBox.h"
#include "scene3d/MaterialBox.h"

HomeCeiling3dObject::HomeCeiling3dObject(HomeCeiling* ceiling) : ObjectBase3d(ceiling, nullptr), m_ceiling(ceiling)
{
    setProbeMask(sceneNode(), 0x200);
}

HomeCeiling3dObject::~HomeCeiling3dObject()
{
    clearContent();
    if (m_box)
        m_box->destroy();
}

void HomeCeiling3dObject::build()
{
    m_box = buildMaterialBox(this, m_ceiling->material());
}

void HomeCeiling3dObject::applyEntity(HomeEntityBase*)
{
    if (!m_box)
        return;
    const Ogre::Vector3 size(m_ceiling->size().x, m_ceiling->size().y, m_ceiling->height());
    m_box->setScale(size);
    // The box's mesh starts at its corner, so a 4 x 3 ceiling is shifted by (-2, -1.5, 0) to
    // centre it.
    m_box->setPosition(Ogre::Vector3(-size.x / 2, -size.y / 2, 0));
    setPosition(m_ceiling->position3d());
}

bool HomeCeiling3dObject::containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox&)
{
    return m_box && node == m_box->boxNode();
}

std::vector<Ogre::Entity*> HomeCeiling3dObject::highlightEntities()
{
    return m_box ? std::vector<Ogre::Entity*>{m_box->entity()} : std::vector<Ogre::Entity*>{};
}

void* HomeCeiling3dObject::queryInterface(int id)
{
    // The cast matters: with two base classes the interface's address can differ from the
    // object's, and a void pointer cannot be corrected later.
    return id == IMaterialEntity::InterfaceId ? static_cast<IMaterialEntity*>(this) : nullptr;
}

std::vector<RenderMaterial*> HomeCeiling3dObject::materials()
{
    return {m_ceiling->material()};
}
