#!/usr/bin/python3
"""Makes the hicolor PNGs of the program icon from its XPM sources.

    make-icons.py            write png/zemlofont-{16,32,48,256}.png beside this script
    make-icons.py --check    exit 1 if those files no longer show what the XPMs draw

The PNGs are committed, so building or installing needs neither Python nor an image tool.
Only the standard library is used (zlib for PNG), so Debian's /usr/bin/python3 is enough.

Sizes: 16 comes from the hand-drawn zemlofont-16.xpm, 32 is zemlofont.xpm as it is, 256 is
that design at 8x, and 48 is it at 1.5x by nearest neighbour. At 1.5x every other source
pixel is doubled; with pixel-centre sampling the doubled ones are the odd columns and rows,
which in this design are cell interiors, so the grid lines stay one pixel wide and every
cell grows to the same five pixels.
"""

import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The sixteen colours of the VGA text-mode palette: the icon uses nothing else.
VGA = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
}

TRANSPARENT = (0, 0, 0, 0)


class IconError(Exception):
    pass


def read_xpm(path, size):
    """Returns rows of RGBA tuples; rejects anything Qt or the palette rule would not take."""
    with open(path, encoding="ascii") as f:
        text = f.read()
    name = os.path.basename(path)
    code = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    if not re.search(r"static\s+const\s+char\s*\*\s*const\s+\w+\s*\[\s*\]\s*=\s*\{", code):
        raise IconError(f"{name}: expected 'static const char* const NAME[] = {{'")
    strings = re.findall(r'"((?:[^"\\\n]|\\.)*)"', code)
    if not strings:
        raise IconError(f"{name}: no strings")
    fields = strings[0].split()
    if len(fields) < 4 or not all(v.isdigit() for v in fields[:4]):
        raise IconError(f"{name}: bad header {strings[0]!r}")
    width, height, ncolours, cpp = (int(v) for v in fields[:4])
    if (width, height) != (size, size):
        raise IconError(f"{name}: {width} x {height}, expected {size} x {size}")
    if cpp != 1:
        raise IconError(f"{name}: {cpp} characters per pixel, expected 1")
    if len(strings) != 1 + ncolours + height:
        raise IconError(f"{name}: {len(strings)} strings, expected {1 + ncolours + height}")

    colours = {}
    opaque = 0
    for entry in strings[1 : 1 + ncolours]:
        m = re.fullmatch(r"(.)\s+c\s+(None|#[0-9A-Fa-f]{6})\s*", entry)
        if not m:
            raise IconError(f"{name}: colour entry {entry!r} is not 'X c #RRGGBB' or 'X c None'")
        key, value = m.groups()
        if key in colours:
            raise IconError(f"{name}: colour key {key!r} defined twice")
        if value == "None":
            colours[key] = TRANSPARENT
            continue
        rgb = int(value[1:], 16)
        if rgb not in VGA:
            raise IconError(f"{name}: {value} is not a VGA palette colour")
        opaque += 1
        colours[key] = (rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF)
    if opaque > 16:
        raise IconError(f"{name}: {opaque} colours, at most 16 allowed")

    rows = []
    for y, line in enumerate(strings[1 + ncolours :]):
        if len(line) != width:
            raise IconError(f"{name}: pixel row {y} has {len(line)} pixels, expected {width}")
        try:
            rows.append([colours[c] for c in line])
        except KeyError as e:
            raise IconError(f"{name}: pixel row {y} uses undefined colour {e.args[0]!r}") from None
    return rows


def scale(rows, size):
    """Nearest neighbour with pixel-centre sampling, so an integer factor repeats each pixel."""
    n = len(rows)
    pick = [((2 * i + 1) * n) // (2 * size) for i in range(size)]
    return [[rows[sy][sx] for sx in pick] for sy in pick]


def encode_png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def decode_png(data):
    """Reads back 8-bit RGBA or RGB, non-interlaced PNGs (what an optimiser may also write)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise IconError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None:
        raise IconError("no IHDR")
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise IconError(f"unsupported PNG layout (depth {depth}, colour type {ctype})")
    bpp = 4 if ctype == 6 else 3
    stride = width * bpp
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
            elif ftype != 0:
                raise IconError(f"bad filter type {ftype}")
        prev = line
        px = [tuple(line[i : i + bpp]) + ((0xFF,) if bpp == 3 else ()) for i in range(0, stride, bpp)]
        # Fully transparent pixels compare equal whatever colour they carry.
        rows.append([p if p[3] else TRANSPARENT for p in px])
    return rows


def icons():
    big = read_xpm(os.path.join(HERE, "zemlofont.xpm"), 32)
    small = read_xpm(os.path.join(HERE, "zemlofont-16.xpm"), 16)
    return {16: small, 32: big, 48: scale(big, 48), 256: scale(big, 256)}


def main(argv):
    check = "--check" in argv
    out = os.path.join(HERE, "png")
    try:
        wanted = icons()
    except (OSError, IconError) as e:
        print(f"make-icons: {e}", file=sys.stderr)
        return 1
    stale = []
    for size, rows in wanted.items():
        path = os.path.join(out, f"zemlofont-{size}.png")
        if check:
            try:
                with open(path, "rb") as f:
                    if decode_png(f.read()) != rows:
                        stale.append(f"{path}: pixels differ from the XPM design")
            except (OSError, IconError, zlib.error, struct.error) as e:
                stale.append(f"{path}: {e}")
        else:
            os.makedirs(out, exist_ok=True)
            with open(path, "wb") as f:
                f.write(encode_png(rows))
            print(path)
    for line in stale:
        print(f"make-icons: {line}", file=sys.stderr)
    if stale:
        print("make-icons: run src/app/icon/make-icons.py and commit the PNGs", file=sys.stderr)
        return 1
    if check:
        print(f"make-icons: {len(wanted)} PNGs match the XPM sources")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
