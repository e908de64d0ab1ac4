#include "MainWindowFixture.h"
#include "support/ShippedStyle.h"

#include "plan2d/Home2DView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>

namespace {

// The zoom box of the plan's tool strip, in the shown main window with the program's style.
struct PlanZoomBoxTest : MainWindowFixture {
    QComboBox* box() const { return window->findChild<QComboBox*>(QStringLiteral("_cmbZoom")); }
    static Home2DView* plan() { return dynamic_cast<Home2DView*>(IViewService2D::registeredView()); }
    void press(const char* button) const { window->findChild<QToolButton*>(QString::fromLatin1(button))->click(); }

    // One notch of the wheel over the middle of the plan, forward or back.
    static void wheel(int notches)
    {
        QWidget* viewport = plan()->viewport();
        const QPoint at(viewport->width() / 2, viewport->height() / 2);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < box()->count(); ++i)
            texts << box()->itemText(i);
        return texts;
    }

    ShippedStyle style;
};

const QStringList kSteps{"25%", "50%", "75%", "100%", "125%", "150%", "200%", "300%", "400%"};

// The pixels of the area that stand out clearly from its most common colour: the strokes of
// its text. The area's edges are left out, where a frame may be drawn.
int inkPixels(const QImage& picture, const QRect& area)
{
    const QRect inner = area.adjusted(3, 3, -3, -3);
    QHash<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QRgb c = it.key();
        if (std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
                + std::abs(qBlue(c) - qBlue(background)) > 150)
            ink += it.value();
    }
    return ink;
}

} // namespace

// The box says the zoom the plan shows, however it was reached; a zoom between the box's
// steps is an entry of its own, in its place, while it lasts.
TEST_F(PlanZoomBoxTest, TheBoxSaysTheZoomThePlanShows)
{
    const struct {
        const char* action;
        std::function<void()> act;
        float zoom;
        const char* shown;
    } steps[] = {
        {"200% chosen", [&] { box()->setCurrentIndex(box()->findText("200%")); }, 2.0f, "200%"},
        {"the wheel back", [] { wheel(-1); }, 1.75f, "175%"},
        {"the wheel back again", [] { wheel(-1); }, 1.5f, "150%"},
        {"缩小", [&] { press("_btnZoomOut"); }, 1.25f, "125%"},
        {"缩小 again", [&] { press("_btnZoomOut"); }, 1.0f, "100%"},
        {"\"-\" released", [] { QTest::keyRelease(plan(), Qt::Key_Minus); }, 0.75f, "75%"},
        {"放大", [&] { press("_btnZoomIn"); }, 1.0f, "100%"},
        {"the wheel forward past the last step",
         [] {
             for (int i = 0; i < 40; ++i)
                 wheel(1);
         },
         8.0f, "800%"},
        {"25% chosen", [&] { box()->setCurrentIndex(box()->findText("25%")); }, 0.25f, "25%"},
        {"the wheel back at the first step", [] { wheel(-1); }, 0.25f, "25%"},
        {"the wheel forward", [] { wheel(1); }, 0.5f, "50%"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        EXPECT_FLOAT_EQ(plan()->zoom(), step.zoom);
        EXPECT_EQ(box()->currentText(), QString::fromLatin1(step.shown));
        QStringList expected = kSteps;
        if (!expected.contains(step.shown)) {
            int at = 0;
            while (at < expected.size() && expected[at].chopped(1).toInt() < QString(step.shown).chopped(1).toInt())
                ++at;
            expected.insert(at, step.shown);
        }
        EXPECT_EQ(entries(), expected);
    }
}

// Opened, the box's list draws its current entry as it draws the others: readable, not blank.
TEST_F(PlanZoomBoxTest, TheOpenListDrawsTheCurrentEntry)
{
    for (const int notches : {0, 1}) {
        SCOPED_TRACE(notches);
        box()->setCurrentIndex(box()->findText("150%"));
        wheel(notches);
        box()->showPopup();
        QAbstractItemView* list = box()->view();
        ASSERT_TRUE(list->isVisible());
        const QModelIndex current = list->model()->index(box()->currentIndex(), 0);
        ASSERT_EQ(list->currentIndex(), current);
        const QPixmap shown = list->window()->grab();
        QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
        shown.save(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/zoom-box-list-%1.png").arg(box()->currentText().chopped(1)));
        const QImage picture = shown.toImage();
        const QPoint corner = list->viewport()->mapTo(list->window(), QPoint());
        const auto rowOf = [&](int index) {
            return list->visualRect(list->model()->index(index, 0))
                .intersected(list->viewport()->rect())
                .translated(corner);
        };
        // As much of its text shows as of the entry above it, give or take the glyphs.
        const int above = inkPixels(picture, rowOf(box()->currentIndex() - 1));
        ASSERT_GT(above, 0);
        EXPECT_GT(inkPixels(picture, rowOf(box()->currentIndex())), above / 2) << box()->currentText().toStdString();
        box()->hidePopup();
    }
}
