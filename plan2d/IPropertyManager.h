#pragma once

#include "foundation/PropertyWidgetRefresh.h"

#include <QPoint>

class HomeEntityBase;

// The property manager service as the plan editor uses it: the property widget beside a
// selected entity and the property panel. The shell implements it with its panels and
// registers it under IPropertyWidgetRefresher::serviceId; without one the plan shows no
// property widget.
class IPropertyManager : public IPropertyWidgetRefresher {
public:
    // The registered property manager, or null.
    static IPropertyManager* service();

    // With an entity, shows its property widget at the global screen point; null hides it.
    virtual void showEntityProperties(HomeEntityBase* entity, const QPoint& globalPoint) = 0;
    // Whether the property panel opens by itself.
    virtual bool isAutoShowProperties() = 0;
    virtual void showPropertiesPanel() = 0;
};
