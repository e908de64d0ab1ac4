/*
 * Checks a container that shows one panel at a time, stretched to its own size. setPanel makes the
 * panel a child and hides the one before, which stays a child; null only hides the current one. A
 * panel may also move to another container or be deleted in the meantime, and the container must
 * then leave it alone.
 */
#include "widgets/QOperationPanel.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

struct PanelFixture : ::testing::Test {
    QOperationPanel container;
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;

    void SetUp() override
    {
        container.resize(240, 500);
        container.show();
    }
    void TearDown() override
    {
        // A panel with a parent is deleted by that parent, so only a panel that no container took
        // is freed here. The QPointer is null for one already gone, for example with a test's
        // local container.
        for (QWidget* w : {first.data(), second.data()}) {
            if (w && !w->parent())
                delete w;
        }
    }
};

} // namespace

TEST_F(PanelFixture, ShowsOnePanelFillingTheContainer)
{
    container.setPanel(first);
    EXPECT_EQ(first->parentWidget(), &container);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 240, 500));
    EXPECT_TRUE(first->isVisible());

    container.setPanel(second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &container) << "an earlier panel stays a hidden child";
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(container.panel(), second);
}

TEST_F(PanelFixture, ResizeFitsTheCurrentPanelOnly)
{
    container.setPanel(first);
    container.setPanel(second);
    container.resize(300, 420);
    EXPECT_EQ(second->size(), QSize(300, 420));
    EXPECT_EQ(first->size(), QSize(240, 500));
}

TEST_F(PanelFixture, SamePanelTwiceStaysShownAndCurrent)
{
    container.setPanel(first);
    // Moved away so that a second setPanel that did nothing would show: the panel would stay at
    // (30, 40).
    first->move(30, 40);
    container.setPanel(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_EQ(container.panel(), first);
}

TEST_F(PanelFixture, NullEmptiesTheContainer)
{
    container.setPanel(first);
    container.setPanel(nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(container.panel(), nullptr);
    container.resize(100, 100);
    EXPECT_EQ(first->size(), QSize(240, 500));
}

TEST_F(PanelFixture, APanelTakenByAnotherContainerIsLeftAlone)
{
    QOperationPanel other;
    other.resize(200, 200);
    other.show();
    container.setPanel(first);
    other.setPanel(first);

    // first was this container's panel until other took it; hiding it now as the earlier panel
    // would blank other.
    container.setPanel(second);

    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &other);
}

TEST_F(PanelFixture, APanelDeletedElsewhereIsNotTouchedAgain)
{
    container.setPanel(first);
    delete first;

    EXPECT_EQ(container.panel(), nullptr);
    container.resize(260, 480); // must not reach the deleted panel
    container.setPanel(second);
    EXPECT_EQ(second->size(), QSize(260, 480));
}
