#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and starts it. When the web
# service's default loopback port is free, the stand-in web service is started there for
# this run and stopped again (only that process) when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DHOMEDESIGN_BENCH=OFF
# What the program needs, not the tests: the program with the folders it reads beside it, the
# stand-in web service, the launcher stand-in and the crash box it starts.
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Domivo DomivoWebStub DomivoLuancher DomivoCrashBox
BIN="$(cd "$BUILD_DIR/bin" && pwd)"

HOST=$(sed -n 's/^HOMEDESIGN_WEB_HOST:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
HOST=${HOST:-127.0.0.1:18731}
PORT=${HOST##*:}
ADDRESS=${HOST%:*}

STANDIN_PID=""
stop_standin() {
  if [ -n "$STANDIN_PID" ]; then
    kill "$STANDIN_PID" 2>/dev/null || true
    wait "$STANDIN_PID" 2>/dev/null || true
  fi
}
trap stop_standin EXIT

port_in_use() {
  (exec 3<>"/dev/tcp/$ADDRESS/$PORT") 2>/dev/null
}

case "$ADDRESS" in
  127.0.0.1|localhost)
    if port_in_use; then
      echo "Port $PORT is in use: the program talks to the service already listening there."
    else
      "$BIN/DomivoWebStub" --port "$PORT" >"$BIN/webstub.out" 2>&1 &
      STANDIN_PID=$!
      for _ in $(seq 50); do
        grep -q "listening" "$BIN/webstub.out" 2>/dev/null && break
        kill -0 "$STANDIN_PID" 2>/dev/null || { cat "$BIN/webstub.out" >&2; STANDIN_PID=""; break; }
        sleep 0.1
      done
      [ -n "$STANDIN_PID" ] && echo "Stand-in web service on $ADDRESS:$PORT (pid $STANDIN_PID)."
    fi
    ;;
esac

# The program finds its data beside itself; crash reports go to the current directory.
cd "$BIN"
status=0
./Domivo "$@" || status=$?
exit "$status"
