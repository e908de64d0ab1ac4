#pragma once

#include "foundation/SignalSaferGroup.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <memory>
#include <vector>

class HomeLineBase;
class LineObject;

// A polyline entity drawn as one thin line per pair of neighbouring points, 0.01 m off the
// surface each point lies on. It follows the line's point signals, not its geometry, and is
// never picked.
class LineBase3dObject : public ObjectBase3d
{
public:
    explicit LineBase3dObject(HomeLineBase* line);
    ~LineBase3dObject() override;

    void build() override;
    void applyEntity(HomeEntityBase*) override {}

    HomeLineBase* line() const { return m_line; }
    // Segment i joins point i and point i + 1.
    const std::vector<std::unique_ptr<LineObject>>& segments() const { return m_segments; }

    // Where a point of the line is drawn.
    static Ogre::Vector3 drawnPoint(const HomeLineBase& line, size_t index);

private:
    void onPointAdded(int index);
    void onPointMoved(int index);
    void onPointRemoved(int index);
    // A two-point segment hung below the object's node, not yet placed.
    std::unique_ptr<LineObject> newSegment();
    void placeSegment(size_t segment);

    HomeLineBase* m_line;
    std::vector<std::unique_ptr<LineObject>> m_segments;
    SignalSaferGroup m_pointConnections;
};

class PowerLine3dObject : public LineBase3dObject
{
public:
    using LineBase3dObject::LineBase3dObject;
    static void registerCreator();
};
