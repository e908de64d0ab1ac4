#!/usr/bin/env bash
# The calibration of the design weights (bench/bench_design_weights.cpp): every kind a design can
# hold opened in the program at 5,000 units, its unit's cost against a pillar's. It takes about
# an hour on a loaded machine, and so runs apart from scripts/bench.sh, which it drives:
#
#   bash scripts/calibrate.sh [-n RUNS] [-- BENCHMARK-ARGUMENTS]
#
# e.g. one kind beside the pillar: bash scripts/calibrate.sh -- --benchmark_filter='Kind/(pillar|text)/'
exec bash "$(dirname "$0")/bench.sh" --calibrate "$@"
