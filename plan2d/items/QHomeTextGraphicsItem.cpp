#include "plan2d/items/QHomeTextGraphicsItem.h"

#include "document/contents/HomeText.h"
#include "plan2d/PlanStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// The lines of the text's layout that the view exposes, in the text's colour.
class LaidOutText : public QGraphicsItem {
public:
    LaidOutText(QGraphicsItem* parent, HomeText* text) : QGraphicsItem(parent), m_text(text)
    {
        // The exposed part, not the whole text, is what a repaint draws.
        setFlag(ItemUsesExtendedStyleOption);
    }

    // Takes the size of the layout, which has changed.
    void follow()
    {
        prepareGeometryChange();
        m_rect = m_text->layout().drawnRect();
    }

    QRectF boundingRect() const override { return m_rect; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override
    {
        painter->setPen(m_text->color());
        m_text->layout().draw(painter, option->exposedRect);
    }

private:
    HomeText* m_text;
    // The layout's size when last told, the scene's index kept up to date with it.
    QRectF m_rect;
};

} // namespace

QHomeTextGraphicsItem::QHomeTextGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeText* text)
    : QBaseHomeGraphicsItem(parent, scene, text), m_text(text), m_textItem(new LaidOutText(this, text))
{
    connections().connect(text->textChanged, this, &QHomeTextGraphicsItem::applyText, text);
}

void QHomeTextGraphicsItem::applyText()
{
    static_cast<LaidOutText*>(m_textItem)->follow();
    m_textItem->update();
}

void QHomeTextGraphicsItem::updateFromEntity()
{
    applyText();
    QFont font(m_text->fontFamily());
    font.setPixelSize(m_text->fontPixelSize());
    const qreal h =
        QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("AAA")).height();
    const QPointF at = m_text->position().toScenePoint();
    setTransform(QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, h)
                 * QTransform().rotate(m_text->rotation()) * QTransform::fromTranslate(at.x(), at.y()));
}
