/*
 * Drives the slider with hand-made mouse events and records what it emits. A drag changes the
 * value by the pointer's shift divided by the travel, clamped to 0 to 1. setValue moves the arrow
 * without emitting, and a move counts only between a press and its release.
 */
#include "widgets/QVellSlider.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct SliderFixture : ::testing::Test {
    QVellSlider slider;
    std::vector<float> emitted;

    void SetUp() override
    {
        // The drag test needs an even travel: with an odd one, half of it would be cut to a whole
        // pixel, an error of over 0.002 against a tolerance of 1e-6.
        slider.resize(211, 20);
        slider.valueChanged.connect([this](float v) { emitted.push_back(v); });
    }
    // The pixels the arrow can move across: the slider's width less the arrow's own.
    int travel() const { return slider.width() - slider.arrowRect().width(); }
    void send(QEvent::Type type, int x, Qt::MouseButtons buttons)
    {
        // A move event names no button as its cause; the buttons held are passed separately.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(x, 10), slider.mapToGlobal(QPoint(x, 10)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &event);
    }
    void drag(int fromX, int byX)
    {
        send(QEvent::MouseButtonPress, fromX, Qt::LeftButton);
        send(QEvent::MouseMove, fromX + byX, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, fromX + byX, Qt::NoButton);
    }
};

} // namespace

TEST_F(SliderFixture, ShipsItsPictures)
{
    const QRect arrow = slider.arrowRect();
    EXPECT_GT(arrow.width(), 0);
    EXPECT_GT(arrow.height(), 0);
}

TEST_F(SliderFixture, DragMovesByTheShareOfTheTravelAndClamps)
{
    struct Case {
        float start;
        double travels;
        float expected;
    };
    for (const Case& c : {Case{0.25f, 0.5, 0.75f}, Case{0.25f, 2.0, 1.0f}, Case{0.25f, -2.0, 0.0f},
                          Case{1.0f, -1.0, 0.0f}}) {
        slider.setValue(c.start);
        emitted.clear();
        // From 0.25, half the travel gives 0.75, while two travels would give 2.25 and stop at 1.
        drag(100, int(c.travels * travel()));
        EXPECT_NEAR(slider.value(), c.expected, 1e-6) << c.start << " by " << c.travels;
        // The press and the release must not emit, so the single move accounts for the one value.
        ASSERT_EQ(emitted.size(), 1u);
        EXPECT_NEAR(emitted.back(), c.expected, 1e-6);
    }
}

TEST_F(SliderFixture, SetValuePlacesTheArrowWithoutEmitting)
{
    slider.setValue(0.5f);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(slider.arrowRect().left(), travel() / 2);
}

TEST_F(SliderFixture, MovesWithoutAPressOrAfterTheReleaseDoNothing)
{
    slider.setValue(0.25f);
    send(QEvent::MouseMove, 150, Qt::NoButton);
    drag(50, 0);
    emitted.clear();
    send(QEvent::MouseMove, 180, Qt::NoButton);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_TRUE(emitted.empty());
}
