#pragma once

#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"

// A free-standing wall added to the document.
inline HomeWall* addPlanWall(HomeDocument& document, Vector2 from, Vector2 to, float thickness = 0.24f)
{
    auto* wall = new HomeWall;
    wall->setPosition1(from, true);
    wall->setPosition2(to);
    wall->setThickness(thickness);
    document.addEntity(wall);
    return wall;
}

// A door or window of the given place and size set into the wall.
template <class Opening>
Opening* addPlanOpening(HomeWall* wall, float position, float width, float height, float vposition)
{
    auto* opening = new Opening;
    opening->setScalarField("position", position, true);
    opening->setScalarField("width", width, true);
    opening->setScalarField("height", height, true);
    opening->setScalarField("vposition", vposition, true);
    wall->addAttachment(opening);
    return opening;
}
