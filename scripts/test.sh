#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DHOMEDESIGN_BENCH=${HOMEDESIGN_BENCH:-OFF} ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$(nproc)"
# Every fuzz corpus and hostile input once, under AddressSanitizer and UBSan (a clang build of
# the libraries the fuzz targets drive, in build-fuzz).
bash scripts/fuzz.sh replay
# One X server for the whole suite (the 3D tests need GL); Qt widgets run offscreen. Last, so
# that the run ends on CTest's summary. The server must not reset whenever its last client
# leaves: a test that connects during a reset finds no display. Each test's time limit is set
# where the tests are declared (HOMEDESIGN_TEST_TIMEOUT in cmake/Subsystem.cmake), which
# CTest's --timeout would not override.
cd "$BUILD_DIR"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  env QT_QPA_PLATFORM=offscreen LIBGL_ALWAYS_SOFTWARE=1 \
  ctest --output-on-failure -j "$(nproc)"
