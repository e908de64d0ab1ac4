#include "document/environment/HomeEnvCube.h"
#include "RunningProgramFixture.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeLampLight.h"
#include "document/environment/RenderSetting.h"
#include "document/home/HomeDesignLayer.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/Wall3dAttachement.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/tools/LightDirection.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QEnvEditWidget.h"
#include "ui/QHomeObjectEditWidget.h"
#include "ui/QLayerManager.h"
#include "ui/QSettingWidget.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui_QLayerManager.h"
#include "widgets/IEditorApp.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

// The running program's 3D work area over the fixture design, the camera on the box.
class Toolbar3dGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        box = objectOf<HomeObject>();
        ASSERT_NE(box, nullptr);
        nextFrame();
    }


    // "选取对象", then a click where the box shows.
    void selectBox()
    {
        button(QStringLiteral("选取对象"))->click();
        clickAt(boxCentre());
        ASSERT_EQ(selection()->selected(), box);
    }

    // The wall's 3D object makes those of its openings.
    static ObjectBase3d* doorObject()
    {
        auto* wall = dynamic_cast<Wall3dObject*>(objectOf<HomeWall>());
        return wall && wall->children().size() == 1 ? wall->children().front() : nullptr;
    }

    // The screen rectangle that the world box covers, from its eight corners.
    static QRect screenRect(const Ogre::AxisAlignedBox& box)
    {
        QRect covered;
        for (const Ogre::Vector3& corner : box.getAllCorners()) {
            const QPoint p = screenPoint(corner);
            covered = covered.united(QRect(p, QSize(1, 1)));
        }
        return covered;
    }

    static bool isRed(const QColor& c) { return c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }
    static void expectNear(const QColor& actual, const QColor& expected)
    {
        EXPECT_NEAR(actual.red(), expected.red(), 8);
        EXPECT_NEAR(actual.green(), expected.green(), 8);
        EXPECT_NEAR(actual.blue(), expected.blue(), 8);
    }

    ObjectBase3d* box = nullptr;
};

} // namespace

// The operate modes are exclusive and one is always on: a click in the view selects from the
// start, and clicks on "选取对象" while it is on leave it on, so that the view still selects.
TEST_F(Toolbar3dGlTest, AViewClickSelectsFromTheStartAndAfterClicksOnTheOnMode)
{
    QToolButton* select = button(QStringLiteral("选取对象"));
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->isChecked());
    clickAt(boxCentre());
    EXPECT_EQ(selection()->selected(), box);

    for (int click = 0; click < 2; ++click) {
        select->click();
        tick();
        EXPECT_TRUE(select->isChecked()) << click;
        EXPECT_EQ(selection()->selected(), box) << click;
    }
    selection()->select(nullptr, nullptr, nullptr);
    clickAt(boxCentre());
    EXPECT_EQ(selection()->selected(), box);
    EXPECT_NE(selectionFrame(), nullptr);
}

TEST_F(Toolbar3dGlTest, ClickingTheFurnitureShowsTheFrameWithItsPanelEditorAndParts)
{
    ASSERT_NO_FATAL_FAILURE(selectBox());
    Q3dObjectOpFrame* frame = selectionFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(IEditorApp::service()->current3DOperationPanel(), frame);
    EXPECT_TRUE(frame->isVisible());

    EXPECT_EQ(frame->findChild<QLabel*>("_lbOp")->text(), QStringLiteral("家具物件操作面板"));
    // The imported model's own panel, with sharing offered since the object has a custom model.
    QWidget* panel = frame->findChild<QScrollArea*>("_scrCustomOp")->widget();
    ASSERT_NE(qobject_cast<QHomeObjectEditWidget*>(panel), nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->findChild<QPushButton*>("_btnShareRes")->isEnabled());

    // The generic editor of the furniture class.
    auto* editor = qobject_cast<QCommonPropertyWidget*>(frame->findChild<QScrollArea*>("_scrProperty")->widget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->classDefinition(), box->entity()->classDefinition());

    auto* parts = frame->findChild<QComboBox*>("_cmbSubList");
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->isVisible());
    ASSERT_EQ(parts->count(), 1);
    EXPECT_EQ(parts->itemText(0), QStringLiteral("箱体_0"));
    EXPECT_NE(materialColourEdit("color"), nullptr);
    keepScreenshot("furniture");
}

TEST_F(Toolbar3dGlTest, RedPartColourShowsInTheNextFrameAndOneUndoInTheViewRestoresIt)
{
    const QPoint at = screenPoint(boxCentre());
    ASSERT_NO_FATAL_FAILURE(selectBox());
    const QColor before = colourAt(nextFrame(), at);
    ASSERT_FALSE(isRed(before)) << "the box must not look red before the edit";
    QLineEdit* edit = materialColourEdit("color");
    ASSERT_NE(edit, nullptr);
    const int steps = commands()->undoCount();

    edit->setText(QStringLiteral("ff0000"));
    QTest::keyClick(edit, Qt::Key_Return);
    const QColor red = colourAt(nextFrame(), at);
    EXPECT_TRUE(isRed(red)) << red.name().toStdString();
    EXPECT_EQ(commands()->undoCount(), steps + 1);

    QTest::keyClick(view()->renderWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(commands()->undoCount(), steps);
    expectNear(colourAt(nextFrame(), at), before);
}

TEST_F(Toolbar3dGlTest, ACreatedCubeShowsInTheRoomInViewUntilItsCreationIsUndone)
{
    const Ogre::Image first = currentFrame();

    menuEntry(QStringLiteral("环境反射球"), QStringLiteral("创建"))->trigger();
    ObjectBase3d* cube = objectOf<HomeEnvCube>();
    ASSERT_NE(cube, nullptr);
    const Ogre::Vector3 at = static_cast<HomeEnvCube*>(cube->entity())->position3d();
    // Inside the fixture's room of 6 x 5 m, where it mirrors the room and not the sky.
    EXPECT_TRUE(at.x > 0 && at.x < 6 && at.y > 0 && at.y < 5) << at.x << ", " << at.y;
    const QPoint shown = screenPoint(at);
    ASSERT_TRUE(view()->renderWidget()->rect().contains(shown)) << shown.x() << ", " << shown.y();
    const QColor before = colourAt(first, shown);
    const QColor sphere = colourAt(nextFrame(), shown);
    const int change = std::abs(sphere.red() - before.red()) + std::abs(sphere.green() - before.green())
                       + std::abs(sphere.blue() - before.blue());
    EXPECT_GT(change, 24) << before.name().toStdString() << " -> " << sphere.name().toStdString();

    QTest::keyClick(view()->renderWidget(), Qt::Key_Z, Qt::ControlModifier);
    expectNear(colourAt(nextFrame(), shown), before);
}

TEST_F(Toolbar3dGlTest, TheSunArrowChangesPixelsOnlyWhereItsProxyShows)
{
    button(QStringLiteral("环境光照"))->click();
    auto* panel = qobject_cast<QEnvEditWidget*>(IEditorApp::service()->current3DOperationPanel());
    ASSERT_NE(panel, nullptr);
    const Ogre::Image before = currentFrame();

    button(QStringLiteral("照射方向"))->click();
    const Ogre::Image after = nextFrame();
    ASSERT_NE(panel->directionProxy()->gizmoNode(), nullptr);
    const Ogre::Vector3 proxy = panel->directionProxy()->position3d();
    EXPECT_LT(proxy.distance(ViewGlobals::cameraPosition() + ViewGlobals::cameraDirection() * 5), 1e-3f);
    // What the tool draws: the arrow and the rings around the proxy; a few pixels more for
    // the edge smoothing.
    Ogre::AxisAlignedBox drawn = subtreeWorldBounds(panel->directionProxy()->gizmoNode());
    drawn.merge(subtreeWorldBounds(panel->directionHandler()->gizmoRoot()));
    const QRect near = screenRect(drawn).adjusted(-4, -4, 4, 4);
    EXPECT_TRUE(near.contains(screenPoint(proxy)));

    int inside = 0;
    int outside = 0;
    for (int y = 0; y < int(after.getHeight()); ++y) {
        for (int x = 0; x < int(after.getWidth()); ++x) {
            const QColor a = colourAt(before, QPoint(x, y));
            const QColor b = colourAt(after, QPoint(x, y));
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 8)
                continue;
            ++(near.contains(x, y) ? inside : outside);
        }
    }
    EXPECT_GT(inside, 500) << "the arrow is drawn";
    EXPECT_EQ(outside, 0) << "changed pixels away from the proxy, which covers " << near.x() << "," << near.y()
                          << " " << near.width() << "x" << near.height();
    EXPECT_LT(near.width() * near.height(), int(after.getWidth() * after.getHeight()) / 2)
        << "the area checked leaves most of the view";
    keepScreenshot("environment");
}

// Clicks in select mode on each kind of object the fixture design holds: the frame shows the
// kind's own panel under its title.
TEST_F(Toolbar3dGlTest, EachKindOfObjectShowsItsPanelInTheFrame)
{
    const auto middle = [](ObjectBase3d* object) {
        return object ? subtreeWorldBounds(object->sceneNode()).getCenter() : Ogre::Vector3::ZERO;
    };
    struct Case {
        ObjectBase3d* object;
        Ogre::Vector3 at;
        float distance;
        const char* title;
        const char* shot;
        // A panel without controls shows no pane: a title over nothing tells nothing.
        bool paneShown;
    };
    const Case cases[] = {
        {doorObject(), middle(doorObject()), 3.0f, "房门操作面板", "door", true},
        // The room's middle is in the air between floor and ceiling: a point of its floor.
        {objectOf<HomeArea>(), Ogre::Vector3(4.5f, 1.5f, 0), 3.0f, "区域操作面板", "area", false},
        {objectOf<HomeLampLight>(), middle(objectOf<HomeLampLight>()), 1.0f, "射灯操作面板", "spot_lamp", true},
    };
    button(QStringLiteral("选取对象"))->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ASSERT_NE(c.object, nullptr);
        lookAt(c.at, c.distance);
        nextFrame();
        clickAt(c.at);
        EXPECT_EQ(selection()->selected(), c.object);
        ASSERT_NE(selectionFrame(), nullptr);
        EXPECT_EQ(selectionFrame()->findChild<QLabel*>("_lbOp")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(selectionFrame()->findChild<QWidget*>("_opWidget")->isVisible(), c.paneShown);
        keepScreenshot(c.shot);
    }
}

TEST_F(Toolbar3dGlTest, TheLayerAndSettingsButtonsShowTheirPanels)
{
    button(QStringLiteral("图层管理"))->click();
    EXPECT_NE(qobject_cast<QLayerManager*>(IEditorApp::service()->current3DOperationPanel()), nullptr);
    keepScreenshot("layers");
    button(QStringLiteral("设置"))->click();
    EXPECT_NE(qobject_cast<QSettingWidget*>(IEditorApp::service()->current3DOperationPanel()), nullptr);
    keepScreenshot("settings");
}

// Hiding the layer of the selected object in 3D takes the object out of the view; its outline,
// which is drawn from the object's parts whether they show or not, must go with it.
TEST_F(Toolbar3dGlTest, HidingTheLayerOfTheSelectedObjectTakesItsOutlineAway)
{
    ASSERT_NO_FATAL_FAILURE(selectBox());
    // The outline's green, as the frame's gamma lightens it; nothing else of the room is green.
    ASSERT_GT(RenderSetting::instance()->selectEdgeColor().green(), 200);
    const QRect around = screenRect(subtreeWorldBounds(box->sceneNode())).adjusted(-8, -8, 8, 8);
    const auto outlinePixels = [&](const Ogre::Image& frame) {
        int count = 0;
        for (int y = std::max(around.top(), 0); y <= std::min(around.bottom(), int(frame.getHeight()) - 1); ++y) {
            for (int x = std::max(around.left(), 0); x <= std::min(around.right(), int(frame.getWidth()) - 1); ++x) {
                const QColor c = colourAt(frame, QPoint(x, y));
                count += c.green() > 180 && c.green() - c.red() > 90 && c.green() - c.blue() > 60;
            }
        }
        return count;
    };
    keepScreenshot("selected_before_layer_hidden");
    ASSERT_GT(outlinePixels(currentFrame()), 200) << "the selected box shows its outline";

    button(QStringLiteral("图层管理"))->click();
    auto* layers = qobject_cast<QLayerManager*>(IEditorApp::service()->current3DOperationPanel());
    ASSERT_NE(layers, nullptr);
    QTreeWidget* tree = layers->form()->_treLayerStruct;
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        HomeDesignLayer* layer = QLayerManager::layerOf(*it);
        if (layer && layer->id() == box->entity()->layerId())
            item = *it;
    }
    ASSERT_NE(item, nullptr);
    // Its eye, as the user clicks it.
    QHeaderView* header = tree->header();
    const QPoint eye(header->sectionViewportPosition(QLayerManager::kIconColumn)
                         + header->sectionSize(QLayerManager::kIconColumn) / 2,
                     tree->visualItemRect(item).center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, eye);
    ASSERT_FALSE(box->entity()->isVisible(true));

    EXPECT_EQ(selection()->selected(), nullptr);
    EXPECT_EQ(outlinePixels(nextFrame()), 0);
    keepScreenshot("selected_layer_hidden");
}
