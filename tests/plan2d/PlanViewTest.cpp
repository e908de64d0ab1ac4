/*
 * Sends wheel, key, mouse, drag and resize events through the driver and checks what the plan view
 * handles itself and what it passes to the tool. The tool is a RecordingHandler that writes its
 * calls into the shared log. Setting it as handler logs an activation, so a test either clears the
 * log afterwards or expects that entry first. Distances rest on one scale: a metre is 70 scene
 * units, which makes 70 pixels at zoom 1. The tip is also checked alone, in a bare scene.
 */
#include "PlanFixture.h"
#include "RecordingHandler.h"

#include "plan2d/QOpTip.h"

#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

using Log = std::vector<std::string>;

class PlanViewTest : public PlanFixture {
protected:
    Log log;
    // Declared after the log, which it is constructed with and writes to.
    RecordingHandler tool{log, "tool"};
};

TEST_F(PlanViewTest, PlainWheelZoomsAndModifiedWheelReachesTheTool)
{
    viewService.setHandler(&tool, 1);
    log.clear();

    // 120 is one notch of a wheel in Qt's units, and a notch changes the zoom by 0.25.
    driver->wheel({1, 1}, 120);
    EXPECT_FLOAT_EQ(view()->zoom(), 1.25f);
    driver->wheel({1, 1}, -120);
    EXPECT_FLOAT_EQ(view()->zoom(), 1.0f);
    EXPECT_TRUE(log.empty()) << "a plain wheel never reaches the tool";

    driver->wheel({1, 1}, 120, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(view()->zoom(), 1.0f);
    EXPECT_EQ(log, (Log{"tool.wheel"}));
    EXPECT_EQ(tool.lastModifiers, Qt::ShiftModifier);

    log.clear();
    // The vertical amount is 0 and the sideways one 120: no zoom in either direction, and nothing
    // for the tool either.
    driver->wheel({1, 1}, 0, {}, 120); // a sideways scroll
    EXPECT_FLOAT_EQ(view()->zoom(), 1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(PlanViewTest, ZoomKeysActOnRelease)
{
    viewService.setHandler(&tool, 1);
    log.clear();

    // Press and release are sent apart to show which of them zooms; key() further down sends both
    // at once.
    driver->keyPress(Qt::Key_Equal, {}, QStringLiteral("="));
    EXPECT_FLOAT_EQ(view()->zoom(), 1.0f);
    EXPECT_EQ(log, (Log{"tool.keyPress"})) << "the press passes on to the tool";
    driver->keyRelease(Qt::Key_Equal, {}, QStringLiteral("="));
    EXPECT_FLOAT_EQ(view()->zoom(), 1.25f);
    EXPECT_EQ(log, (Log{"tool.keyPress"})) << "the release is consumed";

    driver->key(Qt::Key_Minus, Qt::ControlModifier, QStringLiteral("-"));
    EXPECT_FLOAT_EQ(view()->zoom(), 1.0f) << "whatever modifiers are held";
}

TEST_F(PlanViewTest, ZoomStopsAtItsLimits)
{
    int steps = 0;
    // The bound of 100 ends the loop even if the zoom never stops growing.
    while (steps < 100) {
        const float before = view()->zoom();
        view()->zoomIn();
        // Exact comparison works because steps of 0.25 have no rounding error in a float.
        if (view()->zoom() == before)
            break;
        ++steps;
    }
    // From 1 to 8 in steps of 0.25: 7 / 0.25 = 28.
    EXPECT_EQ(steps, 28);
    EXPECT_FLOAT_EQ(view()->zoom(), 8.0f);
    EXPECT_DOUBLE_EQ(view()->transform().m11(), 8.0);
    // Negative because the view flips y to show the plan with y upwards.
    EXPECT_DOUBLE_EQ(view()->transform().m22(), -8.0);

    // More than enough steps: from 8 down to 0.25 takes 31, and the rest must change nothing.
    for (int i = 0; i < 100; ++i)
        view()->zoomOut();
    EXPECT_FLOAT_EQ(view()->zoom(), 0.25f);

    view()->setZoomPercent(150);
    EXPECT_FLOAT_EQ(view()->zoom(), 1.5f);
    view()->zoomIn();
    EXPECT_FLOAT_EQ(view()->zoom(), 1.75f);
    // The limit of 8 holds for zoomIn() but not here, where 1000 percent gives 10.
    view()->setZoomPercent(1000);
    EXPECT_FLOAT_EQ(view()->zoom(), 10.0f) << "the percentage is not bounded";
}

TEST_F(PlanViewTest, PlanIsShownYUpWithTheOriginNearTheBottomLeft)
{
    const QPoint origin = driver->pixelAt({0, 0});
    const QPoint metreRight = driver->pixelAt({1, 0});
    const QPoint metreUp = driver->pixelAt({0, 1});
    EXPECT_NEAR(origin.x(), 70, 1.5);
    EXPECT_NEAR(driver->viewport()->height() - origin.y(), 70, 1.5);
    // The differences are compared exactly, while the origin itself may be off by a pixel or so.
    EXPECT_EQ(metreRight - origin, QPoint(70, 0));
    EXPECT_EQ(metreUp - origin, QPoint(0, -70));

    const Vector2 world = view()->mapToWorld(metreRight);
    // A pixel is 1/70 m, about 0.014, so the tolerance of 0.02 allows for one pixel of rounding.
    EXPECT_NEAR(world.x, 1.0f, 0.02f);
    EXPECT_NEAR(world.y, 0.0f, 0.02f);
    // Scene and world share the direction of y: -35 / 70 = -0.5 keeps its sign, as the flip
    // belongs to the view's transform alone.
    EXPECT_NEAR(IView2D::sceneToWorld(70, -35).y, -0.5f, 1e-6f);
}

TEST_F(PlanViewTest, MiddleButtonPansWithoutReachingTheTool)
{
    viewService.setHandler(&tool, 1);
    log.clear();
    const int h = view()->horizontalScrollBar()->value();
    const int v = view()->verticalScrollBar()->value();

    driver->press({2, 2}, Qt::MiddleButton);
    EXPECT_TRUE(view()->isPanning());
    driver->movePixel(driver->pixelAt({2, 2}) + QPoint(30, -20));
    driver->wheel({2, 2}, 120);
    // The pan has carried the plan point {2, 2} along with the cursor, so the events sent there
    // from now on do not pan any further.
    driver->press({2, 2}, Qt::LeftButton);
    driver->release({2, 2}, Qt::LeftButton);
    driver->release({2, 2}, Qt::MiddleButton);

    // The plan follows the cursor: 30 pixels to the right lowers the horizontal value by 30, and
    // 20 upwards raises the vertical one by 20.
    EXPECT_EQ(view()->horizontalScrollBar()->value(), h - 30);
    EXPECT_EQ(view()->verticalScrollBar()->value(), v + 20);
    EXPECT_FLOAT_EQ(view()->zoom(), 1.0f) << "the wheel is ignored while panning";
    EXPECT_EQ(log, (Log{"tool.press", "tool.release"})) << "other buttons still reach the tool";
    EXPECT_FALSE(view()->isPanning());
}

TEST_F(PlanViewTest, ArrowKeysOnlyReachTheHandlers)
{
    viewService.setHandler(&tool, 1);
    const int h = view()->horizontalScrollBar()->value();
    driver->key(Qt::Key_Right);
    driver->key(Qt::Key_PageDown);
    // A QGraphicsView scrolls on arrow keys by default, so an unchanged value shows that the view
    // keeps them from that handling.
    EXPECT_EQ(view()->horizontalScrollBar()->value(), h);
    EXPECT_EQ(log, (Log{"tool.activate", "tool.keyPress", "tool.keyRelease", "tool.keyPress", "tool.keyRelease"}));
}

TEST_F(PlanViewTest, TipFollowsTheCursorWhileShown)
{
    view()->setTipText(QStringLiteral("长度"));
    ASSERT_TRUE(view()->tip()->isVisible());
    driver->move({2, 1});
    const QRectF box = view()->tip()->rect();
    // The cursor at {2, 1} is scene point (140, 70). The expected y uses the measured box, since
    // its height depends on the font.
    EXPECT_NEAR(view()->tip()->pos().x(), 140 - 0.5, 1.0);
    EXPECT_NEAR(view()->tip()->pos().y(), 70 - box.height() - 6.5, 1.0);

    view()->setTipText(QString());
    EXPECT_FALSE(view()->tip()->isVisible());
}

TEST(QOpTipTest, BoxFollowsTheTextAndStaysHidden)
{
    // Declared before the tip so that it is destroyed after it: a scene deletes the items it still
    // holds, and the tip lives on the stack.
    QGraphicsScene scene;
    QOpTip tip(nullptr, &scene);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.zValue(), 9999);
    // The tip's own flip cancels that of the plan view, so its text reads upright there.
    EXPECT_EQ(tip.transform(), QTransform::fromScale(1, -1));

    tip.setTipText(QStringLiteral("一行\n第二行更长一些"));
    const QRectF twoLines = tip.rect();
    tip.setTipText(QStringLiteral("短"));
    const QRectF oneLine = tip.rect();
    // Setting a text on the tip alone does not show it; the view's setTipText() does.
    EXPECT_FALSE(tip.isVisible());
    EXPECT_GT(twoLines.height(), oneLine.height());
    EXPECT_GT(twoLines.width(), oneLine.width());
    EXPECT_EQ(oneLine.topLeft(), QPointF(0, 0));
}

namespace {

// A drag of the URLs sent to the viewport: whether it was accepted, and what a drop passed
// to the drop handler.
struct DropResult {
    bool accepted = false;
    QString dropped;
};

DropResult dragAndDrop(PlanDriver& driver, const QList<QUrl>& urls)
{
    DropResult result;
    driver.view()->setDropHandler([&result](const QString& path) { result.dropped = path; });
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event can only come from its handling and not from its
    // initial state.
    enter.setAccepted(false);
    QApplication::sendEvent(driver.viewport(), &enter);
    result.accepted = enter.isAccepted();
    // Sent even when the drag was refused, so the drop has to turn down unfit URLs by itself.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(driver.viewport(), &drop);
    return result;
}

} // namespace

TEST_F(PlanViewTest, DropOfOneDesignFileGivesItsLocalPath)
{
    struct Case {
        QList<QUrl> urls;
        bool accepted;
        QString dropped;
    };
    // The suffix counts in either case and the path keeps its spelling. Two files are refused
    // although each would do alone, and so is a web address with the right suffix.
    const Case cases[] = {
        {{QUrl::fromLocalFile("/home/user/plans/flat.homx")}, true, "/home/user/plans/flat.homx"},
        {{QUrl::fromLocalFile("/home/user/FLAT.HOMX")}, true, "/home/user/FLAT.HOMX"},
        {{QUrl::fromLocalFile("/a.homx"), QUrl::fromLocalFile("/b.homx")}, false, ""},
        {{QUrl::fromLocalFile("/home/user/flat.dxf")}, false, ""},
        {{QUrl("http://example.com/flat.homx")}, false, ""},
    };
    for (const Case& c : cases) {
        const DropResult result = dragAndDrop(*driver, c.urls);
        EXPECT_EQ(result.accepted, c.accepted) << c.urls.first().toString().toStdString();
        EXPECT_EQ(result.dropped, c.dropped) << c.urls.first().toString().toStdString();
    }
}

TEST_F(PlanViewTest, ResizingRefitsTheScrollRangeAndKeepsThePlanInPlace)
{
    // Pixels count from the viewport's top left corner, so a larger window must show more to the
    // right and below without moving the plan.
    const QPoint origin = driver->pixelAt({0, 0});
    view()->resize(1000, 800);
    // Lets the pending resize and layout events take effect before the scroll bars are read.
    QApplication::processEvents();
    const QScrollBar* vertical = view()->verticalScrollBar();
    EXPECT_EQ(vertical->pageStep(), driver->viewport()->height());
    // The range ends where the bottom of the grid meets the bottom of the viewport.
    EXPECT_EQ(vertical->maximum() - vertical->minimum() + vertical->pageStep(), QHomeScene2D::gridSceneRect().height());
    EXPECT_EQ(driver->pixelAt({0, 0}), origin);
}
