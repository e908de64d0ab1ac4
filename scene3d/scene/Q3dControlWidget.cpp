/*
 * Passes panel factories on to the shared operation panel registry and later runs each one to fill
 * a caller's map.
 */
#include "scene3d/scene/Q3dControlWidget.h"

#include "foundation/EntityViewCreators.h"

Q3dControlWidget::Q3dControlWidget(QWidget* parent) : QWidget(parent) {}

// Ignores the part by default; a panel overrides this to use it.
void Q3dControlWidget::setSelectionDetail(Ogre::SubEntity*) {}

void Q3dControlWidget::registerWidgetFactory(int typeId, Factory factory)
{
    operationPanelCreators().registerCreator(typeId, std::move(factory));
}

void Q3dControlWidget::createRegisteredWidgets(std::map<int, Q3dControlWidget*>& panels)
{
    for (const auto& [typeId, factory] : operationPanelCreators().creators())
        panels[typeId] = factory();
}
