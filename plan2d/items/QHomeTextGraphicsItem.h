#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"
#include "plan2d/items/TextLayout.h"

class HomeText;

// A label of the plan: its text in its colour and font (font size in metres), turned about
// the bottom-left corner of its first line, which stands at the label's position. The item
// lays the text out as it is made and at each change of the text or its font, and draws it
// from that layout; the label takes its measured size from it.
class QHomeTextGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QHomeTextGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeText* text);

    void updateFromEntity() override;
    // Shows the entity's text, colour and font as they are now.
    void applyText();

    // The child that draws the lines.
    QGraphicsItem* textItem() const { return m_textItem; }
    // The text as laid out to be drawn.
    const TextLayout& layout() const { return m_layout; }

private:
    HomeText* m_text;
    TextLayout m_layout;
    QGraphicsItem* m_textItem;
};
