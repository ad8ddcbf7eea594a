#!/usr/bin/env bash
# Makes the hicolor PNGs of the program icon from its XPM sources with ImageMagick.
#   make-icons.sh            write png/zemlofont-{16,32,48,256}.png beside this script
#   make-icons.sh --check    exit 1 if those files no longer show what the XPMs draw
#
# The PNGs are committed, so building or installing needs no image tool.
# Sizes: 16 comes from the hand-drawn zemlofont-16.xpm, 32 is zemlofont.xpm as it is, 256 is that
# design at 8x, and 48 is it at 1.5x by nearest neighbour (ImageMagick's point filter samples each
# target pixel's centre). At 1.5x every other source pixel is doubled; the doubled ones are the
# odd columns and rows, which in this design are cell interiors, so the grid lines stay one pixel
# wide and every cell grows to the same five pixels.
# The check compares pixels, not bytes: another ImageMagick may encode the same picture
# differently, and a fully transparent pixel is the same whatever colour it carries.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# By full path: a `convert` earlier on PATH may be another program.
convert=/usr/bin/convert

usage() {
    echo "usage: $0 [--check]"
    echo "  writes png/zemlofont-{16,32,48,256}.png from the XPMs; --check only compares them"
}

check=0
case "${1:-}" in
"") ;;
--check) check=1 ;;
-h | --help)
    usage
    exit 0
    ;;
*)
    usage >&2
    exit 2
    ;;
esac
if [ ! -x "$convert" ]; then
    echo "make-icons: needs $convert (Debian package imagemagick)" >&2
    exit 1
fi

source_of() {
    if [ "$1" -eq 16 ]; then echo "$here/zemlofont-16.xpm"; else echo "$here/zemlofont.xpm"; fi
}

# Writes one size as 8-bit RGBA without the time stamps ImageMagick would add, so an unchanged
# design makes unchanged files.
render() {
    "$convert" "$(source_of "$1")" -filter point -resize "$1x$1!" -strip \
        -define png:exclude-chunks=date,time "PNG32:$2"
}

# Width, height and every pixel as RGBA, fully transparent ones as 0,0,0,0.
pixels() {
    "$convert" "$1" -format '%w %h\n' -write info:- -background none -alpha background \
        -depth 8 rgba:- | md5sum
}

sizes=(16 32 48 256)
if [ "$check" -eq 0 ]; then
    mkdir -p "$here/png"
    for size in "${sizes[@]}"; do
        render "$size" "$here/png/zemlofont-$size.png"
        echo "$here/png/zemlofont-$size.png"
    done
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stale=0
for size in "${sizes[@]}"; do
    png=$here/png/zemlofont-$size.png
    render "$size" "$work/$size.png"
    if [ ! -f "$png" ]; then
        echo "make-icons: $png is missing" >&2
        stale=1
    elif [ "$(pixels "$png" 2>&1)" != "$(pixels "$work/$size.png")" ]; then
        echo "make-icons: $png: pixels differ from the XPM design" >&2
        stale=1
    fi
done
if [ "$stale" -ne 0 ]; then
    echo "make-icons: run src/app/icon/make-icons.sh and commit the PNGs" >&2
    exit 1
fi
echo "make-icons: ${#sizes[@]} PNGs match the XPM sources"
