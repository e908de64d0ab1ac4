#include "PlanSamples.h"
#include "SelectToolFixture.h"

#include "plan2d/QOpTip.h"
#include "plan2d/tools/AreaEditHandler.h"
#include "plan2d/tools/ToolTexts.h"

#include <QGraphicsPolygonItem>

namespace {

// A 4 m x 3 m room whose first corner follows the start of the wall along its left side.
class AreaEditTest : public SelectToolFixture {
protected:
    void SetUp() override
    {
        SelectToolFixture::SetUp();
        leftWall = PlanSamples::addWall({0, 0}, {0, 3});
        room = PlanSamples::addArea({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
        room->points()[0]->linkToWall(leftWall, HomeWall::Start);
    }

    // The select tool starts again, as after another tool, and the room is clicked.
    void selectRoom()
    {
        viewService.setHandler(tool->handler(), 1);
        clickAt({2, 1.5f});
        ASSERT_EQ(selected(), std::vector<HomeEntityBase*>{room});
    }

    AreaEditHandler* edit() const { return tool->areaEdit(); }
    HomeAreaPoint* corner(int i) const { return room->getPolygon()[i]; }
    QString tip() const { return view()->tip()->isVisible() ? view()->tip()->tipText() : QString(); }

    void expectMarkersOnCorners() const
    {
        const std::vector<QGraphicsRectItem*>& markers = edit()->cornerMarkers();
        const std::vector<HomeAreaPoint*> corners = room->getPolygon();
        ASSERT_EQ(markers.size(), corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EXPECT_TRUE(markers[i]->isVisible()) << i;
            expectNear(Vector2(markers[i]->pos()), corners[i]->position() * 70, 1e-3f);
        }
    }

    HomeWall* leftWall = nullptr;
    HomeArea* room = nullptr;
};

TEST_F(AreaEditTest, SelectingOneRoomShowsItsCornersAndAnythingElseHidesThem)
{
    selectRoom();
    EXPECT_TRUE(edit()->isEnabled());
    EXPECT_TRUE(edit()->polygonOutline()->isVisible());
    expectMarkersOnCorners();

    clickAt({0, 1.5f}, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_FALSE(edit()->isEnabled());
    EXPECT_FALSE(edit()->polygonOutline()->isVisible());
    for (QGraphicsRectItem* marker : edit()->cornerMarkers())
        EXPECT_FALSE(marker->isVisible());
}

// A corner on a wall end stays there until it is dragged 0.3 m away; each drag is one undo
// step, a drag that changed nothing too.
TEST_F(AreaEditTest, LinkedCornerUnlinksOnlyWhenDraggedFarEnough)
{
    struct Case {
        int pixels;
        bool unlinks;
    };
    for (const Case& c : {Case{17, false}, Case{28, true}}) {
        selectRoom();
        const int before = commands.undoCount();
        dragPixels({0, 0}, {{c.pixels / 2, 0}, {c.pixels, 0}});
        EXPECT_EQ(commands.undoCount(), before + 1) << c.pixels;
        EXPECT_EQ(corner(0)->getLinkWall(), c.unlinks ? nullptr : leftWall) << c.pixels;
        expectNear(corner(0)->position(), c.unlinks ? Vector2(c.pixels / 70.0f, 0) : Vector2(0, 0));
        expectMarkersOnCorners();
    }

    commands.undo();
    EXPECT_EQ(corner(0)->getLinkWall(), leftWall);
    expectNear(corner(0)->position(), Vector2(0, 0));
    expectMarkersOnCorners();
    commands.redo();
    EXPECT_EQ(corner(0)->getLinkWall(), nullptr);
    expectNear(corner(0)->position(), Vector2(0.4f, 0));
    expectMarkersOnCorners();

    // Linked again, the corner follows its wall.
    commands.undo();
    leftWall->setPosition1(Vector2(0, -1));
    expectNear(corner(0)->position(), Vector2(0, -1));
    expectMarkersOnCorners();
}

// The drag's undo step holds the corner and its former wall weakly: a wall that has ended
// leaves the corner where it was recorded, a corner that has ended leaves nothing to undo.
TEST_F(AreaEditTest, UndoAfterTheWallOrTheRoomHasEnded)
{
    selectRoom();
    dragPixels({0, 0}, {{28, 0}});
    leftWall->destroy();
    commands.undo();
    EXPECT_EQ(corner(0)->getLinkWall(), nullptr);
    expectNear(corner(0)->position(), Vector2(0, 0));
    expectMarkersOnCorners();
    commands.redo();
    expectNear(corner(0)->position(), Vector2(0.4f, 0));

    dragPixels({4, 3}, {{14, 14}});
    ASSERT_EQ(commands.undoCount(), 2);
    room->destroy();
    commands.undo();
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(AreaEditTest, FreeCornerSnapsOntoAWallEnd)
{
    HomeWall* rightWall = PlanSamples::addWall({5, 3}, {5, 0});
    selectRoom();
    driver->move({4, 3});
    driver->press({4, 3});
    driver->move({4.95f, 3.05f});
    EXPECT_EQ(tip(), textJoinTip());
    driver->release({4.95f, 3.05f});

    EXPECT_EQ(corner(2)->getLinkWall(), rightWall);
    EXPECT_EQ(corner(2)->getLinkComp(), HomeWall::Start);
    expectNear(corner(2)->position(), Vector2(5, 3));
    EXPECT_EQ(commands.undoCount(), 1);
    rightWall->setPosition1(Vector2(5, 3.5f));
    expectNear(corner(2)->position(), Vector2(5, 3.5f));

    commands.undo();
    EXPECT_EQ(corner(2)->getLinkWall(), nullptr);
    expectNear(corner(2)->position(), Vector2(4, 3));
}

// The corner is pressed 6 pixels above its centre, so it lands 6 pixels below the pointer:
// on the room's bottom edge, while the pointer stays clear of it.
TEST_F(AreaEditTest, CornerIsCheckedWhereItLandsNotAtThePointer)
{
    selectRoom();
    dragPixels({0, 3 + 6 / 70.0f}, {{140, 210}});
    EXPECT_EQ(tip(), textAreaEdgesCross());
    expectNear(corner(3)->position(), Vector2(0, 3));
}

} // namespace
