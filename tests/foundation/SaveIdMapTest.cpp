#include "ReflectionSamples.h"

#include "foundation/SaveIdMap.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SaveIdMap, FindsWhatWasEnteredAndNullOtherwise)
{
    SampleEntity a;
    SampleEntity b;
    SampleEntity c;
    struct Case {
        int id;
        SampleEntity* entity;
    };
    // Small ids, ids far beyond the entries (as a hostile file may carry) and negative ones.
    const Case cases[] = {{1, &a}, {0, &b}, {INT_MAX, &c}, {-1, &a}, {INT_MIN, &b}, {5000000, &c}};
    SaveIdMap map;
    for (const Case& entry : cases)
        map.enter(entry.id, entry.entity);
    for (const Case& entry : cases)
        EXPECT_EQ(map.find(entry.id), entry.entity) << entry.id;
    for (int id : {2, -2, 4999999, INT_MAX - 1})
        EXPECT_EQ(map.find(id), nullptr) << id;
}

TEST(SaveIdMap, TheLaterOfTwoEntriesOfOneIdWins)
{
    SampleEntity first;
    SampleEntity second;
    // An id first beyond the array's reach comes within it once enough entries are in.
    const int far = 3000;
    SaveIdMap map{{far, &first}, {7, &first}, {7, &second}};
    EXPECT_EQ(map.find(7), &second);
    EXPECT_EQ(map.find(far), &first);
    for (int id = 100; id < 2100; ++id)
        map.enter(id, &first);
    map.enter(far, &second);
    EXPECT_EQ(map.find(far), &second);
}
