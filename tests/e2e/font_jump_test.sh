#!/usr/bin/env bash
# F3 for real: an image of program bytes with two real console fonts written in by
# zemlofont-tool import, opened from the command line at its start. F3 from the "Page at" field
# jumps to the first font and again to the second, the memory view's context menu goes back,
# Shift+F3 before the first font says so in a message box, and F3 works again after it. Each jump is read back from a
# screenshot: the zoomed editor at the font's format, showing the glyph bytes at the address the
# scanner reports.
# FONT_JUMP_SHOT_DIR, when set, receives screenshots for a look by eye.
set -euo pipefail

program=$1
tool=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-f3-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
shot_dir=${FONT_JUMP_SHOT_DIR:-}
shot_prefix=font-jump
start_xvfb 1280x1024x24


# Bash's code, an 8 x 14 font at 00030001, C library code, a 16 x 28 font at 00050C44, more code.
image="$work/firmware image.bin"
first=$((0x30001))
second=$((0x50C44))
python3 - "$image" "$first" "$second" <<'EOF'
import sys
name, first, second = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
bash = open("/usr/bin/bash", "rb").read()
libc = open("/usr/lib/x86_64-linux-gnu/libc.so.6", "rb").read()
image = bytearray(bash[0x20000:0x20000 + first])
image += bytes(95 * 14)
image += libc[0x30000:0x30000 + second - len(image)]
image += bytes(95 * 56)
image += libc[0x60000:0x60000 + 40000]
open(name, "wb").write(image)
EOF
"$tool" import --at "$(printf %X $first)" --width 8 --height 14 --first 32 --count 95 --no-backup \
    --from /usr/share/consolefonts/Lat2-Terminus14.psf.gz "$image" >/dev/null
"$tool" import --at "$(printf %X $second)" --width 16 --height 28 --first 32 --count 95 \
    --no-backup --from /usr/share/consolefonts/Lat15-VGA28x16.psf.gz "$image" >/dev/null

# Where the scanner puts each font's first glyph (the space is blank, so it may start a glyph on):
# a whole number of glyphs into the font that was written there.
mapfile -t found < <("$tool" scan --json "$image" | python3 -c '
import json, sys
for line in sys.stdin:
    print(json.loads(line)["offset"])')
[ "${#found[@]}" = 2 ] || fail "the scanner found ${#found[@]} fonts, not 2: ${found[*]}"
for i in 0 1; do
    start=$([ "$i" = 0 ] && echo "$first" || echo "$second")
    size=$([ "$i" = 0 ] && echo 14 || echo 56)
    from=$((found[i] - start))
    [ $((from % size)) = 0 ] && [ "$from" -ge 0 ] && [ $((from / size)) -lt 47 ] ||
        fail "font $i found at ${found[i]}, not a glyph near its start $start"
done

# Whether the zoomed editor shows `columns` byte columns by `rows` rows, centred at 132, 280, with
# every cell as the image's bits at `address` (column by column, most significant bit left).
editor_shows() {
    local address=$1 columns=$2 rows=$3
    local x=$((left + 132 - 32 * columns)) y=$((top + 280 - 4 * rows))
    import -window root "$work/shot.png"
    /usr/bin/convert "$work/shot.png" -crop "$((64 * columns + 2))x$((8 * rows + 2))+$((x - 1))+$((y - 1))" \
        +repage -depth 8 gray:"$work/editor.gray"
    python3 - "$work/editor.gray" "$image" "$address" "$columns" "$rows" <<'EOF'
import sys
shot, name, address, columns, rows = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
pixels = open(shot, "rb").read()
stride = 64 * columns + 2
with open(name, "rb") as image:
    image.seek(address)
    glyph = image.read(columns * rows)
for row in range(rows):
    for x in range(8 * columns):
        bit = glyph[(x // 8) * rows + row] & (0x80 >> (x % 8))
        centre = pixels[(1 + row * 8 + 4) * stride + 1 + x * 8 + 4]
        if centre != (0 if bit else 255):
            sys.exit(1)
# Outside the editor's cells lies the window, neither a black nor a white cell.
if pixels[0] in (0, 255) or pixels[-1] in (0, 255):
    sys.exit(1)
EOF
}

start_editor_with_title "$image" --at 0 "$image"
shot 0-start
# F3 with the focus in a text field: the key is the window's, not the field's.
click $((left + 300)) $((top + 338))
xdotool key F3
sleep 0.7 # the scan of this image in a sanitizer build runs long enough to show its progress
shot 1-scanning
wait_for "F3 to show the first font" editor_shows "${found[0]}" 1 14
shot 2-first-font

xdotool key F3
wait_for "F3 to show the second font" editor_shows "${found[1]}" 2 28
shot 3-second-font

# The memory view's context menu, where the pointer is: "Previous font" is its second item. A
# popup has no WM_NAME to search by: it is the editor's one other window.
popup() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$main"; }
xdotool mousemove $((left + 272 + 60)) $((top + 44 + 60)) click 3
wait_for "the context menu" popup
menu=$(popup)
[ "$(echo "$menu" | wc -l)" = 1 ] || fail "more than one popup: $menu"
eval "$(xdotool getwindowgeometry --shell "$menu")"
shot 4-menu
click $((X + 40)) $((Y + HEIGHT * 3 / 4))
wait_for "Previous font to show the first font again" editor_shows "${found[0]}" 1 14
shot 5-previous-font

# Nothing before the first font: a message box, and the window stays as it was.
xdotool key shift+F3
wait_for "the message box" window_named "zemlofont"
shot 6-no-font-before
xdotool key Return
wait_for "the message box to close" bash -c "! xdotool search --onlyvisible --name '^zemlofont\$' | grep -q ."
editor_shows "${found[0]}" 1 14 || fail "the window changed after the message box"
# The keyboard is the window's again.
xdotool key F3
wait_for "F3 after the message box to show the second font" editor_shows "${found[1]}" 2 28

close_editor
echo "real window: F3 from a text field, F3 again, Previous font from the menu, Shift+F3 at the first font: all as expected"
