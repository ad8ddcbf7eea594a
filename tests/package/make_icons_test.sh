#!/usr/bin/env bash
# src/app/icon/make-icons.sh on a copy of the icon folder: the committed PNGs pass its check, and
# so does a PNG that differs only under transparent pixels; a changed pixel, a missing file and a
# changed XPM each fail it, naming the PNG; remade PNGs are RGBA of the right size, pass the check
# and come out byte for byte the same on a second run.
#   make_icons_test.sh SOURCE_DIR
set -euo pipefail

icon_dir=$1/src/app/icon
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A fresh copy of the folder for each case, so no case sees another's damage.
fresh() {
    rm -rf "$work/icon"
    cp -r "$icon_dir" "$work/icon"
}

# Runs the check and expects the given status and, when it fails, a line naming the PNG.
expect_check() {
    local want=$1 name=$2 png=${3:-}
    local status=0
    "$work/icon/make-icons.sh" --check >"$work/out" 2>&1 || status=$?
    if [ "$status" -ne "$want" ]; then
        fail "$name: --check exited $status, expected $want:"
        sed 's/^/  /' "$work/out" >&2
    elif [ -n "$png" ] && ! grep -q "$png" "$work/out"; then
        fail "$name: --check does not name $png:"
        sed 's/^/  /' "$work/out" >&2
    fi
}

fresh
expect_check 0 "the committed PNGs"

fresh
/usr/bin/convert "$work/icon/png/zemlofont-48.png" -fill '#FF0000' -draw 'point 20,20' \
    "PNG32:$work/icon/png/zemlofont-48.png"
expect_check 1 "one pixel of the 48 changed" zemlofont-48.png

fresh
# Fully transparent either way: only the colour a transparent pixel carries differs, which
# shows nothing, so the check must still pass.
/usr/bin/convert "$work/icon/png/zemlofont-16.png" -background '#123456' -alpha background \
    "PNG32:$work/icon/png/zemlofont-16.png"
expect_check 0 "the colour under transparent pixels changed"

fresh
rm "$work/icon/png/zemlofont-256.png"
expect_check 1 "the 256 missing" zemlofont-256.png

fresh
# A design change in the 32 x 32 source: every size made from it is stale, the 16 is not.
sed -i '0,/#000000/s//#0000AA/' "$work/icon/zemlofont.xpm"
expect_check 1 "the XPM's black changed" zemlofont-32.png
grep -q zemlofont-16.png "$work/out" && fail "the 16 is named stale though its source is unchanged"

fresh
"$work/icon/make-icons.sh" >/dev/null
expect_check 0 "the remade PNGs"
for size in 16 32 48 256; do
    cp "$work/icon/png/zemlofont-$size.png" "$work/first-$size.png"
done
"$work/icon/make-icons.sh" >/dev/null
for size in 16 32 48 256; do
    cmp -s "$work/first-$size.png" "$work/icon/png/zemlofont-$size.png" ||
        fail "remaking zemlofont-$size.png twice gives different bytes"
    file -b "$work/icon/png/zemlofont-$size.png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "zemlofont-$size.png is $(file -b "$work/icon/png/zemlofont-$size.png")"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "make-icons checks passed"
