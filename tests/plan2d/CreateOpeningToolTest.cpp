/*
 * Drives the door and window tools: the opening under way sits in the wall the pointer is on,
 * moves from wall to wall with it, and is placed by a click only while it is in one. No opening
 * exists until the pointer moves, and after a placement the next move starts a new one. Tests
 * check the link from both ends, the opening's wall() and the wall's attachments(), and read from
 * a second handler's log which keys the tool let through.
 */
#include "PlaceToolFixture.h"
#include "RecordingHandler.h"

#include "document/materials/RenderMaterial.h"
#include "plan2d/tools/CreateDoorViewHandler.h"
#include "plan2d/tools/CreateWindowHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Looks for the address without reading the opening, so it can also be asked about a preview the
// tool has already dropped.
bool holds(const HomeWall* wall, const WallAttachment* opening)
{
    const auto& list = wall->attachments();
    return std::find(list.begin(), list.end(), opening) != list.end();
}

// Two walls a door can move between and a handler behind the tool that logs what passes.
class CreateOpeningToolTest : public PlaceToolFixture {
protected:
    void SetUp() override
    {
        PlaceToolFixture::SetUp();
        alongX = PlanSamples::addWall({0, 0}, {4, 0});
        alongY = PlanSamples::addWall({6, 0}, {6, 4});
        next.consumes = {"keyPress"};
    }

    void install(WithButtonViewHandler& tool)
    {
        tool.install();
        // Stands behind the tool, so its log shows only the events the tool did not keep.
        viewService.setHandler(&next, 2);
    }

    // Counts over the whole test, since the log is not emptied in between.
    int passedKeys() const { return static_cast<int>(std::count(log.begin(), log.end(), "next.keyPress")); }

    HomeWall* alongX = nullptr;
    HomeWall* alongY = nullptr;
    // Declared before next, which is given it on construction and writes to it.
    std::vector<std::string> log;
    RecordingHandler next{log, "next"};
    CreateDoorViewHandler doorTool;
    CreateWindowHandler windowTool;
};

TEST_F(CreateOpeningToolTest, DoorFollowsThePointerFromWallToWallAndIsPlacedOnlyInOne)
{
    install(doorTool);
    EXPECT_EQ(doorTool.previewOpening(), nullptr);

    // A pointer 5 cm off the wall's axis still counts as on the wall; the door's position is the
    // distance along it.
    driver->move({1.5f, 0.05f});
    HomeDoor* door = doorTool.previewDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->isPreview());
    EXPECT_EQ(door->wall(), alongX);
    EXPECT_NEAR(door->getPosition(), pointer({1.5f, 0.05f}).x, 1e-4f);
    EXPECT_FLOAT_EQ(door->getWidth(), 0.8f);

    driver->move({6.05f, 2});
    EXPECT_EQ(doorTool.previewDoor(), door) << "the same door moves on";
    EXPECT_TRUE(holds(alongY, door));
    EXPECT_FALSE(holds(alongX, door));
    EXPECT_NEAR(door->getPosition(), pointer({6.05f, 2}).y, 1e-4f);

    // Away from both walls the door is detached but not discarded: the same object waits to enter
    // the next wall.
    driver->move({3, 2});
    EXPECT_EQ(door->wall(), nullptr);
    EXPECT_FALSE(holds(alongY, door));
    driver->click({3, 2});
    EXPECT_EQ(commands.undoCount(), 0) << "a click off every wall";
    EXPECT_EQ(doorTool.previewDoor(), door);

    clickAt({2, 0});
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_FALSE(door->isPreview());
    EXPECT_TRUE(holds(alongX, door));
    EXPECT_EQ(doorTool.previewOpening(), nullptr);

    driver->move({1, 0});
    ASSERT_NE(doorTool.previewDoor(), nullptr);
    EXPECT_NE(doorTool.previewDoor(), door) << "the next move starts a new door";
    // A preview is attached like a placed door, so the list holds both.
    EXPECT_EQ(alongX->attachments().size(), 2u);

    commands.undo();
    // Undo ends the door's life but leaves it in the wall's list, so the list's size alone does
    // not tell how many doors are alive.
    EXPECT_FALSE(door->isAlive());
    EXPECT_TRUE(holds(alongX, door));
    commands.redo();
    EXPECT_TRUE(door->isAlive());
}

TEST_F(CreateOpeningToolTest, PositionIsMeasuredFromTheWallStartAndKeptInsideTheWall)
{
    HomeWall* reversed = PlanSamples::addWall({4, 2}, {0, 2});
    // Position runs from the wall's start to the door's near side. The reversed wall starts at x =
    // 4, so a pointer at x = 1 gives 4 - 1 = 3. The largest position is 4 - 0.8 = 3.2, which caps
    // a pointer 3.9 m along.
    struct Case {
        HomeWall* wall;
        float x;
        float position; // the door is 0.8 m wide on 4 m walls
    } cases[] = {
        {alongX, 1, 1},
        {reversed, 1, 3},
        {alongX, 3.9f, 3.2f},
        {reversed, 0.1f, 3.2f},
        {reversed, 3.9f, 0.1f},
    };
    install(doorTool);
    for (const Case& c : cases) {
        const Vector2 at(c.x, c.wall->position1().y);
        clickAt(at);
        ASSERT_FALSE(c.wall->attachments().empty());
        // The newest door is last in the list. Doors from earlier passes stay in the wall, and on
        // the reversed one those at 3 and 3.2 overlap without being refused.
        auto* door = static_cast<HomeDoor*>(c.wall->attachments().back());
        const float along = std::fabs(pointer(at).x - c.wall->position1().x);
        EXPECT_NEAR(door->getPosition(), std::min(along, 3.2f), 1e-4f) << c.x;
        EXPECT_NEAR(door->getPosition(), c.position, 0.01f) << c.x;
        EXPECT_LE(door->getPosition() + door->getWidth(), c.wall->getLength() + 1e-5f) << "placed inside";
    }
}

TEST_F(CreateOpeningToolTest, SpaceSwitchesTheOpenTypeAndAltTheDoorTypeOfTheDoorUnderWay)
{
    install(doorTool);
    EXPECT_EQ(tip(), QStringLiteral("按空格键切换开门类型，按 Alt 键切换门类型"));
    driver->move({1, 0});
    HomeDoor* door = doorTool.previewDoor();

    driver->key(Qt::Key_Space);
    EXPECT_EQ(door->getOpenType(), 1);
    EXPECT_EQ(passedKeys(), 0) << "Space is kept";
    driver->keyPress(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(door->getDoorType(), HomeDoor::DoubleHinged);
    EXPECT_EQ(passedKeys(), 1) << "Alt goes on";

    driver->click({1, 0});
    driver->move({3, 0});
    HomeDoor* second = doorTool.previewDoor();
    ASSERT_NE(second, door);
    // Both types start afresh with each door; the choice made for the first is not carried over.
    EXPECT_EQ(second->getOpenType(), 0);
    EXPECT_EQ(second->getDoorType(), HomeDoor::SingleHinged);

    escape();
    EXPECT_EQ(tip(), QString());
    EXPECT_FALSE(holds(alongX, second)) << "the preview door is gone";
    EXPECT_EQ(alongX->attachments().size(), 1u);
}

TEST_F(CreateOpeningToolTest, SpaceAndAltWithoutADoorDoNothing)
{
    install(doorTool);
    driver->key(Qt::Key_Space);
    driver->keyPress(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(doorTool.previewOpening(), nullptr);

    clickAt({1, 0});
    HomeDoor* placedDoor = static_cast<HomeDoor*>(alongX->attachments().front());
    // The placed door is still under the pointer, but no new one starts before a move, so the keys
    // must find nothing to change.
    driver->key(Qt::Key_Space);
    driver->keyPress(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(placedDoor->getOpenType(), 0) << "the placed door is no longer under way";
    EXPECT_EQ(placedDoor->getDoorType(), HomeDoor::SingleHinged);
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(CreateOpeningToolTest, WindowTakesTheBorderMaterialAndLeavesTheKeysToOthers)
{
    install(windowTool);
    EXPECT_EQ(tip(), QString());
    driver->move({6, 1});
    // The cast also checks the kind: it gives null if the opening is not a window.
    auto* window = dynamic_cast<HomeWindow*>(windowTool.previewOpening());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->wall(), alongY);
    EXPECT_EQ(window->frameMaterial()->color(), QColor(230, 230, 228));
    EXPECT_EQ(window->pieceFrameMaterial()->color(), QColor(230, 230, 228));

    // Space has no use for a window, so the tool lets it through, where the door tool keeps it.
    driver->key(Qt::Key_Space);
    EXPECT_EQ(passedKeys(), 1);

    driver->move({2, 0});
    EXPECT_EQ(window->wall(), alongX);
    driver->click({2, 0});
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_FALSE(window->isPreview());

    driver->move({3, 3});
    driver->click({3, 3});
    EXPECT_EQ(commands.undoCount(), 1);
    // Starts another window in the same wall, so that Escape has a preview to take out; only the
    // placed one may remain.
    driver->move({1, 0});
    escape();
    EXPECT_EQ(alongX->attachments(), std::vector<WallAttachment*>{window});
}

} // namespace
