#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. A map file named
# on the command line is opened at start-up.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

bash "$ROOT/scripts/install-deps.sh"

JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$ROOT/build" -j "$JOBS"

EDITOR_BIN="$ROOT/build/src/app/bdsmapeditor"
if [ ! -x "$EDITOR_BIN" ]; then
  echo "The editor program is not built yet; the core library and tools are in $ROOT/build."
  exit 0
fi
exec "$EDITOR_BIN" "$@"
