#include "SignalRecorder.h"
#include "foundation/DestroySender.h"
#include "foundation/SignalSaferGroup.h"

#include <gtest/gtest.h>

#include <memory>

using Log = std::vector<std::string>;

namespace {

struct Sender : DestroySender
{
    IntSignal changed;
};

// An observer that, like a plan item, holds its connections in a guard group.
struct Observer
{
    Observer(IntSignal& signal, WeakRefBase* sender, Log* log) : slot{"observer", log, {}}
    {
        guards.connect(signal, &slot, &RecordingSlot::call, sender);
    }
    RecordingSlot slot;
    SignalSaferGroup guards;
};

} // namespace

TEST(SignalSaferGroup, ObserverDeletedDuringEmissionIsNotCalled)
{
    Log log;
    IntSignal signal;
    auto observer = std::make_unique<Observer>(signal, nullptr, &log);
    RecordingSlot killer{"killer", &log, [&](int) { observer.reset(); }};
    RecordingSlot after{"after", &log, {}};
    signal.connect(&killer, &RecordingSlot::call, 0.0f);
    signal.connect(&after, &RecordingSlot::call, 0.6f);
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(log, (Log{"killer1", "after1", "killer2", "after2"}));
}

TEST(SignalSaferGroup, ClearDisconnectsBoundAndUnboundGuards)
{
    Log log;
    auto* sender = new Sender;
    IntSignal standalone;
    RecordingSlot bound{"bound", &log, {}};
    RecordingSlot unbound{"unbound", &log, {}};
    SignalSaferGroup guards;
    guards.connect(sender->changed, &bound, &RecordingSlot::call, sender);
    guards.connect(standalone, &unbound, &RecordingSlot::call, nullptr);
    guards.connectFunction(standalone, [&](int round) { log.push_back("function" + std::to_string(round)); });
    standalone.connect([&](int round) { log.push_back("kept" + std::to_string(round)); });
    sender->changed.emit(1);
    standalone.emit(1);
    guards.clear();
    sender->changed.emit(2);
    standalone.emit(2);
    EXPECT_TRUE(sender->changed.isEmpty());
    EXPECT_EQ(log, (Log{"bound1", "unbound1", "function1", "kept1", "kept2"}));
    sender->destroy();
}

TEST(SignalSaferGroup, GuardBoundToADestroyedSenderLeavesItsSignalAlone)
{
    // A sender's signals normally die with it. Here one guarded signal outlives the sender,
    // so the test sees that the guard no longer reaches for it; the other (`destroyed`) is
    // freed with the sender, and the sanitizer build catches any access to it.
    Log log;
    IntSignal outliving;
    auto* sender = new Sender;
    RecordingSlot slot{"slot", &log, {}};
    struct DestroyListener
    {
        void onDestroyed(DestroySender*) {}
    } listener;
    SignalSaferGroup guards;
    guards.connect(outliving, &slot, &RecordingSlot::call, sender);
    guards.connect(sender->destroyed, &listener, &DestroyListener::onDestroyed, sender);
    sender->destroy();
    guards.clear();
    outliving.emit(1);
    EXPECT_EQ(log, (Log{"slot1"}));
}

TEST(SignalSafer, OnlyAFuncGuardCanRemoveACallableConnection)
{
    int calls = 0;
    IntSignal signal;
    {
        SignalSafer<void(int)> plainGuard(signal, IntSignal::Slot([&](int) { ++calls; }));
        SignalFuncSafer<void(int)> funcGuard(signal, [&](int) { calls += 10; });
        signal.emit(0);
    }
    // A plain callable connection has no identity the guard could name.
    signal.emit(0);
    EXPECT_EQ(calls, 12);
}

TEST(SignalSaferGroup, FuncGuardRemovesOnlyItsOwnConnection)
{
    Log log;
    IntSignal signal;
    auto say = [&log](const std::string& word) {
        return [&log, word](int round) { log.push_back(word + std::to_string(round)); };
    };
    auto first = std::make_unique<SignalSaferGroup>();
    SignalSaferGroup second;
    first->connectFunction(signal, say("first"));
    second.connectFunction(signal, say("second"));
    signal.emit(1);
    first.reset();
    signal.emit(2);
    EXPECT_EQ(log, (Log{"first1", "second1", "second2"}));
}
