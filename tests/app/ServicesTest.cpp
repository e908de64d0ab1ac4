/*
 * Checks the service table and the start-up pass that builds services from it. One test pins the
 * table's names, identifiers and order, one drives createServices with a made-up table, and one
 * runs the real table. The registry is shared by the whole process, so the tests that fill it
 * reset it first and leave it empty.
 */
#include "ServiceCleanup.h"
#include "app/Services.h"
#include "foundation/ServiceRegistry.h"
#include "widgets/IEditorApp.h"

#include <gtest/gtest.h>
#include <memory>

TEST(ServiceTable, ElevenIdentifiersInCreationOrder)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"IViewService2D", "KmCgp0SJ/QC="}, {"IView3DService", "x1J8n/J6SLQ="},
        {"IPropertyManager", "bg2f0xMbfb1="}, {"ISymbolManager", "e1J0AnzcZ6k="},
        {"ICommandManager", "kjKM7SknOii="}, {"I2DSceneManager", "TwMOIwrWlcn="},
        {"IObjectEditor", "vy8XhoVA3fe="}, {"IExportManager", "r5KIF1ZKUi2="},
        {"HomeScene3d", "TeJnJyEaE/O="}, {"Object3DEditor", "WVVV9d6GlZb="},
        {"IEditorApp", "0VgqhJVVfsi="},
    };
    std::vector<std::pair<std::string, std::string>> table;
    for (const ServiceRow& row : serviceTable())
        table.emplace_back(row.name, row.identifier);
    // Vector equality compares position by position, so swapping two rows fails even when the
    // pairs themselves are right.
    EXPECT_EQ(table, expected);
}

TEST(CreateServices, EachServiceIsRegisteredBeforeTheNextIsMade)
{
    ServiceRegistry::instance()->reset();
    struct Probe : IService {};
    std::vector<std::string> seenAtCreation;
    // Owns the probes, since the registry is given bare pointers; the reset at the end drops those
    // before this vector frees them.
    std::vector<std::unique_ptr<Probe>> made;
    const auto probe = [&](const char* earlier) {
        return [&seenAtCreation, &made, earlier]() -> IService* {
            // Looks up the earlier identifier while createServices is still running. "first" asks
            // for its own id and gets "no"; "third" asks for id-3 and gets "yes".
            seenAtCreation.push_back(ServiceRegistry::instance()->getService(earlier) ? "yes" : "no");
            made.push_back(std::make_unique<Probe>());
            return made.back().get();
        };
    };
    const std::vector<ServiceRow> table = {
        {"first", "id-1", probe("id-1")},
        {"not built yet", "id-2", {}},
        {"second", "id-3", probe("id-1")},
        {"third", "id-4", probe("id-3")},
    };
    createServices(table);
    EXPECT_EQ(seenAtCreation, (std::vector<std::string>{"no", "yes", "yes"}));
    EXPECT_EQ(ServiceRegistry::instance()->getService("id-2"), nullptr);
    ServiceRegistry::instance()->reset();
}

TEST(CreateServices, BuiltServicesAreFoundUnderTheirIdentifiers)
{
    ServiceRegistry::instance()->reset();
    createServices();
    // Checks both directions: a row with a creator must be registered, and a row without one must
    // not be.
    for (const ServiceRow& row : serviceTable())
        EXPECT_EQ(ServiceRegistry::instance()->getService(row.identifier) != nullptr, bool(row.create)) << row.name;
    EXPECT_NE(IEditorApp::service(), nullptr);
    endRegisteredServices();
}
