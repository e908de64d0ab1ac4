#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

#include <vector>

class BezierCurveLine2d;
class BezierCurvePoint2d;

// An edit of a profile curve's point list. The command holds one point list and the curve
// the other; undo and redo swap them, so every point belongs to exactly one of the two.
// The command destroys the points it holds when it ends.
class BezierDataCommand : public SwapCommand {
public:
    // With deepCopy, the command holds new points equal to the curve's current ones (the
    // caller then edits the curve's own points). Without, it takes the curve's current
    // points and the caller gives the curve new ones.
    BezierDataCommand(BezierCurveLine2d* curve, bool deepCopy);
    ~BezierDataCommand() override;
    BezierDataCommand(const BezierDataCommand&) = delete;
    BezierDataCommand& operator=(const BezierDataCommand&) = delete;

    const std::vector<BezierCurvePoint2d*>& points() const { return m_points; }

protected:
    // Nothing once the curve has ended.
    void exchange() override;

private:
    WeakRef<BezierCurveLine2d> m_curve;
    std::vector<BezierCurvePoint2d*> m_points;
};
