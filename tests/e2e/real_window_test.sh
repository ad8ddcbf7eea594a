#!/usr/bin/env bash
# Starts the editor on a private Xvfb server, opens an image through the real file dialog by
# typing its name, clicks a cell of the zoomed editor, steps, changes the format and opens the
# About box, checking the file's bytes and the screen's pixels after each step.
set -euo pipefail

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-e2e-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
start_xvfb 1280x1024x24

# The colour of one screen pixel, as "R,G,B".

# An image with the start page 00060F00 inside it: zeros, and 0xFF at the page's byte 2.
image="$work/font image.bin"
head -c $((0x60F00 + 8192)) /dev/zero >"$image"
printf '\377' | dd of="$image" bs=1 seek=$((0x60F02)) conv=notrunc status=none

start_editor
[ "$WIDTH" = 412 ] && [ "$HEIGHT" = 473 ] || fail "main window is ${WIDTH}x$HEIGHT"

open_through_dialog "$image"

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

close_editor
echo "real window: open, edit, step, width, About, close: all as expected"
