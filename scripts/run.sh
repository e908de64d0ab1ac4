#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DHOMEDESIGN_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"
if [ -x "$BUILD_DIR/bin/homedesigner" ]; then
  exec "$BUILD_DIR/bin/homedesigner" "$@"
fi
echo "Built the libraries and their tests. The program's window (start-up, main window) comes with later work;"
echo "run 'bash scripts/test.sh' to run the tests."
