#include "plan2d/items/QWallWndGraphicsItem.h"

#include "document/contents/HomeWindow.h"
#include "plan2d/PlanStyle.h"

namespace {
constexpr qreal kPane = 3.5;
} // namespace

QWallWndGraphicsItem::QWallWndGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeWall* wall,
                                           WallAttachment* opening)
    : QWallAttachmentItem(parent, scene, wall, opening)
{
    const QPen pen = PlanStyle::pen(PlanStyle::lineColor());
    m_sash0 = new QGraphicsRectItem(this);
    m_sash1 = new QGraphicsRectItem(this);
    m_side0 = new QGraphicsRectItem(this);
    m_side1 = new QGraphicsRectItem(this);
    for (QGraphicsRectItem* part : {m_sash0, m_sash1, m_side0, m_side1}) {
        part->setPen(pen);
        part->setBrush(Qt::NoBrush);
    }
    m_side0->hide();
    m_side1->hide();
    m_window = static_cast<HomeWindow*>(opening);
    updateOpening();
}

void QWallWndGraphicsItem::updateOpening()
{
    const qreal w = openingWidth();
    const qreal t = wallThickness();
    const qreal d = m_window->getOffset() * PlanStyle::kSceneScale;
    m_sash0->setRect(0, -kPane, w / 2, kPane);
    m_sash1->setRect(w / 2, 0, w / 2, kPane);
    m_sash0->setPos(0, d);
    m_sash1->setPos(0, d);
    m_side0->setVisible(d != 0);
    m_side1->setVisible(d != 0);
    if (d > 0) {
        m_side0->setRect(-kPane, t / 2, kPane, d - t / 2 + kPane);
        m_side1->setRect(w, t / 2, kPane, d - t / 2 + kPane);
    } else if (d < 0) {
        m_side0->setRect(-kPane, d - kPane, kPane, kPane - t / 2 - d);
        m_side1->setRect(w, d - kPane, kPane, kPane - t / 2 - d);
    }
}
