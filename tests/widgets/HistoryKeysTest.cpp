#include "widgets/HistoryKeys.h"

#include "foundation/CommandManager.h"
#include "support/ContextMenuPick.h"
#include "widgets/ShownValues.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A design of one number, and a window with a number box and a line box that show it, each
// writing a finished edit as one step, as the property panels do. The window has an undo
// shortcut of its own, as the main window has.
class HistoryKeysTest : public ::testing::Test
{
protected:
    // One step of the design: the value before and after.
    struct Write : ICommand {
        HistoryKeysTest* test;
        double before, after;
        Write(HistoryKeysTest* t, double b, double a) : test(t), before(b), after(a) {}
        void undo() override { test->store(before); }
        void redo() override { test->store(after); }
    };

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        number = new QDoubleSpinBox;
        number->setRange(0, 100000);
        number->setDecimals(0);
        number->setKeyboardTracking(false);
        line = new QLineEdit;
        layout->addWidget(number);
        layout->addWidget(line);
        auto* undo = new QAction(&window);
        undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QObject::connect(undo, &QAction::triggered, [this] { ++windowUndos; });
        window.addAction(undo);
        QObject::connect(number, qOverload<double>(&QDoubleSpinBox::valueChanged), [this](double typed) { write(typed); });
        QObject::connect(line, &QLineEdit::editingFinished, [this] {
            if (line->text().toDouble() != stored) {
                write(line->text().toDouble());
                textWritten(line);
            }
        });
        store(1200);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void route(ICommandManager* history)
    {
        routeHistoryKeys(&window, [history] { return history; });
    }
    void write(double value)
    {
        commands.push(new Write(this, stored, value));
        stored = value;
        show();
    }
    void store(double value)
    {
        stored = value;
        show();
    }
    // The boxes load the design as the panels do on every change.
    void show()
    {
        const QSignalBlocker quiet(number);
        showNumber(number, stored);
        showText(line, QString::number(stored));
    }
    void type(QWidget* box, const char* text, bool enter)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(text));
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
    }
    static QString shown(QWidget* box)
    {
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(box))
            return spin->text();
        return static_cast<QLineEdit*>(box)->text();
    }

    QWidget window;
    QDoubleSpinBox* number = nullptr;
    QLineEdit* line = nullptr;
    ICommandManager commands;
    double stored = 0;
    int windowUndos = 0;
};

} // namespace

// After an edit is finished in a box, Ctrl+Z there takes back that edit of the design and
// Ctrl+Y (or the platform's redo) brings it again, and the box shows the design's value each
// time: not the box's own text history, and not the window's undo as well.
TEST_F(HistoryKeysTest, AfterAFinishedEditTheKeysInTheBoxActOnTheDesign)
{
    route(&commands);
    for (QWidget* box : {static_cast<QWidget*>(number), static_cast<QWidget*>(line)}) {
        SCOPED_TRACE(box->metaObject()->className());
        store(1200);
        type(box, "2400", true);
        ASSERT_EQ(stored, 2400);
        ASSERT_EQ(commands.undoCount(), 1);

        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored, 1200);
        EXPECT_EQ(shown(box), QStringLiteral("1200"));
        EXPECT_EQ(windowUndos, 0) << "the window's undo ran too";

        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(stored, 2400);
        EXPECT_EQ(shown(box), QStringLiteral("2400"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(stored, 2400) << "the platform's redo key";
        EXPECT_EQ(shown(box), QStringLiteral("2400"));

        // Nothing left to undo: the box still shows the design.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored, 1200);
        EXPECT_EQ(shown(box), QStringLiteral("1200"));
        commands.clear();
    }
}

// Typing not yet entered is taken back by the first Ctrl+Z, which undoes nothing of the
// design; the next one undoes the edit before it.
TEST_F(HistoryKeysTest, TypingNotYetEnteredIsTakenBackBeforeTheDesignIsUndone)
{
    route(&commands);
    for (QWidget* box : {static_cast<QWidget*>(number), static_cast<QWidget*>(line)}) {
        SCOPED_TRACE(box->metaObject()->className());
        store(1200);
        type(box, "2400", true);
        type(box, "35", false);
        ASSERT_EQ(shown(box), QStringLiteral("35"));

        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown(box), QStringLiteral("2400"));
        EXPECT_EQ(stored, 2400);
        EXPECT_EQ(commands.undoCount(), 1);

        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stored, 1200);
        EXPECT_EQ(shown(box), QStringLiteral("1200"));
        // Leaving the box enters nothing: the typing is gone.
        window.setFocus();
        EXPECT_EQ(stored, 1200);
        EXPECT_EQ(commands.undoCount(), 0);
        commands.clear();
    }
}

// A box that edits no history (a setting) takes the keys all the same: its own text history
// would show a value that nothing holds.
TEST_F(HistoryKeysTest, WithoutAHistoryTheKeysOnlyTakeTypingBack)
{
    route(nullptr);
    type(line, "2400", true);
    type(line, "3600", true);
    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(line->text(), QStringLiteral("3600"));
    EXPECT_EQ(stored, 3600);
    EXPECT_EQ(windowUndos, 0);
}

// The undo and redo entries of a box's context menu act as the keys do: on the design, with
// the typing not yet entered taken back first, never on the box's own text history, which
// would leave the box showing a value the design does not hold.
TEST_F(HistoryKeysTest, TheUndoAndRedoEntriesOfABoxsMenuActOnTheDesign)
{
    route(&commands);
    const QString undo = QStringLiteral("&Undo"), redo = QStringLiteral("&Redo");
    for (QWidget* box : {static_cast<QWidget*>(number), static_cast<QWidget*>(line)}) {
        SCOPED_TRACE(box->metaObject()->className());
        store(1200);
        const ContextMenuEntry nothing = pickFromContextMenu(box, undo);
        ASSERT_TRUE(nothing.found) << "no undo entry in the menu";
        EXPECT_FALSE(nothing.enabled) << "nothing to undo, yet the entry is enabled";

        type(box, "2400", true);
        ASSERT_EQ(stored, 2400);
        EXPECT_TRUE(pickFromContextMenu(box, undo).enabled);
        EXPECT_EQ(stored, 1200);
        EXPECT_EQ(shown(box), QStringLiteral("1200"));
        EXPECT_EQ(commands.undoCount(), 0);
        EXPECT_TRUE(pickFromContextMenu(box, redo).enabled);
        EXPECT_EQ(stored, 2400);
        EXPECT_EQ(shown(box), QStringLiteral("2400"));

        // Typing not yet entered: the undo entry takes it back and undoes nothing.
        type(box, "35", false);
        EXPECT_TRUE(pickFromContextMenu(box, undo).enabled);
        EXPECT_EQ(shown(box), QStringLiteral("2400"));
        EXPECT_EQ(stored, 2400);
        EXPECT_EQ(commands.undoCount(), 1);
        commands.clear();
    }
}
