/*
 * Builds entities from a few numbers and hands them to the current document, which must exist by
 * then. The helpers set an entity up first and add it last, so that listeners to entityAdded meet
 * it complete. Doors and windows go another way: they are attached to a wall instead of being
 * added to the document, and get their place and width afterwards. Returned pointers are good only
 * until the entity ends or the document is cleared. addSmallPlan combines the helpers into one
 * room, whose measures the picture tests repeat as literal points.
 */
#pragma once

#include "document/RoomTestSupport.h"

#include "document/symbols/DxfSymbol.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeRule.h"
#include "document/contents/HomeText.h"
#include "document/walls/HomeWall.h"
#include "document/contents/HomeWindow.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/ServiceRegistry.h"

#include <vector>

// Entities of a small plan, added to the current document as the tools add them.
namespace PlanSamples {

// The direction follows from the ends: equal y along X, equal x along Y, else free.
inline HomeWall* addWall(const Vector2& p1, const Vector2& p2, float thickness = 0.24f)
{
    auto* wall = new HomeWall;
    // The comparison is exact, so ends that differ by a rounding error give a free wall. {0, 0} to
    // {4, 0} runs along X; two equal ends also count as along X, because y is compared first.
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
    // Metres along the wall from its start to the near edge of the opening: a door at 1 with width
    // 0.9 in a wall from {0, 0} along X covers x from 1 to 1.9.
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

inline HomeArea* addArea(const std::vector<Vector2>& corners)
{
    HomeArea* area = makeArea(corners);
    HomeDocument::current()->addEntity(area);
    return area;
}

inline const char* const kBedUrl = "/innersymbol/double_bed.dxf";

// An object of a library symbol, sized by the symbol as the object tool does.
template <class Object = HomeObject>
Object* addObject(const Vector2& at, const QString& url = QString::fromLatin1(kBedUrl), float rotation = 0)
{
    auto* object = new Object;
    object->setSymbolUrl(url);
    auto* library = dynamic_cast<ISymbolManager*>(ServiceRegistry::instance()->getService(ISymbolManager::kServiceId));
    // Without a library, or without a symbol for the URL, the object keeps the size it was made
    // with and is still added.
    if (DxfSymbol* symbol = library ? library->getSymbol(url) : nullptr)
        object->setSymbolSize(symbol->bounds().size());
    object->setPosition2d(at);
    object->setRotation(rotation);
    HomeDocument::current()->addEntity(object);
    return object;
}

inline HomeText* addText(const Vector2& at, const QString& text, float fontSize = 0.3f)
{
    auto* label = new HomeText;
    label->setScalarField("fontSize", fontSize, true);
    label->setText(text);
    label->setPosition(at);
    HomeDocument::current()->addEntity(label);
    return label;
}

inline HomePillar* addPillar(const Vector2& at, const Vector2& size = {0.4f, 0.4f})
{
    auto* pillar = new HomePillar;
    pillar->setPosition(at);
    pillar->setSize(size);
    HomeDocument::current()->addEntity(pillar);
    return pillar;
}

template <class Lamp>
Lamp* addLamp(const Vector2& at)
{
    auto* lamp = new Lamp;
    // Only x and y come from the caller; the height is the same for every lamp made here.
    lamp->setPosition3d(Ogre::Vector3(at.x, at.y, 2.7f));
    HomeDocument::current()->addEntity(lamp);
    return lamp;
}

inline HomeCeiling* addCeiling(const Vector2& at, const Vector2& size, float rotation = 0)
{
    auto* ceiling = new HomeCeiling;
    ceiling->createShape(0);
    ceiling->setPosition3d(Ogre::Vector3(at.x, at.y, 2.6f));
    ceiling->setSize(size);
    ceiling->setRotation(rotation);
    HomeDocument::current()->addEntity(ceiling);
    return ceiling;
}

// A rule measuring from p0 to p1 with its line on the points.
inline HomeRule* addRule(const Vector2& p0, const Vector2& p1)
{
    auto* rule = new HomeRule;
    Vector2 direction = p1 - p0;
    // The two points must differ, or there is no direction to normalise. From {-0.5, 0} to {-0.5,
    // 4} the difference {0, 4} becomes {0, 1}.
    direction.normalise();
    rule->setWorldPoints(p0, p1);
    rule->setDirection(direction);
    rule->setVPosition(0);
    rule->updateWorldPoints();
    HomeDocument::current()->addEntity(rule);
    return rule;
}

// A room of four joined walls (the right one load-bearing) with a door and a window, its
// floor, a bed, a label, a pillar in a corner and a rule along the left wall.
struct SmallPlan {
    // In corner order: bottom, right, top, left. The door ends with walls[0] and the window with
    // walls[2], so destroying one of these walls also makes its opening's pointer here unusable.
    HomeWall* walls[4];
    HomeDoor* door;
    HomeWindow* window;
    HomeArea* area;
    HomeObject* bed;
    HomeText* label;
    HomePillar* pillar;
    HomeRule* rule;
};

inline SmallPlan addSmallPlan()
{
    SmallPlan plan;
    const Vector2 corners[4] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
    // The modulo closes the ring: the wall for i = 3 runs from {0, 4} back to {0, 0}.
    for (int i = 0; i < 4; ++i)
        plan.walls[i] = addWall(corners[i], corners[(i + 1) % 4]);
    // A second loop, because each wall is linked to the next one, which must exist already. The
    // end of wall i and the start of wall i + 1 share a corner.
    for (int i = 0; i < 4; ++i)
        HomeWall::linkWalls(plan.walls[i], HomeWall::End, plan.walls[(i + 1) % 4], HomeWall::Start);
    plan.walls[1]->setHeavy(true);
    plan.door = addDoor(plan.walls[0], 1, 0.9f);
    // The top wall runs from x = 5 to x = 0, so 1.5 from its start is x = 3.5 and the window
    // reaches to x = 2.
    plan.window = addWindow(plan.walls[2], 1.5f, 1.5f);
    // The floor's corners lie on the centre lines of the walls, not on their inner faces.
    plan.area = addArea({corners[0], corners[1], corners[2], corners[3]});
    plan.bed = addObject({3, 2}, QString::fromLatin1(kBedUrl), 90);
    plan.label = addText({0.5f, 3.2f}, QStringLiteral("卧室"), 0.4f);
    plan.pillar = addPillar({4.7f, 3.7f}, {0.4f, 0.4f});
    plan.rule = addRule({-0.5f, 0}, {-0.5f, 4});
    return plan;
}

} // namespace PlanSamples
