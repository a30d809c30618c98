#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Why some are listed: fonts-dejavu-core because the window tests measure label
# widths; poppler-utils because the export tests read the text and pages of the
# PDFs written; python3-icalendar because they read the calendars written with
# a real iCalendar parser; postgresql and its Qt driver for the shared-plan tests, which
# start a throw-away cluster, and openssl, with which they make the
# certificates of an SSL cluster; qtkeychain for the desktop keyring that
# keeps a server password; the X server for the end-to-end test and
# bench_screen (libx11-dev, libxtst-dev: both send XTest events); the desktop tools
# check the install; libpng-dev because the PNG export hands its rows to libpng
# (the library Qt writes PNGs with) one band at a time; qt6-base-private-dev
# because the screen-reader tests turn Qt's accessibility on in their own
# process through Qt's platform interface, as a screen reader's presence does;
# qt6ct because the end-to-end test runs the program under its dark scheme.
set -euo pipefail

packages=(
    build-essential cmake qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libpng-dev
    libbenchmark-dev fonts-dejavu-core
    poppler-utils python3-icalendar
    libqt6sql6-psql postgresql openssl qtkeychain-qt6-dev
    libx11-dev libxtst-dev xvfb xauth desktop-file-utils appstream
    qt6-translations-l10n clang libclang-rt-14-dev
)
if [ "${1:-}" = "--with-display" ]; then
    packages+=(xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
