#pragma once

#include "foundation/geometry/Vector2.h"

#include <QColor>
#include <QGraphicsItemGroup>
#include <QLineF>

#include <array>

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

    // The shaft and the two head strokes of an arrow `length` long along +x from the origin,
    // drawn half a unit off its axis.
    static std::array<QLineF, 3> lines(qreal length, qreal headSize = kHeadSize);

    QGraphicsLineItem* shaft() const { return m_shaft; }
    QGraphicsLineItem* head1() const { return m_head1; }
    QGraphicsLineItem* head2() const { return m_head2; }

private:
    static constexpr qreal kHeadSize = 10;

    QColor m_color;
    Vector2 m_vector{1, 0};
    QGraphicsLineItem* m_shaft;
    QGraphicsLineItem* m_head1;
    QGraphicsLineItem* m_head2;
};
