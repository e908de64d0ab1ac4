/*
 * Carries the environment's fields over to the scene's ambient light and sun. build() applies them
 * all once, and each later field change goes through applyEnvironment again, which touches only
 * the light that the named field drives.
 */
#include "scene3d/lights/Env3dObject.h"

#include "document/environment/HomeEnv.h"
#include "foundation/Conversions.h"
#include "foundation/Log.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/lights/LightNode.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <cmath>
#include <cstring>

namespace {

bool matches(const char* name, const char* field)
{
    return !name || std::strcmp(name, field) == 0;
}

float gamma(float channel)
{
    return static_cast<float>(std::pow(static_cast<double>(channel), 2.2));
}

} // namespace

Env3dObject::Env3dObject(HomeEnv* env) : ObjectBase3d(env, nullptr) {}

HomeEnv* Env3dObject::env() const
{
    return static_cast<HomeEnv*>(entity());
}

void Env3dObject::build()
{
    m_fieldConnections.connect(env()->fieldChanged, this, &Env3dObject::onFieldChanged, env());
    applyEnvironment(nullptr);
}

void Env3dObject::onFieldChanged(Field* field, EntityBase*)
{
    // A change that names no field applies everything.
    applyEnvironment(field ? field->name.c_str() : nullptr);
}

Ogre::ColourValue Env3dObject::linearColour(const QColor& colour)
{
    // Alpha stays linear as it is; only the three colours are raised. A channel of 128 becomes
    // about 0.502 and then about 0.22.
    Ogre::ColourValue c = toColourValue(colour);
    c.r = gamma(c.r);
    c.g = gamma(c.g);
    c.b = gamma(c.b);
    return c;
}

bool Env3dObject::aimSun(const Ogre::Vector3& direction)
{
    if (!ViewGlobals::sun)
        return false;
    // The squared length also rules out infinite components and lengths that overflow, which
    // normalising could not turn into a direction.
    if (!direction.isNaN() && std::isfinite(direction.squaredLength()) && !direction.isZeroLength()) {
        const Ogre::Vector3 d = direction.normalisedCopy();
        setLightDirection(ViewGlobals::sun, d);
        // A sun shining straight down, (0, 0, -1), stands at height 100.
        setLightPosition(ViewGlobals::sun, -d * 100.0f);
        return true;
    }
    return false;
}

void Env3dObject::applyEnvironment(const char* name)
{
    HomeEnv* e = env();
    // Ambient light comes before the check for a sun, so it is applied in a scene without one.
    if (matches(name, "envLightColor"))
        ViewGlobals::sceneManager()->setAmbientLight(linearColour(e->envLightColor()));
    Ogre::Light* sun = ViewGlobals::sun;
    if (!sun)
        return;
    if (matches(name, "directLightColor") || matches(name, "directLightBrightness")) {
        Ogre::ColourValue c = linearColour(e->directLightColor());
        // Brightness travels in the alpha channel and replaces the colour's own alpha; a
        // brightness of 5 gives 1.
        c.a = e->directLightBrightness() / 5.0f;
        sun->setDiffuseColour(c);
    }
    if (matches(name, "directLightDir") && !aimSun(e->directLightDir())) {
        const Ogre::Vector3 d = e->directLightDir();
        // A damaged file can hold any direction; the sun keeps the last one it had.
        writeLog("sun direction (%g, %g, %g) has no length; the sun keeps its direction", d.x, d.y, d.z);
    }
}
