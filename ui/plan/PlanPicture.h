#pragma once

#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"
#include "plan2d/items/PaintBudget.h"
#include "ui/plan/PlanPictureFrame.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class HomeEntityBase;
class QGraphicsItem;
class QHomeScene2D;
class QPainter;

// The picture of the plan as its view shows it: the scene's background, its grid and every
// plan item shown (not those of deleted entities or hidden layers), over what those items draw
// and no more: the bounds of each one, and of each part it holds, taken anew. The tool
// overlays, the tip and the origin's label are no part of it. Framed by PlanPictureFrame,
// drawn with the view's render hints, the items stacked as the view stacks them.
//
// What it fills is bounded as a view's paint is (PaintBudget), over the picture's pixels: its
// items are weighed from the top down and those the budget leaves out are not drawn, so that
// the picture costs its pixels times the budget however many floors are stacked in it.
//
// Made a slice per tick (TickSlices), a unit for each entity of the document, for each plan
// item measured, for each band of the picture's pixels cleared and for each plan item weighed
// and drawn with its parts, so that no step of the GUI thread grows with the picture, and with
// the plan only the one that gathers and sorts its items (0.13 s for 150,000 pillars). The
// items still to come of a design just opened are made first. An item whose entity ends
// meanwhile is left out; a scene that ends gives the picture up. `done` is told on a tick of its own once the
// picture is made, found empty or given up, unless this object has ended. GUI thread only.
class PlanPicture : private TickSlices::Job {
public:
    enum class State {
        Working,
        Made,
        // No plan item is shown: there is nothing to draw.
        Empty,
        // The picture's memory could not be had.
        NoMemory,
        GivenUp,
    };

    PlanPicture(QHomeScene2D* scene, std::function<void()> done);
    ~PlanPicture() override;

    using TickSlices::Job::finish;
    using TickSlices::Job::start;

    State state() const { return m_state; }
    const PlanPictureFrame& frame() const { return m_frame; }
    // The picture once made.
    const QImage& image() const { return m_image; }

private:
    struct Entry {
        QGraphicsItem* item;
        // The plan item's entity, which the item ends with; the grid has none.
        WeakRef<HomeEntityBase> entity;
        bool isGrid;
        // The stacking: the item's z value, then the order in which the scene took it.
        double z;
        std::size_t order;
    };

    // The pixels a unit clears.
    static constexpr long long kBandPixels = 1 << 20;

    bool doUnit() override;
    // The grid and the plan items, in the order the scene stacks them.
    void gatherItems();
    bool isAlive(const Entry& entry) const;
    void measure(const Entry& entry);
    void makeImage();
    void clearBand();
    // Weighs the item shown and its parts from the top down.
    void weigh(QGraphicsItem* item);
    void startDrawing();
    // Draws the item shown and its parts as the scene draws them in a view, but for the fills
    // the budget left out: the parts stacked behind it, the item, then the other parts in their
    // stacking order, each through its own transform and opacity, the painter's state kept. The
    // plan's items clip nothing and have no effects.
    void draw(QGraphicsItem* item);
    // Ends the work in the state and tells `done` on a tick of its own.
    void end(State state);

    enum class Phase { Start, Order, Measure, Clear, Weigh, Draw };
    Phase m_phase = Phase::Start;
    State m_state = State::Working;
    QPointer<QHomeScene2D> m_scene;
    std::function<void()> m_done;
    // The document's entities in the order they came, which their plan items came in too.
    std::vector<const HomeEntityBase*> m_entities;
    std::unordered_map<const HomeEntityBase*, std::size_t> m_orderOf;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
    int m_nextRow = 0;
    QRectF m_bounds;
    PlanPictureFrame m_frame;
    QImage m_image;
    std::unique_ptr<PaintBudget::Walk> m_walk;
    // The items and parts whose fill the budget left out.
    std::unordered_set<const QGraphicsItem*> m_leftOut;
    std::unique_ptr<QPainter> m_painter;
    // Expires with this object, for the call that tells `done`.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
