#pragma once

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

class LineObject;

namespace Ogre {
class SceneNode;
} // namespace Ogre

// A polyline of any length, drawn as runs of line objects hung below one node: each run holds
// up to RunSegments segments and draws them at once. One engine mesh, entity and node per
// segment would cost a draw call and some kilobytes each, and a cable of hundreds of thousands
// of points would be that many. Editing a point rewrites only the runs that hold it; adding or
// removing one builds again the runs from the one that holds it to the last.
class PolylineObject {
public:
    // At most 65,536 points a run: its indices are 16 bits.
    static constexpr size_t RunSegments = 4096;

    // The runs hang below parent.
    explicit PolylineObject(Ogre::SceneNode* parent);
    ~PolylineObject();
    PolylineObject(const PolylineObject&) = delete;
    PolylineObject& operator=(const PolylineObject&) = delete;

    void setPoints(std::vector<Ogre::Vector3> points);
    // Indices past the end append; the segments on both sides follow.
    void insertPoint(size_t index, const Ogre::Vector3& point);
    // An index outside the points changes nothing.
    void removePoint(size_t index);
    void setPoint(size_t index, const Ogre::Vector3& point);

    const std::vector<Ogre::Vector3>& points() const { return m_points; }
    size_t segmentCount() const { return m_points.size() < 2 ? 0 : m_points.size() - 1; }
    // The two ends of segment s as its run draws them.
    std::pair<Ogre::Vector3, Ogre::Vector3> segmentEnds(size_t s) const;
    const std::vector<std::unique_ptr<LineObject>>& runs() const { return m_runs; }

    void setColour(const Ogre::ColourValue& colour);
    void setVisible(bool visible);

private:
    // Builds the runs from firstRun on again, from the points.
    void rebuildFrom(size_t firstRun);

    Ogre::SceneNode* m_parent;
    std::vector<Ogre::Vector3> m_points;
    std::vector<std::unique_ptr<LineObject>> m_runs;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    bool m_visible = true;
};
