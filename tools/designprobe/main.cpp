// DesignProbe DESIGN.homx: the program as it starts after its login (services, main window,
// engine), opening the design (read on a worker thread and made in slices, the event loop
// running until it is whole) and painting its plan, showing it in 3D, waiting for its plan
// items and 3D objects, running until the GUI thread is idle, showing the plan again as the
// event loop paints it, painting it once more, then once more scrolled to the middle of what
// the design holds and zoomed in there as far as the plan goes, exporting its picture as the
// 2D panel's PNG export does (until written), saving it as Ctrl+S does (until written) and
// opening what was saved again, editing it as a user does (UserActions.h: select everything,
// copy, move, save, delete, undo, redo, each step measured as the others), and closing the
// window as the program's end does. The design is opened from a copy of the file, which the
// save writes over. Prints one line of
// figures: the GUI thread's processor time (a redraw's: the whole process's, the software
// renderer's threads included) and the wall time of each step (the export's longest step and
// the peak memory it reached too), how long the event
// loop was kept from running in all and at most at once (the GUI thread also waits for the
// software renderer's threads), the longest frame in the processor time of all the process's
// threads, the peak memory of the process, and the texts of the message boxes shown
// (refusals). The close runs the event loop until the design has been taken down
// behind the hidden windows, as the program's end does, and counts as steps of its own.
// Run under an X server (xvfb-run) with the program's folder laid out beside it.
#include "app/Domivo.h"
#include "app/ProgramRegistration.h"
#include "app/QDomivoApp.h"
#include "app/Services.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"
#include "render/engine/DeviceCheck.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/CameraHandler.h"
#include "ui/GraphicsDeviceCheck.h"
#include "ui/plan/PlanExport.h"
#include "web/HttpTransport.h"
#include "widgets/AppStyleSheet.h"
#include "widgets/ShellResources.h"
#include "UserActions.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>

#include <OgreFrameListener.h>
#include <OgreRoot.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double threadSeconds()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Every thread's: the GUI thread's and the software renderer's.
double processSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The process's peak resident memory so far, in MiB.
double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// How long the event loop was kept from running, the GUI thread working or waiting for the
// renderer's threads: a short timer's late arrivals, the longest and all those past a tick.
// Between two arrivals the GUI thread ran one step (an event, a timer, a tick, or a call of the
// probe's own): the step that took the most of the thread's processor time is kept with its
// wall time, as a loaded machine stretches the wall time of every step alike.
struct Stall {
    QTimer timer;
    QElapsedTimer clock;
    double cpuAtLast = threadSeconds();
    qint64 longestMs = 0;
    qint64 blockedMs = 0;
    double longestStepCpu = 0;
    double longestStepWall = 0;
    // What the probe was doing when a step ended, and when the longest did.
    const char* phase = "the start";
    const char* longestStepPhase = "";
    // The longest step since the last restart of the span.
    double spanStepCpu = 0;
    double spanStepWall = 0;
    void startSpan() { spanStepCpu = spanStepWall = 0; }
    // The probe's own work, not the program's: taken off the step it falls in.
    qint64 discountedMs = 0;
    void discount(const double cpu, const double wall)
    {
        cpuAtLast += cpu;
        discountedMs += qint64(wall * 1000);
    }
    // A step measured by the probe itself, between two arrivals.
    void step(double cpu, double wall)
    {
        if (cpu > longestStepCpu) {
            longestStepCpu = cpu;
            longestStepWall = wall;
            longestStepPhase = phase;
        }
        if (cpu > spanStepCpu) {
            spanStepCpu = cpu;
            spanStepWall = wall;
        }
    }
    Stall()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 elapsed = clock.restart() - std::exchange(discountedMs, 0);
            const qint64 late = elapsed - 5;
            longestMs = std::max(longestMs, late);
            if (late > 16)
                blockedMs += late;
            const double cpu = threadSeconds();
            // A step of over a second says when it ended on the monotonic clock, so that a
            // profile taken on that clock (perf record -k CLOCK_MONOTONIC) can be cut to it.
            if (cpu - cpuAtLast > 1.0) {
                timespec now;
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "long step ended at %.6f: %.3f s cpu, %.3f s wall\n",
                             double(now.tv_sec) + double(now.tv_nsec) / 1e9, cpu - cpuAtLast, elapsed / 1000.0);
            }
            step(cpu - cpuAtLast, elapsed / 1000.0);
            cpuAtLast = cpu;
        });
        clock.start();
        timer.start();
    }
};

struct Step {
    double cpu = 0;
    double wall = 0;
};

// The engine's frames, each timed from its start to its end in the processor time of every
// thread: the software renderer's threads draw what the GUI thread only waits for, so that a
// frame can take seconds of processor time while the GUI thread's own step stays short. The
// longest is kept with its wall time and what the probe was doing.
struct FrameTimes : Ogre::FrameListener {
    const Stall& stall;
    double cpuAtStart = 0;
    QElapsedTimer wall;
    Step longest;
    const char* longestPhase = "no frame";

    explicit FrameTimes(const Stall& watched)
        : stall(watched)
    {
        Ogre::Root::getSingleton().addFrameListener(this);
    }
    ~FrameTimes() override { stop(); }
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;
    // Before the engine ends.
    void stop()
    {
        if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
            root->removeFrameListener(this);
    }
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        cpuAtStart = processSeconds();
        wall.start();
        return true;
    }
    bool frameEnded(const Ogre::FrameEvent&) override
    {
        const double cpu = processSeconds() - cpuAtStart;
        // Cut a profile to it as to a long step.
        if (cpu > 1.0) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "long frame ended at %.6f: %.3f s cpu, %.3f s wall\n",
                         double(now.tv_sec) + double(now.tv_nsec) / 1e9, cpu, wall.elapsed() / 1000.0);
        }
        if (cpu > longest.cpu) {
            longest = {cpu, wall.elapsed() / 1000.0};
            longestPhase = stall.phase;
        }
        return true;
    }
    std::string summary() const
    {
        char text[160];
        std::snprintf(text, sizeof text, "longest frame %.2fs cpu %.2fs wall in %s | ", longest.cpu, longest.wall,
                      longestPhase);
        return text;
    }
};

// The GUI thread's processor time, unless told to take the whole process's.
template <typename Work>
Step measure(Work work, double (*seconds)() = threadSeconds)
{
    const double cpu = seconds();
    QElapsedTimer wall;
    wall.start();
    work();
    return {seconds() - cpu, wall.elapsed() / 1000.0};
}

// The paints a widget gets while this lives.
struct PaintCount : QObject {
    int count = 0;
    explicit PaintCount(QWidget* widget)
    {
        if (widget)
            widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// Runs the event loop, waiting in it as the program does, for ms milliseconds or until quit.
void pump(int ms, QEventLoop* loop = nullptr)
{
    QEventLoop own;
    QEventLoop& running = loop ? *loop : own;
    QTimer::singleShot(ms, &running, &QEventLoop::quit);
    running.exec();
}

// The box a step shows: a refusal's text is kept, with any before it, and the box closed; the
// save prompt of a design changed by the user's actions is answered without a save.
void answerBox(QString& messages)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    if (QAbstractButton* discard = box->button(QMessageBox::Discard)) {
        discard->click();
        return;
    }
    if (!messages.contains(box->text()))
        messages += (messages.isEmpty() ? QString() : QStringLiteral(" / ")) + box->text();
    box->reject();
}

// One of the user's actions: its input given, the event loop run until the work it started
// has ended (behind the busy cursor) and the plan has painted what it did. The processor time
// counts the paint, the wall time the work alone.
userActions::Cost measureAction(Stall& stall, Domivo* window, const char* step, const std::function<void()>& input)
{
    stall.phase = step;
    stall.startSpan();
    QElapsedTimer wall;
    wall.start();
    const double cpu = threadSeconds();
    input();
    while (window->isBusy())
        pump(5);
    const double worked = wall.elapsed() / 1000.0;
    pump(200);
    return {threadSeconds() - cpu, worked, stall.spanStepCpu, stall.spanStepWall};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: DesignProbe DESIGN.homx\n");
        return 2;
    }
    // A copy of the design, which the save writes over.
    QTemporaryDir copies;
    const QString design = copies.filePath(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName());
    if (!copies.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[1]), design)) {
        std::fprintf(stderr, "DesignProbe: %s could not be copied\n", argv[1]);
        return 2;
    }
    initHttp();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    initAppDir();
    QDir(appFilePath("/")).mkdir(QStringLiteral("appState"));
    registerProgramClasses();
    QDomivoApp app(argc, argv);
    initShellResources();
    applyAppStyle(app);
    RenderEngine::instance();
    setDeviceInvalidCheck(isDeviceInvalid);
    IView3DService::setCameraHandlerCreator(createCameraHandler);
    createServices();
    auto* window = new Domivo;
    window->show();
    pump(1000);

    // A refusal shows a message box; it is read and closed. A file dialog is answered with a
    // file of a folder of the probe's own.
    QString message;
    QTemporaryDir files;
    // A file dialog that has not taken the file in a minute is a fault: it is closed and said.
    QTimer answer;
    QElapsedTimer asked;
    QObject::connect(&answer, &QTimer::timeout, [&message, &files, &asked] {
        if (!userActions::answerFileDialog(files.path())) {
            asked.invalidate();
            answerBox(message);
        } else if (!asked.isValid()) {
            asked.start();
        } else if (asked.elapsed() > 60000) {
            message += (message.isEmpty() ? QString() : QStringLiteral(" / ")) +
                       QStringLiteral("the file dialog did not take the file");
            qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        }
    });
    answer.start(50);

    // The plan view's viewport, painted whole at once by repaint().
    QWidget* plan = nullptr;
    if (IViewService2D* service = IViewService2D::service(); service && service->view()) {
        auto* view = qobject_cast<QAbstractScrollArea*>(service->view()->widget());
        plan = view ? view->viewport() : service->view()->widget();
    }

    Stall stall;
    FrameTimes frameTimes(stall);
    stall.phase = "the open";
    // Until the design is whole, or refused.
    const Step open = measure([&] {
        window->doOpen(design);
        while (window->isBusy())
            pump(5);
    });
    std::fprintf(stderr, "probe: opened in %.2fs\n", open.cpu);
    // The plan the open shows, as the event loop paints it (the longest step meanwhile).
    Step planFirst;
    {
        PaintCount paints(plan);
        stall.phase = "the plan after the open";
        stall.startSpan();
        pump(200);
        planFirst = {stall.spanStepCpu, stall.spanStepWall};
        std::fprintf(stderr, "probe: plan painted %d times after the open, its longest step %.2fs\n", paints.count,
                     planFirst.cpu);
    }
    const double openPeak = peakMiB();

    int frames = 0;
    QEventLoop firstFrame;
    RenderEngine::frameSignal.connect(
        [&frames, &firstFrame](float) {
            // The frame is drawn in the tick that announced it: the loop ends after the tick.
            if (++frames == 1)
                QTimer::singleShot(0, &firstFrame, &QEventLoop::quit);
        },
        0.5f);
    const qint64 blockedBeforeFirst = stall.blockedMs;
    stall.phase = "the first frame";
    const Step first = measure([&] {
        window->on3dClick();
        pump(600000, &firstFrame);
    });
    const qint64 firstBlocked = stall.blockedMs - blockedBeforeFirst;
    const double firstPeak = peakMiB();
    std::fprintf(stderr, "probe: first frame after %.2fs\n", first.cpu);

    // A large design's plan items and 3D objects come a slice per tick after the open and the
    // first frame: until they are all there.
    auto* scene3d = dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    IView2D* view2d = IViewService2D::registeredView();
    auto* planScene = view2d ? qobject_cast<QHomeScene2D*>(view2d->scene()) : nullptr;
    const qint64 blockedBeforeBuilt = stall.blockedMs;
    stall.phase = "the build";
    const Step built = measure([&] {
        while ((scene3d && scene3d->isBuilding()) || (planScene && planScene->isMakingItems()))
            pump(50);
    });
    const qint64 builtBlocked = stall.blockedMs - blockedBeforeBuilt;

    // Until the GUI thread has used less than a tenth of a second in two seconds and the event
    // loop was not kept waiting longer either, or a minute.
    const int firstFrames = frames;
    const qint64 blockedBeforeSettle = stall.blockedMs;
    stall.phase = "the settling";
    const Step settle = measure([&] {
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 60000) {
            const int before = frames;
            const double cpu = threadSeconds();
            const qint64 blocked = stall.blockedMs;
            pump(2000);
            std::fprintf(stderr, "probe: %.2fs of the GUI thread, %.2fs blocked and %d frames in two seconds\n",
                         threadSeconds() - cpu, (stall.blockedMs - blocked) / 1000.0, frames - before);
            if (threadSeconds() - cpu < 0.1 && stall.blockedMs - blocked < 100)
                break;
        }
    });
    const double settlePeak = peakMiB();
    const qint64 settleBlocked = stall.blockedMs - blockedBeforeSettle;

    // A frame drawn again, as any change in the view asks: the processor time of the whole
    // process, as the software renderer's threads draw it, and the wall time; the middle of
    // DESIGNPROBE_REDRAWS of them (1 unless set), by processor time.
    const auto drawAgain = [&] {
        const int before = frames;
        QEventLoop drawn;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (frames > before)
                drawn.quit();
        });
        poll.start(1);
        RenderEngine::requestFrame();
        pump(60000, &drawn);
    };
    stall.phase = "a redraw";
    std::vector<Step> redraws;
    for (int i = 0; i < std::max(1, qEnvironmentVariableIntValue("DESIGNPROBE_REDRAWS")); ++i)
        redraws.push_back(measure(drawAgain, processSeconds));
    std::sort(redraws.begin(), redraws.end(), [](const Step& a, const Step& b) { return a.cpu < b.cpu; });
    const Step redraw = redraws[redraws.size() / 2];

    // The plan shown again, as the event loop paints it after the click (the longest step of
    // the showing), and then painted whole at once, as any change in the plan paints it anew.
    Step planShown;
    Step planRepaint;
    if (plan) {
        PaintCount paints(plan);
        stall.phase = "the plan's showing";
        stall.startSpan();
        window->on2dClick();
        pump(200);
        planShown = {stall.spanStepCpu, stall.spanStepWall};
        const int showingPaints = paints.count;
        stall.phase = "the plan's repaint";
        planRepaint = measure([&] { plan->repaint(); });
        std::fprintf(stderr, "probe: plan shown again in %d paints, its longest step %.2fs; repainted in %.2fs\n",
                     showingPaints, planShown.cpu, planRepaint.cpu);
    }
    // The plan scrolled to the middle of what the design holds, as a person looks at it, and
    // painted there: where the most items meet the view.
    Step planMiddle;
    Step planZoomed;
    if (auto* view = qobject_cast<QGraphicsView*>(view2d ? view2d->widget() : nullptr); view && planScene && plan) {
        QRectF held;
        const Step finding = measure([&] {
            // A floor or a pillar draws nothing itself: its parts do.
            for (QGraphicsItem* item : planScene->items())
                if (dynamic_cast<QBaseHomeGraphicsItem*>(item))
                    held |= item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
        });
        stall.discount(finding.cpu, finding.wall);
        stall.phase = "the plan at the middle";
        view->centerOn(held.center());
        pump(200);
        planMiddle = measure([&] { plan->repaint(); });
        // And zoomed in there as far as the plan goes, where each of the things stacked there
        // covers more of the view.
        stall.phase = "the plan zoomed in";
        view2d->setZoomPercent(int(Home2DView::kZoomMax * 100));
        view->centerOn(held.center());
        pump(200);
        planZoomed = measure([&] { plan->repaint(); });
        // The close's first step one of its own, not added to the probe's paint.
        pump(200);
    }
    // The plan exported as a picture, as the 2D panel's export writes it once its file is
    // chosen, until it is written and its box (if any) closed: its longest step and the peak
    // memory it reached.
    const QString openMessage = std::exchange(message, QString());
    stall.phase = "the export";
    stall.startSpan();
    const double peakBeforeExport = peakMiB();
    const QString picturePath =
        QDir::temp().filePath(QStringLiteral("designprobe_%1.png").arg(QCoreApplication::applicationPid()));
    const Step exported = measure([&] {
        bool ended = false;
        PlanExport::saveImage(picturePath, [&ended] { ended = true; });
        while (!ended)
            pump(5);
    });
    const Step exportLongest{stall.spanStepCpu, stall.spanStepWall};
    const double exportPeak = peakMiB();
    const qint64 exportBytes = QFileInfo(picturePath).size();
    QFile::remove(picturePath);
    const QString exportMessage = std::exchange(message, QString());

    // The design saved as Ctrl+S saves it, until written or refused: its longest step. Then the
    // file it wrote opened again, until whole or refused: its longest step, and the units it
    // weighs as the reader counted them.
    stall.phase = "the save";
    stall.startSpan();
    // A refused open leaves an untitled empty design, which is not saved.
    Step saved;
    if (window->path().isEmpty())
        message = QStringLiteral("not saved, the design is untitled");
    else
        saved = measure([&] {
            window->onSave();
            while (window->isBusy())
                pump(5);
        });
    const Step saveLongest{stall.spanStepCpu, stall.spanStepWall};
    const QString saveMessage = std::exchange(message, QString());
    stall.phase = "the reopen";
    stall.startSpan();
    const Step reopened = measure([&] {
        window->doOpen(design);
        while (window->isBusy())
            pump(5);
    });
    const Step reopenLongest{stall.spanStepCpu, stall.spanStepWall};
    const QString reopenMessage = std::exchange(message, openMessage);

    // The user's actions on the design opened again. DESIGNPROBE_ACTIONS=0 leaves them out.
    std::vector<userActions::Measured> actions;
    if (qEnvironmentVariable("DESIGNPROBE_ACTIONS") != QLatin1String("0"))
        actions = userActions::run(window, [&](const char* step, const std::function<void()>& input) {
            return measureAction(stall, window, step, input);
        });
    const qint64 longestStall = stall.longestMs;

    // The windows hide at once and the design is taken down behind them, a slice a tick, until
    // the window closes for good; then the window and the engine end, in a step of their own.
    bool closed = false;
    window->closing.connect([&closed] { closed = true; });
    stall.phase = "the close";
    stall.startSpan();
    const Step closeSteps = measure([&] {
        window->close();
        while (!closed || window->isVisible())
            pump(5);
    });
    const double closeSpanCpu = stall.spanStepCpu;
    const double closeSpanWall = stall.spanStepWall;
    frameTimes.stop();
    const Step closeEnd = measure([&] {
        delete window;
        RenderEngine::instance()->shutdown();
    });
    // After the last step no timer arrives: it is counted here.
    stall.phase = "the close's end";
    stall.step(closeEnd.cpu, closeEnd.wall);
    const Step close{closeSteps.cpu + closeEnd.cpu, closeSteps.wall + closeEnd.wall};
    const bool endLongest = closeEnd.cpu > closeSpanCpu;
    const double closeLongestCpu = endLongest ? closeEnd.cpu : closeSpanCpu;
    const double closeLongestWall = endLongest ? closeEnd.wall : closeSpanWall;
    const double longestStepCpu = stall.longestStepCpu;
    const double longestStepWall = stall.longestStepWall;
    std::printf("open %.2fs cpu %.2fs wall %.0f MiB | first frame %.2fs cpu %.2fs blocked (%.2fs wall) %.0f MiB | "
                "built %.2fs cpu %.2fs blocked (%.2fs wall) | settled %.2fs cpu %.2fs blocked (%.2fs wall) %.0f MiB | "
                "redraw %.2fs cpu %.2fs wall | longest stall %.2fs | longest step %.2fs cpu %.2fs wall in %s | %s"
                "close %.2fs cpu %.2fs wall (longest step %.2fs cpu %.2fs wall) | peak %.0f MiB | frames %d then %d | plan first %.2fs cpu %.2fs wall | "
                "plan shown %.2fs cpu %.2fs wall | plan repaint %.2fs cpu %.2fs wall | plan middle %.2fs cpu %.2fs wall | "
                "plan zoomed %.2fs cpu %.2fs wall | "
                "export %.2fs cpu %.2fs wall (longest step %.2fs cpu %.2fs wall) peak %.0f MiB (%.0f before) %lld bytes, "
                "its box: %s | save %.2fs cpu %.2fs wall (longest step %.2fs cpu %.2fs wall) %lld bytes, its box: %s | "
                "reopen %.2fs cpu %.2fs wall (longest step %.2fs cpu %.2fs wall), its box: %s%s | message: %s\n",
                open.cpu, open.wall, openPeak, first.cpu, firstBlocked / 1000.0, first.wall, firstPeak, built.cpu,
                builtBlocked / 1000.0, built.wall, settle.cpu,
                settleBlocked / 1000.0, settle.wall, settlePeak, redraw.cpu, redraw.wall, longestStall / 1000.0, longestStepCpu,
                longestStepWall, stall.longestStepPhase, frameTimes.summary().c_str(), close.cpu, close.wall, closeLongestCpu, closeLongestWall,
                peakMiB(), firstFrames, frames - firstFrames, planFirst.cpu, planFirst.wall, planShown.cpu,
                planShown.wall, planRepaint.cpu, planRepaint.wall, planMiddle.cpu, planMiddle.wall, planZoomed.cpu,
                planZoomed.wall, exported.cpu,
                exported.wall, exportLongest.cpu, exportLongest.wall, exportPeak, peakBeforeExport, exportBytes,
                exportMessage.isEmpty() ? "none" : exportMessage.toUtf8().constData(), saved.cpu, saved.wall,
                saveLongest.cpu, saveLongest.wall, static_cast<long long>(QFileInfo(design).size()),
                saveMessage.isEmpty() ? "none" : saveMessage.toUtf8().constData(), reopened.cpu, reopened.wall,
                reopenLongest.cpu, reopenLongest.wall, reopenMessage.isEmpty() ? "none" : reopenMessage.toUtf8().constData(),
                userActions::describe(actions).toUtf8().constData(),
                message.isEmpty() ? "none" : message.toUtf8().constData());
    return 0;
}
