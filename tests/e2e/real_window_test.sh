#!/usr/bin/env bash
# Starts the editor on a private Xvfb server, opens an image through the real file dialog by
# typing its name, clicks a cell of the zoomed editor, steps, changes the format and opens the
# About box, checking the file's bytes and the screen's pixels after each step.
set -euo pipefail

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-e2e-XXXXXX")
xvfb_pid=""
app_pid=""
cleanup() {
    set +e # a killed process's status must not cut the cleanup short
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

# Xvfb picks a free display and tells us its number.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r display <"$work/display"
export DISPLAY=":$display"
mkdir -m 700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"

# Polls every 10 ms (xdotool's own --sync waits in half-second steps).
wait_for() {
    local what=$1
    shift
    local i
    for i in $(seq 1 1000); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.01
    done
    fail "timed out waiting for $what"
}
window_named() { [ "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l)" -eq 1 ]; }
title_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }

# The colour of one screen pixel, as "R,G,B".
pixel() {
    import -window root "$work/shot.png"
    /usr/bin/convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}
expect_pixel() {
    local got
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] || fail "pixel $1,$2 is $got, expected $3 ($4)"
}
byte_at() { od -An -tu1 -j "$1" -N1 "$image" | tr -d ' '; }
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.05
    xdotool click 1
    sleep 0.45 # beyond the double-click interval, so the next click is a click of its own
}

# An image with the start page 00060F00 inside it: zeros, and 0xFF at the page's byte 2.
image="$work/font image.bin"
head -c $((0x60F00 + 8192)) /dev/zero >"$image"
printf '\377' | dd of="$image" bs=1 seek=$((0x60F02)) conv=notrunc status=none

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for "the main window" window_named "ZEMLO Font Editor"
main=$(xdotool search --onlyvisible --name '^ZEMLO Font Editor$')
eval "$(xdotool getwindowgeometry --shell "$main")"
left=$X
top=$Y
[ "$WIDTH" = 412 ] && [ "$HEIGHT" = 473 ] || fail "main window is ${WIDTH}x$HEIGHT"

# "Open", then type the name into the real file dialog.
click $((left + 40)) $((top + 20))
wait_for "the open dialog" window_named "Open"
sleep 0.3
xdotool type --delay 5 "$image"
xdotool key Return
wait_for "the caption to name the file" title_is "$image"

# Zoomed editor at 100,200 (64 x 160); row 2 holds 0xFF, row 0 is clear.
expect_pixel $((left + 100 + 3)) $((top + 200 + 16 + 3)) "0,0,0" "set bit of row 2"
expect_pixel $((left + 100 + 3)) $((top + 200 + 3)) "255,255,255" "clear bit of row 0"
expect_pixel $((left + 100 + 8)) $((top + 200 + 3)) "192,192,192" "grid line"
click $((left + 100 + 3)) $((top + 200 + 3))
[ "$(byte_at $((0x60F00)))" = 128 ] || fail "byte 00060F00 is $(byte_at $((0x60F00))) after the click"
expect_pixel $((left + 100 + 3)) $((top + 200 + 3)) "0,0,0" "the clicked cell"
expect_pixel $((left + 100)) $((top + 200 + 3)) "192,192,192" "the repainted cell's outline"
# The preview (8 x 20 at 68,58) follows the edit.
expect_pixel $((left + 68)) $((top + 58)) "0,0,0" "preview of the edited bit"
expect_pixel $((left + 68 + 1)) $((top + 58)) "255,255,255" "preview beside it"
# Clicking again clears the bit: the file is as it was.
click $((left + 100 + 3)) $((top + 200 + 3))
[ "$(byte_at $((0x60F00)))" = 0 ] || fail "byte 00060F00 is not restored"

# ">" moves the glyph one column (20 bytes): the 0xFF row leaves the editor.
click $((left + 92 + 12)) $((top + 56 + 12))
expect_pixel $((left + 100 + 3)) $((top + 200 + 16 + 3)) "255,255,255" "row 2 after >"
# Width "16": the editor becomes 128 wide, centred at x 132.
click $((left + 144 + 10)) $((top + 4 + 36))
eval "$(xdotool getwindowgeometry --shell "$main")"
expect_pixel $((left + 68 + 64)) $((top + 200 + 3)) "192,192,192" "the new byte column's first grid line"

# The About box.
click $((left + 368 + 10)) $((top + 4 + 10))
wait_for "the About box" window_named "About"
about=$(xdotool search --onlyvisible --name '^About$')
eval "$(xdotool getwindowgeometry --shell "$about")"
[ "$WIDTH" = 249 ] && [ "$HEIGHT" = 114 ] || fail "About box is ${WIDTH}x$HEIGHT"
click $((X + 88 + 37)) $((Y + 60 + 12))
wait_for "the About box to hide" bash -c "! xdotool search --onlyvisible --name '^About\$' | grep -q ."

kill -0 "$app_pid" || fail "the editor died"

# The close box ends the program: it must exit by itself with status 0, which in the sanitizer
# build includes the leak check at exit (a report there makes the status non-zero).
"$(dirname "$0")/close_window.py" "$main"
exited() { ! ps -o stat= -p "$app_pid" | grep -qv Z; } # gone, or a zombie waiting for us
wait_for "the editor to exit after its window closed" exited
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the editor exited with status $status after its window closed"
echo "real window: open, edit, step, width, About, close: all as expected"
