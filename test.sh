#!/usr/bin/env bash
# Builds Korvelund with its tests (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKORVELUND_BUILD_TESTS=ON -DKORVELUND_BUILD_BENCH=ON >/dev/null
cmake --build build/test --parallel "$(nproc)"
cd build/test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
