#pragma once

#include "document/contents/HomeObject.h"

#include <QColor>

// A spot lamp: an object with a light cone. It cannot be copied.
class HomeLampLight : public HomeObject {
public:
    HomeLampLight();

    REFLECTED_CLASS(HomeLampLight, 15)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    int selectionBit() const override { return 1024; }
    QString symbolUrl() const override;

    float range() const { return m_range; }
    QColor color() const { return m_color; }
    float innerAngle() const { return m_innerAngle; }
    float outerAngleAdd() const { return m_outerAngleAdd; }
    bool isClosed() const { return m_isClosed; }
    float brightness() const { return m_brightness; }
    // Emits fieldChanged for "isClosed".
    void setClosed(bool closed);

private:
    float m_range = 2.5f;
    QColor m_color{255, 238, 181, 255};
    float m_innerAngle = 40.0f;
    // Widening of the cone edge on each side, degrees.
    float m_outerAngleAdd = 10.0f;
    bool m_isClosed = false;
    float m_brightness = 1.0f;
};
