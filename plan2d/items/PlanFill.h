#pragma once

#include <QPolygonF>

class QTransform;

// An item that fills part of the plan. A view's paint weighs these items from the top down
// (PaintBudget) and leaves out those that fill only where enough is drawn above them already;
// such an item draws nothing in that paint. Painted outside a view's paint, every item draws
// but those the painter leaves out itself (a picture of the plan weighs them as a view does).
class PlanFill {
public:
    struct Filled {
        // In device pixels; empty when the item fills nothing.
        QPolygonF outline;
        Qt::FillRule rule = Qt::WindingFill;
        // The paint costs the outline's whole bounds, not only what it covers.
        bool costsBounds = false;
    };

    // What the item fills through `toDevice`, from its own coordinates to device pixels.
    virtual Filled filledArea(const QTransform& toDevice) = 0;

protected:
    ~PlanFill() = default;

    // Whether the view's paint under way leaves the item out.
    bool isLeftOut() const;

private:
    friend class PaintBudget;
    // The paint that left the item out last.
    unsigned long long m_leftOutBy = 0;
};
