/*
 * Ties entity types to the widgets that edit them by giving two registries a factory for each type
 * id. Two small templates write the factories, so a line of registerInterfacePanels() only pairs a
 * widget class with an entity class. No widget is made here; that happens when a registry calls
 * its factory.
 */
#include "ui/InterfaceRegistration.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/walls/HomeWall.h"
#include "ui/QAreaOp3d.h"
#include "ui/QDoorOp3d.h"
#include "ui/QHomeObjectEditWidget.h"
#include "ui/QLampLightOp3d.h"
#include "ui/QPointLightOp3d.h"
#include "ui/mouldings/QDecorateLineProperty.h"
#include "ui/properties2d/QAreaProperties.h"
#include "ui/properties2d/QDoorProperties.h"
#include "ui/properties2d/QObjectProperties.h"
#include "ui/properties2d/QPillarProperties.h"
#include "ui/properties2d/QPropertiesPanel.h"
#include "ui/properties2d/QTextProperties.h"
#include "ui/properties2d/QWallProperties.h"
#include "ui/properties2d/QWindowProperties.h"

namespace {
template<class Widget, class Entity>
void registerPropertyWidget()
{
    QPropertiesPanel::registerWidgetFactory(Entity::kTypeId, [] { return new Widget; });
}

template<class Panel, class Entity>
void registerOperationPanel()
{
    // The explicit return type turns the derived panel's pointer into the base pointer, so the
    // factories share one signature whatever the panel.
    Q3dControlWidget::registerWidgetFactory(Entity::kTypeId, []() -> Q3dControlWidget* { return new Panel; });
}
} // namespace

void registerInterfacePanels()
{
    registerPropertyWidget<QWallProperties, HomeWall>();
    registerPropertyWidget<QDoorProperties, HomeDoor>();
    registerPropertyWidget<QWindowProperties, HomeWindow>();
    registerPropertyWidget<QObjectProperties, HomeObject>();
    registerPropertyWidget<QPillarProperties, HomePillar>();
    registerPropertyWidget<QTextProperties, HomeText>();
    registerPropertyWidget<QAreaProperties, HomeArea>();
    // The two lists differ: doors, objects and areas are in both, walls, windows, pillars and
    // texts only in the 2D one, the two light types and the decorate line only in the 3D one.
    registerOperationPanel<QDoorOp3d, HomeDoor>();
    registerOperationPanel<QHomeObjectEditWidget, HomeObject>();
    registerOperationPanel<QAreaOp3d, HomeArea>();
    registerOperationPanel<QPointLightOp3d, HomePointLight>();
    registerOperationPanel<QLampLightOp3d, HomeLampLight>();
    registerOperationPanel<QDecorateLineProperty, HomeDecorateLine>();
}
