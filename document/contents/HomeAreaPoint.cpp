/*
 * Keeps a floor corner on the wall end it is linked to: the wall's geometryChanged runs
 * onWallMoved, which copies the position of end m_linkComp and has the holding area redraw, if
 * there is one.
 */
#include "document/contents/HomeAreaPoint.h"

#include "document/contents/HomeArea.h"
#include "document/walls/HomeWall.h"
#include "foundation/geometry/DesignRange.h"

HomeAreaPoint::HomeAreaPoint()
    : m_linkWall([this](SignalSaferGroup& connections, HomeEntityBase* wall) {
          // A damaged file may point the reference at something other than a wall.
          if (dynamic_cast<HomeWall*>(wall))
              connections.connect(wall->geometryChanged, this, &HomeAreaPoint::onWallMoved, wall);
      })
{
}

void HomeAreaPoint::declareFields(ClassDefinitionBase& definition)
{
    definition.addVector2Field("position", &HomeAreaPoint::m_position, kMaxDesignMagnitude);
    definition.addEntityRefField("linkWall", &HomeAreaPoint::m_linkWall);
    definition.addIntField("linkComp", &HomeAreaPoint::m_linkComp);
}

void HomeAreaPoint::setAlive(bool alive)
{
    HomeEntityBase::setAlive(alive);
    notifyArea();
}

void HomeAreaPoint::linkToWall(HomeWall* wall, int end)
{
    m_linkWall.set(wall);
    m_linkComp = end;
    // Copied at once because the signal only comes with the wall's next change. A null wall leaves
    // the corner where it is.
    if (wall)
        m_position = wall->getPosition(end);
}

void HomeAreaPoint::unlinkWall()
{
    m_linkWall.set(nullptr);
}

HomeWall* HomeAreaPoint::getLinkWall() const
{
    return dynamic_cast<HomeWall*>(m_linkWall.get());
}

void HomeAreaPoint::onWallMoved(HomeEntityBase* wall)
{
    // The static_cast holds because the handler in the constructor connects nothing but a
    // HomeWall.
    m_position = static_cast<HomeWall*>(wall)->getPosition(m_linkComp);
    notifyArea();
}

void HomeAreaPoint::notifyArea()
{
    if (m_area)
        m_area->notifyChanged();
}
