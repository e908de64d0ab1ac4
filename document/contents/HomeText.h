#pragma once

#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Signal.h"
#include "foundation/geometry/Vector2.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <rapidxml.hpp>

// A label written into the plan. It is laid out from its anchor (position) along its rotated
// x axis and towards its rotated y axis; the font size is the font's height in plan metres.
// The measured size is kept so that the label can be hit, moved, rotated and copied; the
// plan lays the text out to draw it (its item's TextLayout), and the open does not.
class HomeText : public HomeEntityBase, public IMovableEntity, public IRotatableEntity, public IClonableEntity {
public:
    // The family new labels are written in.
    static QString defaultFontFamily();

    HomeText();

    REFLECTED_CLASS(HomeText, 8)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // The fields; the label is measured when its size is first asked for.
    void loadXml(rapidxml::xml_node<>* element) override;
    int selectionBit() const override { return 32; }
    // From the anchor to the measured size, turned by the rotation.
    OrientedRect2d bounds() const override;

    Vector2 position() override { return m_position; }
    // Emits geometryChanged.
    bool setPosition(const Vector2& p) override;
    float rotation() override { return m_rotate; }
    // Stored as given (not wrapped); emits geometryChanged.
    void setRotation(float degrees) override;
    Vector2 rotationCenter() override { return m_position; }
    // An equal label in the current document, already measured.
    HomeEntityBase* clone() override;

    QString text() const { return m_text; }
    QString fontFamily() const { return m_fontFamily; }
    float fontSize() const { return m_fontSize; }
    // The font size in plan pixels (70 per metre), as the plan draws and measures the text; a
    // size beyond the int range (a damaged file's) takes the range's end.
    int fontPixelSize() const;
    static int fontPixelSize(float fontSize);
    // The font the text is measured and drawn in: the family at the pixel size.
    QFont font() const;
    static QFont font(const QString& family, int pixelSize);
    // The family and pixel size of the font a text's element asks for, read as loadXml reads
    // them: what the design's weight counts once for every text in the same font.
    struct StoredFont {
        QString family;
        int pixelSize = 0;
    };
    static StoredFont storedFont(const rapidxml::xml_node<>& element);
    QColor color() const { return m_color; }
    // Stores the text, forgets its size, emits textChanged and then geometryChanged.
    void setText(const QString& text);
    // Forgets the size measured: the text is measured again, in its font at 70 pixels per
    // metre, when its size is next asked for; emits nothing. An announced write of the text or
    // the font (fieldChanged) does so by itself; whoever changes them silently calls it and
    // then emits geometryChanged.
    void updateSize();
    // The size in metres, measured when first asked for after a change.
    Vector2 textSize() const;
    // Takes the size the text measured in the font as laid out by whoever draws it, so that it
    // is not laid out again to measure it; ignored unless they are the label's text and font.
    void takeMeasure(const QString& text, const QFont& font, const QSize& measured);

    Signal<void()> textChanged;

private:
    // Writes of the text, the font or the colour (a panel's, an undo's) are measured and
    // shown like setText's.
    void onOwnFieldChanged(Field* field, EntityBase* entity);

    QString m_text;
    QString m_fontFamily;
    // Height of the font in plan metres.
    float m_fontSize = 1.0f;
    Vector2 m_position;
    float m_rotate = 0;
    QColor m_color{255, 255, 255, 255};

    // In metres, once measured since the last change; a new label, before its text is first
    // set, has no size.
    mutable Vector2 m_textSize;
    mutable bool m_measured = true;
};
