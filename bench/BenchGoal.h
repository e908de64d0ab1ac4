#pragma once

#include <cmath>
#include <cstdio>

// A performance goal: a ratio of two figures measured in the same run and the bound it must
// keep. Each goal prints one line, "goal <name> <ratio> <= <bound>" (or ">="), that
// scripts/bench.sh reads over several runs: the median ratio of each name must keep its bound.
// A name is one word (no spaces) and unique across all benchmarks.
//
// What the denominator is matters for how to read the ratio:
// - Floor: a baseline that does strictly less work than the product on the same data, so the
//   ratio is at least 1 by construction; a ratio below 1 means the floor is wrong.
// - Reference: another program, or the product at another size; the ratio has no bound by
//   construction, and the goal says which way it bounds.
enum class GoalBase { Floor, Reference };

inline void reportGoalAtMost(const char* name, GoalBase base, double ratio, double bound)
{
    std::printf("goal %s %.4f <= %.4f (%s)\n", name, std::isfinite(ratio) ? ratio : 1e30, bound,
                base == GoalBase::Floor ? "floor" : "reference");
    std::fflush(stdout);
}

inline void reportGoalAtLeast(const char* name, GoalBase base, double ratio, double bound)
{
    std::printf("goal %s %.4f >= %.4f (%s)\n", name, std::isfinite(ratio) ? ratio : -1e30, bound,
                base == GoalBase::Floor ? "floor" : "reference");
    std::fflush(stdout);
}
