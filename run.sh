#!/usr/bin/env bash
# Builds Korvelund (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --for run
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: start it under a virtual one with 'xvfb-run -a ./run.sh' (apt-get install xvfb)." >&2
    exit 1
fi
exec build/release/app/korvelund
