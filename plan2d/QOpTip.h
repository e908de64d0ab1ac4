#pragma once

#include <QGraphicsRectItem>

class QGraphicsSimpleTextItem;

// The pale yellow text tip of the plan: a box whose size follows its text, drawn above the
// plan items and flipped so that the text reads upright in the y-up view. It starts hidden;
// its user shows and hides it.
class QOpTip : public QGraphicsRectItem {
public:
    // With no parent the tip is added to the scene.
    QOpTip(QGraphicsItem* parent, QGraphicsScene* scene);

    // Sets the text and fits the box around it with 3 units of margin; visibility stays.
    void setTipText(const QString& text);
    QString tipText() const;

private:
    QGraphicsSimpleTextItem* m_text;
};
