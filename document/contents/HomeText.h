#pragma once

#include "document/contents/TextLayout.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Signal.h"
#include "foundation/geometry/Vector2.h"

#include <QColor>
#include <QString>

// A label written into the plan. It is laid out from its anchor (position) along its rotated
// x axis and towards its rotated y axis; the font size is the font's height in plan metres.
// The measured size is kept so that the label can be hit, moved, rotated and copied.
class HomeText : public HomeEntityBase, public IMovableEntity, public IRotatableEntity, public IClonableEntity {
public:
    // The family new labels are written in.
    static QString defaultFontFamily();

    HomeText();

    REFLECTED_CLASS(HomeText, 8)
    static void declareFields(ClassDefinitionBase& definition);

    void* queryInterface(int id) override;
    // The fields, then the label is measured.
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
    QColor color() const { return m_color; }
    // Stores the text, measures it, emits textChanged and then geometryChanged.
    void setText(const QString& text);
    // Lays the text out with the font at 70 pixels per metre, unless they are laid out so
    // already, and keeps its size in metres; emits nothing. An announced write of the text or
    // the font (fieldChanged) measures by itself; whoever changes them silently calls it and
    // then emits geometryChanged.
    void updateSize();
    Vector2 textSize() const { return m_textSize; }
    // The layout measured, which the plan draws.
    const TextLayout& layout() const { return m_layout; }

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

    Vector2 m_textSize;
    TextLayout m_layout;
};
