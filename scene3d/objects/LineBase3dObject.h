#pragma once

#include "foundation/SignalSaferGroup.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <memory>

class HomeLineBase;
class PolylineObject;

// A polyline entity drawn as thin lines between neighbouring points, 0.01 m off the surface
// each point lies on, in runs of many segments below the object's node. It follows the line's
// point signals, not its geometry, and is never picked.
class LineBase3dObject : public ObjectBase3d
{
public:
    explicit LineBase3dObject(HomeLineBase* line);
    ~LineBase3dObject() override;

    void build() override;
    void applyEntity(HomeEntityBase*) override {}

    HomeLineBase* line() const { return m_line; }
    // Segment i joins point i and point i + 1; null before the object is built.
    const PolylineObject* polyline() const { return m_polyline.get(); }

    // Where a point of the line is drawn.
    static Ogre::Vector3 drawnPoint(const HomeLineBase& line, size_t index);

private:
    void onPointAdded(int index);
    void onPointMoved(int index);
    void onPointRemoved(int index);

    HomeLineBase* m_line;
    std::unique_ptr<PolylineObject> m_polyline;
    SignalSaferGroup m_pointConnections;
};

class PowerLine3dObject : public LineBase3dObject
{
public:
    using LineBase3dObject::LineBase3dObject;
    static void registerCreator();
};
