#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include <QLabel>
#include <QResizeEvent>
#include <gtest/gtest.h>

struct View3DKeyEvent {
    int key;
};

namespace {
struct KeyReceiver {
    View3DKeyEvent* received = nullptr;
    void onKey(View3DKeyEvent* event) { received = event; }
};
} // namespace

TEST(IEditorApp, ForwardsTheKeyRecordUnchangedOnceAHandlerIsSet)
{
    IEditorApp app;
    View3DKeyEvent key{'Z'};
    app.forwardViewKey(&key); // no handler yet: nothing happens
    KeyReceiver receiver;
    app.setViewKeyHandler(&receiver, &KeyReceiver::onKey);
    app.forwardViewKey(&key);
    EXPECT_EQ(receiver.received, &key);
}

TEST(IEditorApp, ShowsPanelsInTheRegisteredContainers)
{
    IEditorApp app;
    QLabel early;
    app.show3DOperationPanel(&early); // no container yet: ignored
    EXPECT_EQ(app.current3DOperationPanel(), nullptr);

    QOperationPanel panel2d, panel3d;
    app.set2DOperationPanel(&panel2d);
    app.set3DOperationPanel(&panel3d);
    auto* layers = new QLabel;
    auto* settings = new QLabel;
    app.show2DOperationPanel(layers);
    app.show3DOperationPanel(settings);
    EXPECT_EQ(layers->parentWidget(), &panel2d);
    EXPECT_EQ(app.current3DOperationPanel(), settings);
    EXPECT_EQ(panel2d.panel(), layers);
}

TEST(QOperationPanel, ShowsOnePanelAtATimeAtFullSize)
{
    QOperationPanel container;
    container.resize(221, 400);
    container.show();
    auto* first = new QLabel;
    auto* second = new QLabel;
    container.setPanel(first);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 221, 400));
    EXPECT_TRUE(first->isVisible());
    container.setPanel(second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &container) << "hidden, not given away";
    EXPECT_TRUE(second->isVisible());

    container.resize(300, 500);
    EXPECT_EQ(second->size(), QSize(300, 500));

    container.setPanel(nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(container.panel(), nullptr);
}

TEST(QOperationPanel, PanelMovedOrDeletedElsewhereIsLeftAlone)
{
    QOperationPanel left, right;
    left.show();
    right.show();
    auto* shared = new QLabel;
    left.setPanel(shared);
    right.setPanel(shared); // the layer manager serves both work areas
    left.setPanel(new QLabel);
    EXPECT_TRUE(shared->isVisible()) << "the other container's panel stays shown";

    auto* gone = new QLabel;
    right.setPanel(gone);
    delete gone;
    right.setPanel(new QLabel); // must not touch the deleted panel
    EXPECT_NE(right.panel(), nullptr);
}
