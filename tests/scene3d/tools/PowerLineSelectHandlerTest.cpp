/*
 * Sends mouse and key events to a power line selection tool and checks which line it highlights,
 * picks and deletes. The fixture puts lines into the current document with a creation command for
 * each, so that undo and redo can end and revive them, and turns world points into pixels so that
 * an event lands on a chosen line. Each test adds its lines first, then activates the tool, then
 * sends events.
 */
#include "scene3d/ViewInputFixture.h"

#include "document/SavedDesign.h"
#include "document/home/HomeDocument.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/CreateEntityCommand.h"
#include "render/meshes/LineObject.h"
#include "scene3d/tools/PowerLineSelectHandler.h"

namespace {

// Lines lying freely in the plane y = 0, seen by a camera 10 m in front of them.
class PowerLineSelectHandlerTest : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        // The current document is shared: it is created only if there is none, and TearDown
        // empties it instead of ending it, so a test must leave no lines behind.
        if (!HomeDocument::current())
            HomeDocument::createCurrent();
        ViewGlobals::setCameraPosition(Ogre::Vector3(0, -10, 1));
        ViewGlobals::setCameraDirection(Ogre::Vector3::UNIT_Y);
    }
    void TearDown() override
    {
        // The tool and then the command history go before the document is emptied, so that neither
        // still refers to a line when clear() runs.
        tool.reset();
        commands.clear();
        HomeDocument::current()->clear();
        ViewInputFixture::TearDown();
    }

    // A committed line through the points, as the drawing tool leaves it.
    HomePowerLine* addLine(const std::vector<Ogre::Vector3>& points)
    {
        auto* line = new HomePowerLine;
        for (const Ogre::Vector3& p : points)
            line->insertPoint(-1)->setFreeTransform(p, Ogre::Quaternion::IDENTITY);
        HomeDocument::current()->addEntity(line);
        // Pushed once the line is in the document. Commands are undone newest first, so a single
        // undo ends the line added last.
        commands.push(new CreateEntityCommand(line, false));
        return line;
    }
    // The pixel of a world point in the 800 x 600 view.
    static View3DMouseEvent at(const Ogre::Vector3& world, int button = 0)
    {
        // Projection times view gives clip coordinates, and dividing by w brings them to -1..1.
        // Pixels count downwards, so y is flipped. The point (0, 0, 1) lies straight ahead of the
        // camera and comes to about pixel (400, 300).
        const Ogre::Matrix4 m = ViewGlobals::camera->getProjectionMatrix() * ViewGlobals::camera->getViewMatrix();
        const Ogre::Vector4 p = m * Ogre::Vector4(world.x, world.y, world.z, 1);
        View3DMouseEvent event;
        event.x = static_cast<int>((p.x / p.w + 1) * 400);
        event.y = static_cast<int>((1 - p.y / p.w) * 300);
        event.button = button;
        return event;
    }
    bool pressKey(int key)
    {
        View3DKeyEvent event;
        event.virtualKey = key;
        return tool->keyPressed(&event, &view);
    }

    std::unique_ptr<PowerLineSelectHandler> tool = std::make_unique<PowerLineSelectHandler>();
};

TEST_F(PowerLineSelectHandlerTest, HoverPickAndDeleteOneLineAsOneUndoableStep)
{
    HomePowerLine* low = addLine({{-2, 0, 1}, {2, 0, 1}});
    HomePowerLine* high = addLine({{-2, 0, 2}, {0, 0, 2}, {2, 0, 2}});
    tool->activate();

    View3DMouseEvent overHigh = at({1, 0, 2});
    EXPECT_TRUE(tool->mouseMoved(&overHigh, &view));
    ASSERT_TRUE(tool->hoverHighlight()->isVisible());
    // Each segment takes two indices: three points make two segments, hence 4.
    EXPECT_EQ(tool->hoverHighlight()->indexCount(), 4u);
    View3DMouseEvent offLines = at({1, 0, 3});
    tool->mouseMoved(&offLines, &view);
    EXPECT_FALSE(tool->hoverHighlight()->isVisible());

    View3DMouseEvent pressLow = at({0.5f, 0, 1}, View3DLeftButton);
    EXPECT_TRUE(tool->mousePressed(&pressLow, &view));
    EXPECT_EQ(tool->picked(), low);
    EXPECT_TRUE(tool->selectionHighlight()->isVisible());
    // Counted after the pick, so that the difference below is due to Delete alone.
    const int steps = commands.undoCount();
    QTemporaryDir files;
    const QByteArray before = savedDesign(files, "before.homx");
    EXPECT_TRUE(pressKey(46));
    const QByteArray after = savedDesign(files, "after.homx");
    EXPECT_NE(after, before);
    EXPECT_FALSE(low->isAlive());
    EXPECT_TRUE(high->isAlive());
    EXPECT_EQ(commands.undoCount(), steps + 1);
    EXPECT_FALSE(tool->selectionHighlight()->isVisible());
    // A second Delete has nothing picked: consumed, no step.
    EXPECT_TRUE(pressKey(46));
    EXPECT_EQ(commands.undoCount(), steps + 1);
    commands.undo();
    EXPECT_TRUE(low->isAlive());
    EXPECT_EQ(savedDesign(files, "undone.homx"), before);
    commands.redo();
    EXPECT_EQ(savedDesign(files, "redone.homx"), after);
}

// Undo takes one line away, deleting another drops the redo step and with it the first line;
// the tool must not reach the ended line on the next move.
TEST_F(PowerLineSelectHandlerTest, ALineEndedWhileTheToolIsActiveIsSkipped)
{
    // Held weakly, so that get() gives null instead of a dangling pointer should the line be
    // destroyed.
    WeakRef<HomePowerLine> low = addLine({{-2, 0, 1}, {2, 0, 1}});
    HomePowerLine* high = addLine({{-2, 0, 2}, {2, 0, 2}});
    tool->activate();
    commands.undo();
    ASSERT_FALSE(high->isAlive());
    View3DMouseEvent pressLow = at({0.5f, 0, 1}, View3DLeftButton);
    tool->mousePressed(&pressLow, &view);
    ASSERT_EQ(tool->picked(), low.get());
    // At this point the line is ended but still exists, held by the redo step. The key press below
    // has to destroy it, or the test would not cover a destroyed line.
    WeakRef<HomePowerLine> ended = high;
    pressKey(46);
    ASSERT_EQ(ended.get(), nullptr);
    View3DMouseEvent overEnded = at({1, 0, 2});
    EXPECT_TRUE(tool->mouseMoved(&overEnded, &view));
    EXPECT_FALSE(tool->hoverHighlight()->isVisible());
}

TEST_F(PowerLineSelectHandlerTest, ALineOfMoreThanAHundredSegmentsIsHighlightedWhole)
{
    std::vector<Ogre::Vector3> points;
    // 151 points, 0.04 apart, make 150 segments from x = -3 to x = 3.
    for (int i = 0; i <= 150; ++i)
        points.emplace_back(-3 + 0.04f * i, 0, 1);
    addLine(points);
    tool->activate();
    // x = 2.9 falls between points 147 (2.88) and 148 (2.92), so the hit itself lies beyond the
    // first hundred segments.
    View3DMouseEvent over = at({2.9f, 0, 1});
    tool->mouseMoved(&over, &view);
    ASSERT_TRUE(tool->hoverHighlight()->isVisible());
    EXPECT_EQ(tool->hoverHighlight()->indexCount(), 300u);
    // Index 299 is the end of the last segment, -3 + 0.04 * 150 = 3. The highlight is expected at
    // y = 0.01 although the line lies at y = 0.
    EXPECT_TRUE(tool->hoverHighlight()->points()[299].positionEquals({3, 0.01f, 1}, 1e-4f));
}

} // namespace
