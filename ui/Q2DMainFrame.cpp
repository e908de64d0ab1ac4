#include "ui/Q2DMainFrame.h"

#include "plan2d/Home2DView.h"
#include "ui/QSymbolBrowser.h"
#include "ui/QWallOpWidget.h"
#include "ui/WindowOver.h"
#include "ui/properties2d/QPropertiesPanel.h"
#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include <QResizeEvent>
#include <QSplitter>

Q2DMainFrame::Q2DMainFrame(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Q2DMainFrame"));
    resize(973, 669);
    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setGeometry(0, 90, 851, 421);
    m_splitter->setOrientation(Qt::Horizontal);
    m_opContainer = new QOperationPanel(m_splitter);
    m_opContainer->setObjectName(QStringLiteral("_opContainer"));
    m_opContainer->setMinimumSize(240, 0);
    m_splitter->addWidget(m_opContainer);
    m_view = new Home2DView(m_splitter);
    m_view->setObjectName(QStringLiteral("_view"));
    m_splitter->addWidget(m_view);
    setWindowTitle(QStringLiteral("Q2DMainFrame"));

    m_toolPanel = new QWallOpWidget(this);
    m_toolPanel->move(0, 0);

    // A child with tool-window flags floats above the main window and still ends with us.
    m_properties = new QPropertiesPanel();
    m_properties->setParent(this, Qt::Tool);

    m_splitter->setCollapsible(0, false);

    auto* browser = new QSymbolBrowser();
    if (IEditorApp* app = IEditorApp::service()) {
        app->set2DOperationPanel(m_opContainer);
        app->show2DOperationPanel(browser);
    } else {
        m_opContainer->setPanel(browser);
    }
}

Q2DMainFrame::~Q2DMainFrame()
{
    // The tools leave their overlays in the plan scene as they end: they go while it stands.
    delete m_toolPanel;
}

void Q2DMainFrame::keepWindowsAbove(QWidget* window)
{
    standOn(m_properties, window);
    m_toolPanel->setHelpStandsOn(window);
}

void Q2DMainFrame::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    m_toolPanel->resize(size.width(), m_toolPanel->height());
    m_splitter->resize(size.width(), size.height() - m_toolPanel->height());
}

void Q2DMainFrame::hideEvent(QHideEvent* event)
{
    m_propertiesHiddenWithPlan = m_properties->isVisible();
    m_properties->hide();
    QWidget::hideEvent(event);
}

void Q2DMainFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only while it still shows an entity: one that went meanwhile took the panel's content.
    if (m_propertiesHiddenWithPlan && m_properties->currentEntity())
        m_properties->show();
    m_propertiesHiddenWithPlan = false;
}
