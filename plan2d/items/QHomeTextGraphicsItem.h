#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeText;
class QGraphicsSimpleTextItem;

// A label of the plan: its text in its colour and font (font size in metres), turned about
// the bottom-left corner of its first line, which stands at the label's position.
class QHomeTextGraphicsItem : public QBaseHomeGraphicsItem {
public:
    QHomeTextGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeText* text);

    void updateFromEntity() override;
    // Text, colour and font from the entity.
    void applyText();

    QGraphicsSimpleTextItem* textItem() const { return m_textItem; }

private:
    HomeText* m_text;
    QGraphicsSimpleTextItem* m_textItem;
};
