#pragma once

#include "document/mouldings/BezierCurvePoint2d.h"

#include "foundation/EntityBase.h"
#include "foundation/Signal.h"
#include "foundation/geometry/Vector2.h"

#include <vector>

// One cubic piece of a curve: start, first control, second control, end.
struct BezierSegment {
    Vector2 p0;
    Vector2 p1;
    Vector2 p2;
    Vector2 p3;
};

// The cross-section of a moulding: an open chain of cubic Bezier pieces through an ordered
// list of control points, in hundredths of a metre. Saved as its point list (also the form
// of the profile files under "/data").
//
// Replacing the list never destroys the points it held: undo steps of curve edits keep the
// replaced points and hand them back later. The points the curve holds when it ends are
// destroyed with it; a point destroyed by someone else leaves the list.
class BezierCurveLine2d : public EntityBase {
    REFLECTED_CLASS(BezierCurveLine2d, 24)

    BezierCurveLine2d() = default;
    ~BezierCurveLine2d() override;
    BezierCurveLine2d(const BezierCurveLine2d&) = delete;
    BezierCurveLine2d& operator=(const BezierCurveLine2d&) = delete;

    static void declareFields(ClassDefinitionBase&) {}

    // The element with a "points" child holding one element per point, in list order.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document) override;
    // Appends the points saved under "points"; elements of any other class are skipped.
    // Emits nothing.
    void loadXml(rapidxml::xml_node<>* element) override;

    const std::vector<BezierCurvePoint2d*>& points() const { return m_points; }
    // New points with the values of the held ones, for the caller to own. Plain values
    // only: the copies inherit no listeners of the originals.
    std::vector<BezierCurvePoint2d*> copyPoints() const;
    // Holds exactly the given points from now on and emits changed, also when the list is
    // the same as before. The points held before are let go, not ended: the caller, or the
    // undo step that took them, ends them.
    void setPoints(const std::vector<BezierCurvePoint2d*>& points);

    // Appends one segment per pair of neighbouring points.
    void toSegments(std::vector<BezierSegment>& segments) const;
    // Appends the segments of the smooth run that starts at point `start` and returns the
    // index of the corner point where the next run starts; the last index (size - 1, so -1
    // for a curve without points) once the curve is walked to its end.
    int toSmoothSegments(std::vector<BezierSegment>& segments, int start) const;
    // The segments sampled into a polyline that keeps a vertex only where the direction
    // turns by more than `tolerance` degrees.
    static std::vector<Vector2> segmentsToPolyline(float tolerance, const std::vector<BezierSegment>& segments);

    // The point list was replaced, one of its points was edited or a point left by being
    // destroyed.
    Signal<void()> changed;

private:
    // Holds the point and hears of it. A profile may hold a hundred thousand points: each is
    // two plain connections, made as it comes, rather than guards of a group.
    void appendPoint(BezierCurvePoint2d* point);
    // Stops hearing of the point, which is no longer held.
    void release(BezierCurvePoint2d* point);
    void onPointFieldChanged(Field*, EntityBase*) { changed.emit(); }
    void onPointDestroyed(DestroySender* point);

    std::vector<BezierCurvePoint2d*> m_points;
};
