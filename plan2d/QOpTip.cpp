/*
 * Builds the tip as a box item with its text as a child, so that moving, flipping or hiding the
 * box carries the text along.
 */
#include "plan2d/QOpTip.h"

#include "plan2d/PlanStyle.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

QOpTip::QOpTip(QGraphicsItem* parent, QGraphicsScene* scene) : QGraphicsRectItem(parent)
{
    if (!parent && scene)
        scene->addItem(this);
    m_text = new QGraphicsSimpleTextItem(this);
    m_text->setPos(3, 3);
    setBrush(QBrush(QColor(255, 245, 161, 255)));
    setPen(PlanStyle::pen(Qt::black));
    hide();
    setZValue(PlanStyle::kToolOverlayZ);
    // The flip is about the item's position, so in the y-up view the box hangs below that point.
    setTransform(QTransform::fromScale(1, -1));
}

void QOpTip::setTipText(const QString& text)
{
    m_text->setText(text);
    const QRectF box = m_text->boundingRect();
    // Twice the text's offset of 3: a text of 40 by 12 gives a box of 46 by 18.
    setRect(0, 0, box.width() + 6, box.height() + 6);
}

QString QOpTip::tipText() const
{
    return m_text->text();
}
