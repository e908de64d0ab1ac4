#include "ui/plan/PlanPictureFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// What a picture may take whatever the plan: 16,384 pixels a side, 128 MiB at 4 bytes a pixel.
constexpr int kSide = 16384;
constexpr double kPixels = 128.0 * 1024 * 1024 / 4;

// Scene units of a plan in metres.
QRectF metres(double x, double y, double w, double h)
{
    return QRectF(x * 70, y * 70, w * 70, h * 70);
}

bool fits(const QSize& size)
{
    return size.width() <= kSide && size.height() <= kSide && double(size.width()) * size.height() <= kPixels;
}

} // namespace

// Up to 16,384 pixels a side and 128 MiB the plan is drawn at 70 pixels a metre, inside a pixel
// of background and 20 transparent ones; beyond, at the largest scale that keeps within both.
TEST(PlanPictureFrameTest, ThePictureIsAtSeventyPixelsAMetreOrAsLargeAsItsBoundsAllow)
{
    struct Case {
        const char* what;
        QRectF scene;
        bool reduced;
    };
    const Case cases[] = {
        {"a flat", metres(-0.12, -1.02, 6.24, 5.14), false},
        {"a line", metres(0, 0, 12, 0), false},
        {"200 m wide, 1 m high: under the side", metres(0, 0, 200, 1), false},
        {"330 m square: the pixels", metres(0, 0, 330, 330), true},
        {"300 m wide, 10 m high: the side", metres(0, 0, 300, 10), true},
        {"10 km square", metres(-5000, -5000, 10000, 10000), true},
        {"10 km wide, 5 cm high", metres(0, 0, 10000, 0.05), true},
        {"far out", QRectF(0, 0, 2e39, 1e39), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlanPictureFrame frame = PlanPictureFrame::of(c.scene);
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_EQ(frame.isReduced(), c.reduced);
        EXPECT_TRUE(fits(frame.size)) << frame.size.width() << " x " << frame.size.height();
        const QSize drawn(int(std::ceil(c.scene.width() * frame.scale)), int(std::ceil(c.scene.height() * frame.scale)));
        EXPECT_EQ(frame.size, drawn + QSize(42, 42));
        if (c.reduced) {
            // The largest scale: a hundredth more would pass a bound.
            const double larger = frame.scale * 1.01;
            const QSize more(int(std::ceil(c.scene.width() * larger)) + 42,
                             int(std::ceil(c.scene.height() * larger)) + 42);
            EXPECT_FALSE(fits(more)) << more.width() << " x " << more.height();
        } else {
            EXPECT_EQ(frame.scale, 1);
        }
        EXPECT_EQ(frame.planPixels(), QRect(QPoint(20, 20), frame.size - QSize(40, 40)));
        // The plan's corners a pixel inside its background, plan y upwards.
        const QTransform toPicture = frame.toPicture();
        const QPointF upperLeft = toPicture.map(QPointF(c.scene.left(), c.scene.bottom()));
        const QPointF lowerRight = toPicture.map(QPointF(c.scene.right(), c.scene.top()));
        EXPECT_NEAR(upperLeft.x(), 21, 1e-6);
        EXPECT_NEAR(upperLeft.y(), 21, 1e-6);
        EXPECT_NEAR(lowerRight.x(), 21 + c.scene.width() * frame.scale, 1e-6 * frame.size.width());
        EXPECT_NEAR(lowerRight.y(), 21 + c.scene.height() * frame.scale, 1e-6 * frame.size.height());
    }
}

TEST(PlanPictureFrameTest, NoPlanOrOneThatNoNumberPlacesHasNoPicture)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QRectF& scene : {QRectF(), QRectF(0, 0, inf, 10), QRectF(nan, 0, 10, 10), QRectF(-inf, 0, inf, 1),
                                QRectF(0, 0, -5, 10)})
        EXPECT_TRUE(PlanPictureFrame::of(scene).isEmpty()) << scene.x() << " " << scene.width();
}
