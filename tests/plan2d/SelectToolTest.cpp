/*
 * Checks how the select tool's handlers work together: their fixed order, and that one kind of
 * drag reaches the wall mover or the object mover depending on what lies under the press.
 */
#include "PlanSamples.h"
#include "SelectToolFixture.h"

#include "document/walls/HomeWall.h"
#include "plan2d/tools/AreaEditHandler.h"
#include "plan2d/tools/MoveObjectHandler.h"
#include "plan2d/tools/MoveWallViewHandler.h"
#include "plan2d/tools/RectSelectHandler.h"
#include "plan2d/tools/ResizeObjectHandler.h"
#include "plan2d/tools/RotateObjectHandler.h"
#include "plan2d/tools/SelectMulObjectHandler.h"

using SelectToolTest = SelectToolFixture;

TEST_F(SelectToolTest, ChildrenStandInTheirOrder)
{
    ChildViewEventHandler* handler = tool->handler();
    ASSERT_EQ(handler->childCount(), SelectTool::ChildCount);
    EXPECT_EQ(handler->child(0), tool->moveWall());
    EXPECT_EQ(handler->child(1), tool->resize());
    EXPECT_EQ(handler->child(2), tool->rotate());
    EXPECT_EQ(handler->child(3), tool->areaEdit());
    EXPECT_EQ(handler->child(4), tool->rectSelect());
    EXPECT_EQ(handler->child(5), tool->clickSelect());
    EXPECT_EQ(handler->child(6), tool->moveObject());
}

TEST_F(SelectToolTest, PressOnAWallDragsTheWallAndOnAnObjectTheObject)
{
    HomeWall* wall = PlanSamples::addWall({0, 4}, {6, 4});
    HomeObject* object = addObject({2, 2});

    // Neither entity is selected beforehand, so one gesture both selects and moves. View pixels
    // count downwards while plan y grows upwards, at 70 pixels to the metre: -35 pixels lifts the
    // wall by 0.5, from 4 to 4.5.
    dragPixels({3, 4}, {{0, -35}});
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{wall}));
    expectNear(wall->position1(), Vector2(0, 4.5f));
    expectNear(object->position(), Vector2(2, 2));

    dragPixels({2, 2}, {{70, 0}});
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{object}));
    expectNear(object->position(), Vector2(3, 2));
    expectNear(wall->position1(), Vector2(0, 4.5f));
    // One step for each drag; selecting on the press adds none.
    EXPECT_EQ(commands.undoCount(), 2);
}
