#pragma once

#include "BenchGoal.h"
#include "FreshProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// The time per iteration of each case a run measured, by its name ("Probe/1000"), for goals
// that compare cases of one program: the manual time of a case that sets one, otherwise the
// processor time, which a shared machine's other work disturbs less than the wall clock. With
// repetitions, the median of them. A case that failed maps to NaN, so a goal on it is missed;
// a case the filter left out is absent.
using CaseTimes = std::map<std::string, double>;

// Prints as the library does (in colour on a terminal only) and keeps each case's times.
class CaseTimesReporter : public benchmark::ConsoleReporter
{
public:
    CaseTimesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string& args = run.run_name.args;
            const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            m_times[name].push_back(run.error_occurred ? std::numeric_limits<double>::quiet_NaN()
                                    : run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime()
                                                                              : run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    CaseTimes times() const
    {
        CaseTimes result;
        for (auto [name, values] : m_times) {
            if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
                result[name] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            std::sort(values.begin(), values.end());
            result[name] = values[values.size() / 2];
        }
        return result;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

// benchmark::Initialize with each case run `repetitions` times and the runs of all cases taken
// in random turns, each run with its own setup and the iteration count of the case's first
// run. A shared machine's load changes over seconds; in turns it falls on every case alike, so
// a ratio of two cases' medians (CaseTimes) keeps still from one program run to the next.
// A run lasts 0.2 s of processor time unless its case says otherwise (the library's 0.5 s
// stretches to seconds on a loaded machine, where a process gets a fraction of a core, and
// the repetitions already take the median of several). Flags given on the command line come
// after these and win.
inline void initializeInTurns(int* argc, char** argv, int repetitions)
{
    static std::vector<std::string> words;
    static std::vector<char*> pointers;
    words = {argv[0], "--benchmark_enable_random_interleaving=true",
             "--benchmark_repetitions=" + std::to_string(repetitions), "--benchmark_min_time=0.2"};
    words.insert(words.end(), argv + 1, argv + *argc);
    pointers.clear();
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    int count = int(words.size());
    benchmark::Initialize(&count, pointers.data());
}

// Runs the cases the command line selects (after benchmark::Initialize) and returns their times.
inline CaseTimes runBenchmarks()
{
    CaseTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.times();
}

// Reports the goal "product's time / baseline's time <= bound" when both cases ran.
inline void reportCaseRatio(const CaseTimes& times, const char* goal, const std::string& product,
                            const std::string& baseline, GoalBase base, double bound)
{
    const auto p = times.find(product);
    const auto b = times.find(baseline);
    if (p == times.end() || b == times.end())
        return;
    reportGoalAtMost(goal, base, p->second / b->second, bound);
}

// Measures the cases in `processes` runs of this program of their own, one after another, each
// running every case `repetitions` times in turns (initializeInTurns); a case's time is the
// median over the processes. For cases of a few nanoseconds, whose cost moves with where
// address-space randomisation puts the program, anew for each process: one process measures
// one layout only. Call first thing in main: in a started process it measures, replies and
// ends the process.
inline CaseTimes runBenchmarksInProcesses(int argc, char** argv, int processes, int repetitions)
{
    static const char* const kMeasureMode = "--measure-in-process";
    if (argc > 1 && std::strcmp(argv[1], kMeasureMode) == 0) {
        // The mode's place takes the program name, and the library reads on from there.
        argv[1] = argv[0];
        int count = argc - 1;
        initializeInTurns(&count, argv + 1, repetitions);
        std::string reply;
        for (const auto& [name, time] : runBenchmarks())
            reply += name + ' ' + std::to_string(time) + ' ';
        freshProcess::reply(reply);
        std::exit(0);
    }
    std::map<std::string, std::vector<double>> measured;
    for (int i = 0; i < processes; ++i) {
        std::vector<std::string> arguments{kMeasureMode};
        arguments.insert(arguments.end(), argv + 1, argv + argc);
        const freshProcess::Reply reply = freshProcess::run(arguments);
        if (!reply.exitedCleanly || reply.text.empty()) {
            std::fprintf(stderr, "measuring process %d of %d failed\n", i + 1, processes);
            std::exit(1);
        }
        std::istringstream words(reply.text);
        std::string name, time;
        while (words >> name >> time)
            measured[name].push_back(std::strtod(time.c_str(), nullptr)); // a failed case: nan
    }
    CaseTimes times;
    for (auto& [name, values] : measured) {
        std::sort(values.begin(), values.end());
        const bool failed = std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
        times[name] = failed ? std::numeric_limits<double>::quiet_NaN() : values[values.size() / 2];
    }
    return times;
}
