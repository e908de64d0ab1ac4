#pragma once

#include "foundation/ServiceRegistry.h"

// What the lower layers need of the property manager service: the 2D property panel
// reloads the values of the entity it shows. The shell's property manager implements it and
// is registered under serviceId.
class IPropertyWidgetRefresher : public IService
{
public:
    static constexpr const char* serviceId = "bg2f0xMbfb1=";
    virtual void refreshPropertyWidget() = 0;
};

// Asks the registered property manager to reload its panel; nothing when none is registered.
void refreshPropertyWidget();
