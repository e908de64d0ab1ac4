#pragma once

#include <QGraphicsPixmapItem>

// A picture over the plan (a tool's handle). It does not react to clicks itself; its owner
// tests the pointer position against it.
class QGraphicsPixmapButton : public QGraphicsPixmapItem {
public:
    static constexpr qreal kZValue = 11000;

    // With no parent the button is added to the scene.
    QGraphicsPixmapButton(const QPixmap& pixmap, QGraphicsItem* parent, QGraphicsScene* scene);
};
