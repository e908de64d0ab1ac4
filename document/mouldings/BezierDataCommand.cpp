#include "document/mouldings/BezierDataCommand.h"

#include "document/mouldings/BezierCurveLine2d.h"

BezierDataCommand::BezierDataCommand(BezierCurveLine2d* curve, bool deepCopy) : m_curve(curve)
{
    // Plain values for a deep copy: the copies must not inherit the listeners of the
    // originals, which may be gone by the time the copies come back or end. The curve that
    // takes them later connects to them itself.
    m_points = deepCopy ? curve->copyPoints() : curve->points();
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
