/*
 * Enters the scene through its parent or directly, and stacks by kZValue among its siblings only.
 */
#include "plan2d/items/QGraphicsPixmapButton.h"

#include <QGraphicsScene>

QGraphicsPixmapButton::QGraphicsPixmapButton(const QPixmap& pixmap, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsPixmapItem(pixmap, parent)
{
    if (!parent && scene)
        scene->addItem(this);
    setAcceptedMouseButtons(Qt::LeftButton);
    setZValue(kZValue);
}
