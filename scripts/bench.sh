#!/usr/bin/env bash
# Sets up what the benchmarks need, builds them (Release, in build-rel) and runs each several
# times; fails, naming the benchmark and the goal, when the median of a goal's ratios over the
# runs misses its bound, or when a benchmark fails.
#
#   bash scripts/bench.sh [-n RUNS] [NAME...] [-- BENCHMARK-ARGUMENTS]
#
# NAME selects the benchmarks whose program name contains it (all without one); RUNS is 3
# unless given. The goals live in the benchmarks: each prints one line per goal,
# "goal <name> <ratio> <= <bound> (floor|reference)" (bench/BenchGoal.h). bench/goals.txt names
# the goals each benchmark must report: one that goes unreported, one not listed there and a
# benchmark listed with none fail too. A run that takes longer than BENCH_TIMEOUT seconds
# (1800 unless set) is ended and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
names=()
passed=()
while (($#)); do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --) shift; passed=("$@"); break ;;
    *) names+=("$1"); shift ;;
  esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: RUNS must be a positive number" >&2; exit 2; }

benches=()
for source in bench/bench_*.cpp; do
  bench=$(basename "$source" .cpp)
  selected=$((${#names[@]} == 0))
  for name in "${names[@]}"; do
    [[ $bench == *"$name"* ]] && selected=1
  done
  ((selected)) && benches+=("$bench")
done
((${#benches[@]})) || { echo "bench.sh: no benchmark matches ${names[*]}" >&2; exit 2; }
timeout=${BENCH_TIMEOUT:-1800}
[[ $timeout =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: BENCH_TIMEOUT must be a positive number of seconds" >&2; exit 2; }

bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-rel}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOMEDESIGN_BENCH=ON ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-$(nproc)}" --target "${benches[@]}"

logs=$BUILD_DIR/bench-logs
mkdir -p "$logs"
summary=$logs/summary.txt
: >"$summary"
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
        verdict = met ? "met" : "MISSED"
        if (n != runs) { verdict = "MISSED (reported in " n " of " runs " runs)"; met = 0 }
        printf "%s: goal %s median %.4f %s %s %s: %s\n", bench, name, median, op[name], bound[name], base[name], verdict
        if (!met) bad = 1
      }
      exit bad
    }' | sort >>"$summary"; then
    failed=1
  fi
done
echo "== goals (median of $runs runs) and failures"
cat "$summary"
exit $failed
