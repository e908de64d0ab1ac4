/*
 * Looks the service up at each call, ignoring one that is not a refresher.
 */
#include "foundation/PropertyWidgetRefresh.h"

void refreshPropertyWidget()
{
    IService* service = ServiceRegistry::instance()->getService(IPropertyWidgetRefresher::serviceId);
    if (auto* refresher = dynamic_cast<IPropertyWidgetRefresher*>(service))
        refresher->refreshPropertyWidget();
}
