#pragma once

#include "scene3d/objects/HomeObject3dObject.h"

class HomePointLight;

namespace Ogre {
class Light;
}

// The 3D object of a ceiling lamp: the fitting's model and a point light of the renderer,
// placed at the fitting plus the lamp's light offset in world axes.
class PointLight3dObject : public HomeObject3dObject
{
public:
    static constexpr unsigned ProbeMask = 0x40;

    explicit PointLight3dObject(HomePointLight* lamp);
    ~PointLight3dObject() override;

    HomePointLight* pointLamp() const { return m_lamp; }
    // Null until built.
    Ogre::Light* light() const { return m_light; }

    void build() override;
    void onModelLoaded() override;
    void onMaterialApplied(RenderMaterial* material, Ogre::SubEntity* part, Field* field) override;
    void applyEntity(HomeEntityBase* entity) override;
    QString modelPath() override { return QStringLiteral("/facility3d/plight/metaScene.xml"); }
    QString unifiedMaterial() override { return QString(); }

    // The light's reaction to one field by name, or to every field when name is null.
    void onLightFieldChanged(const char* name);
    // Colour, switch and bulb glow from the lamp's fields.
    void applyLightColour();

private:
    void onFieldChanged(Field* field, EntityBase*);
    void onAliveChanged(bool);
    void applyRange();
    Ogre::ColourValue emissiveColour() const;
    bool isLit() const;

    HomePointLight* m_lamp;
    Ogre::Light* m_light = nullptr;
    SignalSaferGroup m_lightConnections;
};
