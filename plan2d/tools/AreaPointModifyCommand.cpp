/*
 * Swaps one room corner's link and position with the kept ones. The constructor changes nothing:
 * the drag moves the corner itself, and the first exchange takes that back.
 */
#include "plan2d/tools/AreaPointModifyCommand.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/walls/HomeWall.h"

AreaPointModifyCommand::AreaPointModifyCommand(HomeAreaPoint* point, HomeArea* area)
    : m_corner(point),
      m_savedLinkWall(point->getLinkWall()),
      m_savedLinkComp(point->getLinkComp()),
      m_savedPosition(point->position()),
      m_ownerArea(area)
{
}

bool AreaPointModifyCommand::canUndo()
{
    return m_corner.get() != nullptr;
}

void AreaPointModifyCommand::exchange()
{
    HomeAreaPoint* corner = m_corner.get();
    if (!corner)
        return;
    // Read before the corner is changed, as they become the next saved state. With (1, 0) saved
    // and the corner at (2, 0), undo leaves it at (1, 0) and keeps (2, 0) for redo.
    HomeWall* currentWall = corner->getLinkWall();
    const int currentComp = corner->getLinkComp();
    const Vector2 currentPosition = corner->position();

    // A wall that has ended since leaves the corner where it was recorded.
    if (HomeWall* wall = m_savedLinkWall.get()) {
        corner->linkToWall(wall, m_savedLinkComp);
    } else {
        corner->unlinkWall();
        corner->setPositionSilently(m_savedPosition);
    }
    if (HomeArea* area = m_ownerArea.get())
        area->notifyChanged();

    m_savedLinkWall = currentWall;
    m_savedLinkComp = currentComp;
    m_savedPosition = currentPosition;
}
