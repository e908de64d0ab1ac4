#pragma once

#include <functional>
#include <map>
#include <string>

// Base of the application's long-lived services; a service's identity is its class.
class IService {
public:
    virtual ~IService() = default;
};

// The one process-wide map from identifier to service. It does not own the services.
class ServiceRegistry {
public:
    static ServiceRegistry* instance();

    // Enters service under identifier; when the identifier is taken already, the service
    // registered first stays and this call changes nothing.
    void registerService(IService* service, const char* identifier);
    // The service registered under identifier (compared byte by byte), or null.
    IService* getService(const char* identifier) const;

    // Forgets every registration without deleting anything; for tests only.
    void reset();

private:
    ServiceRegistry() = default;

    // Looked up by the caller's own text, without a string made per lookup: entities ask
    // for services as they are added, tens of thousands of times when a design opens.
    std::map<std::string, IService*, std::less<>> m_services;
};
