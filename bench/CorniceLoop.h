#pragma once

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/walls/HomeWall.h"
#include "scene3d/objects/DecorateLine3dObject.h"

#include <string>
#include <vector>

// A closed loop of joined, axis-aligned 1 m walls, each carrying a cornice mitred at
// both ends on its inner face (the loop runs counter-clockwise), with the cornices' 3D objects built (and nothing else).
class CorniceLoop
{
public:
    // The profile file is given by its full path.
    CorniceLoop(int walls, const std::string& profileFile)
    {
        // Four staircases round a diamond, so every joint is a corner of two walls and a
        // move reaches the moved wall's two neighbours only.
        const int steps = walls / 8;
        const Vector2 stairs[4][2] = {{{1, 0}, {0, 1}}, {{-1, 0}, {0, 1}}, {{-1, 0}, {0, -1}}, {{1, 0}, {0, -1}}};
        Vector2 at(0, 0);
        for (const auto& stair : stairs) {
            for (int i = 0; i < 2 * steps; ++i) {
                const Vector2& step = stair[i % 2];
                auto* wall = new HomeWall;
                wall->setDirection(step.y == 0 ? HomeWall::AlongX : HomeWall::AlongY);
                wall->setPosition1(at, true);
                at = at + step;
                wall->setPosition2(at);
                if (!m_walls.empty())
                    HomeWall::linkWalls(m_walls.back(), HomeWall::End, wall, HomeWall::Start);
                m_walls.push_back(wall);
            }
        }
        HomeWall::linkWalls(m_walls.back(), HomeWall::End, m_walls.front(), HomeWall::Start);
        for (HomeWall* wall : m_walls) {
            auto* profile = dynamic_cast<BezierCurveLine2d*>(EntityBase::createFromXmlFile(profileFile));
            auto* line = new HomeDecorateLine(profile);
            line->setAttachEntity(wall, 2);
            line->setLength(wall->getLength());
            line->setHeight(line->getProfileHeight());
            line->setScalarField("relyEdge", 1, true);
            line->setScalarField("headAngle0", 45, true);
            line->setScalarField("headAngle1", 45, true);
            line->setLocalPos(Ogre::Vector3(0, 2.6f, 0));
            m_lines.push_back(line);
            auto* object = new DecorateLine3dObject(line);
            object->initialise();
            m_objects.push_back(object);
        }
    }
    ~CorniceLoop()
    {
        // The objects end with their cornices.
        for (HomeDecorateLine* line : m_lines)
            line->destroy();
        for (HomeWall* wall : m_walls)
            wall->destroy();
    }
    CorniceLoop(const CorniceLoop&) = delete;
    CorniceLoop& operator=(const CorniceLoop&) = delete;

    // Moves the wall sideways by `across` metres and lets the walls joined to it follow.
    void moveAcross(size_t index, float across)
    {
        HomeWall* wall = m_walls[index];
        const Vector2 d = (wall->position2() - wall->position1()).perpendicular() * across;
        wall->setPosition1(wall->position1() + d);
        wall->setPosition2(wall->position2() + d);
        wall->updateLinkedWalls();
    }

    const std::vector<HomeWall*>& walls() const { return m_walls; }
    const std::vector<DecorateLine3dObject*>& objects() const { return m_objects; }

private:
    std::vector<HomeWall*> m_walls;
    std::vector<HomeDecorateLine*> m_lines;
    std::vector<DecorateLine3dObject*> m_objects;
};
