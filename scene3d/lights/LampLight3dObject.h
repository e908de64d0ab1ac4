#pragma once

#include "scene3d/objects/HomeObject3dObject.h"

class HomeLampLight;
class SpotLightVolume;

// The 3D object of a spot lamp: the fitting's model and a spot light of the renderer whose
// cone follows the lamp's fields and orientation.
class LampLight3dObject : public HomeObject3dObject
{
public:
    static constexpr unsigned ProbeMask = 0x80;

    explicit LampLight3dObject(HomeLampLight* lamp);
    ~LampLight3dObject() override;

    HomeLampLight* lamp() const { return m_lamp; }
    // Null until built.
    SpotLightVolume* spotLight() const { return m_spot; }

    void build() override;
    void onModelLoaded() override;
    void applyEntity(HomeEntityBase* entity) override;
    QString modelPath() override { return QStringLiteral("/facility3d/splight/metascene.xml"); }

    // The light's reaction to one field by name, or to every field when name is null.
    void applyLightFields(const char* name);

private:
    void onFieldChanged(Field* field, EntityBase*);
    void onAliveChanged(bool);
    Ogre::ColourValue emissiveColour() const;
    void applyEmissiveColour();
    bool isLit() const;

    HomeLampLight* m_lamp;
    SpotLightVolume* m_spot = nullptr;
    // The record starts with a direction of its own; the first placement must build the cone
    // whatever that direction is.
    bool m_placed = false;
    SignalSaferGroup m_lightConnections;
};
