#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QVarLengthArray>

#include <utility>

class QPen;
class QRectF;
class QTransform;

// An item that fills or outlines part of the plan. A view's paint weighs these items from the
// top down (PaintBudget) and leaves out those that draw only where enough is drawn above them
// already; such an item draws nothing in that paint. Painted outside a view's paint, every
// item draws but those the painter leaves out itself (a picture of the plan weighs them as a
// view does).
class PlanFill {
public:
    struct Filled {
        explicit Filled(QPolygonF outline = {}, Qt::FillRule rule = Qt::WindingFill, bool costsBounds = false)
            : outline(std::move(outline)), rule(rule), costsBounds(costsBounds)
        {
        }

        // In device pixels; empty when the item fills nothing.
        QPolygonF outline;
        Qt::FillRule rule;
        // The paint costs the outline's whole bounds, not only what it covers.
        bool costsBounds;
        // The lines the item strokes, in device pixels, each covering its length times
        // `strokeWidth` device pixels. Asked of every item under the view at every paint, an
        // outline of a few lines allocates nothing.
        QVarLengthArray<QLineF, 8> strokes;
        double strokeWidth = 1;
    };

    // What the item draws through `toDevice`, from its own coordinates to device pixels.
    virtual Filled filledArea(const QTransform& toDevice) = 0;

protected:
    ~PlanFill() = default;

    // Whether the view's paint under way leaves the item out.
    bool isLeftOut() const;

    // The device pixels a line of `pen` covers across, drawn through `toDevice`: a cosmetic pen
    // at least one whatever the scale, as the painter draws it.
    static double strokeWidth(const QPen& pen, const QTransform& toDevice);
    // The lines a rectangle's outline strokes through `toDevice`, added to `drawn`.
    static void addOutline(Filled& drawn, const QRectF& rect, const QTransform& toDevice);

private:
    friend class PaintBudget;
    // The paint that left the item out last.
    unsigned long long m_leftOutBy = 0;
};
