/*
 * Specialises the placed object for a lamp: light fields join the inherited ones, while footprint
 * and symbol are fixed answers that ignore the rotation and the stored symbol.
 */
#include "document/contents/HomePointLight.h"

#include "document/symbols/ISymbolManager.h"
#include "foundation/geometry/DesignRange.h"

namespace {
// Half the side of the lamp's square footprint at scale 1, metres.
constexpr float kHalfSide = 0.436f;
} // namespace

HomePointLight::HomePointLight()
{
    m_layerId = 3;
    // Drawing units are millimetres, so 872 matches twice kHalfSide.
    m_symbolSize = Vector2(872, 872);
    markGeometryField("lightOffset");
}

void HomePointLight::declareFields(ClassDefinitionBase& d)
{
    HomeObject::declareFields(d);
    d.addFloatField("range", &HomePointLight::m_range, kMaxDesignMagnitude);
    d.addColorField("color", &HomePointLight::m_color);
    d.addBoolField("isClosed", &HomePointLight::m_isClosed);
    d.addFloatField("brightness", &HomePointLight::m_brightness);
    d.addVector3Field("lightOffset", &HomePointLight::m_lightOffset, kMaxDesignMagnitude);
}

void* HomePointLight::queryInterface(int id)
{
    // The clone method is still inherited; answering null here hides it from callers that ask for
    // the interface.
    return id == ClonableEntityId ? nullptr : HomeObject::queryInterface(id);
}

OrientedRect2d HomePointLight::bounds() const
{
    // At scale 2 the half side is 0.872 m.
    const Vector2 half(kHalfSide * m_scale.x, kHalfSide * m_scale.y);
    return OrientedRect2d(Box2d(-half, half), Vector2(1, 0), getPosition2d());
}

QString HomePointLight::symbolUrl() const
{
    return QString::fromLatin1(ISymbolManager::kPointLightUrl);
}

void HomePointLight::setClosed(bool closed)
{
    // Written by field name so that the change is announced; a plain assignment would emit
    // nothing.
    setScalarField("isClosed", closed ? 1 : 0);
}
