#pragma once

#include "foundation/ServiceRegistry.h"
#include "foundation/View3DKeyTargets.h"
#include "widgets/QOperationPanel.h"

#include <QPointer>
#include <functional>

class QWidget;
struct View3DKeyEvent;

// The editor application: how the frames and panels of the two work areas reach each other.
// It holds the side containers of the 2D and 3D work areas (registered by the frames) and
// hands the main window the 3D view's key presses that no 3D handler consumed.
class IEditorApp : public IService, public IViewKeyForwarder {
public:
    static constexpr const char* kServiceId = IViewKeyForwarder::serviceId;
    // The registered service, or null.
    static IEditorApp* service();

    using ViewKeyHandler = std::function<void(View3DKeyEvent*)>;

    void setViewKeyHandler(ViewKeyHandler handler) { m_viewKeyHandler = std::move(handler); }
    template <class T>
    void setViewKeyHandler(T* object, void (T::*member)(View3DKeyEvent*))
    {
        m_viewKeyHandler = [object, member](View3DKeyEvent* event) { (object->*member)(event); };
    }
    // Hands the record on unchanged; nothing happens while no handler is set.
    void forwardViewKey(View3DKeyEvent* event) override;

    void set2DOperationPanel(QOperationPanel* panel) { m_2dPanel = panel; }
    void set3DOperationPanel(QOperationPanel* panel) { m_3dPanel = panel; }
    // Show the widget in the registered container; nothing when none is registered yet.
    void show2DOperationPanel(QWidget* widget);
    void show3DOperationPanel(QWidget* widget);
    // The widget the 3D container shows, or null.
    QWidget* current3DOperationPanel() const;
    // The registered containers, or null.
    QOperationPanel* operationPanel2D() const { return m_2dPanel; }
    QOperationPanel* operationPanel3D() const { return m_3dPanel; }

private:
    ViewKeyHandler m_viewKeyHandler;
    // The containers end with their work areas, which may go before this service does.
    QPointer<QOperationPanel> m_3dPanel;
    QPointer<QOperationPanel> m_2dPanel;
};
