/*
 * Places power boxes and power panels on a wall through their tools and checks the result in the
 * document and the undo list. An activated tool holds a preview object that follows the mouse, and
 * a left press turns that same object into the placed one. The box tool is then without a preview,
 * while the panel tool makes a new one of the same type. Deactivating discards a preview that was
 * not placed.
 */
#include "scene3d_view/WallToolFixture.h"

#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/scene/IView3D.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeDoor.h"
#include "document/home/HomeDocument.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/geometry/Box3d.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/WallPlaceObjectViewHandler.h"


namespace {

// One 6 m wall shown by the 3D scene, seen from 5 m in front of its face 0 (y = -0.1).
class WallPlaceGlTest : public WallToolFixture
{
protected:
    void SetUp() override
    {
        WallToolFixture::SetUp();
        lookAtTheFace(1.3f);
    }
    void TearDown() override
    {
        // The tools own engine objects: they go while the engine runs.
        boxesTool.reset();
        panelsTool.reset();
        WallToolFixture::TearDown();
    }


    std::unique_ptr<PowerBoxPlaceViewHandler> boxesTool = std::make_unique<PowerBoxPlaceViewHandler>();
    std::unique_ptr<PowerPanelPlaceViewHandler> panelsTool = std::make_unique<PowerPanelPlaceViewHandler>();
    // Shorthands for the tools above, so they must be declared after them. They dangle once
    // TearDown has reset the tools.
    PowerBoxPlaceViewHandler& boxes = *boxesTool;
    PowerPanelPlaceViewHandler& panels = *panelsTool;
};

TEST_F(WallPlaceGlTest, ABoxIsPlacedOnceAndTheToolEnds)
{
    boxes.activate();
    ASSERT_NE(boxes.preview(), nullptr);
    // Kept because preview() is null after the press, while this same object lives on as the
    // placed box.
    HomeAtWallObject* box = boxes.preview();
    // At height 4 the mouse is off the wall: the move is still consumed, but the preview hides.
    View3DMouseEvent away = at({3, -0.1f, 4});
    EXPECT_TRUE(boxes.mouseMoved(&away, &view));
    EXPECT_FALSE(box->isVisible(false));
    // No move leads up to this press, so the press itself must bring the box to x = 2 and show it
    // on the wall.
    View3DMouseEvent press = at({2, -0.1f, 1.5f}, View3DLeftButton);
    EXPECT_TRUE(boxes.mousePressed(&press, &view));
    EXPECT_FALSE(box->isPreview());
    EXPECT_EQ(box->getAttachWall(), wall);
    EXPECT_NEAR(box->getWorldPosition(0).x, 2, 0.02f);
    EXPECT_NEAR(box->getWorldPosition(0).z, 1.5f, 0.02f);
    EXPECT_EQ(boxes.preview(), nullptr);
    boxes.deactivate();
    EXPECT_EQ(count<HomePowerBox>(), 1);
    commands.undo();
    EXPECT_FALSE(box->isAlive());
}

TEST_F(WallPlaceGlTest, PanelsKeepComingWithTheChosenTypeAndTheLabelMeasuresToTheLowerEdge)
{
    panels.activate();
    ASSERT_NE(panels.preview(), nullptr);
    View3DKeyEvent space;
    space.virtualKey = 32;
    std::vector<int> types;
    // The type starts at 0 and each press takes the next, wrapping after 4. The two further
    // presses below leave it at 2, a value a fresh panel would not have by default.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(panels.keyPressed(&space, &view));
        types.push_back(static_cast<HomePowerPanel*>(panels.preview())->getType());
    }
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 0}));
    panels.keyPressed(&space, &view);
    panels.keyPressed(&space, &view);

    View3DMouseEvent move = at({3, -0.1f, 1.3f});
    EXPECT_TRUE(panels.mouseMoved(&move, &view));
    ASSERT_NE(panels.label(), nullptr);
    EXPECT_TRUE(panels.label()->isVisible());
    // The mouse is at 1.3, but the label measures to the panel's lower edge, 0.043 m below it.
    EXPECT_NEAR(panels.labelHeight(), 1.257f, 0.02f);
    View3DMouseEvent press = at({3, -0.1f, 1.3f}, View3DLeftButton);
    HomeAtWallObject* first = panels.preview();
    EXPECT_TRUE(panels.mousePressed(&press, &view));
    ASSERT_NE(panels.preview(), nullptr);
    EXPECT_NE(panels.preview(), first);
    EXPECT_EQ(static_cast<HomePowerPanel*>(panels.preview())->getType(), 2);
    // The second preview is still waiting here. It must vanish with the tool, which leaves one
    // panel.
    panels.deactivate();
    EXPECT_EQ(count<HomePowerPanel>(), 1);
    EXPECT_FALSE(panels.label()->isVisible());
}

// Undo takes back exactly what the click recorded; redo gives exactly that again.
TEST_F(WallPlaceGlTest, UndoAndRedoGiveBackTheDesignsSavedAroundAPlacement)
{
    // The casts give both entries one type, without which the braced list could not be looped
    // over.
    for (WallPlaceObjectViewHandler* tool : {static_cast<WallPlaceObjectViewHandler*>(&boxes),
                                             static_cast<WallPlaceObjectViewHandler*>(&panels)}) {
        // Taken anew for each tool: the panel's round starts from a design that already holds the
        // box, as redo leaves it in place.
        const QByteArray before = saved("before.homx");
        tool->activate();
        View3DMouseEvent move = at({2, -0.1f, 1.5f});
        tool->mouseMoved(&move, &view);
        View3DMouseEvent press = at({2, -0.1f, 1.5f}, View3DLeftButton);
        EXPECT_TRUE(tool->mousePressed(&press, &view));
        tool->deactivate();
        // Calls the placement put off run first, so that undo and redo are compared with a settled
        // design.
        DeferredCallQueue::run();
        expectUndoAndRedoRestore(before);
    }
    EXPECT_EQ(count<HomePowerBox>(), 1);
    EXPECT_EQ(count<HomePowerPanel>(), 1);
}

} // namespace
