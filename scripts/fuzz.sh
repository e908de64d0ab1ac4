#!/usr/bin/env bash
# The libFuzzer targets (fuzz/), built with clang, AddressSanitizer and UBSan in build-fuzz.
#   scripts/fuzz.sh replay                  every seed corpus and regression input, once each
#   scripts/fuzz.sh run SECONDS [TARGET...] fuzz each target (all by default) for SECONDS,
#                                           new inputs kept in build-fuzz/corpus/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
HOSTILE=tests/document/data/hostile

# Each target's inputs: its seed corpus, then the hostile files that once broke what it drives.
inputs() {
  local target=$1
  ls -d "fuzz/corpus/$target"/*
  case $target in
    zip_reader) ls "$HOSTILE"/*.zip "$HOSTILE"/*.homx ;;
    design_homx) ls "$HOSTILE"/*.homx ;;
    design_main_xml | xml_parted) ls "$HOSTILE"/load_*.xml ;;
    dxf_symbol) ls "$HOSTILE"/*.dxf tests/document/data/*.dxf ;;
    dxf_export) ls tests/exchange/data/dxf_export/*.xml ;;
    fbx_document | fbx_import) ls tests/exchange/data/hostile/*.fbx ;;
    texture_picture) ls tests/render/data/hostile/*.{tga,bmp,jpg,png,dds} ;;
    mesh_file) ls tests/render/data/hostile/*.mesh ;;
    shared_package) ls tests/web/data/hostile/*.zip ;;
  esac
}
# The targets are the ones fuzz/CMakeLists.txt builds, one a line.
mapfile -t TARGETS < <(awk '/^set\(_fuzz_targets/ { on = 1; next } on && /^\)/ { on = 0 } on { print $1 }' fuzz/CMakeLists.txt)

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DHOMEDESIGN_FUZZ=ON -DHOMEDESIGN_BENCH=OFF ${FUZZ_CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target fuzz_targets

export QT_QPA_PLATFORM=offscreen
# Qt's offscreen platform keeps its screen for the whole run; leaks are the tests' business.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Each input may use at most this much memory: a reader that believes a declared size fails.
# And at most INPUT_SECONDS of time. libFuzzer looks at the running input's clock only every
# timeout/2 + 1 seconds: -timeout=12 stops an input that has run 12 s by the time it has run
# 19 s, so none of 20 s passes (-timeout=20 let one of 31 s pass). Its leak check, which runs an
# input again when it took more memory than it gave back, is off like the sanitizer's. The
# replay also reads the time libFuzzer gives each input and fails one past the limit.
INPUT_SECONDS=20
LIMITS=(-rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=12 -detect_leaks=0)

case ${1:-} in
  replay)
    for target in "${TARGETS[@]}"; do
      mapfile -t files < <(inputs "$target")
      echo "== $target: ${#files[@]} inputs"
      log="$BUILD_DIR/replay-$target.log"
      "$BUILD_DIR/bin/fuzz_$target" "${LIMITS[@]}" "${files[@]}" >"$log" 2>&1 \
        || { tail -n 40 "$log"; echo "fuzz_$target failed on its inputs (log: $log)"; exit 1; }
      slow=$(awk -v most=$((INPUT_SECONDS * 1000)) '/^Executed .* in [0-9]+ ms$/ && $(NF - 1) > most' "$log")
      [ -z "$slow" ] || { echo "$slow"; echo "fuzz_$target took over $INPUT_SECONDS s on an input (log: $log)"; exit 1; }
    done
    ;;
  run)
    seconds=${2:?how many seconds per target}
    shift 2
    [ $# -gt 0 ] && TARGETS=("$@")
    for target in "${TARGETS[@]}"; do
      mkdir -p "$BUILD_DIR/corpus/$target"
      inputs "$target" | xargs cp -t "$BUILD_DIR/corpus/$target"
      echo "== $target for $seconds s"
      "$BUILD_DIR/bin/fuzz_$target" "${LIMITS[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$BUILD_DIR/crash-$target-" "$BUILD_DIR/corpus/$target"
    done
    ;;
  *)
    sed -n 2,5p "$0"
    exit 2
    ;;
esac
