#include "foundation/DestroySender.h"

#include <gtest/gtest.h>

namespace {

struct Watched : DestroySender
{
    explicit Watched(int* deletions) : deletions(deletions) {}
    ~Watched() override { ++*deletions; }
    Signal<void(int)> changed;
    int value = 42;
    int* deletions;
};

} // namespace

TEST(DestroySender, ListenersSeeTheWholeObjectAndMayDisconnectFromIt)
{
    int deletions = 0;
    auto* watched = new Watched(&deletions);
    int seenValue = 0;
    bool weakStillSet = false;
    WeakRef<Watched> ref(watched);
    watched->changed.connect([](int) {});
    watched->destroyed.connect([&](DestroySender* sender) {
        auto* self = static_cast<Watched*>(sender);
        seenValue = self->value;
        weakStillSet = ref.get() == self;
        self->changed.disconnectAll();
    });
    watched->destroy();
    EXPECT_EQ(seenValue, 42);
    EXPECT_TRUE(weakStillSet);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(DestroySender, DestroyFromADestroyedListenerIsIgnored)
{
    int deletions = 0;
    int notifications = 0;
    auto* watched = new Watched(&deletions);
    watched->destroyed.connect([&](DestroySender* sender) {
        ++notifications;
        EXPECT_TRUE(sender->isDestroying());
        sender->destroy();
    });
    watched->destroyed.connect([&](DestroySender*) { ++notifications; });
    watched->destroy();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(deletions, 1);
}
