/*
 * Keeps a renderer spot light in step with a lamp's fields and placement. build() makes the spot
 * and fills it from every field; after that fieldChanged signals go through applyLightFields() one
 * field at a time, and aliveChanged switches the spot on or off. Position and direction come
 * through applyEntity() instead, which also builds the cone for the first time. The spot belongs
 * to the engine, which made it and takes it back in the destructor.
 */
#include "scene3d/lights/LampLight3dObject.h"

#include "document/contents/HomeLampLight.h"
#include "render/engine/RenderEngine.h"
#include "render/lights/SpotLightVolume.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/lights/LightFitting.h"

#include <cstring>

namespace {

bool matches(const char* name, const char* field)
{
    // A null name matches every field, so one function serves both the first fill and a single
    // change.
    return !name || std::strcmp(name, field) == 0;
}

} // namespace

LampLight3dObject::LampLight3dObject(HomeLampLight* lamp) : HomeObject3dObject(lamp), m_lamp(lamp)
{
    setProbeMask(sceneNode(), ProbeMask);
}

LampLight3dObject::~LampLight3dObject()
{
    // Disconnect before the spot goes, so that no lamp signal can reach a handler that would use
    // it.
    m_lightConnections.clear();
    if (m_spot) {
        if (RenderEngine* engine = RenderEngine::existing())
            engine->destroySpotLight(m_spot);
    }
}

bool LampLight3dObject::isLit() const
{
    // The spot needs both a living lamp and an open switch; the bulb's glow looks at the switch
    // alone.
    return m_lamp->isAlive() && !m_lamp->isClosed();
}

void LampLight3dObject::build()
{
    HomeObject3dObject::build();
    m_spot = RenderEngine::instance()->createSpotLight();
    m_lightConnections.connect(m_lamp->fieldChanged, this, &LampLight3dObject::onFieldChanged, m_lamp);
    applyLightFields(nullptr);
    m_lightConnections.connect(m_lamp->aliveChanged, this, &LampLight3dObject::onAliveChanged, m_lamp);
}

Ogre::ColourValue LampLight3dObject::emissiveColour() const
{
    return LightFitting::emissiveColour(m_lamp->color(), m_lamp->brightness(), !m_lamp->isClosed());
}

void LampLight3dObject::onModelLoaded()
{
    LightFitting::finishModel(*this, emissiveColour());
}

void LampLight3dObject::applyEmissiveColour()
{
    setSelfLuminousColour(emissiveColour());
}

void LampLight3dObject::onFieldChanged(Field* field, EntityBase*)
{
    applyLightFields(field ? field->name.c_str() : nullptr);
}

void LampLight3dObject::onAliveChanged(bool)
{
    if (m_spot)
        m_spot->enabled = isLit();
}

void LampLight3dObject::applyLightFields(const char* name)
{
    // Before build() there is no spot, and build() itself applies every field once it has made
    // one.
    if (!m_spot)
        return;
    bool volumeChanged = false;
    if (matches(name, "color") || matches(name, "brightness")) {
        m_spot->colour = LightFitting::lightColour(m_lamp->color(), m_lamp->brightness());
        applyEmissiveColour();
    }
    // A range of zero or less is ignored and the spot keeps the one it has.
    if (matches(name, "range") && m_lamp->range() > 0) {
        m_spot->range = m_lamp->range();
        volumeChanged = true;
    }
    if (matches(name, "innerAngle") && m_lamp->innerAngle() > 0) {
        m_spot->innerAngle = m_lamp->innerAngle();
        // The added angle counts on both sides of the inner cone: inner 40 and add 5 give an outer
        // angle of 50. The outer angle has to follow here too, or a change of the inner angle
        // alone would alter the width of the soft edge.
        m_spot->outerAngle = m_lamp->innerAngle() + 2 * m_lamp->outerAngleAdd();
        volumeChanged = true;
    }
    if (matches(name, "outerAngleAdd") && m_lamp->outerAngleAdd() > 0) {
        m_spot->outerAngle = 2 * m_lamp->outerAngleAdd() + m_spot->innerAngle;
        volumeChanged = true;
    }
    if (matches(name, "rotate"))
        volumeChanged = true;
    if (matches(name, "isClosed")) {
        m_spot->enabled = isLit();
        applyEmissiveColour();
    }
    // Colour and switch changes need no new cone. With a null name, as from build(), the rebuild
    // is left to the first applyEntity() that finds a spot, where m_placed is still false.
    if (volumeChanged && name)
        m_spot->rebuild();
}

void LampLight3dObject::applyEntity(HomeEntityBase* entity)
{
    HomeObject3dObject::applyEntity(entity);
    const Ogre::Vector3 p = m_lamp->position3d();
    setPosition(p);
    if (!m_spot)
        return;
    // The light stays with the lamp's node where the engine cannot take the lamp's place.
    if (isEngineSafe(p))
        m_spot->position = p;
    // An unturned lamp shines along -Z; a quarter turn of +90 degrees about X makes that +Y.
    const Ogre::Vector3 d = m_lamp->orientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    // A plain move keeps the direction, so it updates the position without rebuilding the cone.
    if (!m_placed || d != m_spot->direction) {
        m_placed = true;
        m_spot->direction = d;
        m_spot->rebuild();
    }
}
