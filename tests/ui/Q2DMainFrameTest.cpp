#include "PanelFixture.h"
#include "plan2d/PlanSamples.h"

#include "plan2d/Home2DView.h"
#include "plan2d/IViewService2D.h"
#include "ui/Q2DMainFrame.h"
#include "ui/QLayerManager.h"
#include "ui/QSymbolBrowser.h"
#include "ui/QWallOpWidget.h"
#include "ui/properties2d/QPropertiesPanel.h"
#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"
#include "ui_QLayerManager.h"

#include <QPointer>
#include <QSplitter>
#include <gtest/gtest.h>

// The work area as the main window makes it, with the editor application registered.
class WorkAreaTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        ServiceRegistry::instance()->registerService(&app, IEditorApp::kServiceId);
        frame = std::make_unique<Q2DMainFrame>();
    }

    void TearDown() override
    {
        frame.reset();
        PanelFixture::TearDown();
    }

    QWallOpWidget* tools() const { return frame->findChild<QWallOpWidget*>(); }

    IEditorApp app;
    std::unique_ptr<Q2DMainFrame> frame;
};

TEST_F(WorkAreaTest, ShowsTheSymbolBrowserInTheRegisteredContainer)
{
    auto* container = frame->findChild<QOperationPanel*>(QStringLiteral("_opContainer"));
    ASSERT_NE(container, nullptr);
    ASSERT_NE(QSymbolBrowser::instance(), nullptr);
    EXPECT_EQ(container->panel(), QSymbolBrowser::instance());
    // What the app shows next lands in the frame's container.
    QWidget other;
    app.show2DOperationPanel(&other);
    EXPECT_EQ(container->panel(), &other);
    EXPECT_EQ(frame->findChild<Home2DView*>(QStringLiteral("_view")), frame->view());
    EXPECT_EQ(viewService.view(), frame->view());
}

// "图层" puts the layers where the library was; the library used to come back only with
// "家具物件", which also switches the tool. The layers' own button brings it back as it was.
TEST_F(WorkAreaTest, TheLayersGiveTheLibraryBackThroughTheirOwnButton)
{
    frame->show();
    frame->resize(1200, 800);
    QApplication::processEvents();
    const QOperationPanel* container = frame->operationContainer();
    const bool objectTool = tools()->form()._btnAddObj->isChecked();
    tools()->form()._btnLayers->click();
    QLayerManager* layers = QLayerManager::instance();
    ASSERT_EQ(container->panel(), layers);
    QAbstractButton* back = layers->form()->_btnBackToLibrary;
    ASSERT_TRUE(back->isVisible());
    EXPECT_EQ(back->text(), QStringLiteral("返回图库"));
    EXPECT_TRUE(layers->rect().contains(back->geometry())) << "the button lies outside the panel";
    ASSERT_TRUE(keepArtefact(layers->grab().toImage(), QStringLiteral("ui_layers_in_the_plan_panel.png")));

    back->click();
    EXPECT_EQ(container->panel(), QSymbolBrowser::instance());
    EXPECT_TRUE(QSymbolBrowser::instance()->isVisible());
    EXPECT_EQ(tools()->form()._btnAddObj->isChecked(), objectTool) << "the tool stays as it was";

    // In 3D the layers take no place of the library: no button for it.
    layers->setMode3D(true);
    EXPECT_TRUE(back->isHidden());
}

TEST_F(WorkAreaTest, ResizingKeepsTheStripHeightAndTheSplitterBelowIt)
{
    frame->show();
    frame->resize(1200, 800);
    QApplication::processEvents();
    EXPECT_EQ(tools()->geometry(), QRect(0, 0, 1200, 90));
    auto* splitter = frame->findChild<QSplitter*>(QStringLiteral("splitter"));
    EXPECT_EQ(splitter->geometry(), QRect(0, 90, 1200, 710));
}

TEST_F(WorkAreaTest, ContainerCannotCollapseNorShrinkBelowItsMinimum)
{
    frame->show();
    frame->resize(1200, 800);
    QApplication::processEvents();
    auto* splitter = frame->splitter();
    EXPECT_FALSE(splitter->isCollapsible(0));
    splitter->setSizes({0, 1200});
    QApplication::processEvents();
    EXPECT_GE(frame->operationContainer()->width(), 240);
    splitter->setSizes({1200, 0});
    QApplication::processEvents();
    EXPECT_EQ(frame->view()->width(), 0);
}

TEST_F(WorkAreaTest, PropertyPanelIsAToolWindowEndingWithTheFrame)
{
    QPointer<QPropertiesPanel> panel = frame->findChild<QPropertiesPanel*>();
    ASSERT_FALSE(panel.isNull());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_EQ(panel->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(panel->parentWidget(), frame.get());
    frame.reset();
    EXPECT_TRUE(panel.isNull());
}

TEST_F(WorkAreaTest, ScreenshotOfTheWorkArea)
{
    frame->resize(1280, 700);
    frame->show();
    QApplication::processEvents();
    // A small room where the view is looking.
    Home2DView* view = frame->view();
    const Vector2 c = (view->mapToWorld(0, 0) + view->mapToWorld(view->width(), view->height())) * 0.5f;
    const Vector2 corners[] = {c + Vector2(-3, -2), c + Vector2(3, -2), c + Vector2(3, 2), c + Vector2(-3, 2)};
    for (int i = 0; i < 4; ++i)
        PlanSamples::addWall(corners[i], corners[(i + 1) % 4]);
    QApplication::processEvents();
    const QImage shot = frame->grab().toImage();
    EXPECT_TRUE(hasPixelsOtherThan(shot, shot.pixelColor(0, 0)));
    EXPECT_TRUE(keepArtefact(shot, QStringLiteral("work_area_2d.png")));
}

// The property panel floats above the plan only: it goes while the plan is away (the 3D view
// takes its place) and comes back with it, and it stays inside the plan's rectangle.
TEST_F(WorkAreaTest, PropertyPanelShowsOnlyOverThePlan)
{
    frame->resize(1190, 694);
    frame->show();
    QApplication::processEvents();
    QPropertiesPanel* panel = frame->findChild<QPropertiesPanel*>();
    ASSERT_NE(panel, nullptr);
    HomePillar* pillar = PlanSamples::addPillar({1, 1});
    const QRect plan(frame->mapToGlobal(QPoint(0, 0)), frame->size());

    // Chosen at the plan's right edge: the panel stays on the plan's side.
    panel->showEntity(pillar, Vector2(float(plan.right()), float(plan.center().y())));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(plan.contains(panel->frameGeometry())) << "over the plan, not beyond its edge";

    frame->hide(); // the 3D view is shown instead
    EXPECT_FALSE(panel->isVisible());
    panel->showEntity(pillar, Vector2(100, 100));
    EXPECT_FALSE(panel->isVisible()) << "nothing of the plan shows over the 3D view";
    frame->show();
    EXPECT_TRUE(panel->isVisible());

    // Hidden by its own button, it stays hidden when the plan comes back.
    panel->hide();
    frame->hide();
    frame->show();
    EXPECT_FALSE(panel->isVisible());
}
