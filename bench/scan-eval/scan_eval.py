#!/usr/bin/env python3
"""Evaluation set and scorer for `zemlofont-tool scan`.

Builds firmware-like images from real bytes of this machine (code from shared libraries and
programs, gzip streams of real files, text, grey and dithered pictures, zero and 0xFF padding, a
little noise), taken only from the files of FILLER_PACKAGES and FONT_PACKAGES, so that a seed
builds the same set wherever the same versions of those are installed (the set's packages.txt
lists them), whatever else the machine has, with real fonts written in at known offsets in every layout: the Linux console
fonts (PSF), the X11 bitmap fonts (PCF through pcf2bdf) and DejaVu faces rendered at 1 bit
through FreeType (render_ttf). Then scans every image and prints recall and precision.

A font counts as found when a report has its layout, width and height, starts a whole number of
glyphs from its true start and covers at least half of its glyphs; a report that matches no
font is a false positive.
"""

import argparse
import gzip
import json
import os
import random
import subprocess
import sys

CONSOLE = "/usr/share/consolefonts"
X11 = "/usr/share/fonts/X11/misc"
DEJAVU = "/usr/share/fonts/truetype/dejavu"

# The packages the filler comes from (filler-packages beside this script, which scripts/scan-eval
# and scripts/bench install): files of other packages would make the set depend on what else
# the machine has installed.
def read_package_list(path):
    with open(path) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


FILLER_PACKAGES = read_package_list(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                 "filler-packages"))
FONT_PACKAGES = ["console-setup-linux", "xfonts-base", "fonts-dejavu-core"]
# Pictures built into ImageMagick, beside the PNG files of those packages.
BUILT_IN_PICTURES = ["logo:", "wizard:", "granite:", "netscape:", "rose:"]


def package_files(packages):
    run = subprocess.run(["dpkg-query", "-L", *packages], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"scan_eval: the filler's packages are not all installed: {run.stderr.strip()}")
    return sorted({line for line in run.stdout.splitlines()
                   if os.path.isfile(line) and not os.path.islink(line)})


def package_versions(packages):
    return subprocess.run(["dpkg-query", "-W", *packages], capture_output=True, text=True,
                          check=True).stdout


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


# ---- fonts -------------------------------------------------------------------------------

class Font:
    """Glyphs as rows of '0'/'1' strings, all `width` x `height`."""

    def __init__(self, name, width, height, glyphs):
        self.name, self.width, self.height, self.glyphs = name, width, height, glyphs


def psf_mapped(data, table, count, psf2):
    """Per glyph, whether the font's Unicode table gives it a character. Slots it leaves out
    are no characters and in some of Debian's fonts hold leftover bytes, not glyphs."""
    mapped = []
    at = table
    for _ in range(count):
        if psf2:  # UTF-8 sequences, 0xFE before combining sequences, 0xFF ends the glyph's list
            end = data.index(b"\xff", at)
            mapped.append(end > at and data[at] != 0xFE)
        else:  # 16-bit values, 0xFFFE before sequences, 0xFFFF ends the list
            end = at
            while int.from_bytes(data[end:end + 2], "little") != 0xFFFF:
                end += 2
            mapped.append(end > at and int.from_bytes(data[at:at + 2], "little") != 0xFFFE)
            end += 1
        at = end + 1
    return mapped


def read_psf(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:2] == b"\x36\x04":  # PSF 1: 8 pixels wide
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, start, size = 8, 4, height
        has_table, psf2 = (mode & 2) != 0, False
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF 2
        start, flags, count, size, height, width = (
            int.from_bytes(data[8 + 4 * i:12 + 4 * i], "little") for i in range(6))
        has_table, psf2 = (flags & 1) != 0, True
    else:
        raise ValueError(f"{path}: not a PSF font")
    mapped = (psf_mapped(data, start + count * size, count, psf2) if has_table
              else [True] * count)
    stride = (width + 7) // 8
    glyphs = []
    for g in (g for g in range(count) if mapped[g]):
        bits = data[start + g * size:start + (g + 1) * size]
        rows = []
        for y in range(height):
            line = bits[y * stride:(y + 1) * stride]
            text = "".join(f"{b:08b}" for b in line)[:width]
            rows.append(text)
        glyphs.append(rows)
    return Font(os.path.basename(path), width, height, glyphs)


def read_bdf_text(name, text):
    lines = text.splitlines()
    fw = fh = fx = fy = 0
    glyphs = []
    i = 0
    while i < len(lines):
        parts = lines[i].split()
        if parts and parts[0] == "FONTBOUNDINGBOX":
            fw, fh, fx, fy = map(int, parts[1:5])
        elif parts and parts[0] == "STARTCHAR":
            bbx = None
            i += 1
            while not lines[i].startswith("BITMAP"):
                p = lines[i].split()
                if p and p[0] == "BBX":
                    bbx = list(map(int, p[1:5]))
                i += 1
            i += 1
            bitmap = []
            while not lines[i].startswith("ENDCHAR"):
                bitmap.append(lines[i].strip())
                i += 1
            w, h, x, y = bbx
            cell = [["0"] * fw for _ in range(fh)]
            top = (fh + fy) - (h + y)  # rows from the cell's top to the glyph's top
            for r, hexrow in enumerate(bitmap):
                bits = bin(int(hexrow, 16))[2:].zfill(len(hexrow) * 4)
                for c in range(w):
                    cx, cy = x - fx + c, top + r
                    if bits[c] == "1" and 0 <= cx < fw and 0 <= cy < fh:
                        cell[cy][cx] = "1"
            glyphs.append(["".join(row) for row in cell])
        i += 1
    return Font(name, fw, fh, glyphs)


def read_pcf(path):
    raw = gzip.open(path).read()
    bdf = subprocess.run(["pcf2bdf"], input=raw, capture_output=True, check=True).stdout
    return read_bdf_text(os.path.basename(path), bdf.decode("latin-1"))


def render_ttf(helper, path, size, width, height, first=32, count=224):
    out = subprocess.run([helper, path, str(size), str(width), str(height), str(first),
                          str(count)], capture_output=True, check=True, text=True).stdout
    rows = out.split()
    glyphs = [rows[g * height:(g + 1) * height] for g in range(count)]
    return Font(f"{os.path.basename(path)}@{size}", width, height, glyphs)


def dejavu_faces():
    return [p for p in package_files(["fonts-dejavu-core"])
            if p.startswith(f"{DEJAVU}/") and p.endswith(".ttf")]


def font_catalogue(rng, helper):
    """A few fonts of every source, chosen by the seed."""
    fonts = []
    psf = [p for p in package_files(["console-setup-linux"])
           if p.startswith(f"{CONSOLE}/") and ".psf" in p]
    for path in rng.sample(psf, 40):
        try:
            f = read_psf(path)
        except ValueError:
            continue
        if f.width <= 32 and 6 <= f.height <= 42:
            fonts.append(f)
    pcf = [p for p in package_files(["xfonts-base"])
           if p.startswith(f"{X11}/") and p.endswith(".pcf.gz") and "ja" not in p and "ko" not in p]
    for path in rng.sample(pcf, 14):
        f = read_pcf(path)
        if f.width <= 32 and 6 <= f.height <= 42 and len(f.glyphs) >= 16:
            fonts.append(f)
    # fonts-dejavu-core has six faces; each is drawn at a few sizes.
    for path in (rng.choice(dejavu_faces()) for _ in range(8)):
        width = rng.choice([24, 32])
        height = rng.randint(max(20, width - 4), 42)
        fonts.append(render_ttf(helper, path, height, width, height))
    return fonts


def sub_fonts(rng, helper, fonts):
    """Fonts that fit the subtitle cell, 16 x 18: DejaVu at 1 bit and small console fonts."""
    out = []
    for path in rng.sample(dejavu_faces(), 4):
        out.append(render_ttf(helper, path, 18, 16, 18))
    out += [f for f in fonts if f.width <= 16 and f.height <= 18 and f.width > 8][:4]
    return out


def encode(font, layout, first, count):
    """The table's bytes: ORD column by column, SUB row by row, MSB leftmost, set = black."""
    kind, columns, rows = layout
    out = bytearray()
    for rows_text in font.glyphs[first:first + count]:
        cell = [(r + "0" * (8 * columns))[:8 * columns] for r in rows_text]
        cell += ["0" * (8 * columns)] * (rows - len(cell))
        if kind == "ord":
            for c in range(columns):
                for y in range(rows):
                    out.append(int(cell[y][8 * c:8 * c + 8], 2))
        else:
            for y in range(rows):
                for c in range(columns):
                    out.append(int(cell[y][8 * c:8 * c + 8], 2))
    return bytes(out)


# ---- filler ------------------------------------------------------------------------------

class Filler:
    def __init__(self, rng, work):
        self.rng = rng
        self.work = work
        files = package_files(FILLER_PACKAGES)
        self.code = [p for p in files if os.path.getsize(p) > 65536 and is_elf(p)]
        self.docs = [p for p in files if p.startswith("/usr/share/doc/")]
        self.pictures = [p for p in files if p.endswith(".png") and os.path.getsize(p) > 8192]
        self.pictures += BUILT_IN_PICTURES
        self.grey_cache = {}

    def slice_of(self, path, n):
        size = os.path.getsize(path)
        start = self.rng.randrange(0, max(1, size - n))
        with open(path, "rb") as f:
            f.seek(start)
            return f.read(n)

    def code_bytes(self, n):
        return self.slice_of(self.rng.choice(self.code), n)

    def gzip_bytes(self, n):
        out = b""
        while len(out) < n:
            src = self.rng.choice(self.code + self.docs)
            out += gzip.compress(self.slice_of(src, 4 * n),
                                 compresslevel=self.rng.choice([1, 6, 9]),
                                 mtime=0)  # a stream's header holds a time: the same every build
        return out[:n]

    def text_bytes(self, n):
        out = b""
        while len(out) < n:
            path = self.rng.choice(self.docs)
            data = open(path, "rb").read()
            if path.endswith(".gz"):
                try:
                    data = gzip.decompress(data)
                except OSError:
                    continue
            if data and sum(32 <= b < 127 or b in (9, 10) for b in data[:2000]) > 0.95 * min(2000, len(data)):
                out += data
        return out[:n]

    def picture(self, path, mode):
        key = (path, mode)
        if key not in self.grey_cache:
            args = ["convert", path, "-background", "white", "-flatten", "-colorspace", "gray"]
            if mode == "grey":
                args += ["-depth", "8", "gray:-"]
            else:
                args += ["-monochrome", "-negate", "-depth", "1", "gray:-"]
            run = subprocess.run(args, capture_output=True)
            self.grey_cache[key] = run.stdout if run.returncode == 0 else b""
        return self.grey_cache[key]

    def picture_bytes(self, n, mode):
        out = b""
        while len(out) < n:
            data = self.picture(self.rng.choice(self.pictures), mode)
            if data:
                out += data
        return out[:n]

    def noise(self, n):
        return bytes(self.rng.getrandbits(8) for _ in range(n))

    def segment(self, n):
        kind = self.rng.choices(
            ["code", "gzip", "text", "grey", "dither", "zero", "ff", "noise"],
            weights=[30, 15, 12, 10, 10, 12, 8, 3])[0]
        if kind == "code":
            return kind, self.code_bytes(n)
        if kind == "gzip":
            return kind, self.gzip_bytes(n)
        if kind == "text":
            return kind, self.text_bytes(n)
        if kind in ("grey", "dither"):
            return kind, self.picture_bytes(n, kind)
        if kind == "zero":
            return kind, bytes(n)
        if kind == "ff":
            return kind, b"\xff" * n
        return kind, self.noise(min(n, 4096))


# ---- images ------------------------------------------------------------------------------

def layout_of(font):
    return ("ord", (font.width + 7) // 8, font.height)


def glyph_bytes(layout):
    return layout[1] * layout[2]


def pick_range(rng, font):
    """A run of 16 to 256 glyphs of the font, most of them inked (a firmware table holds the
    glyphs it draws, not a stretch of empty codes)."""
    for _ in range(100):
        count = rng.randint(16, min(256, len(font.glyphs)))
        first = rng.randrange(0, len(font.glyphs) - count + 1)
        inked = sum(any("1" in row for row in g) for g in font.glyphs[first:first + count])
        if inked >= 0.75 * count:
            break
    return count, first


def make_image(rng, filler, fonts, subs, size):
    image = bytearray()
    truth = []
    kinds = []
    while len(image) < size:
        kind, data = filler.segment(rng.randint(4096, 512 * 1024))
        kinds.append([kind, len(image), len(data)])
        image += data
        if rng.random() < 0.5 or len(image) >= size:
            continue
        if rng.random() < 0.15:
            font, layout = rng.choice(subs), ("sub", 2, 18)
        else:
            font = rng.choice(fonts)
            layout = layout_of(font)
        count, first = pick_range(rng, font)
        if rng.random() < 0.5:  # firmware tables are often aligned, not always
            while len(image) % 16:
                image.append(0)
        offset = len(image)
        image += encode(font, layout, first, count)
        truth.append({"offset": offset, "layout": layout[0], "width": 8 * layout[1],
                      "height": layout[2], "glyphs": count, "font": font.name})
    return bytes(image[:max(size, len(image))]), truth, kinds


def build(args):
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    fonts = font_catalogue(rng, args.render)
    subs = sub_fonts(rng, args.render, fonts)
    filler = Filler(rng, args.out)
    manifest = []
    for k in range(args.images):
        size = rng.randint(1, 8) * 1024 * 1024
        image, truth, kinds = make_image(rng, filler, fonts, subs, size)
        name = os.path.join(args.out, f"image{k:02d}.bin")
        with open(name, "wb") as f:
            f.write(image)
        manifest.append({"file": name, "size": len(image), "fonts": truth, "filler": kinds})
    with open(os.path.join(args.out, "truth.json"), "w") as f:
        json.dump(manifest, f, indent=1)
    # The set is the same wherever these versions are installed.
    with open(os.path.join(args.out, "packages.txt"), "w") as f:
        f.write(package_versions(FILLER_PACKAGES + FONT_PACKAGES))


def one_image(args):
    """A single image of --size MiB, for the benchmark: the same mix, fonts in."""
    rng = random.Random(args.seed)
    fonts = font_catalogue(rng, args.render)
    subs = sub_fonts(rng, args.render, fonts)
    filler = Filler(rng, os.path.dirname(args.out))
    image, truth, _ = make_image(rng, filler, fonts, subs, args.size * 1024 * 1024)
    with open(args.out, "wb") as f:
        f.write(image[:args.size * 1024 * 1024])
    print(f"{args.out}: {args.size} MiB, {len(truth)} fonts")


# ---- scoring -----------------------------------------------------------------------------

def matches(report, font):
    if (report["layout"], report["width"], report["height"]) != (
            font["layout"], font["width"], font["height"]):
        return False
    size = (report["width"] // 8) * report["height"]
    if (report["offset"] - font["offset"]) % size:
        return False
    start = max(report["offset"], font["offset"])
    end = min(report["offset"] + report["glyphs"] * size, font["offset"] + font["glyphs"] * size)
    return (end - start) // size * 2 >= font["glyphs"]


def score(args):
    manifest = json.load(open(os.path.join(args.out, "truth.json")))
    reports = [json.loads(line) for line in open(args.reports) if line.strip()]
    # Reports name the images as the scan was given them (absolute or relative, the set moved
    # or not): matched by the file itself, as it lies in the set's folder now.
    by_file = {}
    for r in reports:
        by_file.setdefault(os.path.realpath(r["file"]), []).append(r)
    fonts = found = reported = good = 0
    misses, false = [], []
    for image in manifest:
        here = os.path.realpath(os.path.join(args.out, os.path.basename(image["file"])))
        mine = by_file.get(here, [])
        reported += len(mine)
        for font in image["fonts"]:
            fonts += 1
            if any(matches(r, font) for r in mine):
                found += 1
            else:
                misses.append((image["file"], font))
        for r in mine:
            if any(matches(r, font) for font in image["fonts"]):
                good += 1
            else:
                false.append(r)
    recall = found / fonts if fonts else 1.0
    precision = good / reported if reported else 1.0
    if args.verbose:
        for name, font in misses:
            print("missed", os.path.basename(name), json.dumps(font))
        for r in false:
            print("false ", os.path.basename(r["file"]), json.dumps(r))
    print(f"seed {args.seed}: {len(manifest)} images, {fonts} fonts, {reported} reports")
    print(f"recall {recall:.3f} ({found}/{fonts})  precision {precision:.3f} ({good}/{reported})")
    return 0 if recall >= 0.95 and precision >= 0.95 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["build", "score", "image"])
    parser.add_argument("--size", type=int, default=64, help="MiB, for image")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--images", type=int, default=20)
    parser.add_argument("--out", required=True)
    parser.add_argument("--render", help="the render_ttf helper")
    parser.add_argument("--reports", help="the scan's --json output")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if args.command == "build":
        build(args)
        return 0
    if args.command == "image":
        one_image(args)
        return 0
    return score(args)


if __name__ == "__main__":
    sys.exit(main())
