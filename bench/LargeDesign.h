#pragma once

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomeWindow.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/ISymbolManager.h"
#include "document/walls/HomeWall.h"

#include <array>
#include <vector>

// The large benchmark design: 2,500 rooms of four joined walls, each with a door and a window
// (10,000 walls, 5,000 openings), two objects (5,000) and a floor area (2,500). Its first rooms
// make the smaller designs of the 3D benchmarks.
namespace largeDesign {

constexpr int kRoomsPerRow = 50;
constexpr int kRooms = kRoomsPerRow * kRoomsPerRow;
constexpr int kEntities = kRooms * 7;
constexpr float kPitch = 4.0f;
constexpr float kRoomSide = 3.5f;

// What the 3D view of the first rooms shows: walls, openings, objects and areas.
inline int shownEntities(int rooms)
{
    return rooms * 9;
}

inline HomeWall* addWall(const Vector2& p1, const Vector2& p2)
{
    auto* wall = new HomeWall;
    wall->setDirection(p1.y == p2.y ? HomeWall::AlongX : HomeWall::AlongY);
    wall->setPosition1(p1, true);
    wall->setPosition2(p2);
    return wall;
}

// The corners of a room's square, in the rows of kRoomsPerRow rooms (any index, beyond kRooms too).
inline std::array<Vector2, 4> roomCorners(int index)
{
    const Vector2 origin(static_cast<float>(index % kRoomsPerRow) * kPitch,
                         static_cast<float>(index / kRoomsPerRow) * kPitch);
    return {origin, origin + Vector2(kRoomSide, 0), origin + Vector2(kRoomSide, kRoomSide),
            origin + Vector2(0, kRoomSide)};
}

// A floor over the corners, its points joined to the walls when there are walls.
inline HomeArea* newArea(const std::array<Vector2, 4>& corners, HomeWall* const* walls = nullptr)
{
    auto* area = new HomeArea;
    for (int i = 0; i < 4; ++i) {
        auto* point = new HomeAreaPoint;
        point->setPositionSilently(corners[i]);
        area->addPoint(point);
        if (walls)
            point->linkToWall(walls[i], 0);
    }
    return area;
}

// Into the current document, or, given a list, only into that list.
inline void addEntity(HomeEntityBase* entity, std::vector<HomeEntityBase*>* loose)
{
    if (loose)
        loose->push_back(entity);
    else
        HomeDocument::current()->addEntity(entity);
}

inline void addRoom(int index, std::vector<HomeEntityBase*>* loose = nullptr)
{
    static const char* const symbolUrls[] = {"/innersymbol/double_bed.dxf", "/innersymbol/desk.dxf"};
    const std::array<Vector2, 4> corners = roomCorners(index);
    HomeWall* walls[4];
    for (int i = 0; i < 4; ++i)
        walls[i] = addWall(corners[i], corners[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i)
        HomeWall::linkWalls(walls[i], 1, walls[(i + 1) % 4], 0);
    auto* door = new HomeDoor;
    door->setPosition(1.0f);
    door->setWidth(0.9f);
    walls[0]->addAttachment(door);
    auto* window = new HomeWindow;
    window->setPosition(1.75f);
    window->setWidth(1.2f);
    walls[2]->addAttachment(window);
    for (HomeWall* wall : walls)
        addEntity(wall, loose);

    for (int i = 0; i < 2; ++i) {
        auto* object = new HomeObject;
        object->setSymbolUrl(QString::fromLatin1(symbolUrls[i]));
        object->setPosition3d(Ogre::Vector3(corners[0].x + 1.0f + i * 1.5f, corners[0].y + 1.5f, 0));
        object->setRotation(static_cast<float>(index % 4) * 90);
        addEntity(object, loose);
    }

    addEntity(newArea(corners, walls), loose);
}

// What the shell's New does.
inline void newDesign()
{
    HomeDocument::current()->clear();
    HomeDocument::current()->createDefaults();
    ISymbolManager::service()->loadEmbedSymbols(nullptr);
}

inline void build()
{
    newDesign();
    for (int i = 0; i < kRooms; ++i)
        addRoom(i);
}

} // namespace largeDesign
