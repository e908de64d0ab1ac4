#pragma once

#include "foundation/PropertyWidgetRefresh.h"

#include <QPoint>

class HomeEntityBase;

// What the plan editor needs of the property manager service: the property widget beside a
// selected entity and the property panel. The shell's property manager implements it and
// registers under IPropertyWidgetRefresher::serviceId; without one the plan shows no
// property widget.
class IPropertyPopup : public IPropertyWidgetRefresher {
public:
    // The registered property manager, or null.
    static IPropertyPopup* service();

    // With an entity, shows its property widget at the global screen point; null hides it.
    virtual void showEntityProperties(HomeEntityBase* entity, const QPoint& globalPoint) = 0;
    // Whether the property panel opens by itself.
    virtual bool isAutoShowProperties() = 0;
    virtual void showPropertiesPanel() = 0;
};
