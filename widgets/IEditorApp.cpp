#include "widgets/IEditorApp.h"

#include "widgets/QOperationPanel.h"

IEditorApp* IEditorApp::service()
{
    return dynamic_cast<IEditorApp*>(ServiceRegistry::instance()->getService(kServiceId));
}

void IEditorApp::forwardViewKey(View3DKeyEvent* event)
{
    if (m_viewKeyHandler)
        m_viewKeyHandler(event);
}

void IEditorApp::show2DOperationPanel(QWidget* widget)
{
    if (m_2dPanel)
        m_2dPanel->setPanel(widget);
}

void IEditorApp::show3DOperationPanel(QWidget* widget)
{
    if (m_3dPanel)
        m_3dPanel->setPanel(widget);
}

QWidget* IEditorApp::current3DOperationPanel() const
{
    return m_3dPanel ? m_3dPanel->panel() : nullptr;
}
