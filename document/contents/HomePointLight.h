#pragma once

#include "document/contents/HomeObject.h"

#include <QColor>

// A ceiling lamp: an object with a point light. Its plan footprint is a fixed axis-aligned
// square of 0.872 m at scale 1, whatever its symbol or rotation. It cannot be copied.
class HomePointLight : public HomeObject {
public:
    HomePointLight();

    REFLECTED_CLASS(HomePointLight, 12)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    int selectionBit() const override { return 256; }
    OrientedRect2d bounds() const override;
    QString symbolUrl() const override;

    float range() const { return m_range; }
    QColor color() const { return m_color; }
    bool isClosed() const { return m_isClosed; }
    float brightness() const { return m_brightness; }
    // Offset of the light source from the object's position, metres.
    Ogre::Vector3 lightOffset() const { return m_lightOffset; }
    // Emits fieldChanged for "isClosed".
    void setClosed(bool closed);

private:
    float m_range = 5.0f;
    QColor m_color{255, 206, 101, 255};
    bool m_isClosed = false;
    float m_brightness = 1.0f;
    Ogre::Vector3 m_lightOffset = Ogre::Vector3::ZERO;
};
