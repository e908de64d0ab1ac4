#pragma once

#include "BenchGoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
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
