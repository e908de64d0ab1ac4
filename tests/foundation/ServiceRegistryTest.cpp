/*
 * Checks how the shared registry maps identifiers to services: the first registration stays,
 * lookup is exact, and an unknown identifier gives null.
 */
#include "foundation/ServiceRegistry.h"

#include <gtest/gtest.h>

namespace {
// Two distinct types, so that a dynamic_cast can tell which service came back.
struct ServiceA : IService {};
struct ServiceB : IService {};

class ServiceRegistryTest : public testing::Test {
protected:
    void SetUp() override { ServiceRegistry::instance()->reset(); }
    // The registry outlives each test, while the registered services are locals of the test body.
    // They are already gone here, so this drops the pointers left to them.
    void TearDown() override { ServiceRegistry::instance()->reset(); }
};
} // namespace

TEST_F(ServiceRegistryTest, FirstRegistrationUnderAnIdentifierWins)
{
    ServiceA first;
    ServiceB second;
    ServiceRegistry* registry = ServiceRegistry::instance();
    registry->registerService(&first, "KmCgp0SJ/QC=");
    registry->registerService(&second, "KmCgp0SJ/QC=");
    EXPECT_EQ(registry->getService("KmCgp0SJ/QC="), &first);
    EXPECT_NE(dynamic_cast<ServiceA*>(registry->getService("KmCgp0SJ/QC=")), nullptr);
}

TEST_F(ServiceRegistryTest, IdentifiersAreCaseSensitiveAndUnknownOnesGiveNull)
{
    ServiceA lower;
    ServiceB upper;
    ServiceRegistry* registry = ServiceRegistry::instance();
    registry->registerService(&lower, "kjKM7SknOii=");
    // Differs from the identifier above in letter case alone.
    registry->registerService(&upper, "KJKM7SKNOII=");
    EXPECT_EQ(registry->getService("kjKM7SknOii="), &lower);
    EXPECT_EQ(registry->getService("KJKM7SKNOII="), &upper);
    EXPECT_EQ(registry->getService("0VgqhJVVfsi="), nullptr);
}
