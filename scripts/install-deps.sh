#!/usr/bin/env bash
# Installs the Debian packages Korvelund needs, when any is missing.
#   install-deps.sh --for run    what building and running the program need (./run.sh)
#   install-deps.sh --for test   that, and what the tests and benchmarks need (./test.sh)
#   install-deps.sh --list run|test   prints the packages, one a line, and installs nothing
#
# Run needs: the compiler, CMake, Qt's development files (libgl-dev for
# Qt's OpenGL headers), libpng-dev because the PNG export hands its rows to
# libpng one band at a time, qtkeychain for the desktop keyring that keeps a
# server password, Qt's PostgreSQL driver for a shared plan, and Qt's German
# texts for its dialogs.
#
# Test needs, beyond those: Google Benchmark; fonts-dejavu-core because the
# window tests measure label widths; poppler-utils because the export tests
# read the text and pages of the PDFs written; python3-icalendar because they
# read and write calendars with a real iCalendar parser; postgresql for the
# shared-plan tests, which start a throw-away cluster, and openssl, with
# which they make the certificates of an SSL cluster; the X server and its
# tools for the end-to-end test and bench_screen (libxtst-dev: it sends XTest
# events); weston and Qt's Wayland plugin to read the window's app_id; the
# desktop tools and man-db check the install; lintian checks the package,
# debootstrap makes the clean root it is installed into; clang with its
# runtime for the fuzz targets; qt6-base-private-dev because the screen-reader
# tests turn Qt's accessibility on in their own process through Qt's platform
# interface, as a screen reader's presence does; qt6ct because the end-to-end
# test runs the program under its dark scheme.
#
# When another program holds the package manager's lock, this waits for it
# (saying so); without root and without sudo it prints the command to run as
# root and stops.
set -euo pipefail

run_packages=(
    build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libpng-dev
    qtkeychain-qt6-dev libqt6sql6-psql qt6-translations-l10n
)
test_packages=(
    libbenchmark-dev fonts-dejavu-core
    poppler-utils python3-icalendar
    postgresql openssl
    libx11-dev libxtst-dev xvfb xauth xdotool x11-utils weston qt6-wayland
    desktop-file-utils appstream man-db lintian debootstrap
    clang libclang-rt-14-dev qt6-base-private-dev qt6ct
)

usage() {
    echo "usage: $0 --for run|test, or $0 --list run|test" >&2
    exit 2
}

[ $# -eq 2 ] || usage
case "$2" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*) usage ;;
esac
case "$1" in
--list)
    printf '%s\n' "${packages[@]}"
    exit 0
    ;;
--for) ;;
*) usage ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo)
    elif command -v sudo >/dev/null && [ -t 0 ]; then
        as_root=(sudo) # asks for the password
    else
        echo "These packages are missing: ${missing[*]}" >&2
        echo "Installing them needs root. Run as root (e.g. after 'su -'):" >&2
        echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        echo "then start $0 again." >&2
        exit 1
    fi
fi

# apt waits for the lock itself once told how long; the message says why
# nothing seems to happen meanwhile.
lock=/var/lib/dpkg/lock-frontend
if command -v fuser >/dev/null && "${as_root[@]}" fuser "$lock" >/dev/null 2>&1; then
    echo "Another program is installing packages (it holds $lock); waiting for it to finish..." >&2
fi
apt_options=(-o DPkg::Lock::Timeout=900 -q)

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get "${apt_options[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${apt_options[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
