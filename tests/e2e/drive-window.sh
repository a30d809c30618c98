#!/usr/bin/env bash
# The real program on a real X server, driven as a person would: start, change
# a field and leave it, add an order, delete it, sort, quit, start again and
# find the plan kept; and on common screens no control overlaps another.
# XDRIVE (tests/e2e/xdrive.cpp) runs the X server and sends the input.
# Usage: drive-window.sh KORVELUND XDRIVE
set -euo pipefail
program=${1:?usage: drive-window.sh KORVELUND XDRIVE}
xdrive=${2:?usage: drive-window.sh KORVELUND XDRIVE}

source "$(dirname "$0")/e2e-common.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/install-deps.sh installs it)"

begin_run
orders=$XDG_CONFIG_HOME/korvelund/ORDERS.TXT

start_x() { # WIDTHxHEIGHT
    stop_x
    rm -f "$work/display"
    # Xvfb picks a free display itself; xdrive names it and keeps the server
    # until it is ended.
    "$xdrive" display "$1" >"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    until_true 10 "the X server" test -s "$work/display"
    export DISPLAY="$(head -n1 "$work/display")"
}
stop_x() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}

window=""
start_app() {
    rm -f "$KORVELUND_GEOMETRY_FILE"
    "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    window=$("$xdrive" window "$app_pid" 20) || fail "no window appeared"
    [ "$("$xdrive" title "$window")" = Korvelund ] || fail "the window is not titled Korvelund"
    # The geometry is written once the window has settled after start-up.
    until_true 20 "the window's layout" grep -q '^btnNewOrder ' "$KORVELUND_GEOMETRY_FILE"
    "$xdrive" focus "$window"
}
quit_app() {
    "$xdrive" close "$window" || fail "could not ask the window to close"
    local status=0
    until_true 10 "the program to end" bash -c "! kill -0 $app_pid"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

click() { "$xdrive" click "$1" || fail "could not click $1"; }

# The labels of the plan's orders, top to bottom.
labels() { [ -f "$orders" ] && cut -f1 "$orders" | tr -d '\r' | grep -v '^$' || true; }
label_count() { [ "$(labels | wc -l)" -eq "$1" ]; }
labels_match() { [ "$(labels | grep -c "$1")" -eq "$2" ]; }
# The order names (between the bar and the dates), top to bottom, one line.
names() { labels | sed 's/^[^|]*|\(.*\) (.*$/\1/' | paste -sd, -; }
names_are() { [ "$(names)" = "$1" ]; }

# No two controls overlap and every one lies on the screen (logical pixels).
check_no_overlap() { # WIDTH HEIGHT WHERE
    awk -v W="$1" -v H="$2" -v where="$3" '
        $1 !~ /^pnl/ { n++; name[n] = $1; x[n] = $2; y[n] = $3; w[n] = $4; h[n] = $5 }
        END {
            if (n < 20) { print where ": only " n " controls"; exit 1 }
            bad = 0
            for (i = 1; i <= n; i++) {
                if (x[i] < 0 || y[i] < 0 || x[i] + w[i] > W || y[i] + h[i] > H) {
                    print where ": " name[i] " lies outside the screen"; bad = 1
                }
                for (j = i + 1; j <= n; j++)
                    if (x[i] < x[j] + w[j] && x[j] < x[i] + w[i] &&
                        y[i] < y[j] + h[j] && y[j] < y[i] + h[i]) {
                        print where ": " name[i] " overlaps " name[j]; bad = 1
                    }
            }
            exit bad
        }' "$KORVELUND_GEOMETRY_FILE" >&2 || fail "controls overlap at $3"
}

# --- a day with the plan ------------------------------------------------------
start_x 1280x720
start_app
until_true 20 "the six sample orders" label_count 6
check_no_overlap 1280 720 1280x720
samples=$(names)
echo "started: $samples"

# Change the group of the order under the cursor (row 1) and leave the field.
click edtOrderKind
"$xdrive" key ctrl+a
"$xdrive" type "Halle 9"
"$xdrive" key Tab
until_true 10 "the changed group in the file" labels_match '^Halle 9|' 1
[ "$(labels | head -n1 | cut -d'|' -f1)" = "Halle 9" ] || fail "row 1 did not take the group"
echo "changed: $(labels | head -n1)"

click btnNewOrder
until_true 10 "the added order" label_count 7
labels_match '^Halle 9|' 2 || fail "the new order is not a copy of the fields"
echo "added: $(labels | tail -n1)"

# The cursor went to the new order; delete it.
click btnDelOrder
until_true 10 "the deleted order" label_count 6
labels_match '^Halle 9|' 1 || fail "the wrong order was deleted"
echo "deleted"

click btnSortByStart
expected="Schlumpfbrillen,Schlumpfrümpfe,Schlumpfhäuser,Schlumpfarme,Schlumpfbeine,Schlumpfmützen"
until_true 10 "the orders sorted by start" names_are "$expected"
echo "sorted: $(names)"

quit_app
kept=$(cat "$orders" | od -An -tx1 | tr -d ' \n' | md5sum)
kept_labels=$(labels)
day=$(date +%F)

# --- the next start finds the plan as it was left ------------------------------
start_app
if [ "$(date +%F)" = "$day" ]; then
    [ "$(cat "$orders" | od -An -tx1 | tr -d ' \n' | md5sum)" = "$kept" ] ||
        fail "ORDERS.TXT changed between two starts"
fi
[ "$(labels)" = "$kept_labels" ] || fail "the plan was not kept: $(labels)"
echo "restarted: plan kept"
quit_app

# --- other screens -------------------------------------------------------------
for screen in "1366x768 1" "2880x1620 2" "2880x1620 1.5"; do
    read -r size scale <<<"$screen"
    start_x "$size"
    width=${size%x*}
    height=${size#*x}
    QT_SCALE_FACTOR=$scale start_app
    check_no_overlap "$(awk -v v="$width" -v s="$scale" 'BEGIN { print int(v / s) }')" \
        "$(awk -v v="$height" -v s="$scale" 'BEGIN { print int(v / s) }')" "$size at scale $scale"
    quit_app
    echo "no overlap at $size, scale $scale"
done
stop_x
echo "end-to-end: all steps passed"
