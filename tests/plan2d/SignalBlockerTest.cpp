/*
 * Counts name-change signals from nine objects to check that a blocker silences the objects handed
 * to it while it is in scope, and that its end leaves them unblocked.
 */
#include "plan2d/SignalBlocker.h"

#include <QObject>
#include <gtest/gtest.h>
#include <array>

namespace {

TEST(SignalBlockerTest, BlocksEveryObjectGivenForItsLifetime)
{
    std::array<QObject, 9> objects;
    int emitted = 0;
    for (QObject& object : objects)
        QObject::connect(&object, &QObject::objectNameChanged, [&emitted] { ++emitted; });
    objects[8].blockSignals(true);
    {
        // Nulls in between are skipped.
        SignalBlocker blocker(&objects[0], nullptr, &objects[1], &objects[2], &objects[3], &objects[4],
                              &objects[5], &objects[6], &objects[8]);
        for (QObject& object : objects)
            object.setObjectName(QStringLiteral("edited"));
        // Nine renames, seven silenced by the blocker alone and one blocked beforehand as well,
        // leave the signal of objects[7].
        EXPECT_EQ(emitted, 1) << "only the object left out";
        EXPECT_TRUE(objects[6].signalsBlocked());
        EXPECT_FALSE(objects[7].signalsBlocked());
    }
    // Unblocked afterwards, the one blocked before too.
    for (QObject& object : objects)
        EXPECT_FALSE(object.signalsBlocked());
    // The name has to differ from "edited": Qt emits objectNameChanged only on a real change.
    objects[0].setObjectName(QStringLiteral("again"));
    EXPECT_EQ(emitted, 2);
}

} // namespace
