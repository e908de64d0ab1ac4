/*
 * Finds the property manager by casting the registered service, null when the cast fails.
 */
#include "plan2d/IPropertyManager.h"

IPropertyManager* IPropertyManager::service()
{
    return dynamic_cast<IPropertyManager*>(ServiceRegistry::instance()->getService(serviceId));
}
