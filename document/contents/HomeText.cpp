/*
 * Stores a label and measures it lazily. Changes to text or font only clear m_measured; the next
 * textSize call, often through bounds, lays the text out and keeps the result in metres. Whoever
 * draws the label can hand in its own measurement through takeMeasure and spare that layout.
 * Silent writers must call updateSize before emitting geometryChanged, or listeners would read the
 * old size.
 */
#include "document/contents/HomeText.h"

#include "foundation/ClampedCast.h"
#include "foundation/geometry/DesignRange.h"

#include "document/contents/TextBlock.h"
#include "document/home/HomeDocument.h"
#include "foundation/ClassDefinition.h"
#include "foundation/FieldText.h"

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
    // Field writes from elsewhere bypass setText, so the label listens to its own signal to drop
    // the stale size.
    fieldChanged.connect(this, &HomeText::onOwnFieldChanged);
}

void HomeText::onOwnFieldChanged(Field* field, EntityBase*)
{
    // A null field: anything may have changed.
    const bool measured = !field || field->name == "text" || field->name == "fontFamily" || field->name == "fontSize";
    // The size is dropped before either signal goes out, so a listener asking for bounds gets the
    // new one.
    if (measured)
        updateSize();
    // A null field counts as measured, which ends this test before the field is dereferenced. A
    // colour change redraws the text but leaves the geometry alone.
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
    // Laid out here, a design of many texts, each font resolved as it first comes, would hold
    // the open for all of them: the plan lays each out as it makes its item.
    HomeEntityBase::loadXml(element);
    // A new label starts marked as measured with no size, so the flag has to be cleared once the
    // text is loaded.
    updateSize();
}

OrientedRect2d HomeText::bounds() const
{
    // The box starts at the anchor rather than being centred on it, so the label turns about its
    // corner.
    return OrientedRect2d(Box2d(Vector2(0, 0), textSize()), Vector2::fromAngle(m_rotate), m_position);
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
    // Clears the copy's initial measured flag, so its size comes from the copied text when next
    // asked for.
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
    return fontPixelSize(m_fontSize);
}

int HomeText::fontPixelSize(float fontSize)
{
    // A size of 0.2 m gives 14 pixels.
    return clampToInt(fontSize * kPixelsPerMetre);
}

QFont HomeText::font() const
{
    return font(m_fontFamily, fontPixelSize());
}

QFont HomeText::font(const QString& family, int pixelSize)
{
    QFont font(family);
    // A pixel size, unlike a point size, does not depend on the screen's resolution.
    font.setPixelSize(pixelSize);
    return font;
}

HomeText::StoredFont HomeText::storedFont(const rapidxml::xml_node<>& element)
{
    // The two fields as the entity declares them, read by the same reader from a record that
    // starts as a new text does.
    struct Fields {
        QString family = defaultFontFamily();
        float size = 1.0f;
    };
    // Built on the first call and kept for later ones. Field names and defaults must stay in step
    // with declareFields and a new label, or the answer would differ from the font the label
    // really gets.
    static ExternalClassDefinition* const definition = [] {
        auto* fonts = new ExternalClassDefinition("HomeText font");
        fonts->addStringField("fontFamily", &Fields::family);
        fonts->addFloatField("fontSize", &Fields::size);
        return fonts;
    }();
    Fields fields;
    readFieldsFromXml(&element, &fields, *definition);
    return {fields.family, fontPixelSize(fields.size)};
}

void HomeText::updateSize()
{
    m_measured = false;
}

Vector2 HomeText::textSize() const
{
    if (!m_measured) {
        // A layout of 140 by 70 pixels becomes 2 by 1 m.
        const QSize size = textBlock::measure(m_text, font());
        m_textSize = Vector2(static_cast<float>(size.width() * kMetresPerPixel),
                             static_cast<float>(size.height() * kMetresPerPixel));
        m_measured = true;
    }
    return m_textSize;
}

void HomeText::takeMeasure(const QString& text, const QFont& laidIn, const QSize& measured)
{
    // A drawer's layout may be older than the label's latest change, so both text and font must
    // match; a size already known is kept.
    if (m_measured || text != m_text || laidIn != font())
        return;
    m_textSize = Vector2(static_cast<float>(measured.width() * kMetresPerPixel),
                         static_cast<float>(measured.height() * kMetresPerPixel));
    m_measured = true;
}
