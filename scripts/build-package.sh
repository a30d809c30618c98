#!/usr/bin/env bash
# Builds the Debian package: the `package` preset (Release, dpkg-buildflags'
# hardening, no tests), then cpack. Prints the path of the .deb on stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset package >/dev/null
cmake --build --preset package --parallel "$(nproc)" >/dev/null
(cd build/package && cpack -G DEB >/dev/null)
ls "$PWD"/build/package/korvelund_*.deb
