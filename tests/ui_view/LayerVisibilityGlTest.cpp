#include "ViewModesFixture.h"
#include "plan2d/PlanItems.h"

#include "document/home/HomeDesignLayer.h"
#include "plan2d/IObjectEditor.h"
#include "ui/Q2DMainFrame.h"
#include "ui/QLayerManager.h"
#include "ui/QWallOpWidget.h"
#include "ui_QLayerManager.h"

#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QTreeWidget>

#include <string>

namespace {

// The running program over the fixture design: the back wall moved between layers through the
// layer manager's menu, in the plan and in 3D, with layers hidden and shown, undone and redone.
class LayerVisibilityGlTest : public ViewModesFixture {
protected:
    void SetUp() override
    {
        ViewModesFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        std::vector<HomeEntityBase*> walls;
        document()->collectEntities(walls, HomeWall::kTypeId);
        ASSERT_EQ(walls.size(), 1u);
        wall = walls.front();
    }


    // Shows the layer manager of the view shown, as its button does, opens its menu on the
    // layer, as a right click does, and chooses the entry.
    void choose(HomeDesignLayer* layer, const char* entry)
    {
        if (view()->isVisible())
            button(QStringLiteral("图层管理"))->click();
        else
            frame2d()->toolPanel()->form()._btnLayers->click();
        QLayerManager* manager = QLayerManager::instance();
        ASSERT_TRUE(manager->isVisible());
        ASSERT_EQ(manager->isMode3D(), view()->isVisible());
        chooseLayerEntry(layer, QString::fromUtf8(entry));
    }

    static HomeDesignLayer* layer(int id) { return document()->findLayer(id); }

    // What the user meets of the wall in each view: whether it is drawn, and whether the view's
    // selection holds it.
    bool drawnInPlan() const
    {
        QBaseHomeGraphicsItem* item = itemOf(frame2d()->view()->scene(), wall);
        return item && item->isVisible();
    }
    bool drawnIn3D() const
    {
        for (ObjectBase3d* object : scene3d()->objects())
            if (object->entity() == wall)
                return object->isVisible();
        return false;
    }
    bool selectedInPlan() const
    {
        const std::vector<HomeEntityBase*> selected = IObjectEditor::service()->selectedEntities();
        return std::find(selected.begin(), selected.end(), wall) != selected.end();
    }
    bool selectedIn3D() const { return selection()->selected() && selection()->selected()->entity() == wall; }

    // A click on the wall's middle in the plan with the select tool, from an empty selection:
    // whether it took the wall.
    bool clickTakesTheWallInPlan()
    {
        in2D();
        QWallOpWidget* strip = frame2d()->toolPanel();
        if (!strip->form()._btnSelObj->isChecked())
            strip->form()._btnSelObj->click();
        IObjectEditor::service()->clearSelection();
        plan->move({4.5f, 5.0f});
        plan->click({4.5f, 5.0f});
        tick();
        return selectedInPlan();
    }
    // The same in 3D, on a stretch of the wall beside the door, with nothing selected before.
    bool clickTakesTheWallIn3D()
    {
        in3D();
        button(QStringLiteral("选取对象"))->click();
        selection()->select(nullptr, nullptr, nullptr);
        const Ogre::Vector3 onWall(4.5f, 4.9f, 1.5f);
        lookAt(onWall, 2.0f);
        currentFrame();
        clickAt(onWall);
        tick();
        return selectedIn3D();
    }

    // The wall is on the layer and shows in each view exactly as that layer does; hidden, it
    // is in neither view's selection.
    void expectTheWallFollows(int layerId, const std::string& after)
    {
        SCOPED_TRACE(after);
        ASSERT_EQ(wall->layerId(), layerId);
        HomeDesignLayer* on = layer(layerId);
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(drawnInPlan(), on->isVisible(false));
        EXPECT_EQ(drawnIn3D(), on->isVisible(true));
        if (!on->isVisible(false))
            EXPECT_FALSE(selectedInPlan()) << "a wall the plan hides stays selected";
        if (!on->isVisible(true))
            EXPECT_FALSE(selectedIn3D()) << "a wall the 3D view hides stays selected";
    }

    HomeEntityBase* wall = nullptr;
};

} // namespace

// A wall put into a new sub-layer that was then hidden used to stay hidden and unclickable
// after Ctrl+Z had put it back into 户型图, and a wall put into a hidden layer stayed shown and
// selected, in the plan and in 3D alike.
TEST_F(LayerVisibilityGlTest, AWallShowsExactlyWhenItsLayerShowsAfterEveryMoveUndoAndRedo)
{
    ASSERT_NO_FATAL_FAILURE(in2D());
    choose(layer(0), "新建子图层");
    ASSERT_EQ(layer(0)->children().size(), 1u);
    const int sub = layer(0)->children().front()->id();

    ASSERT_TRUE(clickTakesTheWallInPlan());
    choose(layer(sub), "把选择的对象放入图层(2D平面图)");
    expectTheWallFollows(sub, "put into the new layer");
    EXPECT_TRUE(selectedInPlan()) << "a wall still shown stays selected";

    choose(layer(sub), "隐藏(2D平面图)");
    expectTheWallFollows(sub, "its layer hidden");
    window->onUndo();
    expectTheWallFollows(0, "the move undone");
    EXPECT_TRUE(clickTakesTheWallInPlan()) << "the wall back in 户型图 cannot be clicked";
    window->onRedo();
    expectTheWallFollows(sub, "the move redone");
    EXPECT_FALSE(clickTakesTheWallInPlan());
    window->onUndo();

    // Into the layer while it is hidden: the wall goes out of sight and out of the selection.
    ASSERT_TRUE(clickTakesTheWallInPlan());
    choose(layer(sub), "把选择的对象放入图层(2D平面图)");
    expectTheWallFollows(sub, "put into the hidden layer");
    choose(layer(sub), "显示(2D平面图)");
    expectTheWallFollows(sub, "the layer shown again");
    EXPECT_TRUE(clickTakesTheWallInPlan());

    // The same in 3D, where the layer is hidden on its own.
    ASSERT_NO_FATAL_FAILURE(in3D());
    choose(layer(sub), "隐藏(3D)");
    expectTheWallFollows(sub, "its layer hidden in 3D");
    EXPECT_FALSE(clickTakesTheWallIn3D());
    window->onUndo();
    expectTheWallFollows(0, "the move undone, seen in 3D");
    ASSERT_TRUE(clickTakesTheWallIn3D()) << "the wall back in 户型图 cannot be clicked in 3D";
    choose(layer(sub), "把选择的对象放入图层(3D)");
    expectTheWallFollows(sub, "the 3D selection put into the hidden layer");
    window->onUndo();
    expectTheWallFollows(0, "the 3D move undone");
    EXPECT_TRUE(clickTakesTheWallIn3D());
    window->onRedo();
    expectTheWallFollows(sub, "the 3D move redone");
    // The room without its back wall, for a look.
    lookAt(boxCentre(), 5.0f);
    keepScreenshot(QStringLiteral("wall_in_hidden_layer"));
}
