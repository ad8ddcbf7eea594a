#!/usr/bin/env bash
# A second check of the scan, by another route: every X11 bitmap font of xfonts-base up to 16
# pixels wide, 95 glyphs from code 32 and from code 160, written by zemlofont-tool's own import
# into the first MiB of /usr/bin/cmake at an odd offset, in the ORD cell of its width and
# height, then scanned. A table counts as found as in scan_eval.py: its layout, a whole number
# of glyphs from where the import put it, and at least half of it.
#
#   bench/scan-eval/x11_import.sh TOOL [--verbose]
set -euo pipefail
tool=$1
verbose=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
at_text=0x60F03 # as the tool reads addresses: hexadecimal
at=$((at_text))
cases=0
found=0
for font in /usr/share/fonts/X11/misc/*.pcf.gz; do
    case $(basename "$font") in ja* | k14* | *ko* | cu* | 12x13ja* | 18x18* | olgl* | nil*) continue ;; esac
    read -r width height < <(zcat "$font" | pcf2bdf 2>/dev/null |
        awk '/^FONTBOUNDINGBOX/ { print $2, $3; exit }')
    cell=$(((width + 7) / 8 * 8))
    if [ -z "$height" ] || [ "$cell" -gt 16 ] || [ "$height" -lt 6 ] || [ "$height" -gt 42 ]; then
        continue
    fi
    for first in 32 160; do
        image="$work/image.bin"
        head -c 1048576 /usr/bin/cmake >"$image"
        if ! "$tool" import "$image" --at "$at_text" --width "$cell" --height "$height" \
            --from "$font" --first "$first" --count 95 --no-backup >/dev/null 2>&1; then
            continue # the font has no 95 glyphs from there
        fi
        cases=$((cases + 1))
        verdict=$("$tool" scan --json "$image" | python3 -c "
import json, sys
size = $cell // 8 * $height
verdict = 'not found'
for line in sys.stdin:
    r = json.loads(line)
    if ((r['layout'], r['width'], r['height']) == ('ord', $cell, $height)
            and (r['offset'] - $at) % size == 0 and 2 * min(r['glyphs'], 95) >= 95):
        verdict = 'found'
        break
    verdict = 'reported as %s %dx%d at %+d' % (r['layout'], r['width'], r['height'],
                                              r['offset'] - $at)
print(verdict)")
        [ "$verdict" = found ] && found=$((found + 1))
        if [ -n "$verbose" ] && [ "$verdict" != found ]; then
            echo "$(basename "$font") ${cell}x$height from $first: $verdict"
        fi
    done
done
echo "X11 fonts written by the import: $found of $cases tables found"
