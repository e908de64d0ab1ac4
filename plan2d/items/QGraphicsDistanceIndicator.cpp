#include "plan2d/items/QGraphicsDistanceIndicator.h"

#include "foundation/ClampedCast.h"

#include "plan2d/PlanStyle.h"
#include "plan2d/items/QGraphicsArrow.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

QGraphicsDistanceIndicator::QGraphicsDistanceIndicator(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsItemGroup(parent)
{
    if (!parent && scene)
        scene->addItem(this);
    m_labelGroup = new QGraphicsItemGroup(this);
    m_label = new QGraphicsSimpleTextItem(m_labelGroup);
    m_label->setFont(QFont(QStringLiteral("RomanS")));
    m_arrow1 = new QGraphicsArrow(this, nullptr);
    m_arrow2 = new QGraphicsArrow(this, nullptr);
    m_extension1 = new QGraphicsLineItem(this);
    m_extension2 = new QGraphicsLineItem(this);

    const QPen white = PlanStyle::pen(Qt::white);
    m_label->setPen(white);
    m_arrow1->setColor(Qt::white);
    m_arrow2->setColor(Qt::white);
    m_extension1->setPen(white);
    m_extension2->setPen(white);
}

QString QGraphicsDistanceIndicator::millimetreText(float metres)
{
    return QString::number(clampToInt(metres * 1000.0f));
}

void QGraphicsDistanceIndicator::setPoints(const Vector2& from, const Vector2& to)
{
    const float s = PlanStyle::kSceneScale;
    Vector2 dir = to - from;
    const float len = dir.length();
    if (len < 1e-5f)
        return;
    dir.normalise();
    const float angle = dir.angle();
    float d = m_offset * s;
    float e = len < 0.5f ? d + 35 : d;
    const bool flipped = angle > 90 && angle < 270;
    if (flipped) {
        d = -d;
        e = -e;
    }

    m_label->setText(millimetreText(len));
    const QRectF box = m_label->boundingRect();
    const qreal w = box.width();
    const qreal h = box.height();
    const float g = (len - static_cast<float>(w + 20) / s) / 2;

    m_arrow1->setVector(Vector2(-g * s, 0));
    m_arrow1->setPos(g * s, d);
    m_arrow2->setVector(Vector2(g * s, 0));
    m_arrow2->setPos((len - g) * s, d);
    m_labelGroup->setPos(len * s / 2, e);
    setPos(from.x * s, from.y * s);
    setRotation(angle);

    QTransform label = QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, h);
    if (flipped)
        label = label * QTransform().rotate(180) * QTransform::fromTranslate(w / 2, h / 2);
    else
        label = label * QTransform::fromTranslate(-w / 2, -h / 2);
    m_label->setTransform(label);
    updateHighlight();

    if (d >= 0) {
        m_extension1->setLine(0, -10, 0, d + 10);
        m_extension2->setLine(len * s, -10, len * s, d + 10);
    } else {
        m_extension1->setLine(0, 10, 0, d - 10);
        m_extension2->setLine(len * s, 10, len * s, d - 10);
    }
}

void QGraphicsDistanceIndicator::setHighlighted(bool on)
{
    if (on) {
        if (!m_highlight) {
            m_highlight = new QGraphicsRectItem(m_labelGroup);
            m_highlight->setBrush(QBrush(QColor(255, 255, 100, 255)));
            m_highlight->setPen(Qt::NoPen);
            m_label->setZValue(m_highlight->zValue() + 0.1);
        }
    } else {
        delete m_highlight;
        m_highlight = nullptr;
    }
    updateHighlight();
}

void QGraphicsDistanceIndicator::updateHighlight()
{
    if (m_highlight) {
        const QRectF box = m_label->boundingRect();
        m_highlight->setRect(-box.width() / 2, -box.height() / 2, box.width(), box.height());
        m_label->setPen(PlanStyle::pen(Qt::black));
    } else {
        m_label->setPen(PlanStyle::pen(Qt::white));
    }
}
