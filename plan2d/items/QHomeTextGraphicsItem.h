#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeText;

// A label of the plan: its text in its colour and font (font size in metres), turned about
// the bottom-left corner of its first line, which stands at the label's position. The text
// is drawn from the layout its entity measured, never laid out again here.
class QHomeTextGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QHomeTextGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeText* text);

    void updateFromEntity() override;
    // Shows the entity's text, colour and font as they are now.
    void applyText();

    // The child that draws the lines.
    QGraphicsItem* textItem() const { return m_textItem; }

private:
    HomeText* m_text;
    QGraphicsItem* m_textItem;
};
