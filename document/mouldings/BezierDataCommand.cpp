#include "document/mouldings/BezierDataCommand.h"

#include "document/mouldings/BezierCurveLine2d.h"

BezierDataCommand::BezierDataCommand(BezierCurveLine2d* curve, bool deepCopy) : m_curve(curve)
{
    if (!deepCopy) {
        m_points = curve->points();
        return;
    }
    // Plain values only: the copies must not inherit the listeners of the originals, which
    // may be gone by the time the copies come back or end. The curve that takes them later
    // connects to them itself.
    for (const BezierCurvePoint2d* source : curve->points()) {
        auto* copy = new BezierCurvePoint2d;
        copy->position = source->position;
        copy->handle0 = source->handle0;
        copy->handle1 = source->handle1;
        m_points.push_back(copy);
    }
}

BezierDataCommand::~BezierDataCommand()
{
    for (BezierCurvePoint2d* point : m_points)
        point->destroy();
}

void BezierDataCommand::exchange()
{
    BezierCurveLine2d* curve = m_curve.get();
    if (!curve)
        return;
    std::vector<BezierCurvePoint2d*> taken = curve->points();
    curve->setPoints(m_points);
    m_points = std::move(taken);
}
