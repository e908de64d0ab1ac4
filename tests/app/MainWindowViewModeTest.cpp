#include "MainWindowFixture.h"

#include "app/QDomivoApp.h"
#include "foundation/Files.h"
#include "plan2d/IObjectEditor.h"
#include "render/engine/IView3DService.h"
#include "render/scene/IView3DEventHandler.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Object3DEditor.h"
#include "ui/QLayerManager.h"
#include "widgets/QOperationPanel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QSet>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct ViewModeFixture : MainWindowFixture {
    std::vector<std::pair<bool, bool>> emitted;
    SignalSaferGroup connections;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        connections.connectFunction(IViewService2D::service()->viewModeChanged,
                                    [this](bool show3d, bool show2d) { emitted.emplace_back(show3d, show2d); });
    }
    void TearDown() override
    {
        connections.clear(); // before the service it listens to ends
        MainWindowFixture::TearDown();
    }
    bool enabled2d() const { return form()._btn2d->isEnabled(); }
    bool enabled3d() const { return form()._btn3d->isEnabled(); }
    bool enabled2d3d() const { return form()._btn2d3d->isEnabled(); }
};

using Modes = std::vector<std::pair<bool, bool>>;

struct Tool3D : IView3DEventHandler {
    bool active = false;
    void activate() override { active = true; }
    void deactivate() override { active = false; }
};

// A pillar's 3D object with nothing to show: enough to be selected in 3D.
struct PillarObject : ObjectBase3d {
    explicit PillarObject(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    void build() override {}
    void applyEntity(HomeEntityBase*) override {}
};

} // namespace

TEST_F(ViewModeFixture, StartsIn2D)
{
    EXPECT_TRUE(window->frame2D()->isVisible());
    EXPECT_FALSE(window->frame3D()->isVisible());
    EXPECT_FALSE(enabled2d());
    EXPECT_TRUE(enabled3d());
    EXPECT_TRUE(enabled2d3d());
}

TEST_F(ViewModeFixture, ThreeDModesReachTheListenersOnTheNextTickOnly)
{
    // A display wide enough for the 3D window beside the main one.
    window->setDisplaySource([] { return std::vector<DisplayArea>{{0, 3840, 2160}}; }, [] { return 40; });
    form()._btn3d->click();
    EXPECT_TRUE(emitted.empty()) << "not during the click";
    EXPECT_TRUE(window->frame3D()->isVisible());
    EXPECT_EQ(window->frame3D()->parentWidget(), window.get());
    EXPECT_FALSE(window->frame2D()->isVisible());
    EXPECT_EQ(window->frame3D()->geometry(),
              QRect(5, 5 + form().menuBg->height(), window->width() - 10,
                    window->height() - form().menuBg->height() - form()._statusWidget->height() - 10));
    EXPECT_TRUE(enabled2d());
    EXPECT_FALSE(enabled3d());
    EXPECT_TRUE(enabled2d3d());
    DeferredCallQueue::run();
    EXPECT_EQ(emitted, (Modes{{true, false}}));

    form()._btn2d3d->click();
    EXPECT_EQ(emitted.size(), 1u);
    EXPECT_TRUE(window->frame2D()->isVisible());
    ASSERT_NE(window->window3D(), nullptr);
    EXPECT_EQ(window->frame3D()->parentWidget(), window->window3D());
    EXPECT_TRUE(window->frame3D()->isVisible());
    EXPECT_EQ(window->frame3D()->geometry(), window->window3D()->rect()) << "the frame fills the 3D window";
    EXPECT_EQ(window->window3D()->pos(), QPoint(window->x() + window->width(), window->y()));
    EXPECT_FALSE(enabled2d3d());
    DeferredCallQueue::run();
    EXPECT_EQ(emitted, (Modes{{true, false}, {true, true}}));

    // The 2D button's emission comes during the click.
    form()._btn2d->click();
    EXPECT_EQ(emitted, (Modes{{true, false}, {true, true}, {false, true}}));
    EXPECT_FALSE(window->frame3D()->isVisible());
    EXPECT_TRUE(window->frame2D()->isVisible());
    EXPECT_FALSE(enabled2d());
}

// Kept on the screen, the 3D window used to cover the whole main window, leaving nothing of
// it to click.
TEST_F(ViewModeFixture, TheThreeDWindowOfTwoDAndThreeDStaysOnTheScreenBesidePartOfTheMainWindow)
{
    // The main window fills a 1600-pixel display: beside it there is no screen left.
    window->setDisplaySource([] { return std::vector<DisplayArea>{{0, 1600, 900}}; }, [] { return 40; });
    window->setGeometry(200, 100, 800, 600);
    window->onMaxRestoreClick();
    ASSERT_EQ(window->geometry(), QRect(0, 0, 1600, 860));

    form()._btn2d3d->click();
    const QWidget* detached = window->window3D();
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(QRect(0, 0, 1600, 860).contains(detached->frameGeometry())) << detached->x() << "," << detached->y();
    const QRegion uncovered = QRegion(window->frameGeometry()).subtracted(detached->frameGeometry());
    EXPECT_TRUE(uncovered.contains(window->mapToGlobal(form()._btn2d->geometry().center())))
        << "the view buttons of the main window are out of reach";
}

TEST_F(ViewModeFixture, AnUnfitDeviceRefusesBoth3DModes)
{
    setDeviceInvalidCheck([] { return true; });
    for (QToolButton* button : {form()._btn3d, form()._btn2d3d}) {
        SeenBox seen;
        ModalScript script;
        script.then(pressInBox(&seen, QMessageBox::Ok));
        button->click();
        EXPECT_EQ(seen.title, QStringLiteral("错误"));
        EXPECT_EQ(seen.text, QStringLiteral("您的3D显卡不支持本软件的渲染需求，暂时只能使用平面图设计。"));
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_TRUE(window->frame2D()->isVisible());
        EXPECT_FALSE(window->frame3D()->isVisible());
        EXPECT_FALSE(enabled2d());
    }
    DeferredCallQueue::run();
    EXPECT_TRUE(emitted.empty());

    setDeviceInvalidCheck([] { return false; });
    form()._btn3d->click();
    EXPECT_TRUE(window->frame3D()->isVisible());
}

TEST_F(ViewModeFixture, DeleteTakesThe2DSelectionWhereverThePlanIsShown)
{
    HomePillar* first = addPillar();
    HomePillar* second = addPillar();
    IObjectEditor* editor = IObjectEditor::service();

    editor->selectEntity(first, false);
    window->onDel();
    EXPECT_FALSE(first->isAlive());

    form()._btn2d3d->click();
    editor->selectEntity(second, false);
    window->onDel();
    EXPECT_FALSE(second->isAlive());
}

TEST_F(ViewModeFixture, Delete3DModeLeavesThe2DSelectionAlone)
{
    HomePillar* pillar = addPillar();
    IObjectEditor::service()->selectEntity(pillar, false);
    form()._btn3d->click();
    window->onDel();
    EXPECT_TRUE(pillar->isAlive());
}

TEST_F(ViewModeFixture, DeleteTakesThe3DSelectionOnlyWhileThePlanIsHidden)
{
    HomePillar* pillar = addPillar();
    auto* object = new PillarObject(pillar); // ends with the pillar
    Object3DEditor::instance()->select(object, object->sceneNode(), nullptr);

    form()._btn2d3d->click();
    window->onDel();
    EXPECT_TRUE(pillar->isAlive()) << "beside the plan, Delete is the plan's";

    form()._btn3d->click();
    window->onDel();
    EXPECT_FALSE(pillar->isAlive());
    commands()->undo();
    EXPECT_TRUE(pillar->isAlive());
}

TEST_F(ViewModeFixture, ClosingWritesTheGeometryThenEndsThingsInOrder)
{
    addPillar();
    form()._btn2d3d->click(); // the 3D frame in a window of its own
    std::vector<std::string> order;
    QPointer<QWidget> frame2d = window->frame2D();
    QPointer<QWidget> frame3d = window->frame3D();
    window->closing.connect([&] {
        order.push_back("closing");
        EXPECT_TRUE(QFileInfo::exists(appDir.path("/appState/ui_geometry.dat"))) << "geometry comes first";
        EXPECT_FALSE(frame2d.isNull()) << "frames still stand when the tick stops";
    });
    Tool3D tool3d;
    IView3DService::instance()->setHandler(&tool3d, 1);
    bool entityEndedWithSceneStanding = false;
    document()->entities().front()->destroyed.connect([&](DestroySender*) {
        entityEndedWithSceneStanding = !frame2d.isNull();
    });

    SeenBox seen;
    ModalScript script;
    script.then(pressInBox(&seen, QMessageBox::Discard));
    EXPECT_TRUE(closeWindow());

    EXPECT_EQ(order, std::vector<std::string>{"closing"});
    EXPECT_TRUE(entityEndedWithSceneStanding);
    EXPECT_TRUE(frame2d.isNull());
    EXPECT_TRUE(frame3d.isNull());
    EXPECT_EQ(IViewService2D::service()->handler(1), nullptr);
    EXPECT_EQ(IView3DService::instance()->handler(1), nullptr);
    EXPECT_FALSE(tool3d.active);
    QWidget probe;
    EXPECT_TRUE(probe.restoreGeometry(readFileBytes(appDir.path("/appState/ui_geometry.dat"))));
}

// A view-mode call posted before the close runs, if at all, while the design is taken down
// behind the hidden windows and the frames still stand; after the close nothing runs.
TEST_F(ViewModeFixture, APostedViewModeCallRunsOnlyWhileTheFramesStand)
{
    // Wired as the start-up wires it: closing stops the application tick.
    QDomivoApp* app = QDomivoApp::single();
    ASSERT_NE(app, nullptr);
    window->closing.connect([app] { app->stopTickTimer(); });
    std::vector<bool> framesStood;
    SignalSaferGroup seen;
    seen.connectFunction(IViewService2D::service()->viewModeChanged,
                         [&](bool, bool) { framesStood.push_back(window->frame3D() != nullptr); });
    form()._btn3d->click();
    EXPECT_TRUE(closeWindow());
    const std::size_t calls = emitted.size();
    runEventsFor(100);
    EXPECT_EQ(emitted.size(), calls);
    for (bool stood : framesStood)
        EXPECT_TRUE(stood);
    seen.clear();
    app->startTickTimer();
}

TEST_F(ViewModeFixture, AFailingViewModeListenerStopsAtTheButton)
{
    SignalSaferGroup failing;
    failing.connectFunction(IViewService2D::service()->viewModeChanged,
                            [](bool, bool) { throw std::runtime_error("listener failed"); });
    form()._btn3d->click();
    DeferredCallQueue::run();
    form()._btn2d->click(); // must not unwind into Qt
    EXPECT_TRUE(window->frame2D()->isVisible());
    EXPECT_FALSE(window->frame3D()->isVisible());
}

TEST_F(ViewModeFixture, NewTakesThe3DToolOutOfItsSlot)
{
    Tool3D tool3d;
    IView3DService::instance()->setHandler(&tool3d, 1);
    newDesign();
    EXPECT_EQ(IView3DService::instance()->handler(1), nullptr);
    EXPECT_FALSE(tool3d.active);
}

// One layer manager serves both work areas. The side panel of the area shown again shows it
// once more, working on that area's view, rather than stay empty because the other area took it.
TEST_F(ViewModeFixture, EachWorkAreaShownAgainShowsTheLayerManagerInItsOwnMode)
{
    auto* container2d = window->frame2D()->findChild<QOperationPanel*>(QStringLiteral("_opContainer"));
    auto* container3d = window->frame3D()->findChild<QOperationPanel*>(QStringLiteral("_opPanel"));
    ASSERT_TRUE(container2d && container3d);
    const auto click = [this](QWidget* area, const char* name) {
        auto* button = area->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        DeferredCallQueue::run();
    };
    const struct {
        const char* step;
        std::function<void()> act;
        QOperationPanel* container; // the shown side panel that holds the manager, or none
        bool mode3d;
    } steps[] = {
        {"图层 in 2D", [&] { click(window->frame2D(), "_btnLayers"); }, container2d, false},
        {"3D", [&] { form()._btn3d->click(); }, nullptr, false},
        {"图层管理 in 3D", [&] { click(window->frame3D(), "_btnLayer3d"); }, container3d, true},
        {"2D", [&] { form()._btn2d->click(); }, container2d, false},
        {"3D again", [&] { form()._btn3d->click(); }, container3d, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        QLayerManager* manager = QLayerManager::instance();
        if (!s.container) {
            EXPECT_NE(container3d->panel(), manager) << "never asked for in 3D";
            continue;
        }
        EXPECT_EQ(s.container->panel(), manager);
        EXPECT_EQ(manager->parentWidget(), s.container);
        EXPECT_TRUE(manager->isVisible());
        EXPECT_EQ(manager->geometry(), s.container->rect());
        EXPECT_EQ(manager->isMode3D(), s.mode3d);
        EXPECT_EQ(manager->contextMenu()->actions().first()->text().toStdString(),
                  s.mode3d ? "隐藏(3D)" : "隐藏(2D平面图)");
        // What the user sees there: the tree of the design's layers, not an empty panel.
        const QImage shown = s.container->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 2) << "the side panel shows nothing";
    }
}

// Closed from outside (a window manager's close button), the 3D window of 2D+3D used to leave
// 2D+3D lit with no 3D window anywhere, and a click on it did nothing.
TEST_F(ViewModeFixture, ClosingTheThreeDWindowOfTwoDAndThreeDGoesBackTo2D)
{
    form()._btn2d3d->click();
    DeferredCallQueue::run();
    ASSERT_TRUE(window->frame3D()->isVisible());
    QPointer<QWidget> detached = window->window3D();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->windowHandle()->transientParent(), window->windowHandle())
        << "a window manager would let the main window cover it";

    EXPECT_FALSE(detached->close()) << "the window only hides";
    EXPECT_FALSE(window->frame3D()->isVisible());
    EXPECT_EQ(window->frame3D()->parentWidget(), window.get()) << "the frame went with the window";
    EXPECT_TRUE(window->frame2D()->isVisible());
    EXPECT_FALSE(enabled2d());
    EXPECT_TRUE(enabled3d());
    EXPECT_TRUE(enabled2d3d());
    EXPECT_EQ(emitted, (Modes{{true, true}, {false, true}})) << "the 3D listeners hear that the view went";

    form()._btn2d3d->click();
    EXPECT_TRUE(window->frame3D()->isVisible());
    EXPECT_FALSE(enabled2d3d());
}

// A window manager minimises the 3D window of 2D+3D with the main window. The main window's own
// minimise button used to put the program back in 2D with the main window up again, as if the
// 3D window had been minimised alone; only that still goes back to 2D.
TEST_F(ViewModeFixture, MinimisedByTheMainWindowsButtonTheProgramKeepsTwoDAndThreeD)
{
    form()._btn2d3d->click();
    DeferredCallQueue::run();
    ASSERT_NE(window->window3D(), nullptr);

    form().minimizeButton->click();
    EXPECT_TRUE(window->isMinimized());
    // The window manager takes the 3D window along.
    window->window3D()->setWindowState(Qt::WindowMinimized);
    DeferredCallQueue::run();
    EXPECT_NE(window->window3D(), nullptr);
    EXPECT_FALSE(enabled2d3d());
    EXPECT_TRUE(window->isMinimized()) << "the main window came back by itself";

    // Brought back, both windows come back; then the 3D window alone is minimised.
    window->setWindowState(Qt::WindowNoState);
    window->window3D()->setWindowState(Qt::WindowNoState);
    window->window3D()->setWindowState(Qt::WindowMinimized);
    DeferredCallQueue::run();
    EXPECT_EQ(window->window3D(), nullptr);
    EXPECT_FALSE(enabled2d());
    EXPECT_TRUE(enabled2d3d());
    EXPECT_FALSE(window->isMinimized());
}

// A program too busy to read the windows' states while its window manager brings them back from
// the minimise button and then minimises the 3D window alone reads both as still minimised: it
// sees no change of state, only the native windows shown and gone again. That used to leave the
// program minimised; it goes back to 2D with the main window up.
TEST_F(ViewModeFixture, TheThreeDWindowMinimisedAloneSeenOnlyAsItsWindowGoingGoesBackToTwoD)
{
    form()._btn2d3d->click();
    DeferredCallQueue::run();
    QPointer<QWidget> detached = window->window3D();
    ASSERT_NE(detached, nullptr);
    form().minimizeButton->click();
    detached->setWindowState(Qt::WindowMinimized);
    DeferredCallQueue::run();
    // The main window's native window first, as the window manager takes a transient window's
    // main window first.
    const auto nativeWindowsShown = [&](bool shown) {
        for (QWidget* widget : {static_cast<QWidget*>(window.get()), detached.data()}) {
            QExposeEvent expose(shown ? QRegion(widget->rect()) : QRegion());
            QCoreApplication::sendEvent(widget->windowHandle(), &expose);
        }
        DeferredCallQueue::run();
    };
    nativeWindowsShown(false);
    ASSERT_NE(window->window3D(), nullptr) << "the minimise button's own minimise went back to 2D";
    ASSERT_TRUE(window->isMinimized());

    nativeWindowsShown(true);
    nativeWindowsShown(false);
    EXPECT_EQ(window->window3D(), nullptr);
    EXPECT_TRUE(enabled2d3d());
    EXPECT_FALSE(window->isMinimized());
}
