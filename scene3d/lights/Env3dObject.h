#pragma once

#include "scene3d/scene/ObjectBase3d.h"

#include <OgreColourValue.h>
#include <QColor>

class HomeEnv;

// The 3D object of the design's lighting environment: it owns no meshes and drives the scene's
// ambient light and the sun from the environment's fields.
class Env3dObject : public ObjectBase3d
{
public:
    explicit Env3dObject(HomeEnv* env);

    HomeEnv* env() const;

    void build() override;
    // The environment has no geometry to follow.
    void applyEntity(HomeEntityBase*) override {}

    // Applies one field by name, or every field when name is null.
    void applyEnvironment(const char* name);

    // The colour in the linear space the lighting works in: channels / 255, red, green and
    // blue raised to 2.2.
    static Ogre::ColourValue linearColour(const QColor& colour);
    // Aims the sun along direction, standing 100 m back along it. False, leaving the sun as it
    // was, when the direction is zero or not finite.
    static bool aimSun(const Ogre::Vector3& direction);

private:
    void onFieldChanged(Field* field, EntityBase*);

    SignalSaferGroup m_fieldConnections;
};
