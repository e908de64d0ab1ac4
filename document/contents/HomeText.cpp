#include "document/contents/HomeText.h"

#include "foundation/ClampedCast.h"
#include "foundation/geometry/DesignRange.h"

#include "document/home/HomeDocument.h"

#include <QFont>

namespace {
// The plan draws 70 pixels per metre; the factor back is the rounded 1/70 the plan uses.
constexpr double kPixelsPerMetre = 70.0;
constexpr double kMetresPerPixel = 0.0142857142857143;
} // namespace

QString HomeText::defaultFontFamily()
{
    return QStringLiteral("宋体");
}

HomeText::HomeText() : m_fontFamily(defaultFontFamily())
{
    m_layerId = 100;
    markGeometryField("position");
    markGeometryField("rotate");
    fieldChanged.connect(this, &HomeText::onOwnFieldChanged);
}

void HomeText::onOwnFieldChanged(Field* field, EntityBase*)
{
    // A null field: anything may have changed.
    const bool measured = !field || field->name == "text" || field->name == "fontFamily" || field->name == "fontSize";
    if (measured)
        updateSize();
    if (measured || field->name == "color")
        textChanged.emit();
    if (measured)
        geometryChanged.emit(this);
}

void HomeText::declareFields(ClassDefinitionBase& d)
{
    HomeEntityBase::declareFields(d);
    d.addStringField("text", &HomeText::m_text);
    d.addStringField("fontFamily", &HomeText::m_fontFamily);
    d.addFloatField("fontSize", &HomeText::m_fontSize);
    d.addVector2Field("position", &HomeText::m_position, kMaxDesignMagnitude);
    d.addFloatField("rotate", &HomeText::m_rotate);
    d.addColorField("color", &HomeText::m_color);
}

void* HomeText::queryInterface(int id)
{
    switch (id) {
    case MovableEntityId:
        return static_cast<IMovableEntity*>(this);
    case RotatableEntityId:
        return static_cast<IRotatableEntity*>(this);
    case ClonableEntityId:
        return static_cast<IClonableEntity*>(this);
    default:
        return nullptr;
    }
}

void HomeText::loadXml(rapidxml::xml_node<>* element)
{
    HomeEntityBase::loadXml(element);
    updateSize();
}

OrientedRect2d HomeText::bounds() const
{
    return OrientedRect2d(Box2d(Vector2(0, 0), m_textSize), Vector2::fromAngle(m_rotate), m_position);
}

bool HomeText::setPosition(const Vector2& p)
{
    m_position = p;
    geometryChanged.emit(this);
    return true;
}

void HomeText::setRotation(float degrees)
{
    m_rotate = degrees;
    geometryChanged.emit(this);
}

HomeEntityBase* HomeText::clone()
{
    auto* copy = new HomeText;
    classDefinition()->copyFields(this, copy);
    if (HomeDocument* document = HomeDocument::current())
        document->addEntity(copy);
    copy->updateSize();
    return copy;
}

void HomeText::setText(const QString& text)
{
    m_text = text;
    updateSize();
    textChanged.emit();
    geometryChanged.emit(this);
}

int HomeText::fontPixelSize() const
{
    return clampToInt(m_fontSize * kPixelsPerMetre);
}

void HomeText::updateSize()
{
    QFont font(m_fontFamily);
    font.setPixelSize(fontPixelSize());
    m_layout.lay(m_text, font);
    const QSize size = m_layout.measuredSize();
    m_textSize = Vector2(static_cast<float>(size.width() * kMetresPerPixel),
                         static_cast<float>(size.height() * kMetresPerPixel));
}
