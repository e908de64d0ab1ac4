/*
 * Draws a line entity as a polyline and keeps it in step with the entity's points. build() hooks
 * the three point signals, then copies the drawn position of each point into a new PolylineObject.
 * After that a signal edits the polyline only at the index it carries, so line and polyline must
 * count their points alike. The handlers work on the polyline that build() makes.
 */
#include "scene3d/objects/LineBase3dObject.h"

#include "document/wiring/HomeLineBase.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "render/meshes/PolylineObject.h"

namespace {

constexpr float kLiftOffSurface = 0.01f;

} // namespace

LineBase3dObject::LineBase3dObject(HomeLineBase* line) : ObjectBase3d(line, nullptr), m_line(line) {}

LineBase3dObject::~LineBase3dObject()
{
    // Disconnected first, so that no point signal reaches a handler once the polyline is gone.
    m_pointConnections.clear();
    m_polyline.reset();
}

Ogre::Vector3 LineBase3dObject::drawnPoint(const HomeLineBase& line, size_t index)
{
    return line.points()[index]->getWorldPosition(kLiftOffSurface);
}

void LineBase3dObject::build()
{
    m_pointConnections.connect(m_line->pointAdded, this, &LineBase3dObject::onPointAdded, m_line, 0.5f);
    m_pointConnections.connect(m_line->pointChanged, this, &LineBase3dObject::onPointMoved, m_line, 0.5f);
    m_pointConnections.connect(m_line->pointRemoved, this, &LineBase3dObject::onPointRemoved, m_line, 0.5f);
    std::vector<Ogre::Vector3> points;
    points.reserve(m_line->points().size());
    for (size_t i = 0; i < m_line->points().size(); ++i)
        points.push_back(drawnPoint(*m_line, i));
    m_polyline = std::make_unique<PolylineObject>(sceneNode());
    m_polyline->setPoints(std::move(points));
    m_polyline->setVisible(isVisible());
}

// The drawn points always match the line's, so a point put in or taken out anywhere re-aims
// its neighbours' segments too.
void LineBase3dObject::onPointAdded(int index)
{
    // drawnPoint() does no range check of its own; with 4 points only 0 to 3 pass.
    if (index < 0 || static_cast<size_t>(index) >= m_line->points().size())
        return;
    m_polyline->insertPoint(static_cast<size_t>(index), drawnPoint(*m_line, static_cast<size_t>(index)));
    // Runs made again start shown; a hidden line keeps them hidden.
    m_polyline->setVisible(isVisible());
}

void LineBase3dObject::onPointMoved(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_line->points().size())
        return;
    m_polyline->setPoint(static_cast<size_t>(index), drawnPoint(*m_line, static_cast<size_t>(index)));
}

void LineBase3dObject::onPointRemoved(int index)
{
    // The line's count is no upper bound here: the index counts in the drawn points, which still
    // hold the removed one.
    if (index < 0)
        return;
    m_polyline->removePoint(static_cast<size_t>(index));
    m_polyline->setVisible(isVisible());
}

void PowerLine3dObject::registerCreator()
{
    // An entity of another class fails the cast and gets no 3D object.
    ObjectBase3d::registerCreator(HomePowerLine::kTypeId, [](HomeEntityBase* entity) -> ObjectBase3d* {
        auto* line = dynamic_cast<HomePowerLine*>(entity);
        return line ? new PowerLine3dObject(line) : nullptr;
    });
}
