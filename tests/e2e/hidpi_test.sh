#!/usr/bin/env bash
# Runs the editor at QT_SCALE_FACTOR=2 on a private Xvfb server, opens a crafted image through
# the real file dialog, and checks by screenshot that the window doubles and that the zoomed
# editor, the preview and the memory view stay pixel-exact (each raster pixel one 2 x 2 block of
# its own colour, no smoothing, no seams); then clicks editor cells and memory-view strips at
# device pixels chosen where a rounded or half-scaled pointer position would name a different
# cell or strip, checking the file's bytes and the redrawn views.
# HIDPI_SHOT_DIR, when set, receives the screenshots taken, for a look by eye.
set -euo pipefail

program=$1
scale=2
page=$((0x60F00))
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-hidpi-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# The crafted image and the expected screen contents. The image is pseudo-random around the
# start page, so neighbouring raster pixels mostly differ and a shifted, smoothed or seamed
# block shows; the views are computed from a copy of the image that the test edits the way
# each click must edit the file. The memory view is repainted after each edit, so it follows
# the same edited copy.
cat >"$work/views.py" <<'EOF'
import sys

PAGE, HEIGHT = 0x60F00, 20
WHITE, BLACK, SILVER = (255, 255, 255), (0, 0, 0), (192, 192, 192)
# (name, left, top, width, height) in logical pixels of the window's client area.
EDITOR = ("editor", 100, 200, 64, 160)
PREVIEW = ("preview", 68, 58, 8, 20)
MEMORY = ("memory view", 272, 44, 128, 120)


def bit(data, offset, k):
    return (data[offset] >> (7 - k)) & 1


def editor(data, symbol, outlined):
    # Cell (x // 8, y // 8) shows bit x // 8 of byte y; grid lines on each cell's top row and
    # left column but the first; a clicked cell is repainted with a whole silver outline.
    def colour(x, y):
        c, r = x // 8, y // 8
        if (c, r) in outlined and (x % 8 in (0, 7) or y % 8 in (0, 7)):
            return SILVER
        if (x % 8 == 0 and x > 0) or (y % 8 == 0 and y > 0):
            return SILVER
        return BLACK if bit(data, symbol + r, c) else WHITE
    return colour


def preview(data, symbol):
    return lambda x, y: BLACK if bit(data, symbol + y, x) else WHITE


def memory(data):
    def colour(x, y):
        if (x % 8 == 0 and x > 0) or (y % HEIGHT == 0 and y > 0):
            return SILVER
        strip = 6 * (x // 8) + y // HEIGHT
        return BLACK if bit(data, PAGE + strip * HEIGHT + y % HEIGHT, x % 8) else WHITE
    return colour


def read_ppm(path):
    with open(path, "rb") as f:
        raw = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while raw[at:at + 1].isspace():
            at += 1
        start = at
        while not raw[at:at + 1].isspace():
            at += 1
        fields.append(raw[start:at])
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return int(fields[1]), int(fields[2]), raw[at + 1:]


def check(shot, image, painted, symbol, scale, outlined):
    width, height, pixels = read_ppm(shot)
    with open(image, "rb") as f:
        data = f.read()
    with open(painted, "rb") as f:
        page = f.read()
    wrong = 0
    views = [(EDITOR, editor(data, symbol, outlined)), (PREVIEW, preview(data, symbol)),
             (MEMORY, memory(page))]
    for (name, left, top, w, h), colour in views:
        bad = []
        # Every device pixel of the view against the raster pixel it must show.
        for dy in range(h * scale):
            for dx in range(w * scale):
                X, Y = left * scale + dx, top * scale + dy
                at = 3 * (Y * width + X)
                got = tuple(pixels[at:at + 3])
                want = colour(dx // scale, dy // scale)
                if got != want:
                    bad.append((dx, dy, got, want))
        if bad:
            wrong += 1
            print(f"{name}: {len(bad)} device pixels wrong, first: " + "; ".join(
                f"({dx},{dy}) is {got} not {want}" for dx, dy, got, want in bad[:5]))
    return 1 if wrong else 0


def craft(path, forced):
    # A fixed LCG: the same image every run.
    state, data = 12345, bytearray()
    for _ in range(PAGE + 4096):
        state = (1103515245 * state + 12345) % 2**31
        data.append((state >> 16) & 0xFF)
    for offset, k, value in forced:
        mask = 0x80 >> k
        data[offset] = (data[offset] | mask) if value else (data[offset] & ~mask)
    with open(path, "wb") as f:
        f.write(data)


def flip(path, offset, k):
    with open(path, "r+b") as f:
        f.seek(offset)
        value = f.read(1)[0] ^ (0x80 >> k)
        f.seek(offset)
        f.write(bytes([value]))
        print(value)


command = sys.argv[1]
if command == "check":
    outlined = {tuple(map(int, cell.split(","))) for cell in sys.argv[7:]}
    sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5], 0), int(sys.argv[6]),
                   outlined))
elif command == "craft":
    triples = [tuple(int(v, 0) for v in t.split(",")) for t in sys.argv[3:]]
    craft(sys.argv[2], triples)
elif command == "flip":
    flip(sys.argv[2], int(sys.argv[3], 0), int(sys.argv[4]))
EOF
views() { /usr/bin/python3 "$work/views.py" "$@"; }

# Editor clicks: cell column (bit), cell row (byte of the glyph), the device pixel inside the
# cell, and the bit's state in the crafted image (so both directions of the flip are tried).
# "last" is the cell's bottom-right device pixel: logical 7.5 past the cell's grid line, which
# rounding would put on the next cell's grid line; "first" is the device pixel just past the
# grid line; "edge" is the editor's own first device pixel (cell 0,0 has no grid line).
cell_cases=(
    "5 13 last 1"
    "2 4 first 0"
    "7 19 last 0"
    "0 0 edge 1"
    "3 9 last 0"
)
# Memory-view clicks: strip column, strip row and the device pixel inside the strip, as above.
strip_cases=(
    "3 2 last"
    "0 1 first"
    "15 5 last"
    "9 0 first"
)

image="$work/font image.bin"
expected="$work/expected.bin"
forced=()
for case in "${cell_cases[@]}"; do
    read -r c r _ initial <<<"$case"
    forced+=("$((page + r)),$c,$initial")
done
views craft "$expected" "${forced[@]}"
cp "$expected" "$image"

start_xvfb 1600x1200x24
shots=0
# The window's client area as a PPM, checked against the views' expected pixels. The window
# repaints after the event that changed it, and a loaded machine may show the old frame for a
# while: the check is repeated for up to 5 s, and only the last mismatch is reported.
check_views() {
    local symbol=$1 what=$2
    shift 2
    shots=$((shots + 1))
    local attempt
    for attempt in $(seq 1 20); do
        import -window root "$work/shot.png"
        /usr/bin/convert "$work/shot.png" -crop "${WIDTH}x$HEIGHT+$left+$top" +repage -depth 8 \
            "$work/window.ppm"
        if views check "$work/window.ppm" "$expected" "$expected" "$symbol" "$scale" "$@" \
            >"$work/check.log"; then
            break
        fi
        [ "$attempt" -lt 20 ] || { cat "$work/check.log"; fail "views not pixel-exact $what"; }
        sleep 0.25
    done
    if [ -n "${HIDPI_SHOT_DIR:-}" ]; then
        mkdir -p "$HIDPI_SHOT_DIR"
        cp "$work/shot.png" "$HIDPI_SHOT_DIR/hidpi-$shots.png"
    fi
}

start_editor QT_SCALE_FACTOR=$scale
[ "$WIDTH" = $((412 * scale)) ] && [ "$HEIGHT" = $((473 * scale)) ] ||
    fail "main window is ${WIDTH}x$HEIGHT device pixels"

open_through_dialog "$image" $scale
check_views $page "after Open"

# Editor cells, at device pixels; the editor's raster keeps each clicked cell's outline.
outlined=()
for case in "${cell_cases[@]}"; do
    read -r c r where initial <<<"$case"
    case $where in
    last) dx=$((scale * (8 * c + 8) - 1)) dy=$((scale * (8 * r + 8) - 1)) ;;
    first) dx=$((scale * (8 * c + 1))) dy=$((scale * (8 * r + 1))) ;;
    edge) dx=0 dy=0 ;;
    esac
    click $((left + scale * 100 + dx)) $((top + scale * 200 + dy))
    want=$(views flip "$expected" $((page + r)) "$c")
    got=$(byte_at $((page + r)))
    [ "$got" = "$want" ] ||
        fail "cell $c,$r ($where): byte $(printf %08X $((page + r))) is $got, expected $want"
    cmp -s "$image" "$expected" || fail "cell $c,$r ($where) changed other bytes of the file"
    outlined+=("$c,$r")
    check_views $page "after clicking cell $c,$r ($where)" "${outlined[@]}"
done

# Memory-view strips: the glyph moves to the strip and the editor and preview show it.
for case in "${strip_cases[@]}"; do
    read -r c r where <<<"$case"
    case $where in
    last) dx=$((scale * (8 * c + 8) - 1)) dy=$((scale * (20 * r + 20) - 1)) ;;
    first) dx=$((scale * 8 * c)) dy=$((scale * 20 * r)) ;;
    esac
    click $((left + scale * 272 + dx)) $((top + scale * 44 + dy))
    check_views $((page + (6 * c + r) * 20)) "after clicking strip $c,$r ($where)"
done
cmp -s "$image" "$expected" || fail "a strip click changed the file"

close_editor
echo "scale $scale: window doubled; editor, preview and memory view pixel-exact; clicks map to the right cell and strip; closes cleanly"
