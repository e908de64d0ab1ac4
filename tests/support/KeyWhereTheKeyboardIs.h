#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// A key as the keyboard delivers it: to the widget that has the keyboard, else to the active
// window; never to a widget the test picks.
inline void pressKeyWhereTheKeyboardIs(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window is active";
    QTest::keyClick(target, key);
}
