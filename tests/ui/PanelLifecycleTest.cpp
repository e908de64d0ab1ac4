/*
 * Closes a window that holds a symbol browser and a layer manager, then uses the services they
 * were connected to. Both panels must be deleted with the window, drop their connections and clear
 * their instance look-ups. Afterwards a fresh layer manager is made to show that nothing of the
 * old one lingers.
 */
#include "PanelFixture.h"

#include "ui/QLayerManager.h"
#include "ui/QSymbolBrowser.h"

#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTreeWidgetItem>

// The panels end with the container that holds them when the main window closes; what
// outlives them (the library, the reset signal, the instance look-ups) must not reach them.
class PanelLifecycleTest : public PlanFixture {
};

TEST_F(PanelLifecycleTest, ClosingTheWindowThatHoldsThePanelsLeavesTheServicesSound)
{
    // Must start empty, or the later isEmpty() checks could not show that the panels disconnected
    // themselves.
    ASSERT_TRUE(documentReset.isEmpty());
    IEditorApp editorApp;
    ServiceRegistry::instance()->registerService(&editorApp, IEditorApp::kServiceId);

    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(window);
    auto* panel2d = new QOperationPanel;
    auto* panel3d = new QOperationPanel;
    layout->addWidget(panel2d);
    layout->addWidget(panel3d);
    editorApp.set2DOperationPanel(panel2d);
    editorApp.set3DOperationPanel(panel3d);
    window->show();

    QPointer<QSymbolBrowser> browser = new QSymbolBrowser;
    editorApp.show2DOperationPanel(browser);
    QPointer<QLayerManager> manager = QLayerManager::instance();
    EXPECT_EQ(QLayerManager::instance(), manager);
    manager->setMode3D(true);
    editorApp.show3DOperationPanel(manager);
    EXPECT_EQ(QSymbolBrowser::instance(), browser);
    EXPECT_TRUE(symbols->embedSymbolsChanged());
    EXPECT_FALSE(documentReset.isEmpty());

    window->close();
    // WA_DeleteOnClose deletes through deleteLater(), and no event loop runs here, so the deferred
    // deletes are delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(browser.isNull());
    ASSERT_TRUE(manager.isNull());

    EXPECT_EQ(QSymbolBrowser::instance(), nullptr);
    EXPECT_FALSE(symbols->embedSymbolsChanged());
    EXPECT_TRUE(documentReset.isEmpty());
    symbols->loadEmbedSymbols(nullptr);
    documentReset.emit();

    // The next use makes a new, working manager.
    std::unique_ptr<QLayerManager> again(QLayerManager::instance());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->parentWidget(), nullptr);
    // The old manager was set to 3D mode; false here shows that its state was not carried over.
    EXPECT_FALSE(again->isMode3D());
    documentReset.emit();
    EXPECT_EQ(again->rootItem()->childCount(), 6);
    again.reset();
    EXPECT_TRUE(documentReset.isEmpty());
    // editorApp is a local, so the registry must let go of it before the test returns.
    ServiceRegistry::instance()->reset();
}
