/*
 * Opens the debug console and the widget spy by method name and checks how the window keeps them.
 * Both have no parent and stay the same object when shown again; showing the spy also refills its
 * tree.
 */
#include "MainWindowFixture.h"

#include "ui/QDebugConsole.h"
#include "ui/QWidgetSpy.h"

#include <QLabel>
#include <QMetaObject>
#include <QTreeWidget>

using MainWindowToolWindows = MainWindowFixture;

namespace {
// Items read as object name, then class in brackets, as in menuBg(QWidget); the whole text must
// match, at any depth.
bool listed(QWidgetSpy* spy, const QString& text)
{
    return !spy->treeWidget()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
}
} // namespace

// No control leads to these two: they are reached by name through the meta-object.
TEST_F(MainWindowToolWindows, DebugConsoleIsMadeOnceWithoutParentAndShownAgain)
{
    EXPECT_EQ(window->debugConsole(), nullptr);
    // The method is looked up by this string at run time, so a rename still compiles and fails
    // only when run.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showDebugConsole"));
    QDebugConsole* console = window->debugConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->parent(), nullptr);
    EXPECT_TRUE(console->isVisible());
    console->close();
    EXPECT_FALSE(console->isVisible());
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showDebugConsole"));
    EXPECT_EQ(window->debugConsole(), console);
    EXPECT_TRUE(console->isVisible());
}

TEST_F(MainWindowToolWindows, WidgetSpyRootsAtTheWindowAndRebuildsOnEveryShow)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showWidgetSpy"));
    QWidgetSpy* spy = window->widgetSpy();
    ASSERT_NE(spy, nullptr);
    EXPECT_EQ(spy->parent(), nullptr);
    EXPECT_TRUE(spy->isVisible());
    ASSERT_EQ(spy->treeWidget()->topLevelItemCount(), 1);
    EXPECT_EQ(QWidgetSpy::widgetOf(spy->treeWidget()->topLevelItem(0)), window.get());
    EXPECT_TRUE(listed(spy, "menuBg(QWidget)"));

    auto* added = new QLabel(window.get());
    added->setObjectName("addedLater");
    // The tree is a snapshot: a label made after it was filled is missing until the next show.
    EXPECT_FALSE(listed(spy, "addedLater(QLabel)"));
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "showWidgetSpy"));
    EXPECT_EQ(window->widgetSpy(), spy);
    // Still one root: the rebuild replaces the old tree instead of adding a second.
    EXPECT_EQ(spy->treeWidget()->topLevelItemCount(), 1);
    EXPECT_TRUE(listed(spy, "addedLater(QLabel)"));
}
