#include "PanelFixture.h"
#include "support/KeyWhereTheKeyboardIs.h"
#include "support/ShippedStyle.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/home/HomeDesignLayer.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolDefine.h"
#include "foundation/Files.h"
#include "foundation/TempAppDir.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/PlanSamples.h"
#include "plan2d/WithButtonViewHandler.h"
#include "ui/QHelpWidget.h"
#include "ui/QLayerManager.h"
#include "ui/QSymbolBrowser.h"
#include "ui/QWallOpWidget.h"
#include "ui_QLayerManager.h"
#include "ui_QSymbolBrowser.h"
#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"
#include "widgets/StripScroller.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The strip above the plan view in one active window, as the program lays them out, for the
// scope; their owners get them back, out of the window, before it goes.
class OneWindow {
public:
    OneWindow(QWidget* strip, QWidget* plan) : m_widgets{strip, plan}
    {
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(strip);
        layout->addWidget(plan);
        m_window.resize(1200, 700);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
    }
    ~OneWindow()
    {
        for (QPointer<QWidget>& widget : m_widgets)
            if (widget)
                widget->setParent(nullptr);
    }
    QWidget* window() { return &m_window; }

private:
    QWidget m_window;
    std::vector<QPointer<QWidget>> m_widgets;
};

} // namespace

// The tool strip over the fixture's plan view, with a container for the side panels.
class ToolPanelTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        ServiceRegistry::instance()->registerService(&app, IEditorApp::kServiceId);
        container = std::make_unique<QOperationPanel>();
        app.set2DOperationPanel(container.get());
        browser = std::make_unique<QSymbolBrowser>();
        panel = std::make_unique<QWallOpWidget>();
    }

    void TearDown() override
    {
        panel.reset();
        browser.reset();
        container.reset();
        PanelFixture::TearDown();
    }

    const Ui_QWallOpWidget& f() const { return panel->form(); }
    IView2DEventHandler* active() const { return viewService.handler(1); }
    std::vector<QToolButton*> toolButtons() const
    {
        return {f()._btnAddWall, f()._btnAddPillar, f()._btnAddArea, f()._btnAddDoor, f()._btnAddWnd,
                f()._btnAddObj,  f()._btnSkyGround, f()._btnSelObj,  f()._btnRule};
    }

    IEditorApp app;
    std::unique_ptr<QOperationPanel> container;
    std::unique_ptr<QSymbolBrowser> browser;
    std::unique_ptr<QWallOpWidget> panel;
};

TEST_F(ToolPanelTest, EachToolButtonInstallsItsOwnTool)
{
    const struct {
        QToolButton* Ui_QWallOpWidget::*button;
        WithButtonViewHandler* (QWallOpWidget::*tool)() const;
    } cases[] = {
        {&Ui_QWallOpWidget::_btnAddWall, &QWallOpWidget::wallTool},
        {&Ui_QWallOpWidget::_btnAddDoor, &QWallOpWidget::doorTool},
        {&Ui_QWallOpWidget::_btnAddWnd, &QWallOpWidget::windowTool},
        {&Ui_QWallOpWidget::_btnAddObj, &QWallOpWidget::objectTool},
        {&Ui_QWallOpWidget::_btnAddPillar, &QWallOpWidget::pillarTool},
        {&Ui_QWallOpWidget::_btnAddArea, &QWallOpWidget::areaTool},
        {&Ui_QWallOpWidget::_btnRule, &QWallOpWidget::ruleTool},
        {&Ui_QWallOpWidget::_btnSelObj, &QWallOpWidget::selectTool},
    };
    for (const auto& c : cases) {
        QToolButton* button = f().*c.button;
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        EXPECT_EQ(active(), ((*panel).*c.tool)());
        EXPECT_TRUE(button->isChecked());
        for (QToolButton* other : toolButtons())
            if (other != button)
                EXPECT_FALSE(other->isChecked()) << other->objectName().toStdString();
        EXPECT_FALSE(f()._btnDeleteObject->isEnabled()) << "nothing is selected";
    }
}

// Delete, 置顶 and 置底 act on the selection: with the select tool on, they take a press only
// while something is selected, and never with another tool.
TEST_F(ToolPanelTest, DeleteAndStackingTakeAPressOnlyWhileSomethingIsSelected)
{
    const auto enabled = [&] {
        return std::vector<bool>{f()._btnDeleteObject->isEnabled(), f()._btnToTop->isEnabled(),
                                 f()._btnToBottom->isEnabled()};
    };
    const std::vector<bool> none(3, false);
    const std::vector<bool> all(3, true);
    f()._btnSelObj->click();
    ASSERT_TRUE(f()._btnSelObj->isChecked());
    EXPECT_EQ(enabled(), none) << "nothing selected";
    auto* pillar = new HomePillar;
    doc()->addEntity(pillar);
    editor->selectEntity(pillar, false);
    EXPECT_EQ(enabled(), all) << "a pillar selected";
    editor->selectEntity(nullptr, false);
    EXPECT_EQ(enabled(), none) << "a click on the plan's ground";
    editor->selectEntity(pillar, false);
    f()._btnAddWall->click();
    EXPECT_EQ(enabled(), none) << "another tool";
    f()._btnSelObj->click();
    editor->selectEntity(pillar, false);
    EXPECT_EQ(enabled(), all) << "back in the select tool";
    pillar->destroy();
    EXPECT_EQ(enabled(), none) << "the selected pillar ended";
}

TEST_F(ToolPanelTest, PressingTheActiveToolAgainLeavesNoTool)
{
    f()._btnSelObj->click();
    auto* pillar = new HomePillar;
    doc()->addEntity(pillar);
    editor->selectEntity(pillar, false);
    EXPECT_TRUE(f()._btnToTop->isEnabled());
    f()._btnAddWall->click();
    EXPECT_EQ(active(), panel->wallTool());
    EXPECT_FALSE(f()._btnDeleteObject->isEnabled());
    EXPECT_FALSE(f()._btnToTop->isEnabled());
    EXPECT_FALSE(f()._btnToBottom->isEnabled());
    f()._btnAddWall->click();
    EXPECT_EQ(active(), nullptr);
    for (QToolButton* button : toolButtons())
        EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
}

TEST_F(ToolPanelTest, ChoosingASymbolArmsTheObjectTool)
{
    symbols->currentSymbolChanged.emit(nullptr);
    EXPECT_EQ(active(), panel->objectTool());
    EXPECT_TRUE(f()._btnAddObj->isChecked());
    symbols->currentSymbolChanged.emit(nullptr); // already on: stays on
    EXPECT_EQ(active(), panel->objectTool());
}

TEST_F(ToolPanelTest, ObjectButtonAlwaysShowsTheBrowser)
{
    QWidget other;
    for (bool checkedAfter : {true, false}) {
        app.show2DOperationPanel(&other);
        f()._btnAddObj->click();
        EXPECT_EQ(f()._btnAddObj->isChecked(), checkedAfter);
        EXPECT_EQ(container->panel(), browser.get());
    }
}

TEST_F(ToolPanelTest, ZoomBoxAndButtons)
{
    f()._cmbZoom->setCurrentText(QStringLiteral("150%"));
    EXPECT_FLOAT_EQ(view()->zoom(), 1.5f);
    f()._btnZoomIn->click();
    EXPECT_FLOAT_EQ(view()->zoom(), 1.75f);
    f()._btnZoomOut->click();
    f()._btnZoomOut->click();
    EXPECT_FLOAT_EQ(view()->zoom(), 1.25f);
    EXPECT_EQ(f()._cmbZoom->currentText(), QStringLiteral("125%")) << "the box follows the buttons";
    view()->setZoomPercent(150);
    f()._cmbZoom->setCurrentText(QStringLiteral("125%")); // no longer current: chosen again
    EXPECT_FLOAT_EQ(view()->zoom(), 1.25f);
}

TEST_F(ToolPanelTest, FilterMaskFollowsTheBoxes)
{
    EXPECT_EQ(editor->filterMask(), -1);
    f()._chDoor->click();
    const int all = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 256 | 1024 | 2048 | 65536;
    EXPECT_EQ(editor->filterMask(), all & ~2);
    f()._chDoor->click();
    EXPECT_EQ(editor->filterMask(), all);
}

TEST_F(ToolPanelTest, TextLabelCentredInTheVisiblePlanAndUndoable)
{
    const size_t before = doc()->entities().size();
    f()._btnText->click();
    ASSERT_EQ(doc()->entities().size(), before + 1);
    auto* text = dynamic_cast<HomeText*>(doc()->entities().back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("文本，文本，文本"));
    const Vector2 centre =
        (view()->mapToWorld(0, 0) + view()->mapToWorld(view()->width(), view()->height())) * 0.5f;
    const OrientedRect2d box = text->bounds();
    const Vector2 boxCentre = text->position() + box.size() * 0.5f;
    EXPECT_NEAR(boxCentre.x, centre.x, 1e-3);
    EXPECT_NEAR(boxCentre.y, centre.y, 1e-3);
    commands.undo();
    EXPECT_FALSE(text->isAlive());
}

TEST_F(ToolPanelTest, NewOrOpenReturnsToTheSelectTool)
{
    f()._btnAddWall->click();
    viewService.clearHandlers();
    documentReset.emit();
    EXPECT_TRUE(f()._btnSelObj->isChecked());
    EXPECT_EQ(active(), panel->selectTool());
    EXPECT_FALSE(f()._btnDeleteObject->isEnabled()) << "nothing is selected in a new design";
}

// The buttons do not take the keyboard, and the tools hear keys only through the plan view:
// a tool armed from its button gives the view the keyboard, wherever it was, so that Escape
// ends it. After a return from 3D the wall tool used to stay on through Escape.
TEST_F(ToolPanelTest, EscapeEndsAToolArmedFromItsButtonWhereverTheKeyboardWas)
{
    OneWindow window(panel.get(), view());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    const struct {
        QToolButton* Ui_QWallOpWidget::*button;
        WithButtonViewHandler* tool;
    } cases[] = {
        {&Ui_QWallOpWidget::_btnAddWall, panel->wallTool()},
        {&Ui_QWallOpWidget::_btnAddDoor, panel->doorTool()},
        {&Ui_QWallOpWidget::_btnAddWnd, panel->windowTool()},
        {&Ui_QWallOpWidget::_btnAddObj, panel->objectTool()},
        {&Ui_QWallOpWidget::_btnAddPillar, panel->pillarTool()},
        {&Ui_QWallOpWidget::_btnAddArea, panel->areaTool()},
        {&Ui_QWallOpWidget::_btnRule, panel->ruleTool()},
        {&Ui_QWallOpWidget::_btnSkyGround, panel->ceilingTool()},
    };
    for (const auto& c : cases) {
        QToolButton* button = f().*c.button;
        SCOPED_TRACE(button->objectName().toStdString());
        // A zoom chosen in the box last: the keyboard is there.
        f()._cmbZoom->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f()._cmbZoom);
        button->click();
        ASSERT_EQ(active(), c.tool);
        pressKeyWhereTheKeyboardIs(Qt::Key_Escape);
        PlanDriver::tick();
        PlanDriver::tick();
        EXPECT_EQ(active(), panel->selectTool()) << "Escape did not end the tool";
        EXPECT_FALSE(button->isChecked());
        EXPECT_TRUE(f()._btnSelObj->isChecked());
    }

    // With the 3D shown, a new design returns the hidden plan to its select tool and leaves
    // the keyboard where it is.
    view()->hide();
    f()._cmbZoom->setFocus();
    viewService.clearHandlers();
    documentReset.emit();
    EXPECT_EQ(active(), panel->selectTool());
    EXPECT_EQ(QApplication::focusWidget(), f()._cmbZoom);
}

// However a tool of the plan is armed (its button, its key, its menu, a symbol chosen), one tool
// button is checked and nothing stays selected for Delete to take: the plan's select tool,
// which acts on the selection, gives the view to the tool with nothing selected. What selects
// from outside the select tool (the library's search for a symbol's objects, a layer's objects
// chosen in the layer manager) ends the armed tool first, as arming another tool does: the
// search used to select the object it found beside the object tool, and Delete deleted it.
TEST_F(ToolPanelTest, EveryWayOfArmingAToolLeavesOneButtonCheckedAndNothingForDeleteToTake)
{
    OneWindow window(panel.get(), view());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    browser->importDxfFile(appFilePath(QStringLiteral("/innersymbol/chair.dxf")));
    QListWidget* imported = browser->form()->_lstEmbedIcons;
    ASSERT_EQ(imported->count(), 1);
    imported->item(0)->setSelected(true);
    HomeObject* chair = PlanSamples::addObject({3, 3}, QSymbolBrowser::defineOf(imported->item(0))->symbol()->symbolUrl());
    // On the chair's layer, which the layer manager's case selects.
    auto* pillar = new HomePillar;
    pillar->setLayerId(chair->layerId());
    doc()->addEntity(pillar);
    QLayerManager layers;
    // The keys go on to the plan's window.
    layers.setAttribute(Qt::WA_ShowWithoutActivating);
    layers.show();
    HomeDesignLayer* layer = doc()->findLayer(chair->layerId());
    ASSERT_NE(layer, nullptr);
    const auto selectTheLayer = [&] {
        const QRect item = layers.form()->_treLayerStruct->visualItemRect(layers.itemOf(layer));
        rightClickAt(layers.form()->_treLayerStruct, item.center());
        ASSERT_EQ(layers.currentLayer(), layer);
        layers.contextMenu()->hide();
        layers.selectLayer();
        // Back to the plan, as a click on it does, once the menu's showing and hiding have
        // reached the windows.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    };
    // Past the last object of the symbol the search finds none, and the next press starts
    // again from the first.
    const auto search = [&] {
        browser->form()->_btnFindRef->click();
        if (editor->selection().empty())
            browser->form()->_btnFindRef->click();
    };
    const struct {
        const char* how;
        std::function<void()> select;
        HomeEntityBase* selected;
    } outside[] = {{"", nullptr, nullptr},
                   {", then 查找 of the library", search, chair},
                   {", then 选择该层所有对象", selectTheLayer, pillar}};
    const auto click = [&](QToolButton* Ui_QWallOpWidget::*button) { return [&, button] { (f().*button)->click(); }; };
    // A key's shortcut clicks its button a moment later, as a press shows.
    const auto key = [&](Qt::Key letter) { return [letter] { pressKeyWhereTheKeyboardIs(letter); }; };
    const auto menu = [&](int entry) { return [&, entry] { f()._btnSkyGround->menu()->actions().at(entry)->trigger(); }; };
    const struct {
        const char* way;
        std::function<void()> arm;
        QToolButton* Ui_QWallOpWidget::*checked;
        WithButtonViewHandler* tool;
    } ways[] = {
        {"画墙体", click(&Ui_QWallOpWidget::_btnAddWall), &Ui_QWallOpWidget::_btnAddWall, panel->wallTool()},
        {"Q", key(Qt::Key_Q), &Ui_QWallOpWidget::_btnAddWall, panel->wallTool()},
        {"柱子", click(&Ui_QWallOpWidget::_btnAddPillar), &Ui_QWallOpWidget::_btnAddPillar, panel->pillarTool()},
        {"W", key(Qt::Key_W), &Ui_QWallOpWidget::_btnAddPillar, panel->pillarTool()},
        {"区域", click(&Ui_QWallOpWidget::_btnAddArea), &Ui_QWallOpWidget::_btnAddArea, panel->areaTool()},
        {"门", click(&Ui_QWallOpWidget::_btnAddDoor), &Ui_QWallOpWidget::_btnAddDoor, panel->doorTool()},
        {"E", key(Qt::Key_E), &Ui_QWallOpWidget::_btnAddDoor, panel->doorTool()},
        {"窗户", click(&Ui_QWallOpWidget::_btnAddWnd), &Ui_QWallOpWidget::_btnAddWnd, panel->windowTool()},
        {"R", key(Qt::Key_R), &Ui_QWallOpWidget::_btnAddWnd, panel->windowTool()},
        {"家具物件", click(&Ui_QWallOpWidget::_btnAddObj), &Ui_QWallOpWidget::_btnAddObj, panel->objectTool()},
        {"a symbol chosen", [&] { symbols->currentSymbolChanged.emit(nullptr); }, &Ui_QWallOpWidget::_btnAddObj,
         panel->objectTool()},
        {"天花", click(&Ui_QWallOpWidget::_btnSkyGround), &Ui_QWallOpWidget::_btnSkyGround, panel->ceilingTool()},
        {"吸顶灯", menu(0), &Ui_QWallOpWidget::_btnSkyGround, panel->ceilingTool()},
        {"筒灯", menu(1), &Ui_QWallOpWidget::_btnSkyGround, panel->ceilingTool()},
        {"吊顶", menu(2), &Ui_QWallOpWidget::_btnSkyGround, panel->ceilingTool()},
        {"标尺寸", click(&Ui_QWallOpWidget::_btnRule), &Ui_QWallOpWidget::_btnRule, panel->ruleTool()},
    };
    for (const auto& way : ways) {
        for (const auto& then : outside) {
            SCOPED_TRACE(std::string(way.way) + then.how);
            if (!f()._btnSelObj->isChecked())
                f()._btnSelObj->click();
            ASSERT_EQ(active(), panel->selectTool());
            editor->selectEntity(pillar, false);
            ASSERT_FALSE(editor->selection().empty());
            view()->setFocus();
            way.arm();
            ASSERT_TRUE(QTest::qWaitFor([&] { return active() == way.tool; }, 10000)) << "the tool is not armed";
            for (QToolButton* button : toolButtons())
                EXPECT_EQ(button->isChecked(), button == f().*way.checked) << button->objectName().toStdString();
            EXPECT_TRUE(editor->selection().empty());
            pressKeyWhereTheKeyboardIs(Qt::Key_Delete);
            EXPECT_TRUE(pillar->isAlive()) << "Delete took the pillar selected before the tool";
            if (!then.select)
                continue;
            then.select();
            EXPECT_TRUE(editor->isSelected(then.selected));
            EXPECT_EQ(active(), panel->selectTool()) << "the tool stayed armed beside a selection";
            for (QToolButton* button : toolButtons())
                EXPECT_EQ(button->isChecked(), button == f()._btnSelObj) << button->objectName().toStdString();
        }
    }
}

TEST_F(ToolPanelTest, SkyGroundButtonTogglesTheCeilingTool)
{
    f()._btnSkyGround->click();
    EXPECT_EQ(active(), panel->ceilingTool());
    f()._btnSkyGround->click();
    EXPECT_EQ(active(), nullptr);
    EXPECT_FALSE(f()._btnSkyGround->isChecked());
}

TEST_F(ToolPanelTest, DeletingThePanelEmptiesTheSlots)
{
    f()._btnAddDoor->click();
    ASSERT_EQ(active(), panel->doorTool());
    panel.reset();
    EXPECT_EQ(active(), nullptr);
}

TEST_F(ToolPanelTest, MenuEntriesPlaceTheirOwnEntity)
{
    const struct {
        int action;
        bool (*isKind)(HomeEntityBase*);
    } cases[] = {
        {0, [](HomeEntityBase* e) { return dynamic_cast<HomePointLight*>(e) != nullptr; }},
        {1, [](HomeEntityBase* e) { return dynamic_cast<HomeLampLight*>(e) != nullptr; }},
        {2, [](HomeEntityBase* e) { return dynamic_cast<HomeCeiling*>(e) != nullptr; }},
    };
    const QList<QAction*> actions = f()._btnSkyGround->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    for (const auto& c : cases) {
        actions[c.action]->trigger();
        EXPECT_EQ(active(), panel->ceilingTool());
        EXPECT_TRUE(f()._btnSkyGround->isChecked());
        ASSERT_NE(panel->ceilingTool()->previewEntity(), nullptr);
        EXPECT_TRUE(c.isKind(panel->ceilingTool()->previewEntity())) << c.action;
    }
}

TEST_F(ToolPanelTest, HelpButtonShowsThePanelsOneHelpViewer)
{
    const TempAppDir app;
    QDir(app.path("/")).mkdir("help");
    writeFileBytes("<p>帮助</p>", app.path("/help/1_a.htm"));
    EXPECT_EQ(panel->helpWidget(), nullptr);
    f()._btnHelp->click();
    QPointer<QHelpWidget> viewer = panel->helpWidget();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->document()->toPlainText(), QStringLiteral("帮助"));
    viewer->close();
    f()._btnHelp->click();
    EXPECT_EQ(panel->helpWidget(), viewer.data());
    EXPECT_TRUE(viewer->isVisible());
    // Minimised by a window manager, it comes back as 帮助 is clicked.
    viewer->showMinimized();
    ASSERT_TRUE(viewer->isMinimized());
    f()._btnHelp->click();
    EXPECT_FALSE(viewer->isMinimized());
    EXPECT_TRUE(viewer->isVisible());
    int viewers = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        viewers += qobject_cast<QHelpWidget*>(window) != nullptr;
    EXPECT_EQ(viewers, 1);
    panel.reset();
    EXPECT_TRUE(viewer.isNull()) << "the viewer goes with the panel";
}

// The help opens over the middle of the main window, kept whole on its screen, not at the
// screen's corner.
TEST_F(ToolPanelTest, HelpOpensOverTheMiddleOfTheMainWindow)
{
    const TempAppDir app;
    QDir(app.path("/")).mkdir("help");
    writeFileBytes("<p>帮助</p>", app.path("/help/1_a.htm"));
    QWidget mainWindow;
    panel->setParent(&mainWindow);
    const QRect screen = mainWindow.screen()->availableGeometry();
    mainWindow.setGeometry(screen.left() + 60, screen.top() + 40, screen.width() - 120, screen.height() - 80);
    mainWindow.show();
    f()._btnHelp->click();
    QHelpWidget* viewer = panel->helpWidget();
    ASSERT_NE(viewer, nullptr);
    const QPoint offset = viewer->frameGeometry().center() - mainWindow.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();

    // Moved to the screen's lower right, the main window still gets the help on the screen.
    viewer->close();
    mainWindow.move(screen.right() - 200, screen.bottom() - 150);
    f()._btnHelp->click();
    EXPECT_TRUE(screen.contains(viewer->frameGeometry()));
    EXPECT_TRUE(viewer->frameGeometry().intersects(mainWindow.frameGeometry()));
    panel.reset();
}

// A window narrower than the strip: arrows at its end slide it, and every control can be
// brought wholly into sight beside them and clicked there. Wide enough, nothing slides.
TEST_F(ToolPanelTest, EveryControlOfTheStripCanBeReachedAtAnyWidth)
{
    ShippedStyle style;
    auto* scroller = panel->findChild<StripScroller*>();
    ASSERT_NE(scroller, nullptr);
    std::vector<QWidget*> controls;
    for (QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != scroller->backButton() && control != scroller->forwardButton())
            controls.push_back(control);
    panel->show();

    panel->resize(1190, panel->height()); // the main window's first size
    QApplication::processEvents();
    EXPECT_FALSE(scroller->forwardButton()->isVisible());
    EXPECT_LE(scroller->contentWidth(), panel->width());

    for (int width : {900, 600, 300}) {
        SCOPED_TRACE(width);
        panel->resize(width, panel->height());
        while (scroller->backButton()->isEnabled())
            scroller->backButton()->click();
        ASSERT_TRUE(scroller->forwardButton()->isVisible());
        const int room = scroller->backButton()->x();
        for (QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            // Forward until the control shows whole, or the strip can slide no further.
            while (control->geometry().right() >= room && scroller->forwardButton()->isEnabled())
                scroller->forwardButton()->click();
            EXPECT_GE(control->x(), 0);
            EXPECT_LT(control->geometry().right(), room);
            const QPoint centre = control->geometry().center();
            QWidget* hit = panel->childAt(centre);
            EXPECT_TRUE(hit == control || control->isAncestorOf(hit));
        }
        EXPECT_FALSE(scroller->forwardButton()->isEnabled()) << "the last control ends the slide";
    }
}
