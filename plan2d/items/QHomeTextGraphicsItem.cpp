#include "plan2d/items/QHomeTextGraphicsItem.h"

#include "document/contents/HomeText.h"
#include "plan2d/PlanStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>

QHomeTextGraphicsItem::QHomeTextGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeText* text)
    : QBaseHomeGraphicsItem(parent, scene, text), m_text(text)
{
    m_textItem = new QGraphicsSimpleTextItem(this);
    m_textItem->setPen(Qt::NoPen);
    connections().connect(text->textChanged, this, &QHomeTextGraphicsItem::applyText, text);
}

void QHomeTextGraphicsItem::applyText()
{
    m_textItem->setText(m_text->text());
    m_textItem->setBrush(QBrush(m_text->color()));
    QFont font(m_text->fontFamily());
    font.setPixelSize(m_text->fontPixelSize());
    m_textItem->setFont(font);
}

void QHomeTextGraphicsItem::updateFromEntity()
{
    applyText();
    const qreal h = QFontMetrics(m_textItem->font())
                        .boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("AAA"))
                        .height();
    const QPointF at = m_text->position().toScenePoint();
    setTransform(QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, h)
                 * QTransform().rotate(m_text->rotation()) * QTransform::fromTranslate(at.x(), at.y()));
}
