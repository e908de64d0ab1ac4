#pragma once

#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Vector2.h"

class HomeArea;
class HomeWall;

// One corner of a room's floor polygon. It may follow an end of a wall: whenever that wall
// moves, the corner jumps to the end and the area that holds it redraws. It belongs to its
// area and is saved inside the area's element, with its own fields only (no save id).
class HomeAreaPoint : public HomeEntityBase {
public:
    HomeAreaPoint();

    REFLECTED_CLASS(HomeAreaPoint, 11)
    // "position", "linkWall", "linkComp" only: the point is no top-level entity.
    static void declareFields(ClassDefinitionBase& definition);

    int selectionBit() const override { return 128; }
    // Stores the flag, emits aliveChanged, then the holding area redraws.
    void setAlive(bool alive) override;

    Vector2 position() const { return m_position; }
    // No signal; the editors tell the area afterwards (HomeArea::notifyChanged).
    void setPositionSilently(const Vector2& p) { m_position = p; }

    // Follows the end (0 position1, any other position2) of the wall and moves there at
    // once; emits nothing.
    void linkToWall(HomeWall* wall, int end);
    // The point stays where it is.
    void unlinkWall();
    // Null when unlinked or when the wall no longer exists.
    HomeWall* getLinkWall() const;
    int getLinkComp() const { return m_linkComp; }

    HomeArea* area() const { return m_area; }
    // Set and cleared by the holding area.
    void setArea(HomeArea* area) { m_area = area; }

private:
    void onWallMoved(HomeEntityBase* wall);
    void notifyArea();

    Vector2 m_position;
    EntityRef m_linkWall;
    int m_linkComp = 0;
    HomeArea* m_area = nullptr;
};
