#!/usr/bin/env bash
# Another program changes the open file under the real window: its bytes and its length show at
# once, the editor's own clicks redraw nothing more, and a name that now points at another file
# or at nothing brings one warning box, after which editing goes on in the open file.
# ZEMLO_E2E_SHOTS=DIR keeps the screenshots of the boxes there.
set -euo pipefail

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-e2e-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
start_xvfb 1280x1024x24

pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
keep_shot() {
    if [ -n "${ZEMLO_E2E_SHOTS:-}" ]; then
        mkdir -p "$ZEMLO_E2E_SHOTS"
        import -window root "$ZEMLO_E2E_SHOTS/$1.png"
    fi
}
# Waits for the one warning box, keeps its picture and closes it with its OK button (at the
# bottom right of the box).
dismiss_warning() {
    wait_for "the warning box ($1)" window_named "Warning"
    sleep 0.3
    keep_shot "$1"
    local box X Y WIDTH HEIGHT
    box=$(xdotool search --onlyvisible --name '^Warning$')
    eval "$(xdotool getwindowgeometry --shell "$box")"
    click $((X + WIDTH - 50)) $((Y + HEIGHT - 22))
    eval "$(xdotool getwindowgeometry --shell "$main")"
    wait_for "the warning box to close" bash -c "! xdotool search --onlyvisible --name '^Warning\$' | grep -q ."
}
# The editor's descriptor of the image that lost its name, to read what it holds.
open_file() {
    local fd
    for fd in /proc/"$app_pid"/fd/*; do
        if [ "$(readlink "$fd")" = "$image (deleted)" ]; then
            echo "$fd"
            return 0
        fi
    done
    fail "the editor holds no deleted file open"
}
holds_open() {
    local fd
    for fd in /proc/"$app_pid"/fd/*; do
        [ "$(readlink "$fd")" = "$1" ] && return 0
    done
    return 1
}
no_warning_for_a_while() {
    sleep 1
    ! window_named "Warning" || fail "a second warning box: $1"
}

# Zeros around the start page 00060F00, and 0xFF at the page's byte 2 (the editor's row 2).
image="$work/font image.bin"
head -c $((0x60F00 + 8192)) /dev/zero >"$image"
printf '\377' | dd of="$image" bs=1 seek=$((0x60F02)) conv=notrunc status=none

start_editor
open_through_dialog "$image"
# The zoomed editor is at 100,200: row r of it is the byte 00060F00 + r.
cell_x=$((left + 100 + 3))
row_y() { echo $((top + 200 + 8 * $1 + 3)); }
pixel_is "$cell_x" "$(row_y 2)" "0,0,0" || fail "row 2 does not show the byte 0xFF"

# Another program writes row 0: the editor shows it without any action of the user's.
printf '\377' | dd of="$image" bs=1 seek=$((0x60F00)) conv=notrunc status=none
wait_for "row 0 to show the new byte" pixel_is "$cell_x" "$(row_y 0)" "0,0,0"
pixel_is "$((left + 68))" "$((top + 58))" "0,0,0" || fail "the preview does not show the new byte"

# Another program cuts the file before byte 2: rows 2 and below are outside it now, blank.
truncate -s $((0x60F02)) "$image"
wait_for "row 2 to show blank" pixel_is "$cell_x" "$(row_y 2)" "255,255,255"

# The editor's own click: its cell keeps the silver outline a click paints (a redraw from the
# file would paint the grid instead, which leaves that pixel the cell's colour).
click "$cell_x" "$(row_y 1)"
[ "$(od -An -tu1 -j $((0x60F01)) -N1 "$image" | tr -d ' ')" = 128 ] || fail "the click did not land"
sleep 0.5
pixel_is "$((left + 100 + 7))" "$(row_y 1)" "192,192,192" || fail "the editor's own write redrew the editor"
! window_named "Warning" || fail "the editor's own write brought a warning"

# A new file renamed over the name: one warning, and edits still go to the file that is open.
printf 'new' >"$work/fresh.bin"
mv "$work/fresh.bin" "$image"
dismiss_warning "renamed-over"
printf 'newer' >"$work/fresh.bin"
mv "$work/fresh.bin" "$image"
no_warning_for_a_while "after a second rename"
click "$cell_x" "$(row_y 1)" # clears the bit set above
[ "$(od -An -tu1 -j $((0x60F01)) -N1 "$(open_file)" | tr -d ' ')" = 0 ] ||
    fail "the edit did not reach the open file"
[ "$(cat "$image")" = newer ] || fail "an edit reached the file that now has the name"

# Open the file that now has the name, then delete it: one warning; editing goes on.
head -c $((0x60F00 + 8192)) /dev/zero >"$image"
open_through_dialog "$image"
# The caption named this file before already: wait until the editor holds the new file.
wait_for "the editor to open the file at the name" holds_open "$image"
rm "$image"
dismiss_warning "deleted"
click "$cell_x" "$(row_y 4)"
[ "$(od -An -tu1 -j $((0x60F04)) -N1 "$(open_file)" | tr -d ' ')" = 128 ] ||
    fail "the edit after the delete did not reach the open file"
pixel_is "$cell_x" "$(row_y 4)" "0,0,0" || fail "the click after the delete did not paint its cell"
[ ! -e "$image" ] || fail "the deleted name was created again"
no_warning_for_a_while "after the delete"

close_editor
echo "real window: changed bytes, a cut, own clicks, a rename over the name and a delete: all as expected"
