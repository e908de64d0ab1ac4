/*
 * Looks the service up by its inherited id; the checked cast gives null for an object of another
 * type.
 */
#include "plan2d/PropertyPopup.h"

IPropertyPopup* IPropertyPopup::service()
{
    return dynamic_cast<IPropertyPopup*>(ServiceRegistry::instance()->getService(serviceId));
}
