# shellcheck shell=bash
# Shared by the real-window tests: a private Xvfb server, the editor on it, real input through
# xdotool, and a clean end. Source it with `work` set to a fresh folder.

xvfb_pid=""
app_pid=""
helper_pids=() # other programs a test started on the display, ended before it
cleanup() {
    set +e # a killed process's status must not cut the cleanup short
    local helper
    for helper in "${helper_pids[@]}"; do
        kill "$helper" 2>/dev/null
        wait "$helper" 2>/dev/null
    done
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2
    exit 1
}

# A real-window test without its tools fails, naming them and their packages: it is never
# skipped quietly.
require_x_tools() {
    local missing=() packages=() tool package
    for tool in Xvfb:xvfb xdotool:xdotool import:imagemagick /usr/bin/convert:imagemagick \
        /usr/bin/python3:python3; do
        package=${tool#*:}
        tool=${tool%%:*}
        if ! command -v "$tool" >/dev/null 2>&1; then
            missing+=("$tool")
            [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "missing ${missing[*]}; install them with: apt-get install ${packages[*]}"
}
require_x_tools

# Starts Xvfb with a screen of the given size; it picks a free display and tells us its number.
start_xvfb() {
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local display
    read -r display <"$work/display"
    export DISPLAY=":$display"
    # The file dialog keeps its history there; a run must not see an earlier one's.
    mkdir -m 700 "$work/runtime" "$work/config"
    export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
}

# Polls every 10 ms for up to `seconds` (xdotool's own --sync waits in half-second steps);
# returns non-zero when the time is up.
poll_for() {
    local seconds=$1
    shift
    local i
    for i in $(seq 1 $((seconds * 100))); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.01
    done
    return 1
}
# The same for up to 10 s, failing the test when the time is up.
wait_for() {
    local what=$1
    shift
    poll_for 10 "$@" || fail "timed out waiting for $what"
}

window_named() { [ "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l)" -eq 1 ]; }
title_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }
byte_at() { od -An -tu1 -j "$1" -N1 "$image" | tr -d ' '; }

# One screen pixel as "R,G,B", read from a screenshot.
pixel() {
    import -window root "$work/shot.png"
    /usr/bin/convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}
# The window repaints after the event that changed it; a loaded machine may still show the old
# frame, so the pixel is read again for up to 5 s before the test fails.
expect_pixel() {
    local got attempt
    for attempt in $(seq 1 20); do
        got=$(pixel "$1" "$2")
        [ "$got" != "$3" ] || return 0
        sleep 0.25
    done
    fail "pixel $1,$2 is $got, expected $3 ($4)"
}
expect_byte() {
    local got
    got=$(byte_at "$1")
    [ "$got" = "$2" ] || fail "byte $(printf %08X "$1") is $got, expected $2 ($3)"
}
# A screenshot for a look by eye, as <shot_dir>/<shot_prefix>-<name>.png, when the test set
# shot_dir (from its *_SHOT_DIR variable); the folder is made if it does not exist yet.
shot() {
    if [ -n "${shot_dir:-}" ]; then
        mkdir -p "$shot_dir"
        import -window root "$shot_dir/${shot_prefix:-shot}-$1.png"
    fi
}
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.05
    xdotool click 1
    sleep 0.45 # beyond the double-click interval, so the next click is a click of its own
}

# Starts the editor (with any VAR=value given first) and waits for its main window: sets
# `main` and the client area's `left`, `top`, `WIDTH` and `HEIGHT` in screen pixels.
start_editor() {
    env "$@" "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for "the main window" window_named "ZEMLO Font Editor"
    main=$(xdotool search --onlyvisible --name '^ZEMLO Font Editor$')
    eval "$(xdotool getwindowgeometry --shell "$main")"
    left=$X
    top=$Y
}

# Starts the editor with command-line arguments and waits for a main window titled `title`
# (the caption names the file once the command line opened it).
start_editor_with_title() {
    local title=$1
    shift
    "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for "the main window titled $title" window_named "$title"
    main=$(xdotool search --onlyvisible --name "^$title\$")
    eval "$(xdotool getwindowgeometry --shell "$main")"
    left=$X
    top=$Y
}

# "Open" (at `scale` times its logical place), then the name typed into the real file dialog.
# On a loaded machine the dialog may take the keys before its name field has the focus, and the
# name is lost; the dialog then still shows, so the name is typed again (selecting what the
# field holds first), up to three times.
open_through_dialog() {
    local scale=${2:-1}
    click $((left + scale * 40)) $((top + scale * 20))
    wait_for "the open dialog" window_named "Open"
    local dialog
    dialog=$(xdotool search --onlyvisible --name '^Open$')
    local attempt
    for attempt in 1 2 3; do
        xdotool windowfocus "$dialog" 2>/dev/null || true
        sleep 0.3
        [ "$attempt" -eq 1 ] || xdotool key ctrl+a
        xdotool type --delay 5 "$1"
        xdotool key Return
        if poll_for 5 title_is "$1"; then
            # The caption changes before the dialog has gone: a screenshot must not catch it.
            wait_for "the open dialog to close" eval '! window_named Open'
            return 0
        fi
        window_named "Open" || break
    done
    fail "timed out waiting for the caption to name the file"
}

# The close box ends the program: it must exit by itself with status 0, which in the sanitizer
# build includes the leak check at exit (a report there makes the status non-zero).
close_editor() {
    kill -0 "$app_pid" || fail "the editor died"
    "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$main"
    exited() { ! ps -o stat= -p "$app_pid" | grep -qv Z; } # gone, or a zombie waiting for us
    wait_for "the editor to exit after its window closed" exited
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the editor exited with status $status after its window closed"
}
