/*
 * Adds the fields of a light cone to a placed object, gives it a fixed symbol and withholds
 * copying.
 */
#include "document/contents/HomeLampLight.h"

#include "document/symbols/ISymbolManager.h"
#include "foundation/geometry/DesignRange.h"

HomeLampLight::HomeLampLight()
{
    m_layerId = 3;
    // In drawing units, so 0.1 m a side at scale 1. HomeObject::loadXml keeps this size while
    // m_symbolUrl is empty.
    m_symbolSize = Vector2(100, 100);
}

void HomeLampLight::declareFields(ClassDefinitionBase& d)
{
    HomeObject::declareFields(d);
    d.addFloatField("range", &HomeLampLight::m_range, kMaxDesignMagnitude);
    d.addColorField("color", &HomeLampLight::m_color);
    d.addFloatField("innerAngle", &HomeLampLight::m_innerAngle);
    d.addFloatField("outerAngleAdd", &HomeLampLight::m_outerAngleAdd);
    d.addBoolField("isClosed", &HomeLampLight::m_isClosed);
    d.addFloatField("brightness", &HomeLampLight::m_brightness);
}

void* HomeLampLight::queryInterface(int id)
{
    // HomeObject::clone builds a plain HomeObject, which has none of the light fields.
    return id == ClonableEntityId ? nullptr : HomeObject::queryInterface(id);
}

QString HomeLampLight::symbolUrl() const
{
    return QString::fromLatin1(ISymbolManager::kLampLightUrl);
}

void HomeLampLight::setClosed(bool closed)
{
    setScalarField("isClosed", closed ? 1 : 0);
}
