#include "foundation/EntityViewCreators.h"

// Each is built on first use, so registrations made while statics are built find it.

CreatorRegistry<PlanItemCreator>& planItemCreators()
{
    static CreatorRegistry<PlanItemCreator> registry;
    return registry;
}

CreatorRegistry<Object3dCreator>& object3dCreators()
{
    static CreatorRegistry<Object3dCreator> registry;
    return registry;
}

CreatorRegistry<OperationPanelCreator>& operationPanelCreators()
{
    static CreatorRegistry<OperationPanelCreator> registry;
    return registry;
}

CreatorRegistry<PropertyWidgetCreator>& propertyWidgetCreators()
{
    static CreatorRegistry<PropertyWidgetCreator> registry;
    return registry;
}
