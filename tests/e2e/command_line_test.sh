#!/usr/bin/env bash
# The command line for real: bad arguments end with status 2 and a message before any window;
# --help and --version; a file opened with a format and an address; --read-only viewing that
# keeps editors out and writes nothing; a file that cannot be opened shown in the error box.
# COMMAND_LINE_SHOT_DIR, when set, receives screenshots for a look by eye.
set -euo pipefail

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-cmdline-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
shot_dir=${COMMAND_LINE_SHOT_DIR:-}
shot_prefix=command-line
start_xvfb 1280x1024x24

no_window() { [ -z "$(xdotool search --onlyvisible --name . 2>/dev/null)" ]; }

image="$work/font image.bin"
head -c $((0x2000)) /dev/zero >"$image"
printf '\377' | dd of="$image" bs=1 seek=$((0x1000 + 1)) conv=notrunc status=none

# Bad arguments: status 2, a message on stderr, nothing on stdout, no window.
for bad in "--width 12 $image" "--height 50 $image" "--at 0xZZ $image" "--subtitle --width 16 $image" \
    "--frobnicate" "$image $image" "--width 16"; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    "$program" $bad >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 2 ] || fail "'$bad' ended with status $status, not 2"
    [ -s "$work/err" ] && [ ! -s "$work/out" ] || fail "'$bad' gave no message on stderr alone"
    no_window || fail "'$bad' showed a window"
done
"$program" --help >"$work/out" 2>&1 || fail "--help failed"
grep -q -- "--read-only" "$work/out" || fail "--help does not list --read-only"
[ "$("$program" --version)" = "zemlofont 1.0.0" ] || fail "--version says $("$program" --version)"

# A file with a format and an address: two byte columns of 24 rows from 00001000.
start_editor_with_title "$image" --at 0x1000 --width 16 --height 24 "$image"
# The editor is 128 x 192 at 68, 184; byte 00001001 (0xFF) is row 1 of byte column 0.
expect_pixel $((left + 68 + 3)) $((top + 184 + 8 + 3)) "0,0,0" "row 1, from 00001001"
expect_pixel $((left + 68 + 3)) $((top + 184 + 3)) "255,255,255" "row 0"
expect_pixel $((left + 68 + 64)) $((top + 184 + 3)) "192,192,192" "the second byte column's edge"
shot 1-format-and-address
# Byte column 1 starts 24 bytes on: the click sets bit 0 of 00001018.
click $((left + 68 + 64 + 3)) $((top + 184 + 3))
expect_byte $((0x1018)) 128 "a click in byte column 1"
close_editor

# Read only: the title says so, editors are kept out, a click writes nothing and paints nothing.
chmod 0444 "$image"
before=$(md5sum <"$image")
start_editor_with_title "$image \\(read only\\)" --read-only --at 1000 "$image"
flock -n -x "$image" true 2>/dev/null && fail "an editor could lock the file being viewed"
click $((left + 100 + 3)) $((top + 200 + 3))
expect_pixel $((left + 100 + 3)) $((top + 200 + 3)) "255,255,255" "the clicked cell, read only"
xdotool key ctrl+z
sleep 0.3
[ "$(md5sum <"$image")" = "$before" ] || fail "the read-only view changed the file"
shot 2-read-only
close_editor
# Without --read-only the same file is refused as before, in the error box.
start_editor_with_title "ZEMLO Font Editor" --subtitle "$image"
wait_for "the error box" window_named "zemlofont"
shot 3-refused
xdotool key Return
wait_for "the error box to close" bash -c "! xdotool search --onlyvisible --name '^zemlofont\$' | grep -q ."
title_is "ZEMLO Font Editor" || fail "the caption changed after a refused command-line Open"
close_editor
chmod 0644 "$image"

echo "real window: command line errors, help, version, format and address, read only, refused file: all as expected"
