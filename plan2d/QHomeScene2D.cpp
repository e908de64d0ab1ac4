#include "plan2d/QHomeScene2D.h"

#include "document/home/HomeDocument.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include <QGraphicsLineItem>
#include <QGraphicsSceneDragDropEvent>

namespace {
constexpr int kGridFirst = -15;
constexpr int kGridLast = 45;
constexpr qreal kGridZ = -100;
} // namespace

QHomeScene2D::QHomeScene2D(QObject* parent) : QGraphicsScene(parent)
{
    addGrid();
    m_connections.connectFunction(documentChanged, [this](HomeDocument* document) { onDocumentChanged(document); });
    // A scene made after the document was announced (a view opened later) follows it as well.
    if (HomeDocument* document = HomeDocument::current())
        onDocumentChanged(document);
    setBackgroundBrush(QBrush(QColor(40, 40, 43, 255)));
}

QRectF QHomeScene2D::gridSceneRect()
{
    const qreal s = PlanStyle::kSceneScale;
    return QRectF(kGridFirst * s, kGridFirst * s, (kGridLast - kGridFirst) * s, (kGridLast - kGridFirst) * s);
}

void QHomeScene2D::addGrid()
{
    const QPen gridPen = PlanStyle::pen(QColor(70, 70, 70, 255));
    const QPen axisPen = PlanStyle::pen(QColor(200, 200, 200, 255));
    const QRectF grid = gridSceneRect();
    // Half a unit off the metre lines, so that a one-pixel line covers one pixel row.
    auto add = [&](qreal x1, qreal y1, qreal x2, qreal y2, int k) {
        QGraphicsLineItem* line = addLine(x1, y1, x2, y2, k == 0 ? axisPen : gridPen);
        line->setZValue(kGridZ);
    };
    for (int k = kGridFirst; k <= kGridLast; ++k) {
        const qreal x = PlanStyle::kSceneScale * k + 0.5;
        add(x, grid.top(), x, grid.bottom(), k);
    }
    for (int k = kGridFirst; k <= kGridLast; ++k) {
        const qreal y = PlanStyle::kSceneScale * k + 0.5;
        add(grid.left(), y, grid.right(), y, k);
    }
}

void QHomeScene2D::onDocumentChanged(HomeDocument* document)
{
    m_connections.connect(document->entityAdded, this, &QHomeScene2D::onEntityAdded, document);
}

void QHomeScene2D::onEntityAdded(HomeDocument*, HomeEntityBase* entity)
{
    if (QBaseHomeGraphicsItem* item = QBaseHomeGraphicsItem::createForEntity(entity, this))
        item->updateFromEntity();
}

void QHomeScene2D::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}
