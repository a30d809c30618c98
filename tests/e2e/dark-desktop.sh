#!/usr/bin/env bash
# The real program on a real X server under a dark desktop: qt6ct's colour
# scheme "darker" (Fusion) reaches the plan, whose rows take the scheme's own
# row colours (#3d3d3d, #5c5b5a) with no light cream between them; the same
# program without the scheme shows its light rows.
# XDRIVE (tests/e2e/xdrive.cpp) runs the X server and reads the screen.
# Usage: dark-desktop.sh KORVELUND XDRIVE; exit 77 (skipped) without qt6ct.
set -euo pipefail
program=${1:?usage: dark-desktop.sh KORVELUND XDRIVE}
xdrive=${2:?usage: dark-desktop.sh KORVELUND XDRIVE}

source "$(dirname "$0")/e2e-common.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/install-deps.sh installs it)"
scheme=/usr/share/qt6ct/colors/darker.conf
if [ ! -f "$scheme" ]; then
    echo "SKIP: qt6ct is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi

begin_run
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=$scheme
custom_palette=true
style=Fusion
CONF

"$xdrive" display 1280x720 >"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until_true 10 "the X server" test -s "$work/display"
export DISPLAY="$(head -n1 "$work/display")"

# run THEME: starts the program with that platform theme (empty: none), waits
# for its window to settle and counts the plan's cream, its dark scheme's two
# row colours; prints the three counts and quits the program.
run() {
    rm -f "$KORVELUND_GEOMETRY_FILE"
    QT_QPA_PLATFORMTHEME=$1 "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    local window
    window=$("$xdrive" window "$app_pid" 20) || fail "no window appeared"
    until_true 20 "the window's layout" grep -q '^stgClient ' "$KORVELUND_GEOMETRY_FILE"
    sleep 0.5 # the first paint after the layout
    "$xdrive" count stgClient '#fffbf0' '#3d3d3d' '#5c5b5a' | paste -sd' '
    "$xdrive" close "$window"
    until_true 10 "the program to end" bash -c "! kill -0 $app_pid"
    wait "$app_pid" || fail "the program ended with status $?"
    app_pid=""
}

read -r cream base alternate <<<"$(run "")"
echo "light: $cream cream pixels"
[ "$cream" -gt 1000 ] || fail "the light plan shows no cream rows ($cream pixels)"

read -r cream base alternate <<<"$(run qt6ct)"
echo "qt6ct darker: $cream cream, $base #3d3d3d, $alternate #5c5b5a pixels"
[ "$cream" -eq 0 ] || fail "cream rows between the dark rows ($cream pixels)"
[ "$base" -gt 1000 ] || fail "the dark scheme's rows are missing ($base pixels)"
[ "$alternate" -gt 1000 ] || fail "the dark scheme's alternate rows are missing ($alternate pixels)"
echo "dark desktop: all steps passed"
