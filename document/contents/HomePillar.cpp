/*
 * Keeps a column's place, size and shape as reflected fields and its face material as a separate
 * owned object, saved beside the fields as a one-entry list. Moving and resizing write the members
 * directly and then emit geometryChanged themselves. The material is made in the constructor and
 * destroyed in the destructor.
 */
#include "document/contents/HomePillar.h"

#include "document/home/HomeDocument.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "foundation/geometry/DesignRange.h"

HomePillar::HomePillar() : m_material(newSlotMaterial(QStringLiteral("pillar_face")))
{
    m_layerId = 0;
    markGeometryField("position");
    markGeometryField("size");
    markGeometryField("shape");
}

HomePillar::~HomePillar()
{
    m_material->destroy();
}

void HomePillar::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addVector2Field("position", &HomePillar::m_position, kMaxDesignMagnitude);
    d.addVector2Field("size", &HomePillar::m_size, kMaxDesignMagnitude);
    d.addIntField("shape", &HomePillar::m_shape);
}

void* HomePillar::queryInterface(int id)
{
    switch (id) {
    case MovableEntityId:
    case ResizableEntityId:
        // The caller gets a bare void pointer, so the cast must happen here: with several bases,
        // an interface can sit at another address than the object.
        return static_cast<IResizableEntity*>(this);
    case ClonableEntityId:
        return static_cast<IClonableEntity*>(this);
    default:
        return nullptr;
    }
}

rapidxml::xml_node<>* HomePillar::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    element->append_node(RenderMaterial::saveList({m_material}, document));
    return element;
}

void HomePillar::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    // An element without "materials" leaves the constructor's material in place.
    if (rapidxml::xml_node<>* materials = element->first_node("materials"))
        RenderMaterial::loadList({m_material}, materials);
}

OrientedRect2d HomePillar::bounds() const
{
    // The box is centred: 0.4 by 0.4 at (2, 3) covers 1.8 to 2.2 and 2.8 to 3.2.
    return OrientedRect2d(Box2d(m_size * -0.5f, m_size * 0.5f), Vector2(1, 0), m_position);
}

bool HomePillar::setPosition(const Vector2& p)
{
    m_position = p;
    geometryChanged.emit(this);
    return true;
}

bool HomePillar::setSize(const Vector2& s)
{
    m_size = s;
    geometryChanged.emit(this);
    return true;
}

HomeEntityBase* HomePillar::clone()
{
    auto* copy = new HomePillar;
    classDefinition()->copyFields(this, copy);
    // The copy's constructor already made a material; it is destroyed before its pointer is
    // overwritten, or it would leak.
    copy->m_material->destroy();
    copy->m_material = m_material->clone();
    if (HomeDocument* document = HomeDocument::current())
        document->addEntity(copy);
    return copy;
}
