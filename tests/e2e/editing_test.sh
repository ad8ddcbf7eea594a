#!/usr/bin/env bash
# The editing keys on the real window under Xvfb, with real X input (xdotool) and another
# program on the X clipboard: a click under a resting pointer after a key changed the glyph,
# undo and redo (also out of view), copy and paste of a glyph, an image pasted from another
# program, and a refused Open that keeps the file open. File bytes and screen pixels are checked
# after each step. EDITING_SHOT_DIR, when set, receives screenshots for a look by eye.
set -euo pipefail

program=$1
peer=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-editing-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
shot_dir=${EDITING_SHOT_DIR:-}
shot_prefix=editing
start_xvfb 1280x1024x24

# The bytes of a glyph (20 rows from `offset`) as one line of numbers.
glyph_bytes() { od -An -tu1 -v -j "$1" -N20 "$image" | tr -s ' \n' ' '; }
key() {
    xdotool key "$1"
    sleep 0.3
}

page=$((0x60F00))
image="$work/font image.bin"
head -c $((page + 8192)) /dev/zero >"$image"
printf '\377' | dd of="$image" bs=1 seek=$((page + 2)) conv=notrunc status=none

start_editor
open_through_dialog "$image"
cell_x=$((left + 100 + 3)) # cell (0, 0) of the zoomed editor
cell_y=$((top + 200 + 3))

# A click after a key changed the glyph edits the glyph shown, under the pointer at that moment.
click $((left + 120 + 10)) $((top + 56 + 12)) # ">>": glyph 00060F14, the focus stays there
xdotool mousemove "$cell_x" "$cell_y"
sleep 0.2
key space # ">>" again from the keyboard: glyph 00060F28, the pointer has not moved
xdotool click 1
sleep 0.45
expect_byte $((page + 40)) 128 "the glyph shown, under the pointer"
expect_byte $((page + 20)) 0 "the glyph the pointer last moved over"
expect_pixel "$cell_x" "$cell_y" "0,0,0" "the clicked cell"
shot 1-resting-pointer

# Undo and redo, with the keys for both redo forms.
key ctrl+z
expect_byte $((page + 40)) 0 "after Ctrl+Z"
expect_pixel "$cell_x" "$cell_y" "255,255,255" "the cell after Ctrl+Z"
key ctrl+shift+z
expect_byte $((page + 40)) 128 "after Ctrl+Shift+Z"
expect_pixel "$cell_x" "$cell_y" "0,0,0" "the cell after Ctrl+Shift+Z"
key ctrl+z
key ctrl+y
expect_byte $((page + 40)) 128 "after Ctrl+Y"
# Out of view: two "<<" back to 00060F00, and the undo brings glyph 00060F28 back.
click $((left + 4 + 10)) $((top + 56 + 12))
click $((left + 4 + 10)) $((top + 56 + 12))
expect_pixel "$cell_x" $((top + 200 + 16 + 3)) "0,0,0" "row 2 of glyph 00060F00"
key ctrl+z
expect_byte $((page + 40)) 0 "undo of an edit out of view"
expect_pixel "$cell_x" $((top + 200 + 16 + 3)) "255,255,255" "glyph 00060F28 shown again"
shot 2-undo-out-of-view

# Copy glyph 00060F00 and paste it into 00060F14; one undo takes the whole paste back.
click $((left + 4 + 10)) $((top + 56 + 12)) # "<<": 00060F14
click $((left + 4 + 10)) $((top + 56 + 12)) # "<<": 00060F00
key ctrl+c
[ "$("$peer" text | sed -n 3p)" = "########" ] || fail "the clipboard text is not the glyph"
"$peer" png "$work/copied.png" || fail "no image/png on the clipboard"
[ "$(/usr/bin/identify -format '%wx%h' "$work/copied.png")" = 8x20 ] ||
    fail "the copied image is not 8 x 20"
[ "$(/usr/bin/convert "$work/copied.png" -crop 8x1+0+2 -format '%[fx:mean]' info:)" = 0 ] ||
    fail "row 2 of the copied image is not black"
click $((left + 120 + 10)) $((top + 56 + 12)) # ">>": 00060F14
key ctrl+v
[ "$(glyph_bytes $((page + 20)))" = "$(glyph_bytes "$page")" ] || fail "the paste differs"
expect_pixel "$cell_x" $((top + 200 + 16 + 3)) "0,0,0" "row 2 of the pasted glyph"
shot 3-pasted
key ctrl+z
expect_byte $((page + 22)) 0 "the paste undone"

# An image offered by another program: its top-left 8 x 20 pixels, dark = set.
/usr/bin/convert -size 12x24 xc:white -fill black -draw 'point 0,0' -draw 'line 0,5 11,5' \
    -fill 'rgb(100,100,100)' -draw 'point 7,9' "$work/offered.png"
"$peer" offer-image "$work/offered.png" >"$work/peer.out" 2>&1 &
helper_pids+=($!)
wait_for "the other program to own the clipboard" grep -q ready "$work/peer.out"
key ctrl+v
expect_byte $((page + 20)) 128 "row 0 of the pasted image"
expect_byte $((page + 25)) 255 "row 5 (cut at 8 pixels)"
expect_byte $((page + 29)) 1 "the grey pixel, dark"
expect_byte $((page + 21)) 0 "a white row"
shot 4-image-pasted

# A refused Open: the error box, then the same file still open and edited by a click.
click $((left + 40)) $((top + 20))
wait_for "the open dialog" window_named "Open"
sleep 0.3
xdotool type --delay 5 "$work/no such file.bin"
xdotool key Return
wait_for "the error box" window_named "zemlofont"
shot 5-refused-open
xdotool key Return
wait_for "the error box to close" bash -c "! xdotool search --onlyvisible --name '^zemlofont\$' | grep -q ."
title_is "$image" || fail "the caption no longer names the open file"
flock -n -x "$image" true && fail "the file lost its lock after the refused Open"
click "$cell_x" "$cell_y"
expect_byte $((page + 20)) 0 "a click after the refused Open (bit 0 of 0x80 cleared)"
expect_pixel "$cell_x" "$cell_y" "255,255,255" "the cell after the refused Open"
shot 6-after-refused-open

close_editor
echo "real window: resting-pointer click, undo, redo, copy, paste, image paste, refused Open: all as expected"
