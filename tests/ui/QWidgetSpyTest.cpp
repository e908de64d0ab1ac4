/*
 * Exercises QWidgetSpy: its fixed form, the tree it builds from a root widget, and the geometry
 * text and translucent overlay that a clicked item produces. Apart from the form test, each case
 * builds its own SpiedWindow, hands the window to setRootWidget and then finds tree items by their
 * text, the object name followed by the class name in parentheses. widgetOf leads from an item
 * back to its widget, or to null once that widget is destroyed.
 */
#include "ui/QWidgetSpy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Column 0 of the direct children only, in tree order, so the comparisons below also fix the order
// of siblings. The item must not be null.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text)
{
    // The recursive flag is needed to reach nested items such as the label under the box; without
    // it only top-level items are matched.
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A window with a container holding a laid-out button and a label at (10, 20), 100 x 30.
struct SpiedWindow {
    QWidget window;
    // The initializers run in declaration order, so window must stay above container, and
    // container above label. Each parent deletes its children, so nothing here is deleted by hand.
    QWidget* container = new QWidget(&window);
    QPushButton* button = nullptr;
    QLabel* label = new QLabel(container);

    SpiedWindow()
    {
        window.setObjectName("main");
        window.resize(400, 300);
        window.move(50, 60);
        container->setObjectName("box");
        container->setGeometry(30, 40, 300, 200);
        auto* row = new QHBoxLayout(&window);
        row->setObjectName("row");
        // Created without a parent: addWidget makes it a child of the window, because the row is
        // already installed there. That happens after the container is created, hence box before
        // btn in the tree.
        button = new QPushButton("b");
        button->setObjectName("btn");
        row->addWidget(button);
        label->setGeometry(10, 20, 100, 30);
        // A child object that is no widget, there to show that the tree leaves it out.
        new QTimer(container);
    }
};

TEST(WidgetSpy, Form)
{
    QWidgetSpy spy;
    EXPECT_EQ(spy.size(), QSize(853, 615));
    EXPECT_EQ(spy.windowTitle(), "QWidgetSpy");
    EXPECT_EQ(spy.treeWidget()->geometry(), QRect(10, 10, 381, 581));
    EXPECT_EQ(spy.treeWidget()->headerItem()->text(0), "1");
    EXPECT_EQ(spy.plainTextEdit()->geometry(), QRect(410, 10, 421, 391));
    EXPECT_EQ(spy.hideIndicatorButton()->geometry(), QRect(410, 410, 101, 23));
    EXPECT_EQ(spy.hideIndicatorButton()->text(), "HideIndicator");
    QWidget* indicator = spy.indicator();
    // Without a parent the indicator is a top-level window, so its position is in screen
    // coordinates.
    EXPECT_EQ(indicator->parent(), nullptr);
    EXPECT_TRUE(indicator->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_DOUBLE_EQ(indicator->windowOpacity(), 0.4);
    EXPECT_FALSE(indicator->isVisible());
}

TEST(WidgetSpy, TreeListsWidgetsOnlyUnderTheirParents)
{
    SpiedWindow w;
    QWidgetSpy spy;
    spy.setRootWidget(&w.window);
    ASSERT_EQ(spy.treeWidget()->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = spy.treeWidget()->topLevelItem(0);
    EXPECT_EQ(root->text(0), "main(QWidget)");
    EXPECT_EQ(QWidgetSpy::widgetOf(root), &w.window);
    // The layout and the timer are no widgets; the laid-out button is the window's child.
    EXPECT_EQ(childTexts(root), (QStringList{"box(QWidget)", "btn(QPushButton)"}));
    EXPECT_EQ(childTexts(root->child(0)), QStringList{"(QLabel)"});
    EXPECT_TRUE(QWidgetSpy::inheritsQWidget(w.button));
    EXPECT_FALSE(QWidgetSpy::inheritsQWidget(w.window.layout()));
}

TEST(WidgetSpy, ClickPrintsTheGeometryAndCoversTheWidget)
{
    SpiedWindow w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QWidgetSpy spy;
    spy.setRootWidget(&w.window);
    QTreeWidgetItem* item = findItem(spy.treeWidget(), "(QLabel)");
    ASSERT_NE(item, nullptr);
    spy.show();
    // The label's item sits below the box's item, and a collapsed branch would give it no
    // rectangle to click.
    spy.treeWidget()->expandAll();
    const QRect cell = spy.treeWidget()->visualItemRect(item);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QTest::mouseClick(spy.treeWidget()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(spy.plainTextEdit()->toPlainText(), "x:10 y:20 w:100 h:30");
    QWidget* indicator = spy.indicator();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->pos(), w.label->mapToGlobal(QPoint(0, 0)));
    // The label is at (10, 20) in a container at (30, 40), which makes (40, 60) in the window.
    EXPECT_EQ(indicator->pos(), w.window.mapToGlobal(QPoint(40, 60)));
    EXPECT_EQ(indicator->size(), QSize(100, 30));

    QTest::mouseClick(spy.hideIndicatorButton(), Qt::LeftButton);
    EXPECT_FALSE(indicator->isVisible());
}

TEST(WidgetSpy, ADestroyedWidgetsItemDoesNothing)
{
    SpiedWindow w;
    QWidgetSpy spy;
    spy.setRootWidget(&w.window);
    QTreeWidgetItem* item = findItem(spy.treeWidget(), "btn(QPushButton)");
    ASSERT_NE(item, nullptr);
    // A deleted child leaves its parent's list, so the window does not delete it again; w.button
    // dangles from here on.
    delete w.button;
    EXPECT_EQ(QWidgetSpy::widgetOf(item), nullptr);
    // Marker text: if the click printed anything, it would be replaced.
    spy.plainTextEdit()->setPlainText("before");
    spy.itemClicked(item, 0);
    EXPECT_EQ(spy.plainTextEdit()->toPlainText(), "before");
    EXPECT_FALSE(spy.indicator()->isVisible());
}

TEST(WidgetSpy, SettingTheRootAgainRebuildsTheTree)
{
    SpiedWindow w;
    QWidgetSpy spy;
    spy.setRootWidget(&w.window);
    auto* later = new QLabel(&w.window);
    later->setObjectName("later");
    spy.setRootWidget(&w.window);
    // Still one root, so the second call replaced the old tree instead of adding to it.
    ASSERT_EQ(spy.treeWidget()->topLevelItemCount(), 1);
    EXPECT_EQ(childTexts(spy.treeWidget()->topLevelItem(0)),
              (QStringList{"box(QWidget)", "btn(QPushButton)", "later(QLabel)"}));
}

} // namespace
