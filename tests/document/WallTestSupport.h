#pragma once

#include "document/walls/HomeWall.h"
#include "document/environment/RenderSetting.h"
#include "document/walls/WallLink.h"
#include "foundation/WeakRef.h"

#include <gtest/gtest.h>
#include <vector>

// Walls made for one test, destroyed at its end unless the test destroyed them itself.
// The direction follows from the ends: equal y along X, equal x along Y, else free.
class WallSet {
public:
    ~WallSet()
    {
        for (WeakRef<HomeWall>& wall : m_walls) {
            if (wall)
                wall->destroy();
        }
    }

    HomeWall* add(const Vector2& p1, const Vector2& p2, float thickness = 0.2f, float offset = 0)
    {
        auto* wall = new HomeWall;
        const int direction = p1.y == p2.y ? HomeWall::AlongX : (p1.x == p2.x ? HomeWall::AlongY : HomeWall::Free);
        wall->setDirection(direction);
        wall->setPosition1(p1, true);
        wall->setPosition2(p2);
        wall->setScalarField("thickness", thickness, true);
        wall->setScalarField("offset", offset, true);
        m_walls.emplace_back(wall);
        return wall;
    }

private:
    std::vector<WeakRef<HomeWall>> m_walls;
};

// The joint-length setting for one test, written silently so no settings file is touched.
class FixedLengthSetting {
public:
    explicit FixedLengthSetting(bool fixed) : m_old(RenderSetting::instance()->fixedWallLengthInProcessLink())
    {
        set(fixed);
    }
    ~FixedLengthSetting() { set(m_old); }

private:
    static void set(bool fixed)
    {
        RenderSetting::instance()->setScalarField("fixedWallLengthInProcessLink", fixed ? 1 : 0, true);
    }
    bool m_old;
};

inline void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The number of records of `wall` that name `other`.
inline int linksTo(const HomeWall* wall, const HomeWall* other)
{
    int count = 0;
    for (const WallLink* link : wall->links())
        count += link->target() == other ? 1 : 0;
    return count;
}
