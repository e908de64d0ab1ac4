#pragma once

#include "foundation/HomeEntityBase.h"

#include <OgreVector.h>
#include <QColor>

// The design's lighting environment: one directional light and the ambient light colour.
class HomeEnv : public HomeEntityBase {
public:
    HomeEnv();

    REFLECTED_CLASS(HomeEnv, 13)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 0; }

    // Reads the fields, then emits fieldChanged once with a null field: listeners take it
    // as "everything may have changed".
    void loadXml(rapidxml::xml_node<>* element) override;

    QColor directLightColor() const { return m_directLightColor; }
    // The direction the light shines in, world coordinates (z up).
    Ogre::Vector3 directLightDir() const { return m_directLightDir; }
    QColor envLightColor() const { return m_envLightColor; }
    float directLightBrightness() const { return m_directLightBrightness; }

private:
    QColor m_directLightColor{229, 229, 204, 255};
    Ogre::Vector3 m_directLightDir{Ogre::Vector3(0.6f, 1.0f, -1.0f).normalisedCopy()};
    QColor m_envLightColor{60, 60, 60, 255};
    float m_directLightBrightness = 1.0f;
};
