#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# CTest: the full build first (GUI tests under a virtual X display), then the
# core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Both builds treat compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

JOBS="$(nproc 2>/dev/null || echo 2)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBDS_WERROR=ON
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS")

if [ "${BDS_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBDS_SANITIZE=ON -DBDS_WERROR=ON \
        -DBDS_BUILD_GUI=OFF -DBDS_BUILD_BENCH=OFF
  cmake --build build-sanitize -j "$JOBS"
  (cd build-sanitize && ctest --output-on-failure -j "$JOBS")
fi
