#include "render_view/ViewFixture.h"
#include "support/IdleFrames.h"

#include "platform/HeldKeys.h"
#include "render/TestMeshes.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMeshManager.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <Overlay/OgreOverlay.h>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWheelEvent>

#include <functional>

#include <sys/resource.h>

namespace {

struct FrameCount {
    int frames = 0;
    void onFrame(float) { ++frames; }
};

// Runs the application tick for up to ms milliseconds, and at least a few ticks, so that a
// starved process still gathers the pacer's step; the change comes before each tick when one
// is given. Returns the frames rendered.
int tickFor(int ms, const std::function<void()>& change = {})
{
    FrameCount count;
    RenderEngine::frameSignal.connect(&count, &FrameCount::onFrame);
    QElapsedTimer clock;
    clock.start();
    for (int ticks = 0; clock.elapsed() < ms || ticks < 4; ++ticks) {
        if (change)
            change();
        RenderEngine::instance()->frameStep();
        QTest::qWait(16);
    }
    RenderEngine::frameSignal.disconnect(&count, &FrameCount::onFrame);
    return count.frames;
}

// Runs the application tick, each after 16 ms of the event loop, until `done` holds: as long
// as a machine loaded by other work needs, up to a minute, which only a fault reaches.
// Whether it held.
bool tickUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        RenderEngine::instance()->frameStep();
        QTest::qWait(16);
    }
    return true;
}

// Ticks until the view draws its first frame (the software renderer links its programs for
// it): whether it came.
bool firstFrame()
{
    FrameCount count;
    RenderEngine::frameSignal.connect(&count, &FrameCount::onFrame);
    const bool drawn = tickUntil([&] { return count.frames >= 1; });
    RenderEngine::frameSignal.disconnect(&count, &FrameCount::onFrame);
    return drawn;
}

// Counts the frames drawn at one size of the render window.
struct FramesAtSize {
    int width;
    int height;
    int frames = 0;
    void onFrame(float)
    {
        const RenderWindowSize size = RenderEngine::instance()->windowSize();
        frames += size.width == width && size.height == height;
    }
};

// Runs the application tick `ticks` times, each after 16 ms of the event loop, as the
// program's tick timer does.
void runTicks(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        QTest::qWait(16);
        RenderEngine::instance()->frameStep();
    }
}

struct RecordingTool : IView3DEventHandler
{
    bool mousePressed(View3DMouseEvent* e, IView3D*) override { return keep(e, "press"); }
    bool mouseReleased(View3DMouseEvent* e, IView3D*) override { return keep(e, "release"); }
    bool mouseMoved(View3DMouseEvent* e, IView3D*) override { return keep(e, "move"); }
    bool wheelTurned(View3DMouseEvent* e, IView3D*) override { return keep(e, "wheel"); }
    bool keyPressed(View3DKeyEvent* e, IView3D*) override
    {
        keys.push_back(*e);
        return true;
    }
    bool keyReleased(View3DKeyEvent*, IView3D*) override
    {
        ++releases;
        return true;
    }
    bool keep(View3DMouseEvent* e, const char* kind)
    {
        mice.push_back(*e);
        kinds.push_back(kind);
        return true;
    }
    std::vector<View3DMouseEvent> mice;
    std::vector<std::string> kinds;
    std::vector<View3DKeyEvent> keys;
    int releases = 0;
};

using Q3DViewGlTest = ViewFixture;

} // namespace

TEST_F(Q3DViewGlTest, StartsInsideTheViewWithItsSizeAndAspect)
{
    RenderEngine* engine = RenderEngine::instance();
    int announced = 0;
    engine->initialised.connect([&] { ++announced; });
    ASSERT_TRUE(view->startEngine());
    EXPECT_EQ(engine->windowSize().width, 800);
    EXPECT_EQ(engine->windowSize().height, 600);
    EXPECT_EQ(engine->renderWindow()->getWidth(), 800u);
    EXPECT_EQ(engine->renderWindow()->getHeight(), 600u);
    EXPECT_EQ(view->renderWidget()->geometry(), QRect(1, 1, 800, 600));
    EXPECT_FLOAT_EQ(ViewGlobals::camera->getAspectRatio(), 4.0f / 3.0f);
    EXPECT_EQ(announced, 1);
    // The scene the start leaves: a free camera node never picked, the sun on a node under
    // the root shining down and away, the overlay layer of the tools' labels shown.
    EXPECT_EQ(ViewGlobals::cameraNode->getParent(), nullptr);
    EXPECT_EQ(probeMask(ViewGlobals::cameraNode), 0u);
    EXPECT_EQ(ViewGlobals::sun->getParentSceneNode()->getParent(), ViewGlobals::sceneManager()->getRootSceneNode());
    EXPECT_LT(ViewGlobals::sun->getDerivedDirection().distance(Ogre::Vector3(-0.1f, -1, 1).normalisedCopy()), 1e-5f);
    ASSERT_NE(ViewGlobals::widgetsOverlay, nullptr);
    EXPECT_TRUE(ViewGlobals::widgetsOverlay->isVisible());
    EXPECT_NE(ViewGlobals::prober, nullptr);
    // A second start is refused and announces nothing.
    EXPECT_FALSE(view->startEngine());
    EXPECT_EQ(announced, 1);

    // The centre of the view is where the camera looks.
    ViewGlobals::setCameraPosition(Ogre::Vector3(0, -10, 2));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, 0));
    const Ogre::Vector2 centre = ViewGlobals::worldToScreen(Ogre::Vector3(0, 5, 2));
    EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-2f);
    const Ogre::Ray ray = view->cameraRayAt(400, 300);
    EXPECT_LT(ray.getDirection().distance(Ogre::Vector3(0, 1, 0)), 1e-4f);

    // Hidden: no frames; shown: frames at the fixed pace while the camera moves on every tick.
    EXPECT_EQ(tickFor(150), 0);
    engine->setEnabled(true);
    // The first frames link the programs; the pace is what follows them. A software renderer
    // under load may draw slower than the pace, never faster.
    tickFor(300);
    const auto move = [] { ViewGlobals::setCameraPosition(ViewGlobals::cameraPosition() + 0.01f); };
    EXPECT_LE(tickFor(1000, move), 32) << "faster than the pace";
    // Frame after frame while the camera moves, however slowly a loaded machine draws them.
    FrameCount moving;
    RenderEngine::frameSignal.connect(&moving, &FrameCount::onFrame);
    EXPECT_TRUE(tickUntil([&] {
        move();
        return moving.frames >= 3;
    })) << moving.frames << " frames in a minute";
    RenderEngine::frameSignal.disconnect(&moving, &FrameCount::onFrame);
}

// With nothing changing the view draws nothing, so it costs no processor time; each kind of
// change that shows draws it again, and it is idle again after.
TEST_F(Q3DViewGlTest, AnIdleViewDrawsOnlyWhenWhatShowsChanges)
{
    ASSERT_TRUE(view->startEngine());
    RenderEngine* engine = RenderEngine::instance();
    engine->setEnabled(true);
    EXPECT_TRUE(firstFrame()) << "no first frame within a minute";
    EXPECT_TRUE(staysIdle(view->renderWidget()->windowHandle(), RenderEngine::frameSignal, runTicks)) << "left alone";

    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 5, 0));
    Ogre::Entity* cube = scene->createEntity(makeTwoPartCube("idleViewCube"));
    node->attachObject(cube);
    RecordingTool tool;
    QWidget* target = view->renderWidget();
    // The view frame around the render widget takes a pixel on each side.
    FramesAtSize resized{700, 500};
    RenderEngine::frameSignal.connect(&resized, &FramesAtSize::onFrame);
    struct Change {
        const char* name;
        std::function<void()> make;
        bool draws;
        // What shows that the change has been drawn, when more than a frame after it: the
        // render window follows a resize of the view about a second after the last one, and
        // only a frame at the new size shows it.
        std::function<bool()> drawn = {};
    };
    const Change changes[] = {
        {"camera move", [] { ViewGlobals::setCameraPosition(Ogre::Vector3(0, -5, 2)); }, true},
        {"camera turn", [] { ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, -0.2f)); }, true},
        {"hover highlight", [&] { engine->setHighlightTargets({cube}, nullptr); }, true},
        {"the same hover highlight", [&] { engine->setHighlightTargets({cube}, nullptr); }, false},
        {"hover highlight gone", [&] { engine->setHighlightTargets({}, nullptr); }, true},
        {"selection outline", [&] { engine->setSelectionOutline({cube}, node); }, true},
        {"a tool comes", [&] { service.setHandler(&tool, 1); }, true},
        {"pointer over the view",
         [&] {
             QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(target, &move);
         },
         true},
        {"a tool goes", [&] { service.removeHandler(&tool, 1); }, true},
        {"expose", [&] { target->repaint(); }, true},
        {"resize", [&] { view->resize(702, 502); }, true, [&] { return resized.frames >= 1; }},
        {"hidden and shown", [&] {
             engine->setEnabled(false);
             engine->setEnabled(true);
         }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Other tests' windows on a shared X server expose the view now and then, and the
        // frame after an expose is rightly drawn: any other comes from the change.
        FrameCauses causes(view->renderWidget()->windowHandle(), RenderEngine::frameSignal);
        change.make();
        if (change.draws) {
            const std::function<bool()> drawn = change.drawn ? change.drawn : [&] { return causes.frames() >= 1; };
            EXPECT_TRUE(tickUntil(drawn)) << "not drawn within a minute";
        } else {
            tickFor(200);
            EXPECT_EQ(causes.unexcused(), 0) << "a frame no expose explains";
        }
        EXPECT_TRUE(staysIdle(view->renderWidget()->windowHandle(), RenderEngine::frameSignal, runTicks)) << "idle again";
    }
    RenderEngine::frameSignal.disconnect(&resized, &FramesAtSize::onFrame);
    engine->setHighlightTargets({}, nullptr);
    engine->setSelectionOutline({}, nullptr);
    scene->destroySceneNode(node);
    scene->destroyEntity(cube);
    Ogre::MeshManager::getSingleton().remove("idleViewCube", Ogre::RGN_DEFAULT);
}

// The frame step runs on the GUI thread, whose event loop the application tick's timer already
// paces: left alone it returns at once instead of waiting, so the events between ticks are not
// held up. Counted in the thread's voluntary context switches, which every wait makes and no
// other load on the machine adds to.
TEST_F(Q3DViewGlTest, AnIdleFrameStepNeverWaits)
{
    ASSERT_TRUE(view->startEngine());
    RenderEngine* engine = RenderEngine::instance();
    engine->setEnabled(true);
    EXPECT_TRUE(firstFrame()) << "no first frame within a minute";
    ASSERT_TRUE(staysIdle(view->renderWidget()->windowHandle(), RenderEngine::frameSignal, runTicks));
    FrameCount count;
    RenderEngine::frameSignal.connect(&count, &FrameCount::onFrame);
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    // No events run in between, so nothing asks for a frame.
    for (int i = 0; i < 100; ++i)
        engine->frameStep();
    getrusage(RUSAGE_THREAD, &after);
    RenderEngine::frameSignal.disconnect(&count, &FrameCount::onFrame);
    EXPECT_EQ(count.frames, 0);
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 10);
}

TEST_F(Q3DViewGlTest, TheCameraHandlerTheSceneRegistersTakesSlotZeroUntilShutDown)
{
    struct Camera : IView3DEventHandler
    {
        explicit Camera(std::vector<std::string>& log) : log(log) {}
        ~Camera() { log.push_back("deleted"); }
        void activate() override { log.push_back("activated"); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    IView3DService::setCameraHandlerCreator([&log] { return std::make_shared<Camera>(log); });
    const bool started = view->startEngine();
    IView3DService::setCameraHandlerCreator({});
    ASSERT_TRUE(started);
    ASSERT_NE(service.handler(0), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"activated"});
    RenderEngine::instance()->shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"activated", "deleted"}));
    EXPECT_EQ(service.handler(0), nullptr);
}

TEST_F(Q3DViewGlTest, ARefusedCapabilityLeavesTheEngineDark)
{
    RenderEngine* engine = RenderEngine::instance();
    int announced = 0;
    engine->initialised.connect([&] { ++announced; });
    engine->setCapabilityCheck([](const Ogre::RenderSystemCapabilities&) { return std::string("RSC_TEST"); });
    EXPECT_FALSE(view->startEngine());
    EXPECT_FALSE(engine->isInitialised());
    EXPECT_EQ(engine->renderWindow(), nullptr);
    EXPECT_EQ(announced, 0);
    engine->setEnabled(true);
    EXPECT_EQ(tickFor(200), 0);
    // Resizes before a start change nothing.
    engine->resize(300, 200);
    EXPECT_EQ(engine->windowSize().width, 800);
}

TEST_F(Q3DViewGlTest, ResizeFollowsAndClampsToOnePixel)
{
    RenderEngine* engine = RenderEngine::instance();
    ASSERT_TRUE(view->startEngine());
    engine->resize(640, 0);
    EXPECT_EQ(engine->windowSize().width, 640);
    EXPECT_EQ(engine->windowSize().height, 1);
    EXPECT_FLOAT_EQ(ViewGlobals::camera->getAspectRatio(), 640.0f);
    engine->resize(500, 400);
    EXPECT_EQ(engine->renderWindow()->getWidth(), 500u);
    EXPECT_EQ(engine->renderWindow()->getHeight(), 400u);
    EXPECT_FLOAT_EQ(ViewGlobals::camera->getAspectRatio(), 1.25f);
}

TEST_F(Q3DViewGlTest, QtEventsBecomeInputRecords)
{
    RecordingTool tool;
    service.setHandler(&tool, 1);
    QWidget* target = view->renderWidget();

    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    ASSERT_EQ(tool.mice.size(), 1u);
    EXPECT_EQ(tool.kinds[0], "press");
    EXPECT_EQ(tool.mice[0].button, 1);
    EXPECT_EQ(tool.mice[0].x, 10);
    EXPECT_EQ(tool.mice[0].y, 20);
    EXPECT_EQ(target->window()->focusWidget(), target);

    // Dragged out past the left edge.
    QMouseEvent drag(QEvent::MouseMove, QPointF(-3, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drag);
    ASSERT_EQ(tool.mice.size(), 2u);
    EXPECT_EQ(tool.kinds[1], "move");
    EXPECT_EQ(tool.mice[1].x, -3);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(tool.kinds.back(), "release");
    EXPECT_EQ(tool.mice.back().button, 2);

    QWheelEvent towardsUser(QPointF(5, 5), QPointF(target->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &towardsUser);
    EXPECT_EQ(tool.kinds.back(), "wheel");
    EXPECT_EQ(tool.mice.back().wheelDelta, -120);
    EXPECT_EQ(tool.mice.back().modifiers, 1);
    const size_t records = tool.mice.size();
    QWheelEvent sideways(QPointF(5, 5), QPointF(target->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(120, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &sideways);
    EXPECT_EQ(tool.mice.size(), records);

    // QTest presses the modifier keys themselves first; they are records too.
    QTest::keyPress(target, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(tool.keys.empty());
    EXPECT_EQ(tool.keys.back().virtualKey, 0x41);
    EXPECT_EQ(tool.keys.back().modifiers, 3);
    const size_t keyRecords = tool.keys.size();
    QTest::keyPress(target, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(tool.keys.size(), keyRecords);
    QTest::keyRelease(target, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(tool.releases, 0);
    service.removeHandler(&tool, 1);
}

TEST_F(Q3DViewGlTest, HeldKeysFollowPressesReleasesAndFocus)
{
    QWidget* target = view->renderWidget();
    HeldKeys::clear();
    QTest::keyPress(target, Qt::Key_W);
    QTest::keyPress(target, Qt::Key_Shift);
    EXPECT_TRUE(HeldKeys::isHeld(0x57));
    EXPECT_TRUE(HeldKeys::isHeld(16));
    // An auto-repeat release is not the key going up.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(target, &repeat);
    EXPECT_TRUE(HeldKeys::isHeld(0x57));
    QTest::keyRelease(target, Qt::Key_W);
    EXPECT_FALSE(HeldKeys::isHeld(0x57));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(target, &focusOut);
    EXPECT_FALSE(HeldKeys::isHeld(16));
}
