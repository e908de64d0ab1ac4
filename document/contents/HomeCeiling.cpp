/*
 * Describes a ceiling element by three fields, position, rotate and size, from which both the plan
 * rectangle and the 3D box are computed on request. Its shape is a separate owned object that
 * changes hands only in replaceShape. A new ceiling has no shape until createShape or loadXml
 * gives it one, which is why saving and destruction test for null.
 */
#include "document/contents/HomeCeiling.h"

#include "document/contents/HomeCeilingShape.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"

#include "foundation/Log.h"
#include "foundation/geometry/Angles.h"
#include "foundation/geometry/DesignRange.h"

#include <cstring>

namespace {

// The first child element, skipping text and comments; null when there is none.
rapidxml::xml_node<>* firstChildElement(rapidxml::xml_node<>* element)
{
    rapidxml::xml_node<>* child = element->first_node();
    while (child && child->type() != rapidxml::node_element)
        child = child->next_sibling();
    return child;
}

} // namespace

HomeCeiling::HomeCeiling() : m_material(newSlotMaterial(QStringLiteral("ceiling")))
{
    setLayerId(3);
    // A marked field emits geometryChanged as well when it is changed through the field setter, as
    // setPosition3d does.
    markGeometryField("position");
    markGeometryField("rotate");
    markGeometryField("size");
}

HomeCeiling::~HomeCeiling()
{
    if (m_shape)
        m_shape->destroy();
    m_material->destroy();
}

void HomeCeiling::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addVector3Field("position", &HomeCeiling::m_position, kMaxDesignMagnitude);
    d.addFloatField("rotate", &HomeCeiling::m_rotate);
    d.addVector3Field("size", &HomeCeiling::m_size, kMaxDesignMagnitude);
}

void* HomeCeiling::queryInterface(int id)
{
    // The result is a void pointer, so the cast to the interface has to happen here: with several
    // base classes each may sit at its own address, and the caller can no longer adjust it.
    switch (id) {
    case MovableEntityId:
    case ResizableEntityId: return static_cast<IResizableEntity*>(this);
    case RotatableEntityId: return static_cast<IRotatableEntity*>(this);
    case Movable3DEntityId: return static_cast<IMovable3DEntity*>(this);
    case Box3dEntityId: return static_cast<IBox3dEntity*>(this);
    default: return nullptr;
    }
}

rapidxml::xml_node<>* HomeCeiling::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    // The shape goes in before the materials because loadXml tries only the first child element as
    // a shape.
    if (m_shape)
        element->append_node(m_shape->saveXml(document));
    element->append_node(RenderMaterial::saveList({m_material}, document));
    return element;
}

void HomeCeiling::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    rapidxml::xml_node<>* first = firstChildElement(element);
    // The rectangle is the only shape there is, so it is named rather than looked up: a
    // foreign class in its place is never made.
    if (first && std::strcmp(first->name(), HomeCeilingRectangleShape::staticClassName()) == 0) {
        auto* shape = new HomeCeilingRectangleShape;
        shape->loadXml(first);
        replaceShape(shape);
    } else {
        writeLog("ceiling: no shape element, given a rectangle");
        createShape(0);
    }
    if (rapidxml::xml_node<>* materials = element->first_node("materials"))
        RenderMaterial::loadList({m_material}, materials);
}

OrientedRect2d HomeCeiling::bounds() const
{
    // Centred on the local origin, which is then put at position and turned: a size of 4 by 2
    // gives (-2, -1) to (2, 1) before the turn.
    const Box2d local(Vector2(-m_size.x / 2, -m_size.y / 2), Vector2(m_size.x / 2, m_size.y / 2));
    return OrientedRect2d(local, Vector2::fromAngle(m_rotate), Vector2(m_position.x, m_position.y));
}

void HomeCeiling::setPosition3d(const Ogre::Vector3& position)
{
    setVector3Field("position", position);
}

bool HomeCeiling::setPosition(const Vector2& position)
{
    m_position.x = position.x;
    m_position.y = position.y;
    geometryChanged.emit(this);
    return true;
}

bool HomeCeiling::setSize(const Vector2& size)
{
    m_size.x = size.x;
    m_size.y = size.y;
    geometryChanged.emit(this);
    return true;
}

void HomeCeiling::setRotation(float degrees)
{
    m_rotate = degrees;
    geometryChanged.emit(this);
}

Box3d HomeCeiling::box3d()
{
    Box3d box;
    box.orientation = Ogre::Quaternion(Ogre::Radian(degToRad(m_rotate)), Ogre::Vector3::UNIT_Z);
    box.position = m_position;
    // Centred in x and y but starting at 0 in z, so position is the middle of the underside: an
    // elevation of 2.6 with a height of 0.2 fills 2.6 to 2.8.
    box.min = Ogre::Vector3(-m_size.x / 2, -m_size.y / 2, 0);
    box.max = Ogre::Vector3(m_size.x / 2, m_size.y / 2, m_size.z);
    return box;
}

void HomeCeiling::createShape(int kind)
{
    if (kind != 0)
        return;
    auto* shape = new HomeCeilingRectangleShape;
    shape->ceiling = this;
    replaceShape(shape);
}

void HomeCeiling::replaceShape(HomeCeilingShapeBase* shape)
{
    // The old shape is destroyed before the new one is stored, so the argument must not be the
    // shape already held.
    if (m_shape)
        m_shape->destroy();
    m_shape = shape;
}
