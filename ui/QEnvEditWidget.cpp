/*
 * Hosts the environment's property editor and runs the tool that turns the light direction. A
 * click goes to the handler first; if the button is checked afterwards, camera changes move the
 * arrow and set the rings on it again. When the handler reports its deactivation, shutDownTool
 * hides the gizmo, stops following the camera and emits the panel's own signal.
 */
#include "ui/QEnvEditWidget.h"

#include "document/environment/HomeEnv.h"
#include "document/home/HomeDocument.h"
#include "plan2d/IPropertyManager.h"
#include "render/engine/IView3DService.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/tools/LightDirection.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "ui_QEnvEditWidget.h"

namespace {
// The arrow stays this far in front of the camera, metres.
constexpr float GizmoDistance = 5.0f;
} // namespace

QEnvEditWidget::QEnvEditWidget(QWidget* parent)
    : QWidget(parent),
      m_form(std::make_unique<Ui::QEnvEditWidget>()),
      m_direction(std::make_unique<LightDirection>()),
      m_handler(std::make_unique<Rotate3DViewHandler>())
{
    m_form->setupUi(this);
    m_handler->button = m_form->_btnRotateDirLight;
    connect(m_form->_btnRotateDirLight, &QToolButton::clicked, this, &QEnvEditWidget::onRotateDirClick);
    m_handler->deactivated.connect(this, &QEnvEditWidget::shutDownTool, 0.5f);
}

QEnvEditWidget::~QEnvEditWidget()
{
    if (IView3DService* service = IView3DService::instance())
        service->removeHandler(m_handler.get(), m_handler->slot);
    // Both signals are cut while the members still exist, so neither can reach freed objects.
    ViewGlobals::cameraChanged.disconnect(this, &QEnvEditWidget::placeDirectionGizmo);
    m_handler->deactivated.disconnect(this, &QEnvEditWidget::shutDownTool);
    // The rings point at the proxy: the handler goes first.
    m_handler.reset();
    m_direction.reset();
}

void QEnvEditWidget::showEnvProperties()
{
    HomeDocument* document = HomeDocument::current();
    IPropertyManager* properties = IPropertyManager::service();
    if (!document || !document->getEnv() || !properties)
        return;
    QWidget* editor = properties->getPropertyWidget(document->getEnv(), false);
    if (!editor)
        return;
    // Qt hides a widget when it gets a new parent, so show() has to come after this.
    editor->setParent(this);
    editor->move(m_form->_propPlace->pos());
    editor->show();
}

void QEnvEditWidget::onRotateDirClick()
{
    m_handler->onButtonToggled();
    if (!m_form->_btnRotateDirLight->isChecked())
        return;
    // A click that reaches here with the camera still followed would follow it twice.
    ViewGlobals::cameraChanged.disconnect(this, &QEnvEditWidget::placeDirectionGizmo);
    ViewGlobals::cameraChanged.connect(this, &QEnvEditWidget::placeDirectionGizmo, 0.5f);
    placeDirectionGizmo();
    m_direction->showGizmo(true);
}

void QEnvEditWidget::placeDirectionGizmo()
{
    // With the camera at (0, 0, 0) looking along (1, 0, 0), the arrow stands at (5, 0, 0).
    m_direction->setPosition3d(ViewGlobals::cameraPosition() + ViewGlobals::cameraDirection() * GizmoDistance);
    m_handler->setTarget(m_direction.get(), m_direction.get());
}

void QEnvEditWidget::shutDownTool()
{
    // Ends what onRotateDirClick began, so the next click starts afresh.
    m_direction->showGizmo(false);
    ViewGlobals::cameraChanged.disconnect(this, &QEnvEditWidget::placeDirectionGizmo);
    Q_EMIT directionToolEnded();
}
