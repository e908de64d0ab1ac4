#include "CommandSamples.h"
#include "ReflectionSamples.h"
#include "support/TestMain.h"

#include "foundation/FoundationClasses.h"
#include "foundation/HomeEntityBase.h"

#include <gtest/gtest.h>

namespace {

// Every home entity a test makes must be gone once the tests have torn down.
class NoLiveEntitiesAtExit : public ::testing::Environment
{
public:
    void TearDown() override { EXPECT_EQ(HomeEntityBase::liveCount(), 0) << "home entities outlived the tests"; }
};

} // namespace

int main(int argc, char** argv)
{
    return runTests(argc, argv, [] {
        registerFoundationClasses();
        registerReflectionSamples();
        registerCommandSamples();
        ::testing::AddGlobalTestEnvironment(new NoLiveEntitiesAtExit);
    });
}
