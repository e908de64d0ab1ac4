#pragma once

#include "app/Services.h"
#include "foundation/ServiceRegistry.h"

#include <algorithm>

// The program never deletes its services; a test that created them ends them, newest first,
// and leaves the registry empty for the next test.
inline void endRegisteredServices()
{
    std::vector<IService*> services;
    for (const ServiceRow& row : serviceTable()) {
        if (IService* service = ServiceRegistry::instance()->getService(row.identifier))
            services.push_back(service);
    }
    ServiceRegistry::instance()->reset();
    std::for_each(services.rbegin(), services.rend(), [](IService* service) { delete service; });
}
