#!/usr/bin/env bash
# The program as the desktop starts it. On an X server (Xvfb): `korvelund
# FILE.csv` opens the plan and offers the import, Enter takes it, and the
# window's WM_CLASS is the desktop entry's StartupWMClass. On Wayland (weston,
# headless): the window's app_id, as the program sends it, is the desktop
# entry's id.
# Usage: desktop-window.sh KORVELUND XDRIVE DESKTOP_ENTRY
set -euo pipefail
program=${1:?usage: desktop-window.sh KORVELUND XDRIVE DESKTOP_ENTRY}
xdrive=${2:?usage: desktop-window.sh KORVELUND XDRIVE DESKTOP_ENTRY}
entry=${3:?usage: desktop-window.sh KORVELUND XDRIVE DESKTOP_ENTRY}

source "$(dirname "$0")/e2e-common.sh"

fail() {
    echo "FAIL: $*" >&2
    # What the screen shows, to tell a slow program from a lost window.
    if [ -n "${DISPLAY:-}" ]; then
        for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            echo "  window $window: $(xdotool getwindowname "$window" 2>/dev/null)" >&2
        done
    fi
    [ -f "${work:-}/x11.log" ] && sed 's/^/  program: /' "$work/x11.log" >&2
    exit 1
}
for tool in Xvfb xdotool xprop weston; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing (scripts/install-deps.sh --for test installs it)"
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

key() { sed -n "/^\\[Desktop Entry\\]/,/^\\[Desktop Action/s/^$1=//p" "$entry"; }

export LANG=C.UTF-8 XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
orders=$XDG_CONFIG_HOME/korvelund/ORDERS.TXT

# --- X11: a file named on the command line ---------------------------------
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
until_true 10 "the X server" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

printf 'Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\nHalle 3;Vom Dateimanager;01.03.2027;;3;clRed\r\n' \
    >"$work/auftraege.csv"
QT_QPA_PLATFORM=xcb "$program" "$work/auftraege.csv" >"$work/x11.log" 2>&1 &
app=$!
pids+=("$app")
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvelund$' | head -n1) ||
    fail "no window appeared"
# The question stands over the plan once it is open: a second window.
windows() { xdotool search --onlyvisible --name '^Korvelund$' 2>/dev/null | wc -l; }
# Counted anew at each try of until_true (an argument "$(windows)" would be
# counted once, when the wait begins).
windows_at_least() { [ "$(windows)" -ge "$1" ]; }
windows_exactly() { [ "$(windows)" -eq "$1" ]; }
until_true 20 "the question whether to import" windows_at_least 2
[ -f "$orders" ] || fail "the plan was not open before the question"
grep -q 'Vom Dateimanager' "$orders" && fail "imported before the user agreed"
xdotool key Return # "Einlesen", the default
until_true 10 "the imported order in ORDERS.TXT" grep -q 'Halle 3|Vom Dateimanager' "$orders"
until_true 10 "the report of what was read" windows_at_least 2
xdotool key Return
until_true 10 "the report to close" windows_exactly 1
echo "file argument: offered, imported"

wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\2/p')
[ "$wm_class" = "$(key StartupWMClass)" ] ||
    fail "WM_CLASS $(xprop -id "$main" WM_CLASS) is not StartupWMClass=$(key StartupWMClass)"
echo "X11: WM_CLASS $wm_class"
"$xdrive" close "$main" || fail "could not ask the window to close"
until_true 10 "the program to end" bash -c "! kill -0 $app"

# The desktop entry's actions: "Neuer Auftrag" waits for the name, "Gemeinsamer Plan" asks for
# the server.
start_window() { # ARGUMENTS...
    rm -f "$work/geometry"
    KORVELUND_GEOMETRY_FILE=$work/geometry QT_QPA_PLATFORM=xcb "$program" "$@" >>"$work/x11.log" 2>&1 &
    app=$!
    pids+=("$app")
    main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvelund$' | head -n1) ||
        fail "no window appeared for $*"
    # The geometry is written once the window has settled after its start-up.
    until_true 20 "the window's layout" grep -q '^btnNewOrder ' "$work/geometry"
}
close_window() {
    "$xdrive" close "$main" || fail "could not ask the window to close"
    until_true 10 "the program to end" bash -c "! kill -0 $app"
}
start_window --new-order
xdotool windowfocus --sync "$main"
xdotool type --delay 20 "Vom Startmenü"
xdotool key Return
until_true 10 "the new order typed after --new-order" grep -q '|Vom Startmenü (' "$orders"
close_window
start_window --shared-plan
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Gemeinsamer Plan$' | head -n1) ||
    fail "--shared-plan did not open the choice of a server"
"$xdrive" close "$dialog" || fail "could not close the choice of a server"
until_true 10 "the choice of a server to close" bash -c \
    "! xdotool search --onlyvisible --name '^Gemeinsamer Plan\$' >/dev/null"
close_window
echo "actions: --new-order, --shared-plan"

# --- Wayland: the app_id -----------------------------------------------------
unset DISPLAY
socket=korvelund-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
until_true 20 "weston's socket" test -S "$XDG_RUNTIME_DIR/$socket"
# libwayland-client prints every request the program sends.
WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland \
    "$program" --config-dir "$work/wayland" >/dev/null 2>"$work/wayland.log" &
pids+=($!)
until_true 30 "the window's app_id on Wayland" grep -q 'set_app_id(' "$work/wayland.log"
app_id=$(grep -o 'set_app_id("[^"]*")' "$work/wayland.log" | head -n1 | sed 's/^set_app_id("\(.*\)")$/\1/')
expected=$(basename "$entry" .desktop)
[ "$app_id" = "$expected" ] || fail "app_id is \"$app_id\", the desktop entry is $expected"
echo "Wayland: app_id $app_id"
