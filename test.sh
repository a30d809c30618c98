#!/usr/bin/env bash
# Builds Korvelund with its tests (installing what is missing) and runs every test;
# then the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# and each fuzz target for a short while (FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKORVELUND_BUILD_TESTS=ON -DKORVELUND_BUILD_BENCH=ON >/dev/null
cmake --build build/test --parallel "$(nproc)"
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")

cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"

CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELUND_BUILD_FUZZ=ON \
    -DKORVELUND_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz --parallel "$(nproc)"
for target in ordersreader settingsreader labelcut dayinfo calendarreader ordercsvreader startup; do
    found=$(mktemp -d)
    build/fuzz/tests/fuzz/fuzz_$target -max_total_time="${FUZZ_SECONDS:-30}" -max_len=65536 \
        -print_final_stats=1 "$found" tests/fuzz/corpus/$target 2>&1 | tail -n 3
    rm -rf "$found"
done
