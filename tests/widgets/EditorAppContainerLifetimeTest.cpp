#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include <QWidget>
#include <gtest/gtest.h>

// The work areas' containers end with their frames when the main window closes, while the
// service lives on: it must not reach into a container that has gone.
TEST(IEditorAppContainers, AContainerThatEndedIsForgotten)
{
    IEditorApp app;
    auto* container2d = new QOperationPanel;
    auto* container3d = new QOperationPanel;
    app.set2DOperationPanel(container2d);
    app.set3DOperationPanel(container3d);
    QWidget* panel = new QWidget;
    app.show3DOperationPanel(panel);
    EXPECT_EQ(app.current3DOperationPanel(), panel);

    delete container2d;
    delete container3d; // takes the panel along

    QWidget orphan;
    app.show2DOperationPanel(&orphan);
    app.show3DOperationPanel(&orphan);
    EXPECT_EQ(orphan.parentWidget(), nullptr);
    EXPECT_EQ(app.current3DOperationPanel(), nullptr);
}
