#!/usr/bin/env bash
# Builds Korvelund with its tests (installing what is missing; the `ci` preset,
# warnings as errors) and runs every test; builds the Debian package and checks it;
# then the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# and each fuzz target for a short while (FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --for test
cmake --preset ci >/dev/null
cmake --build --preset ci --parallel "$(nproc)"
ctest --preset ci --parallel "$(nproc)"

# The Debian package, built with the package's flags: lintian finds no error
# or warning, and it installs and runs in a clean Debian root (that part needs
# root, as CI has).
deb=$(scripts/build-package.sh)
if [ "$(id -u)" -eq 0 ]; then
    tests/install/check-package.sh "$deb"
elif [ -n "${CI:-}" ]; then
    echo "The package check needs root." >&2
    exit 1
else
    lintian --fail-on error,warning "$deb"
    echo "Not root: $deb checked by lintian only; run tests/install/check-package.sh as root for the clean install."
fi

cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"

CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELUND_BUILD_FUZZ=ON \
    -DKORVELUND_BUILD_TESTS=OFF -DKORVELUND_WERROR=ON >/dev/null
cmake --build build/fuzz --parallel "$(nproc)"
for target in ordersreader settingsreader labelcut dayinfo calendarreader ordercsvreader \
    ordercalendarreader startup; do
    found=$(mktemp -d)
    log=$(mktemp)
    if ! build/fuzz/tests/fuzz/fuzz_$target -max_total_time="${FUZZ_SECONDS:-30}" -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$found/" "$found" tests/fuzz/corpus/$target \
        >"$log" 2>&1; then
        # What it found, whole, and the input that found it, to be replayed.
        grep -v -E '^#[0-9]+' "$log" | tail -n 80 >&2
        for input in "$found"/crash-* "$found"/leak-* "$found"/oom-* "$found"/timeout-*; do
            [ -f "$input" ] && { echo "fuzz_$target: $(basename "$input") (base64):" >&2; base64 "$input" >&2; }
        done
        exit 1
    fi
    tail -n 3 "$log"
    rm -rf "$found" "$log"
done
