/*
 * Keeps an engine point light and the glow of the fitting's bulb in step with a ceiling lamp.
 * build() makes the light and applies range and colour; later field signals reapply just the group
 * that the changed field belongs to. applyEntity() places the light, and onMaterialApplied()
 * restores the glow when a material's self-luminous flag changes.
 */
#include "scene3d/lights/PointLight3dObject.h"

#include "document/contents/HomePointLight.h"
#include "document/materials/RenderMaterial.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/EntityColour.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/lights/LightFitting.h"
#include "scene3d/lights/LightNode.h"

#include <OgreLight.h>
#include <OgreSubEntity.h>

#include <cstring>

PointLight3dObject::PointLight3dObject(HomePointLight* lamp) : HomeObject3dObject(lamp), m_lamp(lamp)
{
    setProbeMask(sceneNode(), ProbeMask);
}

PointLight3dObject::~PointLight3dObject()
{
    // Handlers are cut off first, since they would otherwise reach a light that is being
    // destroyed.
    m_lightConnections.clear();
    // An object ended before it was built has no light to give back.
    if (m_light) {
        if (RenderEngine* engine = RenderEngine::existing())
            engine->destroyPointLight(m_light);
    }
}

bool PointLight3dObject::isLit() const
{
    return m_lamp->isAlive() && !m_lamp->isClosed();
}

Ogre::ColourValue PointLight3dObject::emissiveColour() const
{
    // Depends on the switch but not on whether the lamp is alive, so onAliveChanged() has no need
    // to recolour the bulb.
    return LightFitting::emissiveColour(m_lamp->color(), m_lamp->brightness(), !m_lamp->isClosed());
}

void PointLight3dObject::build()
{
    HomeObject3dObject::build();
    m_lightConnections.connect(m_lamp->fieldChanged, this, &PointLight3dObject::onFieldChanged, m_lamp);
    m_light = RenderEngine::instance()->createPointLight();
    // applyRange() uses the light without a null check, so it must come after the light is made.
    applyRange();
    applyLightColour();
    m_lightConnections.connect(m_lamp->aliveChanged, this, &PointLight3dObject::onAliveChanged, m_lamp);
}

void PointLight3dObject::onModelLoaded()
{
    LightFitting::finishModel(*this, emissiveColour());
}

void PointLight3dObject::applyRange()
{
    // The engine sets range and falloff factors in one call, so the three factors are read back
    // and passed on unchanged.
    m_light->setAttenuation(m_lamp->range(), m_light->getAttenuationConstant(), m_light->getAttenuationLinear(),
                            m_light->getAttenuationQuadric());
}

void PointLight3dObject::onFieldChanged(Field* field, EntityBase*)
{
    onLightFieldChanged(field ? field->name.c_str() : nullptr);
}

void PointLight3dObject::onLightFieldChanged(const char* name)
{
    // build() connects the signal before it makes the light; a change arriving in between is
    // dropped here and picked up when build() applies the fields.
    if (!m_light)
        return;
    if (!name || std::strcmp(name, "range") == 0)
        applyRange();
    // The switch belongs to this group because it decides both the light's visibility and the
    // bulb's glow.
    if (!name || std::strcmp(name, "color") == 0 || std::strcmp(name, "brightness") == 0 ||
        std::strcmp(name, "isClosed") == 0)
        applyLightColour();
}

void PointLight3dObject::applyLightColour()
{
    if (!m_light)
        return;
    m_light->setDiffuseColour(LightFitting::lightColour(m_lamp->color(), m_lamp->brightness()));
    // Switching off hides the light but leaves its colour set, so onAliveChanged() can show it
    // again by visibility alone.
    m_light->setVisible(isLit());
    setSelfLuminousColour(emissiveColour());
}

void PointLight3dObject::onAliveChanged(bool)
{
    if (m_light)
        m_light->setVisible(isLit());
}

void PointLight3dObject::onMaterialApplied(RenderMaterial* material, Ogre::SubEntity* part, Field* field)
{
    // Other fields, and a call without a field, leave the entity's colour as it is.
    if (!field || field->name != "isSelfLuminous")
        return;
    // The colour goes to the whole entity that owns the part, not to the part alone. White takes
    // the place of the glow once the material stops being self-luminous.
    setEntityColour(part->getParent(), material->isSelfLuminous() ? emissiveColour() : Ogre::ColourValue::White);
}

void PointLight3dObject::applyEntity(HomeEntityBase* entity)
{
    HomeObject3dObject::applyEntity(entity);
    // The offset is added without the lamp's rotation: a lamp at (2, 3, 1) with offset (0, -0.2,
    // 0) has its light at (2, 2.8, 1) however it is turned.
    if (m_light)
        setLightPosition(m_light, m_lamp->position3d() + m_lamp->lightOffset());
}
