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
    const float length = m_vector.normalise();
    const qreal b = length + 0.5;
    m_shaft->setLine(0.5, 0.5, b, 0.5);
    if (length > 0)
        setRotation(v.angle());
    m_head1->setLine(b, 0.5, b - m_headSize, 0.5 - m_headSize);
    m_head2->setLine(b, 0.5, b - m_headSize, 0.5 + m_headSize);
}
