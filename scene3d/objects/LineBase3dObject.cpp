#include "scene3d/objects/LineBase3dObject.h"

#include "document/wiring/HomeLineBase.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "render/meshes/LineObject.h"

namespace {

constexpr float kLiftOffSurface = 0.01f;

} // namespace

LineBase3dObject::LineBase3dObject(HomeLineBase* line) : ObjectBase3d(line, nullptr), m_line(line) {}

LineBase3dObject::~LineBase3dObject()
{
    m_pointConnections.clear();
    m_segments.clear();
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
    const size_t count = m_line->points().size();
    for (size_t i = 1; i < count; ++i) {
        m_segments.push_back(newSegment());
        placeSegment(i - 1);
    }
}

std::unique_ptr<LineObject> LineBase3dObject::newSegment()
{
    auto segment = std::make_unique<LineObject>(std::vector<Ogre::Vector3>(2, Ogre::Vector3::ZERO),
                                                std::vector<uint16_t>{0, 1});
    segment->reparent(sceneNode());
    return segment;
}

void LineBase3dObject::placeSegment(size_t segment)
{
    m_segments[segment]->setPoint(0, drawnPoint(*m_line, segment));
    m_segments[segment]->setPoint(1, drawnPoint(*m_line, segment + 1));
}

// The segments always number one less than the points; a point put in anywhere adds the
// segment that reaches it and re-aims its neighbours, so inner edits stay right too.
void LineBase3dObject::onPointAdded(int index)
{
    const size_t count = m_line->points().size();
    if (count < 2 || index < 0 || static_cast<size_t>(index) >= count)
        return;
    const size_t at = std::min(static_cast<size_t>(index), m_segments.size());
    m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(at), newSegment());
    for (size_t s = at == 0 ? 0 : at - 1; s <= at && s < m_segments.size(); ++s)
        placeSegment(s);
}

void LineBase3dObject::onPointMoved(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_line->points().size())
        return;
    const Ogre::Vector3 w = drawnPoint(*m_line, static_cast<size_t>(index));
    if (index > 0 && static_cast<size_t>(index) - 1 < m_segments.size())
        m_segments[static_cast<size_t>(index) - 1]->setPoint(1, w);
    if (static_cast<size_t>(index) < m_segments.size())
        m_segments[static_cast<size_t>(index)]->setPoint(0, w);
}

void LineBase3dObject::onPointRemoved(int index)
{
    if (m_segments.empty() || index < 0)
        return;
    // The segment that ended at the removed point goes; the one after it now starts at the
    // removed point's predecessor.
    const size_t at = index == 0 ? 0 : std::min(static_cast<size_t>(index) - 1, m_segments.size() - 1);
    m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(at));
    if (index > 0 && at < m_segments.size())
        placeSegment(at);
}

void PowerLine3dObject::registerCreator()
{
    ObjectBase3d::registerCreator(HomePowerLine::kTypeId, [](HomeEntityBase* entity) -> ObjectBase3d* {
        auto* line = dynamic_cast<HomePowerLine*>(entity);
        return line ? new PowerLine3dObject(line) : nullptr;
    });
}
