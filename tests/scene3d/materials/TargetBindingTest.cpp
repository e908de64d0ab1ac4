/*
 * Checks that TargetBinding keeps a follower connected to its current target and to no earlier
 * one. Follower's callback makes the connections in the group it is handed, and the counters show
 * how often it was called and how many signals arrived.
 */
#include "foundation/DestroySender.h"
#include "scene3d/materials/TargetBinding.h"

#include <gtest/gtest.h>

namespace {

struct Target : DestroySender
{
    Signal<void()> changed;
};

struct Follower
{
    Follower()
    {
        // Runs once per real change to a non-null target; setting the same target again or null
        // does not call it.
        binding.setRebind([this](SignalSaferGroup& group, Target* t) {
            ++rebinds;
            group.connect(t->changed, this, &Follower::onChanged, t);
        });
    }
    void onChanged() { ++heard; }

    TargetBinding<Target> binding;
    int rebinds = 0;
    int heard = 0;
};

TEST(TargetBindingTest, SwitchingTargetsKeepsOnlyTheLastTargetsConnections)
{
    auto* a = new Target;
    auto* b = new Target;
    Follower f;
    f.binding.setTarget(a);
    f.binding.setTarget(a);
    EXPECT_EQ(f.rebinds, 1);
    f.binding.setTarget(b);
    f.binding.setTarget(a);
    EXPECT_EQ(f.rebinds, 3);
    a->changed.emit();
    b->changed.emit();
    // Two emits, one heard: b's connection is gone, and a's was not doubled by binding it twice.
    EXPECT_EQ(f.heard, 1);

    f.binding.setTarget(nullptr);
    a->changed.emit();
    EXPECT_EQ(f.heard, 1);
    EXPECT_EQ(f.rebinds, 3);
    a->destroy();
    b->destroy();
}

TEST(TargetBindingTest, AnEndedTargetReadsNullAndANewOneBindsAsUsual)
{
    auto* a = new Target;
    auto* b = new Target;
    Follower f;
    f.binding.setTarget(a);
    a->destroy();
    EXPECT_EQ(f.binding.target(), nullptr);
    f.binding.setTarget(b);
    EXPECT_EQ(f.rebinds, 2);
    b->changed.emit();
    EXPECT_EQ(f.heard, 1);
    b->destroy();
}

} // namespace
