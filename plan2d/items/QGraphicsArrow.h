#pragma once

#include "foundation/geometry/Vector2.h"

#include <QColor>
#include <QGraphicsItemGroup>

class QGraphicsLineItem;

// An arrow from the item's origin along a vector (scene units), with a 45-degree head of
// headSize at its tip.
class QGraphicsArrow : public QGraphicsItemGroup {
public:
    // With no parent the arrow is added to the scene.
    QGraphicsArrow(QGraphicsItem* parent, QGraphicsScene* scene);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // A zero vector keeps the previous rotation.
    void setVector(const Vector2& v);
    Vector2 vector() const { return m_vector; }

    QGraphicsLineItem* shaft() const { return m_shaft; }
    QGraphicsLineItem* head1() const { return m_head1; }
    QGraphicsLineItem* head2() const { return m_head2; }

private:
    QColor m_color;
    Vector2 m_vector{1, 0};
    float m_headSize = 10;
    QGraphicsLineItem* m_shaft;
    QGraphicsLineItem* m_head1;
    QGraphicsLineItem* m_head2;
};
