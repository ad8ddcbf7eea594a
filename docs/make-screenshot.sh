#!/usr/bin/env bash
# Makes docs/screenshot.png: the editor under Xvfb with a page of bitmap letters open and the
# letter "A" in the zoomed editor. Usage: docs/make-screenshot.sh build/run/src/app/zemlofont
set -euo pipefail
program=$(realpath "$1")
out=$(dirname "$0")/screenshot.png
work=$(mktemp -d)
trap 'set +e; kill $app $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# 96 letters of 8 x 20 pixels, one byte a row, rendered with ImageMagick and thresholded.
/usr/bin/python3 - "$work/letters.bin" <<'PY'
import subprocess, sys
page = bytearray()
for code in range(33, 33 + 96):
    text = chr(code).replace("\\", "\\\\").replace("'", "\\'")
    pixels = subprocess.run(["/usr/bin/convert", "-size", "8x20", "xc:white", "-font",
                             "DejaVu-Sans-Mono-Bold", "-pointsize", "13", "-fill", "black",
                             "-draw", f"text 0,14 '{text}'", "-threshold", "50%", "-depth", "8",
                             "gray:-"], capture_output=True, check=True).stdout
    for y in range(20):
        page.append(sum(0x80 >> x for x in range(8) if pixels[y * 8 + x] < 128))
open(sys.argv[1], "wb").write(bytes(0x60F00) + page + bytes(0x1000))
PY

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
read -r display <"$work/display"
export DISPLAY=":$display" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work"
"$program" >/dev/null 2>&1 &
app=$!
until main=$(xdotool search --onlyvisible --name '^ZEMLO Font Editor$' 2>/dev/null); do sleep 0.05; done
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 40)) $((Y + 20)) click 1
until xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; do sleep 0.05; done
sleep 0.3
xdotool type --delay 5 "$work/letters.bin"
xdotool key Return
sleep 0.5
# The strip of "A" (code 65, strip 32: column 5, row 2), then the pointer over the editor.
xdotool mousemove $((X + 272 + 43)) $((Y + 44 + 45)) click 1
sleep 0.3
xdotool mousemove $((X + 100 + 20)) $((Y + 200 + 60))
sleep 0.3
import -window root "$work/shot.png"
/usr/bin/convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out"
echo "wrote $out"
