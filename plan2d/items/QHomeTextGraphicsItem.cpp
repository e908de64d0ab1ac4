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
    LaidOutText(QGraphicsItem* parent, HomeText* text, const TextLayout& layout)
        : QGraphicsItem(parent), m_text(text), m_layout(layout)
    {
        // The exposed part, not the whole text, is what a repaint draws.
        setFlag(ItemUsesExtendedStyleOption);
    }

    // Takes the size of the layout, which has changed.
    void follow()
    {
        prepareGeometryChange();
        m_rect = m_layout.drawnRect();
    }

    QRectF boundingRect() const override { return m_rect; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override
    {
        painter->setPen(m_text->color());
        m_layout.draw(painter, option->exposedRect);
    }

private:
    HomeText* m_text;
    const TextLayout& m_layout;
    // The layout's size when last told, the scene's index kept up to date with it.
    QRectF m_rect;
};

} // namespace

QHomeTextGraphicsItem::QHomeTextGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeText* text)
    : QBaseHomeGraphicsItem(parent, scene, text), m_text(text), m_textItem(new LaidOutText(this, text, m_layout))
{
    connections().connect(text->textChanged, this, &QHomeTextGraphicsItem::applyText, text);
}

void QHomeTextGraphicsItem::applyText()
{
    const QFont font = m_text->font();
    m_layout.lay(m_text->text(), font);
    m_text->takeMeasure(m_layout.text(), font, m_layout.measuredSize());
    static_cast<LaidOutText*>(m_textItem)->follow();
    m_textItem->update();
}

void QHomeTextGraphicsItem::updateFromEntity()
{
    applyText();
    const qreal h =
        QFontMetrics(m_layout.font()).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("AAA")).height();
    const QPointF at = m_text->position().toScenePoint();
    setTransform(QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, h)
                 * QTransform().rotate(m_text->rotation()) * QTransform::fromTranslate(at.x(), at.y()));
}
