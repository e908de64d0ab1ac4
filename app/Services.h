#pragma once

#include <functional>
#include <vector>

class IService;

// One row of the service table: the identifier every lookup uses, and how to make the
// service (empty while the service is not built yet).
struct ServiceRow {
    const char* name;
    const char* identifier;
    std::function<IService*()> create;
};

// The eleven services in the order of their creation.
const std::vector<ServiceRow>& serviceTable();

// Creates the services of serviceTable() one by one, registering each before the next is
// made: a service's constructor may look up the ones before it. Never deleted.
void createServices();
// The same over another table; rows without a creator are skipped.
void createServices(const std::vector<ServiceRow>& table);
