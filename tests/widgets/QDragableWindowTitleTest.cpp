/*
 * Plays one press, move and release on a title inside its target window, and checks that the
 * window follows the pointer between one start signal and one finish signal.
 */
#include "widgets/QDragableWindowTitle.h"

#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(QDragableWindowTitle, DragMovesTheTargetWindowAndBracketsTheDragWithSignals)
{
    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    auto* title = new QDragableWindowTitle(&window);
    title->setGeometry(50, 0, 300, 25);
    title->setTargetWindow(&window);
    window.show();
    // Read after the show, as a window manager may place the window elsewhere than asked.
    const QPoint start = window.pos();
    QSignalSpy started(title, &QDragableWindowTitle::dragStarted);
    QSignalSpy finished(title, &QDragableWindowTitle::dragFinished);

    QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(title->isDragging());
    // From the press at (10, 10) to (40, 5) the pointer shifts by (30, -5), and the global
    // position carries the same shift.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 5), title->mapToGlobal(QPoint(10, 10)) + QPoint(30, -5),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(title, &move);
    EXPECT_EQ(window.pos(), start + QPoint(30, -5));
    EXPECT_EQ(finished.count(), 0);

    QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(title->isDragging());
}
