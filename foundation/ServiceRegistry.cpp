#include "foundation/ServiceRegistry.h"

ServiceRegistry* ServiceRegistry::instance()
{
    // Never deleted: services and their users may look it up until the process ends.
    static ServiceRegistry* const registry = new ServiceRegistry;
    return registry;
}

void ServiceRegistry::registerService(IService* service, const char* identifier)
{
    m_services.emplace(identifier, service);
}

IService* ServiceRegistry::getService(const char* identifier) const
{
    const auto found = m_services.find(identifier);
    return found == m_services.end() ? nullptr : found->second;
}

void ServiceRegistry::reset()
{
    m_services.clear();
}
