#include "foundation/EntityViewCreators.h"

#include <gtest/gtest.h>
#include <vector>

// Doors and windows get their items from their wall's item; the environment, layers,
// mouldings and power items have no picture in the plan.
TEST(PlanItemRegistryTest, ExactlyTheEntitiesWithAPlanPictureHaveACreator)
{
    std::vector<int> typeIds;
    for (const auto& entry : planItemCreators().creators())
        typeIds.push_back(entry.first);
    EXPECT_EQ(typeIds, (std::vector<int>{1, 4, 7, 8, 10, 12, 15, 17, 29}));
}
