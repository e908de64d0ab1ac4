#pragma once

#include <memory>

class PlanFill;
class QGraphicsItem;
class QGraphicsScene;
class QRect;
class QTransform;

// A view's paint of the plan draws at most kWholeViews times the area it repaints, however
// many items are stacked there: without a bound, floors of 10 km stacked a thousand deep
// filled the whole view a thousand times over at every repaint, and walls of 40 m stacked
// 37,500 deep stroked their lines across it for seconds. Before the view paints, the budget
// walks the items that fill or outline (PlanFill) under the repainted area from the top down,
// in cells of kCellPixels, each item drawn adding what it covers of each cell (a line its
// length times its width), and leaves out:
// - an item that draws only in cells covered kCellDepth times over (by area) by the items
//   drawn above it;
// - once the items drawn cover kDeepViews times the area, an item that nowhere covers more of
//   a cell than all the items drawn above it cover there: the items of a deep stack, while
//   what lies beside it still shows;
// - once they cover kWholeViews times the area, every item beneath.
// An ordinary plan stays far from all three (a floor, the furniture on it and the walls cover
// a spot a few times over), so the budget changes only what lies under a deep stack. A picture
// of the plan made outside the view (the PNG export) keeps the same budget over its pixels,
// weighing its items one at a time (Walk).
class PaintBudget {
public:
    static constexpr int kCellPixels = 32;
    static constexpr double kCellDepth = 16;
    static constexpr double kDeepViews = 16;
    static constexpr double kWholeViews = 32;

    // Weighs the items `scene` paints into `exposed` (the view's logical pixels, `pixelRatio`
    // device pixels each), the scene shown through `sceneToView`. The items it leaves out draw
    // nothing while it lives: it lives for the paint.
    PaintBudget(const QGraphicsScene& scene, const QRect& exposed, const QTransform& sceneToView, double pixelRatio);
    ~PaintBudget();
    PaintBudget(const PaintBudget&) = delete;
    PaintBudget& operator=(const PaintBudget&) = delete;

    // The paint under way that has a budget: 0 when none.
    static unsigned long long paintUnderWay();

    // The weighing itself, for a paint that draws its items otherwise than through a view's
    // paint: asked of each item that fills or outlines that it would draw, from the top
    // down, and the one that draws leaves out those it names.
    class Walk {
    public:
        // Over `pixels`, device pixels, of the scene shown through `sceneToView` in logical
        // pixels of `pixelRatio` device pixels each.
        Walk(const QRect& pixels, const QTransform& sceneToView, double pixelRatio);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        // Whether the paint leaves the item out; if not, what it draws is counted as drawn.
        bool leavesOut(const QGraphicsItem& item, PlanFill& fill);

    private:
        class Weighing;
        std::unique_ptr<Weighing> m_weighing;
    };

private:
    static void leaveOut(PlanFill& item);

    unsigned long long m_outer;
};
