# Sourced by the end-to-end scripts; each defines fail() itself.

until_true() { # SECONDS WHAT COMMAND...: retries COMMAND every 0.1 s
    local seconds=$1 what=$2
    shift 2
    local tries=$((seconds * 10))
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "waited ${seconds}s for: $what"
        sleep 0.1
    done
}

# A folder of the run's own ($work), the program's configuration and runtime
# folders in it, and an end that stops the X server ($xvfb_pid) and the
# program ($app_pid) and removes the folder.
begin_run() {
    work=$(mktemp -d)
    xvfb_pid=""
    app_pid=""
    trap end_run EXIT
    export QT_QPA_PLATFORM=xcb LANG=de_DE.UTF-8 XDG_CONFIG_HOME=$work/config
    export XDG_RUNTIME_DIR=$work/runtime KORVELUND_GEOMETRY_FILE=$work/geometry
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
end_run() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
