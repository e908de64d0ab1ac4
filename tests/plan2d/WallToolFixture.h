#pragma once

#include "PlanFixture.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallLink.h"

#include <gtest/gtest.h>
#include <vector>

// Plan coordinates go through whole pixels of the view: compare to a hundredth of a
// millimetre.
constexpr float kPlanTolerance = 1e-4f;

#define EXPECT_PLAN_NEAR(actual, expected)                                                   \
    do {                                                                                     \
        const Vector2 a_ = (actual);                                                         \
        const Vector2 e_ = (expected);                                                       \
        EXPECT_NEAR(a_.x, e_.x, kPlanTolerance) << #actual;                                 \
        EXPECT_NEAR(a_.y, e_.y, kPlanTolerance) << #actual;                                 \
    } while (0)

// The alive, finished walls of the document, in drawing order.
inline std::vector<HomeWall*> documentWalls()
{
    std::vector<HomeEntityBase*> entities;
    HomeDocument::current()->collectEntities(entities, HomeWall::kTypeId);
    std::vector<HomeWall*> result;
    for (HomeEntityBase* entity : entities)
        result.push_back(static_cast<HomeWall*>(entity));
    return result;
}

// Whether a holds the joint record {ca, b, cb}.
inline bool hasRecord(const HomeWall* a, int ca, const HomeWall* b, int cb)
{
    for (const WallLink* link : a->links()) {
        if (link->selfComponent() == ca && link->target() == b && link->targetComponent() == cb)
            return true;
    }
    return false;
}

// Both halves of the joint between component ca of a and component cb of b.
inline bool joined(const HomeWall* a, int ca, const HomeWall* b, int cb)
{
    return hasRecord(a, ca, b, cb) && hasRecord(b, cb, a, ca);
}

// A wall of the document made directly, without a tool.
inline HomeWall* addWall(const Vector2& from, const Vector2& to, int direction)
{
    auto* wall = new HomeWall;
    wall->setDirection(direction);
    wall->setPosition1(from, true);
    wall->setPosition2(to);
    HomeDocument::current()->addEntity(wall);
    return wall;
}

// The plan with the wall drawing tool's helpers.
class WallToolFixture : public PlanFixture {
protected:
    static std::vector<HomeWall*> walls() { return documentWalls(); }

    // The user points at the plan point and clicks there.
    void clickAt(const Vector2& at, Qt::KeyboardModifiers modifiers = {})
    {
        driver->move(at, modifiers);
        driver->click(at, Qt::LeftButton, modifiers);
    }
};
