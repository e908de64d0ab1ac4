/*
 * Builds an arrow from three child lines that share one pen. The lines are laid along +x at the
 * vector's length, then the whole group is turned to the vector's angle.
 */
#include "plan2d/items/QGraphicsArrow.h"

#include "plan2d/PlanStyle.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

QGraphicsArrow::QGraphicsArrow(QGraphicsItem* parent, QGraphicsScene* scene) : QGraphicsItemGroup(parent)
{
    if (!parent && scene)
        scene->addItem(this);
    const QPen pen = PlanStyle::pen(Qt::black);
    m_shaft = new QGraphicsLineItem(this);
    m_head1 = new QGraphicsLineItem(this);
    m_head2 = new QGraphicsLineItem(this);
    for (QGraphicsLineItem* line : {m_shaft, m_head1, m_head2})
        line->setPen(pen);
}

void QGraphicsArrow::setColor(const QColor& color)
{
    m_color = color;
    const QPen pen = PlanStyle::pen(color);
    for (QGraphicsLineItem* line : {m_shaft, m_head1, m_head2})
        line->setPen(pen);
}

void QGraphicsArrow::setVector(const Vector2& v)
{
    m_vector = v;
    // Normalises the stored copy in place, so vector() returns a direction without the length; the
    // angle below comes from the untouched argument.
    const float length = m_vector.normalise();
    const std::array<QLineF, 3> parts = lines(length);
    m_shaft->setLine(parts[0]);
    m_head1->setLine(parts[1]);
    m_head2->setLine(parts[2]);
    if (length > 0)
        setRotation(v.angle());
}

std::array<QLineF, 3> QGraphicsArrow::lines(qreal length, qreal headSize)
{
    const qreal tip = length + 0.5;
    // Length 20 with head 10: the tip is at 20.5 and the strokes end at (10.5, -9.5) and (10.5,
    // 10.5).
    return {QLineF(0.5, 0.5, tip, 0.5), QLineF(tip, 0.5, tip - headSize, 0.5 - headSize),
            QLineF(tip, 0.5, tip - headSize, 0.5 + headSize)};
}
