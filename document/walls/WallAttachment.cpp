/*
 * Places a rectangular attachment on a wall and translates between the wall's frame, the plan and
 * the wall's upright plane. m_position runs along the wall from its first end and m_vposition
 * upwards, so the attachment goes with the wall when that moves. m_wall may be null, before
 * attaching or after detachFromWall, and the geometry methods then fall back to fixed values. The
 * setters shown here emit geometryChanged or go through setScalarField by field name.
 */
#include "document/walls/WallAttachment.h"

#include "document/walls/HomeWall.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/geometry/DesignRange.h"

#include <algorithm>
#include <limits>

namespace {
// 5 scene units, as for the wall itself.
constexpr float kHitMargin = 1.0f / 14.0f;
} // namespace

WallAttachment::WallAttachment()
{
    // These names have to match the ones in declareFields and in the setScalarField calls further
    // down.
    markGeometryField("position");
    markGeometryField("width");
    markGeometryField("height");
    markGeometryField("vposition");
}

WallAttachment::~WallAttachment()
{
    destroyMaterials(m_materials);
}

void WallAttachment::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addFloatField("position", &WallAttachment::m_position, kMaxDesignMagnitude);
    d.addFloatField("width", &WallAttachment::m_width, kMaxDesignMagnitude);
    d.addFloatField("height", &WallAttachment::m_height, kMaxDesignMagnitude);
    d.addFloatField("vposition", &WallAttachment::m_vposition, kMaxDesignMagnitude);
}

void WallAttachment::destroy()
{
    // Returns at once when destruction is already running, so the wall is left only once.
    if (isDestroying())
        return;
    detachFromWall();
    HomeEntityBase::destroy();
}

void* WallAttachment::queryInterface(int id)
{
    switch (id) {
    case MovableEntityId:
    case ResizableEntityId:
        // The cast to the interface has to come before the conversion to void*, since a base class
        // may sit at another address than the object and the caller can no longer adjust for it.
        return static_cast<IResizableEntity*>(this);
    case MovableInPlaneEntityId:
    case ResizableInPlaneEntityId:
        return static_cast<IResizableInPlaneEntity*>(this);
    default:
        return nullptr;
    }
}

rapidxml::xml_node<>* WallAttachment::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    element->append_node(RenderMaterial::saveList(m_materials, document));
    return element;
}

void WallAttachment::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    readRenderMaterialList(m_materials, element->first_node("materials"));
}

OrientedRect2d WallAttachment::bounds() const
{
    if (!m_wall) {
        OrientedRect2d none;
        none.setEmpty(true);
        return none;
    }
    // The margin widens the rectangle across the wall only: a thickness of 0.2 gives about 0.17 to
    // each side, while the width stays exact.
    const float half = m_wall->thickness() / 2 + kHitMargin;
    const Vector2 origin = m_wall->frameToPlan(Vector2(m_position, m_wall->offset()));
    return OrientedRect2d(Box2d(Vector2(0, -half), Vector2(m_width, half)), m_wall->axis(), origin);
}

RenderMaterial* WallAttachment::findMaterial(const QString& name) const
{
    auto it = std::find_if(m_materials.begin(), m_materials.end(),
                           [&name](RenderMaterial* material) { return material->orginalName() == name; });
    return it == m_materials.end() ? nullptr : *it;
}

void WallAttachment::addMaterial(RenderMaterial* material)
{
    m_materials.push_back(material);
}

float WallAttachment::roomOnWall() const
{
    // Without a wall there is no limit, so setWidth then takes any width from 0 up.
    return m_wall ? m_wall->getLength() - m_position : std::numeric_limits<float>::max();
}

void WallAttachment::setPosition(float position)
{
    m_position = position;
    geometryChanged.emit(this);
}

void WallAttachment::setWidth(float width)
{
    m_width = width < 0 ? 0 : std::min(width, roomOnWall());
    geometryChanged.emit(this);
}

void WallAttachment::detachFromWall()
{
    HomeWall* wall = m_wall;
    if (!wall)
        return;
    wall->removeAttachment(this);
    // m_wall is still set during the signal, so listeners can ask for the old placement, although
    // the wall has already dropped the attachment from its list.
    wallChanged.emit(this, wall);
    m_wall = nullptr;
}

Vector2 WallAttachment::position()
{
    return m_wall ? m_wall->frameToPlan(Vector2(m_position, 0)) : Vector2(m_position, 0);
}

bool WallAttachment::setPosition(const Vector2& point)
{
    if (!m_wall)
        return false;
    const float d = m_wall->axis().dotProduct(point - m_wall->position1());
    const float last = m_wall->getLength() - m_width;
    // Keeps the whole width on the wall. With length 5 and width 1, a point at 4.6 gives 4 and
    // returns true; a point at -0.2 gives 0 and returns false, though the position has been set
    // and signalled.
    m_position = d < 0 ? 0 : (d > last ? last : d);
    geometryChanged.emit(this);
    return d >= 0;
}

Vector2 WallAttachment::size()
{
    // The depth is a fixed 1, and setSize ignores its y accordingly.
    return Vector2(m_width, 1.0f);
}

bool WallAttachment::setSize(const Vector2& size)
{
    setWidth(size.x);
    return true;
}

Vector2 WallAttachment::widthAxis()
{
    return m_wall ? m_wall->axis() : Vector2(1, 0);
}

Ogre::Plane WallAttachment::plane()
{
    // u x Z, so that normal x u, the plane's y axis, points up as the sill height does.
    const Vector2 u = widthAxis();
    // For a wall along x, u is (1, 0) and the normal (0, -1, 0); normal x u is then (0, 0, 1). The
    // opposite normal would turn heights upside down.
    return Ogre::Plane(Ogre::Vector3(u.y, -u.x, 0), planeOrigin());
}

Ogre::Vector3 WallAttachment::planeXAxis()
{
    const Vector2 u = widthAxis();
    return Ogre::Vector3(u.x, u.y, 0);
}

Ogre::Vector3 WallAttachment::planeOrigin()
{
    // The plane starts at the wall's first end at height 0, which is why m_position and
    // m_vposition serve as plane coordinates without conversion.
    const Vector2 origin = m_wall ? m_wall->position1() : Vector2(0, 0);
    return Ogre::Vector3(origin.x, origin.y, 0);
}

Vector2 WallAttachment::positionInPlane()
{
    return Vector2(m_position, m_vposition);
}

void WallAttachment::setPositionInPlane(const Vector2& position)
{
    setScalarField("position", position.x);
    setScalarField("vposition", position.y);
}

OrientedRect2d WallAttachment::rectInPlane()
{
    // The rectangle's origin is its lower corner nearest the wall's first end, not its centre.
    return OrientedRect2d(Box2d(Vector2(0, 0), Vector2(m_width, m_height)), Vector2(1, 0),
                          Vector2(m_position, m_vposition));
}

void WallAttachment::setSizeInPlane(float width, float height)
{
    setScalarField("width", width);
    setScalarField("height", height);
}
