/*
 * Clicks, moves, typed digits and wheel turns drive the wall-drawing tool, and the tests check the
 * walls, their joints and the undo history. A first click fixes the start of a segment, shown as a
 * preview wall. A further click, or a typed length with Return or Enter, finishes it as a wall and
 * starts the next segment at its end, until the chain closes on its start, a right press drops the
 * open segment or Escape leaves the tool. A finished wall is one undo step, and undo and redo also
 * move the start of the open segment. Plan coordinates are in metres, typed lengths in
 * millimetres.
 */
#include "WallToolFixture.h"

#include "foundation/CreateWallCommand.h"
#include "plan2d/QOpTip.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"
#include "plan2d/tools/CreateWallViewHandler.h"
#include "plan2d/tools/ToolTexts.h"

#include <QGraphicsLineItem>
#include <cmath>
#include <string>

namespace {

class CreateWallToolTest : public WallToolFixture {
protected:
    void SetUp() override
    {
        WallToolFixture::SetUp();
        tool.install();
    }

    void TearDown() override
    {
        // Takes the tool out while the fixture is still set up, in the reverse order of SetUp.
        viewService.clearHandlers();
        WallToolFixture::TearDown();
    }

    // Null while no segment is open: after closing, after a right press and once the tool has
    // left.
    HomeWall* preview() const { return tool.previewWall(); }
    // A hidden tip gives an empty text, so comparing with an expected text also checks that the
    // tip is showing.
    QString tip() const { return view()->tip()->isVisible() ? view()->tip()->tipText() : QString(); }

    // Draws one segment of a chain per point: the first click starts the chain.
    void drawChain(const std::vector<Vector2>& points)
    {
        // An open chain is carried on rather than restarted: its first point here then finishes a
        // segment, as {0, 2.5f} does in the closing test.
        for (const Vector2& point : points)
            clickAt(point);
    }

    void endChain(const Vector2& at)
    {
        // The right press drops the segment that this move has drawn out; the walls finished
        // before it stay.
        driver->move(at);
        driver->click(at, Qt::RightButton);
    }

    CreateWallViewHandler tool;
};

TEST_F(CreateWallToolTest, ChainWithTypedLengthClosedOnItsStart)
{
    drawChain({{0, 0}, {4, 0}});
    // The move gives only the direction, here up; the length comes from the digits, so 2500 ends
    // the wall at (4, 2.5) and not at the pointer.
    driver->move({4, 1});
    driver->type("2500");
    driver->key(Qt::Key_Return);
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(4, 2.5f));
    drawChain({{0, 2.5f}});
    driver->move({0, 0});
    EXPECT_EQ(tip(), QStringLiteral("闭合"));
    EXPECT_TRUE(tool.jointMarker()->isVisible());
    driver->click({0, 0});

    EXPECT_EQ(preview(), nullptr);
    const std::vector<HomeWall*> chain = walls();
    ASSERT_EQ(chain.size(), 4u);
    const Vector2 corners[] = {{0, 0}, {4, 0}, {4, 2.5f}, {0, 2.5f}};
    for (int i = 0; i < 4; ++i) {
        HomeWall* wall = chain[i];
        HomeWall* next = chain[(i + 1) % 4];
        EXPECT_PLAN_NEAR(wall->position1(), corners[i]);
        EXPECT_PLAN_NEAR(wall->position2(), corners[(i + 1) % 4]);
        EXPECT_EQ(wall->getDirection(), i % 2 == 0 ? HomeWall::AlongX : HomeWall::AlongY);
        EXPECT_TRUE(joined(wall, HomeWall::End, next, HomeWall::Start)) << i;
        EXPECT_EQ(wall->links().size(), 2u) << i;

        // Mitred corners: the outer face runs half a thickness past the corner, the inner
        // one stops half a thickness before it.
        const float h = wall->thickness() / 2;
        // Face segments are in the wall's own coordinates, x along it from position1 and y across
        // it. For the first wall, 4 m long and 0.12 m thick, h is 0.06: face 2 is the cut at the
        // start, from (-0.06, -0.06) to (0.06, 0.06), and face 3 the cut at the end, from (4.06,
        // -0.06) to (3.94, 0.06).
        const float length = wall->getLength();
        Vector2 start, end;
        wall->getFaceSegment(2, start, end);
        EXPECT_PLAN_NEAR(start, Vector2(-h, -h));
        EXPECT_PLAN_NEAR(end, Vector2(h, h));
        wall->getFaceSegment(3, start, end);
        EXPECT_PLAN_NEAR(start, Vector2(length + h, -h));
        EXPECT_PLAN_NEAR(end, Vector2(length - h, h));
    }
    EXPECT_FLOAT_EQ(chain[0]->thickness(), 0.12f);
    // Closing the outline is part of the fourth wall's step and adds none of its own.
    EXPECT_EQ(commands.undoCount(), 4);
}

// The user points the way of each side and types its length; the last one comes back to the
// first corner, which the pointer, on its way there, may or may not have snapped to.
TEST_F(CreateWallToolTest, TypedLengthsThatComeBackToTheStartCloseTheOutlineJoined)
{
    const struct {
        const char* what;
        float pointerShort; // how far short of the start the pointer stops on the last side
    } cases[] = {{"pointer on the start corner", 0}, {"pointer well short of it", 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc()->clear();
        doc()->createDefaults();
        clickAt({1.37f, 2.21f});
        // Read back from the preview instead of taken from the click, because the closed corner is
        // compared with it exactly below.
        const Vector2 start = preview()->position1();
        const struct {
            Vector2 way;
            const char* length;
        } sides[] = {{{1, 0}, "4000"}, {{0, 1}, "3000"}, {{-1, 0}, "4000"}, {{0, -1}, "3000"}};
        for (int i = 0; i < 4; ++i) {
            // On the first three sides the pointer just shows the way, 1 m out. On the last, 3 m
            // long, it goes the full 3 m onto the start corner or stops halfway at 1.5 m; the
            // typed 3000 must close the outline in both cases.
            const float along = i == 3 ? 3 - c.pointerShort : 1;
            driver->move(preview()->position1() + sides[i].way * along);
            driver->type(sides[i].length);
            driver->key(Qt::Key_Return);
        }

        const std::vector<HomeWall*> chain = walls();
        ASSERT_EQ(chain.size(), 4u);
        // Exact equality is meant: adding and subtracting the sides in floats could miss the
        // corner by a rounding error, and the last wall must still end on the first wall's own
        // point. The next line checks that the first wall was not moved to meet it.
        EXPECT_EQ(chain[3]->position2(), chain[0]->position1());
        EXPECT_EQ(chain[0]->position1(), start);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(joined(chain[i], HomeWall::End, chain[(i + 1) % 4], HomeWall::Start)) << i;
            EXPECT_EQ(chain[i]->links().size(), 2u) << i;
        }
        EXPECT_EQ(preview(), nullptr) << "the outline is closed: no segment goes on";
        EXPECT_EQ(commands.undoCount(), 4);

        commands.undo();
        EXPECT_FALSE(chain[3]->isAlive());
        // The first wall outlives the undo, so its record of the joint with the removed wall has
        // to go too. Redo must bring the joint back along with the wall.
        EXPECT_FALSE(hasRecord(chain[0], HomeWall::Start, chain[3], HomeWall::End));
        commands.redo();
        EXPECT_TRUE(joined(chain[3], HomeWall::End, chain[0], HomeWall::Start));
    }
}

TEST_F(CreateWallToolTest, FreeWallClosesExactlyOnTheJointEnd)
{
    drawChain({{0, 0}, {4, 0}});
    driver->move({4, 1});
    driver->type("2500");
    driver->key(Qt::Key_Enter);
    driver->move({0.05f, 0.05f}, Qt::ControlModifier);
    // The pointer is about 0.07 m from the corner, 0.05 each way, yet the joint catches it; the
    // finished wall must end on the corner exactly, not at the pointer.
    EXPECT_EQ(tool.endJointWall(), walls().front());
    driver->click({0.05f, 0.05f}, Qt::LeftButton, Qt::ControlModifier);

    const std::vector<HomeWall*> chain = walls();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[2]->getDirection(), HomeWall::Free);
    EXPECT_EQ(chain[2]->position2(), chain[0]->position1());
    EXPECT_TRUE(joined(chain[1], HomeWall::End, chain[2], HomeWall::Start));
    EXPECT_TRUE(joined(chain[2], HomeWall::End, chain[0], HomeWall::Start));
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(commands.undoCount(), 3);

    commands.undo();
    EXPECT_FALSE(chain[2]->isAlive());
    EXPECT_FALSE(hasRecord(chain[0], HomeWall::Start, chain[2], HomeWall::End));
    commands.redo();
    EXPECT_TRUE(joined(chain[2], HomeWall::End, chain[0], HomeWall::Start));
}

TEST_F(CreateWallToolTest, UndoAndRedoCarryTheSegmentUnderWay)
{
    drawChain({{0, 0}, {3, 0}, {3, 2}});
    driver->move({1, 2});
    const std::vector<HomeWall*> chain = walls();
    ASSERT_EQ(chain.size(), 2u);

    // Undo takes the open segment back to where the undone wall began and joins it to the wall
    // before that. With the first wall undone there is none before it, so the start joint is null.
    commands.undo();
    EXPECT_FALSE(chain[1]->isAlive());
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(3, 0));
    EXPECT_EQ(tool.startJointWall(), chain[0]);
    commands.undo();
    EXPECT_FALSE(chain[0]->isAlive());
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(0, 0));
    EXPECT_EQ(tool.startJointWall(), nullptr);

    commands.redo();
    EXPECT_TRUE(chain[0]->isAlive());
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(3, 0));
    commands.redo();
    EXPECT_TRUE(chain[1]->isAlive());
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(3, 2));
    EXPECT_EQ(tool.startJointWall(), chain[1]);
    EXPECT_EQ(tool.startJointComponent(), HomeWall::End);

    // The chain goes on joined to the restored wall.
    clickAt({1, 2});
    EXPECT_TRUE(joined(walls().back(), HomeWall::Start, chain[1], HomeWall::End));
}

TEST_F(CreateWallToolTest, UndoOfAnotherChainLeavesTheSegmentUnderWay)
{
    drawChain({{0, 0}, {3, 0}});
    endChain({3, 1});
    drawChain({{0, 5}, {3, 5}});
    driver->move({3, 7});
    // Both pointers are taken while the walls are alive, as walls() no longer lists a wall once it
    // is undone.
    HomeWall* other = walls().front();
    HomeWall* own = walls().back();

    commands.undo(); // own: the segment under way starts where it began
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(0, 5));
    commands.undo(); // the other chain's wall
    EXPECT_FALSE(other->isAlive());
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(0, 5));
    EXPECT_EQ(tool.startJointWall(), nullptr);

    // Redo goes in the order of drawing, so the other chain's wall returns first and the open
    // segment stays at (0, 5). Only the redo of its own wall moves it on to (3, 5).
    commands.redo();
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(0, 5));
    commands.redo();
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(3, 5));
    EXPECT_EQ(tool.startJointWall(), own);
}

TEST_F(CreateWallToolTest, UndoOfTheClosingPutsMovedWallsBack)
{
    drawChain({{0, 0}, {4, 0}, {4, 3}});
    driver->move({3, 3});
    driver->type("3900"); // ends 0.1 m short of the first wall's line, past any alignment
    driver->key(Qt::Key_Enter);
    HomeWall* third = walls().back();
    EXPECT_PLAN_NEAR(third->position2(), Vector2(0.1f, 3));

    // The closing corner lies within the joint radius of the first wall's start; closing
    // carries the last wall onto it, and the third wall's end with it.
    driver->move({0.1f, 0});
    EXPECT_EQ(tool.endJointWall(), walls().front());
    driver->click({0.1f, 0});
    ASSERT_EQ(walls().size(), 4u);
    HomeWall* closing = walls().back();
    EXPECT_PLAN_NEAR(closing->position1(), Vector2(0, 3));
    EXPECT_PLAN_NEAR(closing->position2(), Vector2(0, 0));
    EXPECT_PLAN_NEAR(third->position2(), Vector2(0, 3));
    // Shifting the third wall belongs to the closing step, so the single undo below both removes
    // the closing wall and puts the third wall's end back at x = 0.1.
    EXPECT_EQ(commands.undoCount(), 4);

    commands.undo();
    EXPECT_FALSE(closing->isAlive());
    EXPECT_PLAN_NEAR(third->position2(), Vector2(0.1f, 3));
    // The far end was never moved; undo must leave it where it is.
    EXPECT_PLAN_NEAR(third->position1(), Vector2(4, 3));

    commands.redo();
    EXPECT_TRUE(closing->isAlive());
    EXPECT_PLAN_NEAR(third->position2(), Vector2(0, 3));
    EXPECT_PLAN_NEAR(closing->position1(), Vector2(0, 3));
    EXPECT_TRUE(joined(third, HomeWall::End, closing, HomeWall::Start));
    EXPECT_TRUE(joined(closing, HomeWall::End, walls().front(), HomeWall::Start));
}

// An angle of the pointer as seen from the start, with the wall direction and the tip expected for
// it. At 30 and 50 degrees, near the diagonal, the tip about Ctrl shows; at 10, 80 and 190 it is
// the one about thickness.
struct AxisCase {
    float degrees;
    int direction;
    bool diagonalTip;
};

class AxisLockTest : public CreateWallToolTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisLockTest, SegmentKeepsToTheNearerAxis)
{
    const AxisCase c = GetParam();
    const Vector2 start(2, 2);
    clickAt(start);
    const Vector2 pointer = start + Vector2::fromAngle(c.degrees) * 3;
    driver->move(pointer);

    EXPECT_EQ(preview()->getDirection(), c.direction);
    // The segment takes the pointer's coordinate on its own axis and keeps the start's on the
    // other. At 30 degrees the pointer is at about (4.6, 3.5), so the wall runs along x and ends
    // at (4.6, 2).
    const Vector2 expected = c.direction == HomeWall::AlongX ? Vector2(pointer.x, start.y) : Vector2(start.x, pointer.y);
    EXPECT_NEAR(preview()->position2().x, expected.x, 0.02f);
    EXPECT_NEAR(preview()->position2().y, expected.y, 0.02f);
    EXPECT_EQ(tip(), c.diagonalTip ? QStringLiteral("按住 Ctrl 画自由墙") : textWallThicknessTip());

    // Ctrl draws a free wall straight to the pointer.
    driver->move(pointer, Qt::ControlModifier);
    EXPECT_EQ(preview()->getDirection(), HomeWall::Free);
    EXPECT_NEAR(preview()->position2().x, pointer.x, 0.02f);
    EXPECT_NEAR(preview()->position2().y, pointer.y, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Angles, AxisLockTest,
                         ::testing::Values(AxisCase{10, HomeWall::AlongX, false}, AxisCase{30, HomeWall::AlongX, true},
                                           AxisCase{50, HomeWall::AlongY, true}, AxisCase{80, HomeWall::AlongY, false},
                                           AxisCase{190, HomeWall::AlongX, false}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // The fraction is cut off here, so two angles with the same whole
                             // degrees would clash, and a negative one would put a minus sign into
                             // the name.
                             return "Degrees" + std::to_string(static_cast<int>(info.param.degrees));
                         });

TEST_F(CreateWallToolTest, FoldingBackOverTheStartWallIsRefused)
{
    drawChain({{0, 0}, {4, 0}});
    endChain({4, 1});
    clickAt({4, 0}); // a new chain on the wall's end
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(tool.startJointWall(), walls()[0]);

    // Leads back along the wall just drawn, from its end at x = 4 to x = 2, so the two would lie
    // on top of each other.
    driver->move({2, 0});
    EXPECT_EQ(view()->cursor().shape(), Qt::ForbiddenCursor);
    driver->click({2, 0});
    // The refused click adds no wall but leaves the segment open, which is what lets the click at
    // (6, 0) finish it.
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(walls().size(), 1u);

    // Straight on is allowed.
    clickAt({6, 0});
    EXPECT_NE(view()->cursor().shape(), Qt::ForbiddenCursor);
    ASSERT_EQ(walls().size(), 2u);
    EXPECT_TRUE(joined(walls()[1], HomeWall::Start, walls()[0], HomeWall::End));
}

TEST_F(CreateWallToolTest, ChainStartedOnAWallBodyJoinsIt)
{
    HomeWall* body = addWall({0, 0}, {4, 0}, HomeWall::AlongX);
    driver->move({2.5f, 0.05f});
    EXPECT_EQ(tip(), QStringLiteral("连接"));
    // The joint is found while hovering, before any click. The start then lands on the wall's
    // line, y = 0 instead of the pointer's 0.05, and keeps its x of 2.5.
    EXPECT_EQ(tool.startJointWall(), body);
    driver->click({2.5f, 0.05f});
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(2.5f, 0));

    clickAt({2.5f, 3});
    HomeWall* drawn = walls().back();
    EXPECT_TRUE(joined(drawn, HomeWall::Start, body, HomeWall::Body));
    EXPECT_PLAN_NEAR(drawn->position1(), Vector2(2.5f, 0));
}

// A joint holds at most HomeWall::kMostWallsAtJoint walls: a wall started or ended on a full
// one is drawn free of it. The walls resting on the body meet there, wherever they stand.
TEST_F(CreateWallToolTest, AWallStartedOrEndedOnAFullJointIsNotJoinedToIt)
{
    const std::size_t most = HomeWall::kMostWallsAtJoint;
    // These counts leave room for two more walls, for one and for none. In the first round both
    // drawn walls join the body; in the second the started wall takes the last place and the ended
    // one stays free; in the third neither joins.
    for (const std::size_t resting : {most - 3, most - 2, most - 1}) {
        SCOPED_TRACE(resting);
        HomeWall* body = addWall({0, 0}, {4, 0}, HomeWall::AlongX);
        for (std::size_t i = 0; i < resting; ++i) {
            // The links set by hand are what bring these walls to the body's joint; they stand ten
            // metres away from the clicks.
            HomeWall* wall = addWall({-10, float(i)}, {-11, float(i) + 0.5f}, HomeWall::Free);
            HomeWall::linkWalls(wall, HomeWall::Start, body, HomeWall::Body);
        }
        // The body itself takes up one place at the joint.
        std::size_t atJoint = resting + 1;

        clickAt({2.5f, 0});
        clickAt({2.5f, 3});
        endChain({3, 3});
        HomeWall* started = walls().back();
        const bool startJoined = atJoint < most;
        EXPECT_EQ(joined(started, HomeWall::Start, body, HomeWall::Body), startJoined);
        // Holds whether or not the wall was joined: a full joint costs the link, not the position.
        EXPECT_PLAN_NEAR(started->position1(), Vector2(2.5f, 0));
        // Adds 1 if the started wall was joined and 0 if not, so the second check knows how full
        // the joint is by then.
        atJoint += startJoined;

        clickAt({3.5f, 3});
        clickAt({3.5f, 0});
        endChain({3.5f, -2});
        HomeWall* ended = walls().back();
        EXPECT_EQ(joined(ended, HomeWall::End, body, HomeWall::Body), atJoint < most);
        EXPECT_PLAN_NEAR(ended->position2(), Vector2(3.5f, 0));
        doc()->clear();
        doc()->createDefaults();
    }
}

TEST_F(CreateWallToolTest, FreeWallBodyGivesNoJoint)
{
    addWall({0, 0}, {4, 3}, HomeWall::Free);
    // The exact middle of the wall, so the missing joint cannot be put down to distance.
    driver->move({2, 1.5f});
    EXPECT_EQ(tool.startJointWall(), nullptr);
}

TEST_F(CreateWallToolTest, FreeEndAlignsWithOtherWallEnds)
{
    addWall({1, 0}, {1, 3}, HomeWall::AlongY);
    clickAt({3, 5});
    // The pointer is 0.15 m from the other wall's x of 1, close enough for the end to be pulled
    // onto it. At 1.25, a distance of 0.25 m, it is left alone.
    driver->move({1.15f, 5});
    EXPECT_PLAN_NEAR(preview()->position2(), Vector2(1, 5));
    EXPECT_TRUE(tool.alignLine()->isVisible());
    // At 70 scene units a metre, x = 1 m is 70, and the line is drawn half a unit further on.
    // Equal x at both ends makes it vertical.
    EXPECT_NEAR(tool.alignLine()->line().x1(), 70.5, 1e-3);
    EXPECT_NEAR(tool.alignLine()->line().x2(), 70.5, 1e-3);

    driver->move({1.25f, 5});
    EXPECT_NEAR(preview()->position2().x, 1.25f, 0.02f);
    EXPECT_FALSE(tool.alignLine()->isVisible());
}

TEST_F(CreateWallToolTest, ShiftWheelPicksThicknessPresets)
{
    clickAt({0, 0});
    driver->move({3, 0});
    // The tool starts at 0.12. One turn up gives 0.24 and the second changes nothing; turning down
    // gives 0.12, then 0.06, and stays there. The presets stop at both ends and do not wrap round.
    const float expected[] = {0.24f, 0.24f, 0.12f, 0.06f, 0.06f};
    const int turns[] = {120, 120, -120, -120, -120};
    for (int i = 0; i < 5; ++i) {
        driver->wheel({3, 0}, turns[i], Qt::ShiftModifier);
        EXPECT_FLOAT_EQ(tool.selectedThickness(), expected[i]) << i;
        EXPECT_FLOAT_EQ(preview()->thickness(), expected[i]) << i;
    }
    // Without Shift the view zooms and the tool keeps its preset.
    const float zoom = view()->zoom();
    driver->wheel({3, 0}, 120);
    EXPECT_NE(view()->zoom(), zoom);
    EXPECT_FLOAT_EQ(tool.selectedThickness(), 0.06f);

    clickAt({3, 0});
    EXPECT_FLOAT_EQ(walls().back()->thickness(), 0.06f);
    // After a click the next segment keeps the chosen preset.
    EXPECT_FLOAT_EQ(preview()->thickness(), 0.06f);
}

TEST_F(CreateWallToolTest, TypedLengthRunsAlongTheSegmentAndIgnoresThePreset)
{
    driver->wheel({0, 0}, 120, Qt::ShiftModifier);
    clickAt({0, 0});
    driver->move({0, 1});
    // Backspace takes off the 5, and the digits typed next are added to the 1 that is left, giving
    // 1500.
    driver->type("15");
    driver->key(Qt::Key_Backspace);
    EXPECT_EQ(tool.typedLength(), QStringLiteral("1"));
    driver->type("500");
    // The preview follows the digits at once; Return is needed only to finish the wall.
    EXPECT_PLAN_NEAR(preview()->position2(), Vector2(0, 1.5f));
    EXPECT_TRUE(tool.lengthIndicator()->isHighlighted());
    EXPECT_EQ(tool.lengthIndicator()->text(), QStringLiteral("1500"));
    driver->key(Qt::Key_Return);

    ASSERT_EQ(walls().size(), 1u);
    EXPECT_PLAN_NEAR(walls()[0]->position2(), Vector2(0, 1.5f));
    EXPECT_FLOAT_EQ(walls()[0]->thickness(), 0.24f);
    EXPECT_PLAN_NEAR(preview()->position1(), Vector2(0, 1.5f));
    // The finished wall has the preset of 0.24, but the segment that follows a typed length starts
    // at 0.12, unlike one that follows a click.
    EXPECT_FLOAT_EQ(preview()->thickness(), 0.12f);
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(CreateWallToolTest, TooShortTypedLengthFinishesNothing)
{
    clickAt({0, 0});
    driver->move({2, 0});
    driver->type("0");
    driver->key(Qt::Key_Return);
    // The refused Return leaves the 0 in the typed text, so these digits are added to it. The
    // length is again too short, and the preview still ends at the pointer, 2 m out.
    driver->type("49"); // "049": 49 mm
    driver->key(Qt::Key_Return);
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_TRUE(walls().empty());
    EXPECT_PLAN_NEAR(preview()->position2(), Vector2(2, 0));
}

TEST_F(CreateWallToolTest, DigitsBeforeAnyMoveKeepTheLastDirection)
{
    clickAt({1, 1});
    driver->type("1500"); // nothing drawn yet: along X
    EXPECT_PLAN_NEAR(preview()->position2(), Vector2(2.5f, 1));
    driver->key(Qt::Key_Return);

    driver->move({2.5f, 3});
    driver->type("1000");
    driver->key(Qt::Key_Return);
    // The pointer has not moved since the last wall, so the segment takes over that wall's
    // direction and runs from (2.5, 2) to (2.5, 2.5).
    driver->type("500"); // straight on, up
    driver->key(Qt::Key_Return);

    const std::vector<HomeWall*> chain = walls();
    ASSERT_EQ(chain.size(), 3u);
    for (HomeWall* wall : chain) {
        // A segment that has just begun has no length, and working out a direction from it could
        // divide zero by zero; the coordinates must stay real numbers.
        EXPECT_FALSE(std::isnan(wall->position2().x));
        EXPECT_FALSE(std::isnan(wall->position2().y));
    }
    EXPECT_PLAN_NEAR(chain[2]->position1(), Vector2(2.5f, 2));
    EXPECT_PLAN_NEAR(chain[2]->position2(), Vector2(2.5f, 2.5f));
    EXPECT_EQ(chain[2]->getDirection(), HomeWall::AlongY);
}

TEST_F(CreateWallToolTest, TypedLengthKeepsSixDigits)
{
    clickAt({0, 0});
    driver->move({1, 0});
    driver->type("12345678901234567890");
    // Digits after the sixth are dropped, so the number stays far inside the range of an int:
    // 123456 mm is 123.456 m.
    EXPECT_EQ(tool.typedLength(), QStringLiteral("123456"));
    EXPECT_PLAN_NEAR(preview()->position2(), Vector2(123.456f, 0));
}

TEST_F(CreateWallToolTest, RightPressDiscardsOnlyTheSegmentUnderWay)
{
    drawChain({{0, 0}, {3, 0}, {3, 3}});
    endChain({1, 3});
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(walls().size(), 2u);
    // Counts everything in the document: the dropped preview must be gone from it and not just
    // hidden.
    EXPECT_EQ(doc()->entities().size(), 2u);
    EXPECT_FALSE(tool.lengthIndicator()->isVisible());

    commands.undo();
    EXPECT_FALSE(walls().empty());
    // The undo removes a finished wall, which shows that dropping the open segment added no step
    // to the history.
    EXPECT_EQ(walls().size(), 1u);

    // The tool stays, ready for a new chain.
    clickAt({5, 5});
    EXPECT_NE(preview(), nullptr);
}

TEST_F(CreateWallToolTest, EscapeLeavesTheToolAndDropsTheSegment)
{
    drawChain({{0, 0}, {3, 0}});
    driver->move({3, 2});
    driver->key(Qt::Key_Escape);
    EXPECT_NE(preview(), nullptr) << "the tool leaves on the next tick";
    driver->tick();
    // Slot 1 is the tool's place in the view service; it is free only after the tick.
    EXPECT_EQ(viewService.handler(1), nullptr);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(doc()->entities().size(), 1u);

    // Undo no longer reaches the tool.
    commands.undo();
    // To a tool still listening, the redone wall would give a new start for an open segment, so
    // the preview must stay null.
    commands.redo();
    EXPECT_EQ(preview(), nullptr);
}

} // namespace
