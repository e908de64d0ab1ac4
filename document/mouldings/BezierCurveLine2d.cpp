/*
 * Turns an ordered list of control points into cubic segments and those into a polyline, and looks
 * after the points' signals and their end. Points enter through loadXml or setPoints, both by way
 * of appendPoint, which connects the two signals that release later disconnects; an edited or
 * destroyed point thus reaches the curve's own changed signal. Neighbouring points give the
 * segments, taken either as one chain or run by run between corners. Only the destructor ends
 * points here; setPoints merely lets the old ones go.
 */
#include "document/mouldings/BezierCurveLine2d.h"

#include "foundation/Log.h"
#include "foundation/geometry/Angles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Handles of a smooth point may differ from exactly opposite by this much, in degrees.
constexpr float kSmoothTolerance = 5.0f;
// Samples per segment, both ends included.
constexpr int kSamplesPerSegment = 21;

Vector2 evaluate(const BezierSegment& s, float t)
{
    // The four weights sum to 1, so the curve starts at p0 and ends at p3. At t = 0.5 they are
    // 0.125, 0.375, 0.375 and 0.125.
    const float u = 1.0f - t;
    return s.p0 * (u * u * u) + s.p1 * (3.0f * u * u * t) + s.p2 * (3.0f * u * t * t) + s.p3 * (t * t * t);
}

BezierSegment segmentBetween(const BezierCurvePoint2d& from, const BezierCurvePoint2d& to)
{
    return {from.position, from.getHandle1Position(), to.getHandle0Position(), to.position};
}

bool isCorner(const BezierCurvePoint2d& point)
{
    // Handles that point opposite ways make a smooth joint. With handle0 at 200 degrees, the
    // opposite direction is 380, normalized to 20: handle1 at 23 is within the tolerance, while 30
    // makes a corner.
    const float incoming = point.handle0.angle();
    const float outgoing = point.handle1.angle();
    return std::fabs(normalizeAngle360(incoming + 180.0f) - outgoing) > kSmoothTolerance;
}

// The turn, in (-180, 180] degrees, from the unit direction to the vector.
float turnFrom(const Vector2& direction, const Vector2& v)
{
    return foldAngle180(direction.toLocal(v.x, v.y).angle());
}

} // namespace

BezierCurveLine2d::~BezierCurveLine2d()
{
    // The list is emptied and each point released before it is destroyed, so that its destroyed
    // signal cannot call back into a curve that is itself ending and make it emit changed.
    const std::vector<BezierCurvePoint2d*> held = std::move(m_points);
    m_points.clear();
    for (BezierCurvePoint2d* point : held) {
        release(point);
        point->destroy();
    }
}

rapidxml::xml_node<>* BezierCurveLine2d::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = EntityBase::saveXml(document);
    rapidxml::xml_node<>* list = document.allocate_node(rapidxml::node_element, "points");
    element->append_node(list);
    for (BezierCurvePoint2d* point : m_points)
        list->append_node(point->saveXml(document));
    return element;
}

std::vector<BezierCurvePoint2d*> BezierCurveLine2d::copyPoints() const
{
    std::vector<BezierCurvePoint2d*> copies;
    for (const BezierCurvePoint2d* source : m_points) {
        // A field added to the point must be copied here as well, or an undo that hands these
        // copies back would lose its value.
        auto* copy = new BezierCurvePoint2d;
        copy->position = source->position;
        copy->handle0 = source->handle0;
        copy->handle1 = source->handle1;
        copies.push_back(copy);
    }
    return copies;
}

void BezierCurveLine2d::loadXml(rapidxml::xml_node<>* element)
{
    EntityBase::loadXml(element);
    rapidxml::xml_node<>* list = element->first_node("points");
    if (!list)
        return;
    for (rapidxml::xml_node<>* child = list->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::strcmp(child->name(), BezierCurvePoint2d::staticClassName()) != 0) {
            writeLog("profile curve: <%s> among its points skipped", child->name());
            continue;
        }
        auto* point = new BezierCurvePoint2d;
        point->loadXml(child);
        appendPoint(point);
    }
}

void BezierCurveLine2d::setPoints(const std::vector<BezierCurvePoint2d*>& points)
{
    // Releasing comes first, so that a point in both lists ends with one pair of connections. The
    // argument must not be the vector returned by points(), which is cleared before the argument
    // is read.
    for (BezierCurvePoint2d* point : m_points)
        release(point);
    m_points.clear();
    for (BezierCurvePoint2d* point : points)
        appendPoint(point);
    changed.emit();
    entityChanges::notify(this);
}

void BezierCurveLine2d::appendPoint(BezierCurvePoint2d* point)
{
    m_points.push_back(point);
    point->fieldChanged.connect(this, &BezierCurveLine2d::onPointFieldChanged);
    point->destroyed.connect(this, &BezierCurveLine2d::onPointDestroyed);
}

void BezierCurveLine2d::release(BezierCurvePoint2d* point)
{
    point->fieldChanged.disconnect(this, &BezierCurveLine2d::onPointFieldChanged);
    point->destroyed.disconnect(this, &BezierCurveLine2d::onPointDestroyed);
}

void BezierCurveLine2d::onPointDestroyed(DestroySender* point)
{
    const auto end = std::remove(m_points.begin(), m_points.end(), point);
    if (end == m_points.end())
        return;
    m_points.erase(end, m_points.end());
    changed.emit();
}

void BezierCurveLine2d::toSegments(std::vector<BezierSegment>& segments) const
{
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
        segments.push_back(segmentBetween(*m_points[i], *m_points[i + 1]));
}

int BezierCurveLine2d::toSmoothSegments(std::vector<BezierSegment>& segments, int start) const
{
    const int n = static_cast<int>(m_points.size());
    start = std::max(start, 0);
    for (int i = start; i <= n - 2; ++i) {
        // The start point is not tested, or a walk resumed at a corner would return at once. With
        // five points and a corner at 2, start 0 adds two segments and returns 2; start 2 adds two
        // more and returns 4.
        if (i != start && isCorner(*m_points[i]))
            return i;
        segments.push_back(segmentBetween(*m_points[i], *m_points[i + 1]));
    }
    return n - 1;
}

std::vector<Vector2> BezierCurveLine2d::segmentsToPolyline(float tolerance, const std::vector<BezierSegment>& segments)
{
    std::vector<Vector2> polyline;
    for (const BezierSegment& segment : segments) {
        for (int k = 0; k < kSamplesPerSegment; ++k) {
            const Vector2 sample = evaluate(segment, static_cast<float>(k) / (kSamplesPerSegment - 1));
            if (polyline.size() < 2) {
                polyline.push_back(sample);
                continue;
            }
            const Vector2& last = polyline.back();
            const Vector2& prev = polyline[polyline.size() - 2];
            Vector2 direction = last - prev;
            direction.normalise();
            // Both the step from the last vertex and the line from the one before it must keep the
            // direction. At tolerance 10, after (0,0) and (1,0), the sample (2,0.1) turns by 5.7
            // and 2.9 degrees and replaces (1,0); (2,0.5) turns by 26.6 and 14 and is added.
            if (std::fabs(turnFrom(direction, sample - last)) > tolerance
                || std::fabs(turnFrom(direction, sample - prev)) > tolerance) {
                polyline.push_back(sample);
            } else {
                // Moving the last vertex forward, instead of dropping the sample, keeps the
                // polyline ending at the end of the curve.
                polyline.back() = sample;
            }
        }
    }
    return polyline;
}
