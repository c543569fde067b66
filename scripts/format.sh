#!/usr/bin/env bash
# Formats every C++ source of the project with the house style of
# .clang-format (clang-format 14, Debian's clang-format package).
# With --check, lists the files that would change and fails if any would.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^resources/')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    if ! clang-format "$f" | cmp -s - "$f"; then echo "$f"; status=1; fi
  done
  exit $status
fi
clang-format -i "${files[@]}"
