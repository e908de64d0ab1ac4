/*
 * Turns the scene into an image one small unit at a time: doUnit is a state machine that numbers
 * the entities, gathers and sorts the top-level items, unites their bounds, allocates and clears
 * the image, weighs the fills and lastly paints. One cursor, m_next, serves these passes: it
 * counts up through the entities and the measuring, then down while weighing, which leaves it at
 * zero for drawing. Weighing goes from the top down and painting from the bottom up, so the first
 * must be complete before the second starts. The entries hold raw item pointers across ticks,
 * hence the check of the entity before an item is used.
 */
#include "ui/plan/PlanPicture.h"

#include "document/home/HomeDocument.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/HomeEntityBase.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/PlanFill.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// One infinite bound joined to the others would make PlanPictureFrame::of return an empty frame,
// losing the whole picture, so measure asks this of each rectangle first.
bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

// What the item shown and the parts it holds draw, in scene coordinates: the bounds of each
// that draws.
QRectF drawnBounds(const QGraphicsItem* item)
{
    // Uniting with a null rectangle changes nothing, so a hidden item, whose parts are skipped
    // with it, or a mere container adds no extent of its own.
    QRectF bounds;
    if (!item->isVisible())
        return bounds;
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents))
        bounds = item->sceneBoundingRect();
    for (const QGraphicsItem* child : item->childItems())
        bounds |= drawnBounds(child);
    return bounds;
}

// Whether the scene paints the item itself when it shows it (its parts aside).
bool paintsItself(const QGraphicsItem* item)
{
    // The effective opacity takes in that of the parents. weigh and draw both ask this, so nothing
    // is weighed that would not be painted.
    return !(item->flags() & QGraphicsItem::ItemHasNoContents) && item->effectiveOpacity() > 0;
}

// How many parts are stacked behind the item: the first of its parts.
int partsBehind(const QList<QGraphicsItem*>& parts)
{
    // Relies on childItems() giving the parts in stacking order, those behind the parent first.
    // With five parts, the first two flagged, this is 2: draw paints parts 0 and 1, the item, then
    // 2 to 4.
    int behind = 0;
    while (behind < parts.size() && (parts[behind]->flags() & QGraphicsItem::ItemStacksBehindParent))
        ++behind;
    return behind;
}

} // namespace

PlanPicture::PlanPicture(QHomeScene2D* scene, std::function<void()> done)
    : TickSlices::Job("plan picture"), m_scene(scene), m_done(std::move(done))
{
}

// Defined here because the header only declares QPainter, and unique_ptr needs the whole type to
// delete it. The painter is declared after the image and so is destroyed before it.
PlanPicture::~PlanPicture() = default;

// Does one step and returns whether more is to come. Moving to the next phase takes a unit too.
// makeImage may end the work although the phase still advances to Clear; the state read at the
// bottom then returns false.
bool PlanPicture::doUnit()
{
    if (m_state != State::Working)
        return false;
    if (!m_scene) {
        end(State::GivenUp);
        return false;
    }
    switch (m_phase) {
    case Phase::Start:
        // Behind the load's own slices as a rule; made at once should they still wait.
        m_scene->finishItems();
        if (const HomeDocument* document = HomeDocument::current())
            m_entities.assign(document->entities().begin(), document->entities().end());
        m_orderOf.reserve(m_entities.size());
        m_phase = Phase::Order;
        break;
    case Phase::Order:
        if (m_next < m_entities.size()) {
            // Numbered from 1, as 0 is the grid's. The pointers serve as keys and are not
            // dereferenced.
            m_orderOf.emplace(m_entities[m_next], m_next + 1);
            ++m_next;
        } else {
            gatherItems();
            m_next = 0;
            m_phase = Phase::Measure;
        }
        break;
    case Phase::Measure:
        if (m_next < m_entries.size()) {
            measure(m_entries[m_next++]);
        } else {
            makeImage();
            m_phase = Phase::Clear;
        }
        break;
    case Phase::Clear:
        if (m_nextRow < m_image.height()) {
            clearBand();
        } else {
            m_walk = std::make_unique<PaintBudget::Walk>(m_frame.planPixels(), m_frame.toPicture(), 1);
            // Starts one past the topmost entry, since Weigh decrements before it reads.
            m_next = m_entries.size();
            m_phase = Phase::Weigh;
        }
        break;
    case Phase::Weigh:
        if (m_next > 0) {
            const Entry& entry = m_entries[--m_next];
            if (isAlive(entry))
                weigh(entry.item);
        } else {
            m_walk.reset();
            startDrawing();
            m_phase = Phase::Draw;
        }
        break;
    case Phase::Draw:
        if (m_next < m_entries.size()) {
            const Entry& entry = m_entries[m_next++];
            if (isAlive(entry))
                draw(entry.item);
        } else {
            // The painter must let go of the image before anyone is told that it is made.
            m_painter.reset();
            end(State::Made);
        }
        break;
    }
    return m_state == State::Working;
}

void PlanPicture::gatherItems()
{
    // Unsorted: Qt's sort of every item by stacking would take a second of a large plan.
    const QList<QGraphicsItem*> items = m_scene->items(Qt::SortOrder(-1));
    for (QGraphicsItem* item : items) {
        // Parts are reached through their parent in measure, weigh and draw; listed here as well
        // they would be painted twice.
        if (item->parentItem())
            continue;
        if (item == m_scene->grid()) {
            m_entries.push_back({item, {}, true, item->zValue(), 0});
        } else if (auto* planItem = dynamic_cast<QBaseHomeGraphicsItem*>(item)) {
            const auto found = m_orderOf.find(planItem->entity());
            // With three entities the known ones have 1 to 3 and an item of an unlisted entity
            // gets 4, above the others of its z value.
            const std::size_t order = found != m_orderOf.end() ? found->second : m_entities.size() + 1;
            m_entries.push_back({item, planItem->entity(), false, item->zValue(), order});
        }
    }
    m_orderOf = {};
    m_entities = {};
    // The scene stacks its items by z value, and those of one z value in the order it took them,
    // which is the order their entities came in.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
}

bool PlanPicture::isAlive(const Entry& entry) const
{
    // The grid lives as long as the scene.
    return entry.isGrid || entry.entity.get() != nullptr;
}

void PlanPicture::measure(const Entry& entry)
{
    // The grid does not widen the picture: with no plan item shown the bounds stay null and the
    // work ends as Empty.
    if (entry.isGrid || !isAlive(entry))
        return;
    const QRectF drawn = drawnBounds(entry.item);
    // Past what a picture can place: no view shows it either.
    if (isFinite(drawn))
        m_bounds |= drawn;
}

void PlanPicture::makeImage()
{
    m_frame = PlanPictureFrame::of(m_bounds);
    if (m_frame.isEmpty()) {
        end(State::Empty);
        return;
    }
    // Its pixels are cleared a band a unit: the first touch of so much new memory is slow.
    m_image = QImage(m_frame.size, QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull())
        end(State::NoMemory);
}

void PlanPicture::clearBand()
{
    // A picture 4096 pixels wide is cleared 256 rows at a time; the last band takes just the rows
    // left.
    const int rows = std::max(1, int(kBandPixels / m_image.width()));
    const QRect band(0, m_nextRow, m_image.width(), std::min(rows, m_image.height() - m_nextRow));
    QPainter painter(&m_image);
    // New image memory holds arbitrary values. Source mode overwrites them, where blending a
    // transparent colour would leave them as they are.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(band, Qt::transparent);
    painter.fillRect(band & m_frame.planPixels(), m_scene->backgroundBrush());
    m_nextRow += band.height();
}

void PlanPicture::weigh(QGraphicsItem* item)
{
    if (!item->isVisible())
        return;
    const QList<QGraphicsItem*> parts = item->childItems();
    const int behind = partsBehind(parts);
    // The exact reverse of the order in draw: front parts from the last, the item, then the parts
    // behind it.
    for (int next = parts.size() - 1; next >= behind; --next)
        weigh(parts[next]);
    auto* fill = dynamic_cast<PlanFill*>(item);
    if (fill && paintsItself(item) && m_walk->leavesOut(*item, *fill))
        m_leftOut.insert(item);
    for (int next = behind - 1; next >= 0; --next)
        weigh(parts[next]);
}

void PlanPicture::startDrawing()
{
    m_painter = std::make_unique<QPainter>(&m_image);
    const QList<QGraphicsView*> views = m_scene->views();
    if (!views.isEmpty())
        m_painter->setRenderHints(views.first()->renderHints());
    // Set while the painter has no transform, so the clip is in picture pixels and holds for every
    // item: a 1000 by 500 plan at scale 1 gives a 1042 by 542 image, clipped to 1002 by 502 from
    // (20, 20).
    m_painter->setClipRect(m_frame.planPixels());
}

void PlanPicture::draw(QGraphicsItem* item)
{
    if (!item->isVisible())
        return;
    const QList<QGraphicsItem*> parts = item->childItems();
    const int behind = partsBehind(parts);
    for (int next = 0; next < behind; ++next)
        draw(parts[next]);
    if (paintsItself(item) && m_leftOut.count(item) == 0) {
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        if (item->isEnabled())
            option.state |= QStyle::State_Enabled;
        if (item->isSelected())
            option.state |= QStyle::State_Selected;
        m_painter->save();
        // Replaces the transform rather than adding to it: deviceTransform already runs from the
        // item through its parents to the picture.
        m_painter->setWorldTransform(item->deviceTransform(m_frame.toPicture()));
        m_painter->setOpacity(item->effectiveOpacity());
        item->paint(m_painter.get(), &option, nullptr);
        m_painter->restore();
    }
    for (int next = behind; next < parts.size(); ++next)
        draw(parts[next]);
}

void PlanPicture::end(State state)
{
    // Set before the call is posted, so `done` reads the final state.
    m_state = state;
    m_entries.clear();
    m_leftOut.clear();
    // The posted call may run after this object is gone, so the weak pointer is tested before
    // m_done is read through `this`.
    std::weak_ptr<bool> alive = m_alive;
    DeferredCallQueue::post([this, alive] {
        if (!alive.expired() && m_done)
            m_done();
    });
}
