// Signal::emit against the plain loop it replaces: a std::vector of std::function calling
// the same slots. Goals: each Signal within 1.5 times the plain loop of the same count. The loop
// is a reference, not a floor, even for callable slots: it calls the same callables without the
// signal's bookkeeping, yet walking its own vector it has measured slower than the signal
// (0.79 times at 10 slots), as what a call costs here is mostly where the code and data lie.
// Delegate slots call the method without a std::function.
// A call costs about 2 ns, and what one emission costs moves with where the process's code and
// data land, which address-space randomisation picks anew for each process, and with the load
// the machine meets it with. So the cases are measured in 9 processes of their own, in turns
// within each, and each case's time is its median over them.
#include "CaseTimes.h"
#include "foundation/Signal.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

// Slots live in other translation units in the program, so neither side may inline them.
struct Counter
{
    __attribute__((noinline)) void add(int value) { total += value; }
    long total = 0;
};

auto callableFor(Counter& counter)
{
    return [&counter](int value) { counter.add(value); };
}

std::vector<std::function<void(int)>> callablesFor(std::vector<Counter>& counters)
{
    std::vector<std::function<void(int)>> callables;
    for (Counter& counter : counters)
        callables.emplace_back(callableFor(counter));
    return callables;
}

void PlainLoop(benchmark::State& state)
{
    std::vector<Counter> counters(state.range(0));
    const auto callables = callablesFor(counters);
    int value = 0;
    for (auto _ : state) {
        for (const auto& callable : callables)
            callable(++value & 7);
    }
    benchmark::DoNotOptimize(counters.data());
}

void SignalDelegateSlots(benchmark::State& state)
{
    std::vector<Counter> counters(state.range(0));
    Signal<void(int)> signal;
    for (Counter& counter : counters)
        signal.connect(&counter, &Counter::add);
    int value = 0;
    for (auto _ : state)
        signal.emit(++value & 7);
    benchmark::DoNotOptimize(counters.data());
}

void SignalCallableSlots(benchmark::State& state)
{
    std::vector<Counter> counters(state.range(0));
    Signal<void(int)> signal;
    for (Counter& counter : counters)
        signal.connect(callableFor(counter));
    int value = 0;
    for (auto _ : state)
        signal.emit(++value & 7);
    benchmark::DoNotOptimize(counters.data());
}

} // namespace

BENCHMARK(PlainLoop)->Arg(1)->Arg(10)->Arg(100)->MinTime(0.05);
BENCHMARK(SignalDelegateSlots)->Arg(1)->Arg(10)->Arg(100)->MinTime(0.05);
BENCHMARK(SignalCallableSlots)->Arg(1)->Arg(10)->Arg(100)->MinTime(0.05);

int main(int argc, char** argv)
{
    const CaseTimes times = runBenchmarksInProcesses(argc, argv, 9, 3);
    for (const char* count : {"1", "10", "100"}) {
        const std::string loop = std::string("PlainLoop/") + count;
        reportCaseRatio(times, ("signal.callable_slots_per_loop_" + std::string(count)).c_str(),
                        std::string("SignalCallableSlots/") + count, loop, GoalBase::Reference, 1.5);
        reportCaseRatio(times, ("signal.delegate_slots_per_loop_" + std::string(count)).c_str(),
                        std::string("SignalDelegateSlots/") + count, loop, GoalBase::Reference, 1.5);
    }
    return 0;
}
