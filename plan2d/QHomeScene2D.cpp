#include "plan2d/QHomeScene2D.h"

#include "document/home/HomeDocument.h"
#include "foundation/HomeEntityBase.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr int kGridFirst = -15;
constexpr int kGridLast = 45;
constexpr qreal kGridZ = -100;
} // namespace

QHomeScene2D::QHomeScene2D(QObject* parent) : QGraphicsScene(parent), TickSlices::Job("plan items")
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
    auto* grid = new QGraphicsItemGroup;
    grid->setFlag(QGraphicsItem::ItemHasNoContents);
    grid->setZValue(kGridZ);
    addItem(grid);
    m_grid = grid;
    const QPen gridPen = PlanStyle::pen(QColor(70, 70, 70, 255));
    const QPen axisPen = PlanStyle::pen(QColor(200, 200, 200, 255));
    const QRectF rect = gridSceneRect();
    // Half a unit off the metre lines, so that a one-pixel line covers one pixel row.
    auto add = [&](qreal x1, qreal y1, qreal x2, qreal y2, int k) {
        auto* line = new QGraphicsLineItem(x1, y1, x2, y2, grid);
        line->setPen(k == 0 ? axisPen : gridPen);
    };
    for (int k = kGridFirst; k <= kGridLast; ++k) {
        const qreal x = PlanStyle::kSceneScale * k + 0.5;
        add(x, rect.top(), x, rect.bottom(), k);
    }
    for (int k = kGridFirst; k <= kGridLast; ++k) {
        const qreal y = PlanStyle::kSceneScale * k + 0.5;
        add(rect.left(), y, rect.right(), y, k);
    }
}

void QHomeScene2D::onDocumentChanged(HomeDocument* document)
{
    m_connections.connect(document->entityAdded, this, &QHomeScene2D::onEntityAdded, document);
    m_connections.connect(document->loading, this, &QHomeScene2D::onDocumentLoading, document);
    m_connections.connect(document->clearing, this, &QHomeScene2D::onDocumentClearing, document);
}

void QHomeScene2D::onEntityAdded(HomeDocument*, HomeEntityBase* entity)
{
    if (m_loading) {
        m_waiting.emplace_back(entity);
        return;
    }
    // In the order the entities came: items that overlap at one height stack in it.
    finishItems();
    makeItem(entity);
}

void QHomeScene2D::onDocumentLoading(HomeDocument*, bool loading)
{
    m_loading = loading;
    if (!loading && !m_waiting.empty()) {
        followSlicesInViews();
        start();
    }
}

void QHomeScene2D::followSlicesInViews()
{
    // Each slice marks the places of its items, and a paint after several slices is clipped
    // to the hundreds of rectangles they leave: a smoothed line costs many times more through
    // such a clip than through one rectangle (a plan of 37,000 walls drew 15 times slower).
    const bool whole = (!m_loading && !m_waiting.empty()) || m_nextLeaving < m_leaving.size();
    const QGraphicsView::ViewportUpdateMode from = whole ? QGraphicsView::MinimalViewportUpdate
                                                         : QGraphicsView::FullViewportUpdate;
    const QGraphicsView::ViewportUpdateMode to = whole ? QGraphicsView::FullViewportUpdate
                                                       : QGraphicsView::MinimalViewportUpdate;
    // A view on its way out paints nothing, and keeps to that.
    for (QGraphicsView* view : views()) {
        if (view->viewportUpdateMode() == from)
            view->setViewportUpdateMode(to);
    }
}

void QHomeScene2D::finishItems()
{
    if (!m_waiting.empty())
        finish();
}

bool QHomeScene2D::doUnit()
{
    while (!m_waiting.empty()) {
        const WeakRef<HomeEntityBase> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (HomeEntityBase* entity = next.get()) {
            makeItem(entity);
            return true;
        }
    }
    // A tick after the last item: the places the last slice marked are painted meanwhile.
    followSlicesInViews();
    return false;
}

void QHomeScene2D::makeItem(HomeEntityBase* entity)
{
    if (QBaseHomeGraphicsItem* item = QBaseHomeGraphicsItem::createForEntity(entity, this))
        item->updateFromEntity();
}

void QHomeScene2D::onDocumentClearing(HomeDocument* document)
{
    m_waiting.clear();
    m_symbolPictures.suspend();
    // Left to follow their entities out, the items would be laid out again as the walls
    // joined to theirs end, each at a cost that grows with the scene. The scene keeps its
    // top-level items in the order they came and finds each one it loses by a search from
    // the front: taken down in the document's order, each is found at once.

    // Each entity with its place in the document, by address.
    const std::vector<HomeEntityBase*>& entities = document->entities();
    std::vector<std::pair<const HomeEntityBase*, std::size_t>> places;
    places.reserve(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i)
        places.emplace_back(entities[i], i);
    std::sort(places.begin(), places.end());
    const auto placeOf = [&places](const HomeEntityBase* entity) -> const std::size_t* {
        const auto found = std::lower_bound(places.begin(), places.end(), std::make_pair(entity, std::size_t(0)));
        return found != places.end() && found->first == entity ? &found->second : nullptr;
    };
    std::vector<std::pair<std::size_t, QBaseHomeGraphicsItem*>> leaving;
    leaving.reserve(entities.size());
    // Qt's index hands the items over unsorted for this order: sorting a large plan's items
    // by stacking would cost more than taking them down.
    for (QGraphicsItem* item : items(Qt::SortOrder(-1))) {
        auto* planItem = item->parentItem() ? nullptr : dynamic_cast<QBaseHomeGraphicsItem*>(item);
        if (const std::size_t* place = planItem ? placeOf(planItem->entity()) : nullptr)
            leaving.emplace_back(*place, planItem);
    }
    std::sort(leaving.begin(), leaving.end());
    // An item a unit of the document's teardown, before any entity ends; one whose entity has
    // ended meanwhile went with it.
    for (const auto& [order, item] : leaving)
        m_leaving.push_back({item, item->entity()});
    followSlicesInViews();
    std::weak_ptr<bool> alive = m_alive;
    document->takeDownFirst([this, alive] { return !alive.expired() && takeDownNextItem(); });
}

bool QHomeScene2D::takeDownNextItem()
{
    while (m_nextLeaving < m_leaving.size()) {
        const Leaving& next = m_leaving[m_nextLeaving++];
        if (next.entity) {
            delete next.item;
            return true;
        }
    }
    m_leaving.clear();
    m_nextLeaving = 0;
    followSlicesInViews();
    m_symbolPictures.resume();
    return false;
}

void QHomeScene2D::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}
