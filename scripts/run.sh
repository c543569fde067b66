#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. A map file named
# on the command line is opened at start-up.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

bash "$ROOT/scripts/install-deps.sh"

JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
# only the editor and what it needs: the tests and benchmarks wait for test.sh
cmake --build "$ROOT/build" -j "$JOBS" --target bdsmapeditor

exec "$ROOT/build/src/app/bdsmapeditor" "$@"
