/*
 * Checks the order in which a signal calls its slots and what happens when slots change the signal
 * while it is emitting. Recording slots append their name and the emitted number to a shared log,
 * so one comparison shows who was called, in which order and in which emission. Slots connected by
 * object pointer are not owned by the signal and must stay at their address while connected. Later
 * tests cover copying connections and emitting to all but one object.
 */
#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <memory>

using Log = std::vector<std::string>;

TEST(Signal, CallsByPriorityThenConnectionOrder)
{
    Log log;
    IntSignal signal;
    const std::vector<std::pair<std::string, float>> slots = {
        {"a", 0.5f}, {"b", 0.5f}, {"late", 0.6f}, {"early", 0.0f}, {"c", 0.5f}};
    std::vector<RecordingSlot> recorders;
    // The signal keeps the address of each element, so the vector must not reallocate while the
    // loop connects them.
    recorders.reserve(slots.size());
    for (const auto& [name, priority] : slots) {
        recorders.push_back({name, &log, {}});
        signal.connect(&recorders.back(), &RecordingSlot::call, priority);
    }
    signal.emit(1);
    // "late" was connected third but has the highest priority and runs last; a, b and c share 0.5
    // and keep their connection order.
    EXPECT_EQ(log, (Log{"early1", "a1", "b1", "c1", "late1"}));
}

TEST(Signal, CallableSlotsTakePartInPriorityOrder)
{
    Log log;
    IntSignal signal;
    RecordingSlot a{"a", &log, {}};
    // Without a priority the slot lands between 0.0 and 0.6, so a callable connected after it can
    // still run before it.
    signal.connect(&a, &RecordingSlot::call);
    signal.connect([&](int round) { log.push_back("first" + std::to_string(round)); }, 0.0f);
    signal.connect([&](int round) { log.push_back("last" + std::to_string(round)); }, 0.6f);
    signal.emit(3);
    EXPECT_EQ(log, (Log{"first3", "a3", "last3"}));
}

TEST(Signal, DisconnectRemovesOnlyTheFirstMatchAndIgnoresUnknownSlots)
{
    Log log;
    IntSignal signal;
    RecordingSlot a{"a", &log, {}};
    RecordingSlot b{"b", &log, {}};
    signal.connect(&a, &RecordingSlot::call);
    signal.connect(&b, &RecordingSlot::call);
    signal.connect(&a, &RecordingSlot::call);
    // Of a, b, a the first a goes, leaving b, a. Removing the last one instead would log a1, b1.
    signal.disconnect(&a, &RecordingSlot::call);
    RecordingSlot stranger{"x", &log, {}};
    signal.disconnect(&stranger, &RecordingSlot::call);
    signal.emit(1);
    EXPECT_EQ(log, (Log{"b1", "a1"}));
}

// An empty slot, an empty std::function and a null function pointer are all dropped on connecting,
// so emit() has nothing uncallable to run into.
TEST(Signal, EmptySlotIsNeverConnected)
{
    IntSignal signal;
    signal.connect(IntSignal::Slot());
    signal.connect(std::function<void(int)>());
    signal.connect(static_cast<void (*)(int)>(nullptr));
    EXPECT_TRUE(signal.isEmpty());
    signal.emit(1);
}

TEST(Signal, DelegateThroughBaseAndDerivedPointerIsTheSameSlot)
{
    // Comes first among the bases and has a size of its own, so the RecordingSlot part of Derived
    // starts at another address than the whole object. Both pointers must be brought to the same
    // base before slots are compared.
    struct Other
    {
        virtual ~Other() = default;
        int pad = 0;
    };
    struct Derived : Other, RecordingSlot
    {
    };
    Log log;
    Derived derived;
    derived.name = "d";
    derived.log = &log;
    IntSignal signal;
    signal.connect(&derived, &RecordingSlot::call);
    signal.disconnect(static_cast<RecordingSlot*>(&derived), &RecordingSlot::call);
    EXPECT_TRUE(signal.isEmpty());
}

// Slots that change the connections of the signal that is calling them.
class SignalDuringEmission : public ::testing::Test
{
protected:
    RecordingSlot& add(const std::string& name, float priority = 0.5f)
    {
        // Each slot has its own allocation, so the address given to the signal and the returned
        // reference stay valid when the vector grows, even if a running slot calls add().
        slots.push_back(std::make_unique<RecordingSlot>(RecordingSlot{name, &log, {}}));
        signal.connect(slots.back().get(), &RecordingSlot::call, priority);
        return *slots.back();
    }
    void disconnect(RecordingSlot& slot) { signal.disconnect(&slot, &RecordingSlot::call); }

    Log log;
    IntSignal signal;
    std::vector<std::unique_ptr<RecordingSlot>> slots;
};

TEST_F(SignalDuringEmission, SelfDisconnectKeepsTheRestAndIsNotCalledAgain)
{
    add("a");
    RecordingSlot& b = add("b");
    add("c");
    // The action can be set after connecting because the signal holds a pointer to the slot
    // object, not a copy.
    b.action = [&](int) { disconnect(b); };
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "c1", "a2", "c2"}));
}

TEST_F(SignalDuringEmission, DisconnectingTheNextConnectionSkipsIt)
{
    RecordingSlot& a = add("a");
    RecordingSlot& b = add("b");
    add("c");
    // b is the next one due when a removes it, so the emission has to move on to c.
    a.action = [&](int) { disconnect(b); };
    signal.emit(1);
    EXPECT_EQ(log, (Log{"a1", "c1"}));
}

TEST(SignalConnectDuringEmission, ConnectionBehindTheCursorRunsNowOtherwiseNextTime)
{
    // A connects X while B is still to come, so X lands behind B and runs in this
    // emission; B connects Y when nothing follows it, so Y waits for the next one.
    struct Case
    {
        std::string connector;
        Log expected;
    };
    const Case cases[] = {
        {"a", {"a1", "b1", "new1", "a2", "b2", "new2"}},
        {"b", {"a1", "b1", "a2", "b2", "new2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connector);
        Log log;
        IntSignal signal;
        RecordingSlot added{"new", &log, {}};
        // Connects in the first round only; otherwise the second emission would add the same slot
        // again.
        const std::function<void(int)> connectOnce = [&](int round) {
            if (round == 1)
                signal.connect(&added, &RecordingSlot::call);
        };
        RecordingSlot a{"a", &log, c.connector == "a" ? connectOnce : nullptr};
        RecordingSlot b{"b", &log, c.connector == "b" ? connectOnce : nullptr};
        signal.connect(&a, &RecordingSlot::call);
        signal.connect(&b, &RecordingSlot::call);
        signal.emit(1);
        signal.emit(2);
        EXPECT_EQ(log, c.expected);
    }
}

// x has priority 0.5 and lands between a and b, but b was already chosen as the next slot. So
// round 1 logs a1, b1 and only round 2 runs a, x, b.
TEST_F(SignalDuringEmission, ConnectionDirectlyBehindTheRunningOneWaits)
{
    RecordingSlot& a = add("a");
    add("b", 0.6f);
    a.action = [&](int round) {
        if (round == 1)
            add("x", 0.5f);
    };
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "a2", "x2", "b2"}));
}

TEST_F(SignalDuringEmission, NestedEmissionRunsFullyThenOuterContinues)
{
    add("a");
    RecordingSlot& b = add("b");
    add("c");
    b.action = [&](int round) {
        // Without this check, b would emit again on each nested call and never end.
        if (round == 1)
            signal.emit(2);
    };
    signal.emit(1);
    EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2", "c2", "c1"}));
}

TEST_F(SignalDuringEmission, DisconnectInNestedEmissionMovesEveryCursor)
{
    // While the inner emission runs c, the outer cursor also names c; c disconnects
    // itself and both emissions must carry on with d.
    add("a");
    RecordingSlot& b = add("b");
    RecordingSlot& c = add("c");
    add("d");
    b.action = [&](int round) {
        if (round == 1)
            signal.emit(2);
    };
    c.action = [&](int) { disconnect(c); };
    signal.emit(1);
    // There is no c1: by the time the outer emission resumes after b, c has been removed.
    EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2", "c2", "d2", "d1"}));
}

TEST_F(SignalDuringEmission, DisconnectAllEndsTheEmissionAfterTheCurrentSlot)
{
    RecordingSlot& a = add("a");
    add("b");
    // b is still due but must not be called, and the second emission finds nothing connected.
    a.action = [&](int) { signal.disconnectAll(); };
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(log, (Log{"a1"}));
}

TEST(Signal, DestroyedByItsOwnSlotEndsTheEmission)
{
    Log log;
    auto signal = std::make_unique<IntSignal>();
    // Destroys the signal while its emit() is still running, so after the slot returns emit() may
    // not touch any member of the signal.
    RecordingSlot a{"a", &log, [&](int) { signal.reset(); }};
    RecordingSlot b{"b", &log, {}};
    signal->connect(&a, &RecordingSlot::call);
    signal->connect(&b, &RecordingSlot::call);
    signal->emit(1);
    EXPECT_EQ(log, (Log{"a1"}));
}

TEST(SignalCopy, CopyKeepsListenersAndPriorities)
{
    Log log;
    RecordingSlot a{"a", &log, {}};
    RecordingSlot old{"old", &log, {}};
    IntSignal target;
    target.connect(&old, &RecordingSlot::call);
    {
        IntSignal source;
        source.connect(&a, &RecordingSlot::call, 0.6f);
        source.connect([&](int round) { log.push_back("f" + std::to_string(round)); }, 0.0f);
        // Assignment replaces the target's connections, which is why "old" does not appear in the
        // log.
        target = source;
        source.emit(1);
    }
    // The source and its callables are gone; the copies still work.
    target.emit(2);
    IntSignal copy(target);
    // At 0.5 it falls between the copied 0.0 and 0.6, which shows that priorities were copied too.
    copy.connect([&](int round) { log.push_back("mid" + std::to_string(round)); }, 0.5f);
    copy.emit(3);
    EXPECT_EQ(log, (Log{"f1", "a1", "f2", "a2", "f3", "mid3", "a3"}));
}

TEST(SignalCopy, CopyConnectionsAddsBehindEqualPriorities)
{
    Log log;
    RecordingSlot a{"a", &log, {}};
    RecordingSlot b{"b", &log, {}};
    IntSignal source;
    source.connect(&a, &RecordingSlot::call);
    IntSignal target;
    target.connect(&b, &RecordingSlot::call);
    target.copyConnections(source);
    // Copying from itself must take only the connections present at the start: b, a becomes b, a,
    // b, a and does not go on growing.
    target.copyConnections(target);
    target.emit(1);
    EXPECT_EQ(log, (Log{"b1", "a1", "b1", "a1"}));
}

TEST(SignalCopy, CallableCopyIsIndependentOfItsSource)
{
    int calls = 0;
    auto source = std::make_unique<IntSignal>();
    source->connect([&calls](int) { ++calls; });
    IntSignal copy;
    copy.copyConnections(*source);
    // Both clearing and deleting the source happen before the emission, so the copy must hold the
    // callable itself.
    source->disconnectAll();
    source.reset();
    copy.emit(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SignalDuringEmission, EmitExceptSkipsEveryConnectionOfTheObjectOnly)
{
    RecordingSlot& a = add("a");
    add("b", 0.0f);
    // The same object a second time, at another priority: both connections have to be skipped,
    // while the callable, which belongs to no object, still runs.
    signal.connect(&a, &RecordingSlot::call, 0.7f);
    signal.connect([&](int round) { log.push_back("f" + std::to_string(round)); });
    signal.emitExcept(&a, 1);
    EXPECT_EQ(log, (Log{"b1", "f1"}));
}

TEST_F(SignalDuringEmission, EmitExceptLetsSlotsDisconnectTheNextOne)
{
    RecordingSlot& a = add("a");
    RecordingSlot& b = add("b");
    RecordingSlot& c = add("c");
    add("d");
    // Skipping a must not upset the cursor: c is removed while it is next, and d still gets its
    // call.
    b.action = [&](int) { disconnect(c); };
    signal.emitExcept(&a, 1);
    EXPECT_EQ(log, (Log{"b1", "d1"}));
}
