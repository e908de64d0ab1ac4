#pragma once

#include "foundation/CreatorRegistry.h"

#include <functional>

class HomeEntityBase;
class IPropertyWidget;
class ObjectBase3d;
class Q3dControlWidget;
class QBaseHomeGraphicsItem;
class QGraphicsScene;

// The four registries that give an entity type its views. They live here, below every
// library that fills or reads them: the plan editor registers its items, the 3D scene its
// objects, the interface its panels, each when it starts.

// A new plan item for the entity, without parent item, in the scene.
using PlanItemCreator = std::function<QBaseHomeGraphicsItem*(HomeEntityBase*, QGraphicsScene*)>;
// A new 3D object for the entity.
using Object3dCreator = std::function<ObjectBase3d*(HomeEntityBase*)>;
// A new 3D operation panel, without parent widget.
using OperationPanelCreator = std::function<Q3dControlWidget*()>;
// A new 2D property widget, without parent widget.
using PropertyWidgetCreator = std::function<IPropertyWidget*()>;

CreatorRegistry<PlanItemCreator>& planItemCreators();
CreatorRegistry<Object3dCreator>& object3dCreators();
CreatorRegistry<OperationPanelCreator>& operationPanelCreators();
CreatorRegistry<PropertyWidgetCreator>& propertyWidgetCreators();
