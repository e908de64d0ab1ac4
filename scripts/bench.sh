#!/usr/bin/env bash
# Sets up what the benchmarks need, builds them (optimised, in build-rel) and runs each; fails,
# naming the benchmark and the goal, when the median of a goal's ratios over the runs misses
# its bound, or when a benchmark fails.
#
#   bash scripts/bench.sh [-n RUNS] [--calibrate] [NAME...] [-- BENCHMARK-ARGUMENTS]
#
# The benchmarks are the programs bench/bench_*.cpp but the calibration, which --calibrate
# selects alone (scripts/calibrate.sh). NAME selects those whose program name contains it (all
# without one); each runs once unless -n gives RUNS. The goals live in the benchmarks: each
# prints one line per goal, "goal <name> <ratio> <= <bound> (floor|reference)"
# (bench/BenchGoal.h), both sides of the ratio measured in the same run. bench/goals.txt names
# the goals each benchmark must report: one that goes unreported, one not listed there and a
# benchmark listed with none fail too. A run that takes longer than BENCH_TIMEOUT seconds
# (900 unless set, 3600 for the calibration) is ended and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Opens each kind a design can hold in the whole program: an hour's work, run on its own.
calibration=bench_design_weights
runs=1
calibrate=0
names=()
passed=()
while (($#)); do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --calibrate) calibrate=1; shift ;;
    --) shift; passed=("$@"); break ;;
    *) names+=("$1"); shift ;;
  esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: RUNS must be a positive number" >&2; exit 2; }

benches=()
for source in bench/bench_*.cpp; do
  bench=$(basename "$source" .cpp)
  [[ $bench == "$calibration" ]] && is_calibration=1 || is_calibration=0
  ((is_calibration == calibrate)) || continue
  selected=$((${#names[@]} == 0))
  for name in "${names[@]}"; do
    [[ $bench == *"$name"* ]] && selected=1
  done
  ((selected)) && benches+=("$bench")
done
((${#benches[@]})) || { echo "bench.sh: no benchmark matches ${names[*]}" >&2; exit 2; }
timeout=${BENCH_TIMEOUT:-$((calibrate ? 3600 : 900))}
[[ $timeout =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: BENCH_TIMEOUT must be a positive number of seconds" >&2; exit 2; }

began=$SECONDS
load_before=$(uptime)
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-rel}
# The project's own optimised build type, so that ccache (when there is one) serves the objects
# every other build of the same sources made. Each benchmark links every library with its
# debugging information: lld (when there is one) links it several times faster than ld.
tools=()
if command -v ccache >/dev/null; then
  tools+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if command -v ld.lld >/dev/null; then
  tools+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOMEDESIGN_BENCH=ON "${tools[@]}" ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-$(nproc)}" --target "${benches[@]}"
built=$((SECONDS - began))

logs=$BUILD_DIR/bench-logs
mkdir -p "$logs"
summary=$logs/summary.txt
times=$logs/times.txt
: >"$summary"
: >"$times"
failed=0
for bench in "${benches[@]}"; do
  rm -f "$logs/$bench".*.log
  for ((run = 1; run <= runs; run++)); do
    log=$logs/$bench.$run.log
    echo "== $bench, run $run of $runs"
    # Every benchmark under its own X server with software GL, as the GL tests run; those that
    # draw nothing run Qt offscreen by themselves.
    # timeout signals its whole process group: the X server and the benchmark's own children.
    status=0
    started=$SECONDS
    timeout --kill-after=30 "$timeout" \
      xvfb-run -a -s "-screen 0 1280x1024x24" env -u QT_QPA_PLATFORM LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 \
      "$BUILD_DIR/bin/$bench" "${passed[@]}" >"$log" 2>&1 || status=$?
    echo "$bench: run $run took $((SECONDS - started)) s" >>"$times"
    grep '^goal ' "$log" || true
    if ((status == 124 || (status == 137 && SECONDS - started >= timeout))); then
      echo "$bench: ended after $timeout s in run $run; its output: $log" | tee -a "$summary" >&2
      failed=1
    elif ((status != 0)); then
      echo "$bench: failed (exit $status) in run $run; its output: $log" | tee -a "$summary" >&2
      failed=1
    elif grep -q 'ERROR OCCURRED' "$log"; then
      echo "$bench: a case failed in run $run: $(grep -m1 'ERROR OCCURRED' "$log")" | tee -a "$summary" >&2
      failed=1
    fi
  done
  # The median ratio of each goal over the runs against its bound, and the goals the
  # benchmark must report against those it did.
  expected=$(awk -v bench="$bench" '$1 == bench { print $2 }' bench/goals.txt)
  if ! cat "$logs/$bench".*.log | awk -v bench="$bench" -v runs="$runs" -v expected="$expected" '
    $1 == "goal" { name = $2; n = ++count[name]; ratio[name, n] = $3; op[name] = $4; bound[name] = $5; base[name] = $6 }
    END {
      bad = 0
      listed = split(expected, names, "\n")
      for (i = 1; i <= listed; i++) {
        wanted[names[i]] = 1
        if (!(names[i] in count)) { printf "%s: goal %s: MISSED (not reported)\n", bench, names[i]; bad = 1 }
      }
      if (!listed) { printf "%s: lists no goal in bench/goals.txt\n", bench; bad = 1 }
      for (name in count) {
        if (!(name in wanted)) { printf "%s: goal %s: not listed in bench/goals.txt\n", bench, name; bad = 1; continue }
        n = count[name]
        for (i = 1; i <= n; i++) v[i] = ratio[name, i] + 0
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        met = op[name] == "<=" ? median <= bound[name] + 0 : median >= bound[name] + 0
        # How far a missed goal is from its bound, as a share of the bound.
        over = op[name] == "<=" ? median / bound[name] - 1 : median > 0 ? bound[name] / median - 1 : -1
        verdict = met ? "met" : over > 0 ? sprintf("MISSED by %.1f%%", 100 * over) : "MISSED"
        if (n != runs) { verdict = "MISSED (reported in " n " of " runs " runs)"; met = 0 }
        printf "%s: goal %s median %.4f %s %s %s: %s\n", bench, name, median, op[name], bound[name], base[name], verdict
        if (!met) bad = 1
      }
      exit bad
    }' | sort >>"$summary"; then
    failed=1
  fi
done
echo "== the runs' times"
cat "$times"
echo "== goals (median of $runs runs) and failures"
cat "$summary"
echo "== built in $built s, ran in $((SECONDS - began - built)) s, $((SECONDS - began)) s in all"
echo "load at the start: $load_before"
echo "load at the end:   $(uptime)"
exit $failed
