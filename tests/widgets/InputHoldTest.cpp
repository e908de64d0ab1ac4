#include "widgets/InputHold.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a text field and a button, as the user meets them.
struct Window {
    QWidget widget;
    QLineEdit* edit = new QLineEdit(&widget);
    QPushButton* button = new QPushButton(QStringLiteral("go"), &widget);
    int clicks = 0;

    Window()
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(edit);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        widget.show();
        edit->setFocus();
    }
    // Types into the field, clicks the button and presses Space on it.
    void use()
    {
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
    }
};

Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

TEST(InputHoldTest, KeysAndClicksReachNoWindowWhileHeldAndTheCursorSaysBusy)
{
    Window window;
    const Qt::CursorShape before = overrideShape();
    {
        InputHold hold;
        window.use();
        EXPECT_TRUE(window.edit->text().isEmpty());
        EXPECT_EQ(window.clicks, 0);
        EXPECT_EQ(overrideShape(), Qt::BusyCursor);
    }
    EXPECT_EQ(overrideShape(), before);
    window.use();
    EXPECT_EQ(window.edit->text(), QStringLiteral("ab"));
    EXPECT_EQ(window.clicks, 2);
}

// A menu's shortcut is input as well: undo typed while a design is half made would edit it.
TEST(InputHoldTest, ShortcutsTriggerNothingWhileHeld)
{
    Window window;
    QAction action(&window.widget);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.widget.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });
    QApplication::setActiveWindow(&window.widget);
    {
        InputHold hold;
        QTest::keyClick(window.edit, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(triggered, 0);
    }
    QTest::keyClick(window.edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1) << "the key reaches the shortcut once the hold is gone";
}

// A box the program shows while it is busy (a failure told) must still be answered.
TEST(InputHoldTest, AModalBoxShownWhileHeldTakesItsInput)
{
    Window window;
    InputHold hold;
    QDialog box(&window.widget);
    box.setModal(true);
    auto* answer = new QLineEdit(&box);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    QTest::keyClicks(answer, QStringLiteral("ok"));
    EXPECT_EQ(answer->text(), QStringLiteral("ok"));
}
