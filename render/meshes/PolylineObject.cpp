/*
 * Keeps the full list of points and cuts it into line objects of at most RunSegments segments. Run
 * r starts at point r x RunSegments, and neighbouring runs both hold the point where they meet.
 * Moving a point patches the runs in place, while changes to the number of points go through
 * rebuildFrom, since every later point shifts. Colour and visibility are kept here too, so that
 * runs built later take them on.
 */
#include "render/meshes/PolylineObject.h"

#include "render/meshes/LineObject.h"

#include <algorithm>

namespace {

// Segments i to i + 1 of the points from start on, as a run's own indices.
std::vector<uint16_t> stripIndices(size_t segments)
{
    // Three segments give 0, 1, 1, 2, 2, 3. The highest index equals the number of segments.
    std::vector<uint16_t> indices;
    indices.reserve(segments * 2);
    for (size_t s = 0; s < segments; ++s) {
        indices.push_back(static_cast<uint16_t>(s));
        indices.push_back(static_cast<uint16_t>(s + 1));
    }
    return indices;
}

} // namespace

PolylineObject::PolylineObject(Ogre::SceneNode* parent) : m_parent(parent) {}

// Defined here because the header only declares LineObject, and deleting the runs needs the whole
// type.
PolylineObject::~PolylineObject() = default;

void PolylineObject::setPoints(std::vector<Ogre::Vector3> points)
{
    m_points = std::move(points);
    rebuildFrom(0);
}

void PolylineObject::insertPoint(size_t index, const Ogre::Vector3& point)
{
    index = std::min(index, m_points.size());
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(index), point);
    // The segment that now ends at the point is the first to change.
    rebuildFrom((index == 0 ? 0 : index - 1) / RunSegments);
}

void PolylineObject::removePoint(size_t index)
{
    if (index >= m_points.size())
        return;
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
    // Point 4096 also ends run 0, so removing it rebuilds from (4096 - 1) / 4096 = 0.
    rebuildFrom((index == 0 ? 0 : index - 1) / RunSegments);
}

void PolylineObject::setPoint(size_t index, const Ogre::Vector3& point)
{
    if (index >= m_points.size())
        return;
    m_points[index] = point;
    // A point where two runs meet is the last of one and the first of the next.
    const size_t run = index / RunSegments;
    // The last point may have no run starting at it: with 4097 points, point 4096 belongs to run 0
    // alone.
    if (run < m_runs.size())
        m_runs[run]->setPoint(index - run * RunSegments, point);
    if (run > 0 && index % RunSegments == 0)
        m_runs[run - 1]->setPoint(RunSegments, point);
}

// s must be below segmentCount().
std::pair<Ogre::Vector3, Ogre::Vector3> PolylineObject::segmentEnds(size_t s) const
{
    const LineObject& run = *m_runs[s / RunSegments];
    const size_t first = s % RunSegments;
    return {run.points()[first], run.points()[first + 1]};
}

void PolylineObject::setColour(const Ogre::ColourValue& colour)
{
    m_colour = colour;
    for (const auto& run : m_runs)
        run->setColour(colour);
}

void PolylineObject::setVisible(bool visible)
{
    m_visible = visible;
    for (const auto& run : m_runs)
        run->setVisible(visible);
}

void PolylineObject::rebuildFrom(size_t firstRun)
{
    if (firstRun < m_runs.size())
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(firstRun), m_runs.end());
    const size_t segments = segmentCount();
    // The runs kept are all full, so their number gives the next start. 5000 points make runs of
    // 4096 and 903 segments.
    for (size_t start = m_runs.size() * RunSegments; start < segments; start += RunSegments) {
        const size_t count = std::min(RunSegments, segments - start);
        const auto from = m_points.begin() + static_cast<std::ptrdiff_t>(start);
        auto run = std::make_unique<LineObject>(std::vector<Ogre::Vector3>(from, from + static_cast<std::ptrdiff_t>(count) + 1),
                                                stripIndices(count));
        run->reparent(m_parent);
        run->setColour(m_colour);
        if (!m_visible)
            run->setVisible(false);
        m_runs.push_back(std::move(run));
    }
}
