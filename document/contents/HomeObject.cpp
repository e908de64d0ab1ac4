/*
 * Places a symbol in the plan and in 3D. Its footprint is the symbol's natural size in drawing
 * units, times 0.001, times the object's scale, times the custom model's scale. The natural size
 * is no declared field: loadXml takes it from the symbol library and clone copies it separately.
 * The 3D setters go through the field setter, while the plan setters write the members directly
 * and emit only geometryChanged. The object owns its materials.
 */
#include "document/contents/HomeObject.h"

#include "document/symbols/DxfSymbol.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/ISymbolManager.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"

#include "foundation/FieldText.h"
#include "foundation/Log.h"
#include "foundation/geometry/Angles.h"
#include "foundation/geometry/DesignRange.h"

#include <OgreMatrix3.h>
#include <cmath>

namespace {

// Drawing units (millimetres) to metres.
constexpr float kSymbolUnit = 0.001f;
// No scale goes below this, so a footprint never collapses to nothing.
constexpr float kMinScale = 1e-6f;

// Zero and negative scales end at the floor too, so an object is never mirrored this way.
float flooredScale(float scale)
{
    return scale > kMinScale ? scale : kMinScale; // NaN fails the test too
}

// The scale that gives one footprint side the wanted length. A side without a finite,
// non-zero natural length cannot be scaled to anything: it keeps its scale.
float scaleForLength(float wanted, float natural, float current)
{
    // A wanted 2 m over a natural 0.5 m gives 4. Dividing by zero is harmless in floating point:
    // the infinity or NaN is dropped by the test below.
    const float scale = wanted / natural;
    if (natural == 0 || !std::isfinite(natural) || std::isinf(scale))
        return current;
    return flooredScale(scale);
}

} // namespace

HomeObject::HomeObject()
{
    m_layerId = 1;
    markGeometryField("scale");
    markGeometryField("position");
    markGeometryField("rotate");
}

HomeObject::~HomeObject()
{
    destroyMaterials(m_materials);
}

void HomeObject::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addVector3Field("position", &HomeObject::m_position, kMaxDesignMagnitude);
    d.addVector3Field("rotate", &HomeObject::m_rotate);
    d.addVector3Field("scale", &HomeObject::m_scale, kMaxDesignMagnitude);
    d.addStringField("symbolUrl", &HomeObject::m_symbolUrl);
    d.addStringField("customModel", &HomeObject::m_customModel);
    d.addVector3Field("customModelScale", &HomeObject::m_customModelScale, kMaxDesignMagnitude);
}

void* HomeObject::queryInterface(int id)
{
    // Ids not listed give null without asking the base class. A subclass can narrow the set, as
    // HomeLampLight does for cloning.
    switch (id) {
    case MovableEntityId:
    case ResizableEntityId:
        return static_cast<IResizableEntity*>(this);
    case RotatableEntityId:
        return static_cast<IRotatableEntity*>(this);
    case ClonableEntityId:
        return static_cast<IClonableEntity*>(this);
    case Movable3DEntityId:
    case Rotatable3DEntityId:
    case Resizable3DEntityId:
        return static_cast<IResizable3DEntity*>(this);
    default:
        return nullptr;
    }
}

rapidxml::xml_node<>* HomeObject::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = HomeEntityBase::saveXml(document);
    element->append_node(RenderMaterial::saveList(m_materials, document));
    return element;
}

// Works from the stored element alone. An attribute that is absent counts as 1, and the custom
// model's z is left out: scale (2, 2, 1) with customModelScale (1.5, 0.5, 3) gives (3, 1, 1).
Ogre::Vector3 HomeObject::storedShownScale(const rapidxml::xml_node<>& element)
{
    // The two fields as the object declares them, read by the same reader from a record that
    // starts as a new object does.
    struct Fields {
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        Ogre::Vector3 customModelScale = Ogre::Vector3::UNIT_SCALE;
    };
    // Built on the first call and kept for the rest of the program, so later calls only read.
    static ExternalClassDefinition* const definition = [] {
        auto* scales = new ExternalClassDefinition("HomeObject scales");
        scales->addVector3Field("scale", &Fields::scale, kMaxDesignMagnitude);
        scales->addVector3Field("customModelScale", &Fields::customModelScale, kMaxDesignMagnitude);
        return scales;
    }();
    Fields fields;
    readFieldsFromXml(&element, &fields, *definition);
    return Ogre::Vector3(fields.scale.x * fields.customModelScale.x, fields.scale.y * fields.customModelScale.y,
                         fields.scale.z);
}

void HomeObject::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    if (!m_symbolUrl.isEmpty()) {
        ISymbolManager* library = ISymbolManager::service();
        DxfSymbol* symbol = library ? library->getSymbol(m_symbolUrl) : nullptr;
        const Box2d box = symbol ? symbol->bounds() : Box2d();
        if (!symbol)
            writeLog("object: the symbol %s is not in the library; the object has no size", m_symbolUrl.toUtf8().constData());
        // An unknown symbol or an empty drawing gives a zero size. Resizing then leaves the scales
        // as they are, because there is no length to divide by.
        m_symbolSize = box.isEmpty() ? Vector2(0, 0) : box.size();
    }
    readRenderMaterialList(m_materials, element->first_node("materials"));
    refreshCustomModel();
}

OrientedRect2d HomeObject::bounds() const
{
    // A symbol of 800 by 600 units at scale (1.5, 1) and custom scale 1 covers 1.2 by 0.6 m,
    // centred on the position. Only the turn about z counts; tilts about x and y do not change the
    // footprint.
    const Vector2 s = m_symbolSize * kSymbolUnit * getScale2d()
                      * Vector2(m_customModelScale.x, m_customModelScale.y);
    return OrientedRect2d(Box2d(s * -0.5f, s * 0.5f), Vector2::fromAngle(m_rotate.z), getPosition2d());
}

void HomeObject::setSymbolUrl(const QString& url)
{
    m_symbolUrl = url;
    emitFieldChanged("symbolUrl");
}

bool HomeObject::setPosition(const Vector2& p)
{
    setPosition2d(p);
    return true;
}

void HomeObject::setPosition2d(const Vector2& p)
{
    m_position.x = p.x;
    m_position.y = p.y;
    geometryChanged.emit(this);
}

Vector2 HomeObject::size()
{
    return m_symbolSize * kSymbolUnit * getScale2d() * Vector2(m_customModelScale.x, m_customModelScale.y);
}

bool HomeObject::setSize(const Vector2& s)
{
    // The custom model's scale is part of the natural length, so that size() returns the wanted
    // size afterwards. With 1000 units and a custom scale of 2 the natural side is 2 m; asking for
    // 3 m stores a scale of 1.5.
    const Vector2 natural = m_symbolSize * kSymbolUnit * Vector2(m_customModelScale.x, m_customModelScale.y);
    m_scale.x = scaleForLength(s.x, natural.x, m_scale.x);
    m_scale.y = scaleForLength(s.y, natural.y, m_scale.y);
    geometryChanged.emit(this);
    return true;
}

void HomeObject::setScale2d(const Vector2& s)
{
    m_scale.x = flooredScale(s.x);
    m_scale.y = flooredScale(s.y);
    geometryChanged.emit(this);
}

void HomeObject::setRotation(float degrees)
{
    m_rotate.z = normalizeAngle360(degrees);
    geometryChanged.emit(this);
}

HomeEntityBase* HomeObject::clone()
{
    auto* copy = new HomeObject;
    // Not a declared field, so copyFields does not bring it along; without this line the copy
    // would have the wrong footprint.
    copy->m_symbolSize = m_symbolSize;
    classDefinition()->copyFields(this, copy);
    for (RenderMaterial* material : m_materials)
        copy->m_materials.push_back(material->clone());
    copy->refreshCustomModel();
    // The copy joins the document only once it is filled. Without a current document it is just
    // returned.
    if (HomeDocument* document = HomeDocument::current())
        document->addEntity(copy);
    return copy;
}

void HomeObject::setPosition3d(const Ogre::Vector3& p)
{
    setVector3Field("position", p);
}

void HomeObject::setOrientation(const Ogre::Quaternion& q)
{
    Ogre::Matrix3 m;
    q.ToRotationMatrix(m);
    Ogre::Radian yaw, pitch, roll;
    // Yaw is the turn about z, pitch about y and roll about x, so they are stored in reverse, as x
    // = roll, y = pitch, z = yaw, in degrees: a quarter turn about z gives (0, 0, 90).
    // orientation() must use the same order. At a pitch of 90 degrees yaw and roll are not unique,
    // so the angles may differ from those set earlier although the orientation is the same.
    m.ToEulerAnglesZYX(yaw, pitch, roll);
    setVector3Field("rotate", Ogre::Vector3(radToDeg(roll.valueRadians()), radToDeg(pitch.valueRadians()),
                                            radToDeg(yaw.valueRadians())));
}

Ogre::Quaternion HomeObject::orientation()
{
    Ogre::Matrix3 m;
    m.FromEulerAnglesZYX(Ogre::Radian(degToRad(m_rotate.z)), Ogre::Radian(degToRad(m_rotate.y)),
                         Ogre::Radian(degToRad(m_rotate.x)));
    return Ogre::Quaternion(m);
}

void HomeObject::setScale3d(const Ogre::Vector3& s)
{
    setVector3Field("scale", s);
}

void HomeObject::setCustomModelSize(float width, float depth)
{
    // In double, so the quotient is as exact as the float it is stored in.
    const double naturalX = static_cast<double>(m_symbolSize.x) * 0.001;
    const double naturalY = static_cast<double>(m_symbolSize.y) * 0.001;
    // The result is the model's size at object scale 1: a symbol of 500 units and a width of 1 m
    // give 2. A side without natural length keeps its scale.
    if (naturalX != 0)
        m_customModelScale.x = static_cast<float>(width / naturalX);
    if (naturalY != 0)
        m_customModelScale.y = static_cast<float>(depth / naturalY);
    emitFieldChanged("customModelScale");
}

void HomeObject::emitFieldChanged(const char* name)
{
    // Emits fieldChanged alone, for a member already written; the name has to be one given in
    // declareFields.
    fieldChanged.emit(classDefinition()->findField(name), this);
}
