#pragma once

#include "document/HomeDocument.h"
#include "document/HomeDoor.h"
#include "document/HomeWall.h"
#include "document/HomeWindow.h"

// Entities of a small plan, added to the current document as the tools add them.
namespace PlanSamples {

// The direction follows from the ends: equal y along X, equal x along Y, else free.
inline HomeWall* addWall(const Vector2& p1, const Vector2& p2, float thickness = 0.24f)
{
    auto* wall = new HomeWall;
    wall->setDirection(p1.y == p2.y ? HomeWall::AlongX : (p1.x == p2.x ? HomeWall::AlongY : HomeWall::Free));
    wall->setPosition1(p1, true);
    wall->setPosition2(p2);
    wall->setScalarField("thickness", thickness, true);
    HomeDocument::current()->addEntity(wall);
    return wall;
}

template <class Opening>
Opening* addOpening(HomeWall* wall, float position, float width)
{
    auto* opening = new Opening;
    wall->addAttachment(opening);
    opening->setPosition(position);
    opening->setWidth(width);
    return opening;
}

inline HomeDoor* addDoor(HomeWall* wall, float position, float width = 0.9f)
{
    return addOpening<HomeDoor>(wall, position, width);
}

inline HomeWindow* addWindow(HomeWall* wall, float position, float width = 1.2f)
{
    return addOpening<HomeWindow>(wall, position, width);
}

} // namespace PlanSamples
