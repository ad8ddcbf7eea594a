#!/usr/bin/env bash
# A program that cuts the open file, under the real window. First at the worst moment, between
# the editor's size check and its write (a preloaded library cuts the file there): the byte the
# write added is taken back, "Cannot write file ..." is shown and the cell shows the file again.
# Then against the cutting program (every 300 us, to a random length and back) while the user
# clicks: the editor stays up, the only boxes it shows are its error boxes (no warning: the
# name was never replaced), and once the cutter stops the file keeps the length it left.
# ZEMLO_E2E_SHOTS=DIR keeps the screenshot of the error box there.
set -euo pipefail

program=$1
cut_library=$2
cutter=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-e2e-XXXXXX")
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
start_xvfb 1280x1024x24

size_of() { stat -c %s "$image"; }
box_named() { window_named "zemlofont"; }
# Closes the error box with its OK button (bottom right).
dismiss_box() {
    local box X Y WIDTH HEIGHT
    box=$(xdotool search --onlyvisible --name '^zemlofont$')
    eval "$(xdotool getwindowgeometry --shell "$box")"
    click $((X + WIDTH - 50)) $((Y + HEIGHT - 22))
    wait_for "the error box to close" bash -c "! xdotool search --onlyvisible --name '^zemlofont\$' | grep -q ."
}

page=$((0x60F00))
full=$((page + 8192))
image="$work/font.bin"
head -c "$full" /dev/zero >"$image"

# 1. Cut to the edited byte's offset between the check and the write.
start_editor ZEMLO_CUT_BEFORE_WRITE=$page LD_PRELOAD="$cut_library" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
open_through_dialog "$image"
click $((left + 100 + 3)) $((top + 200 + 3)) # row 0: the byte 00060F00
wait_for "the error box" box_named
sleep 0.3
[ -z "${ZEMLO_E2E_SHOTS:-}" ] || { mkdir -p "$ZEMLO_E2E_SHOTS"; import -window root "$ZEMLO_E2E_SHOTS/cannot-write.png"; }
[ "$(size_of)" = "$page" ] || fail "the file is $(size_of) bytes, not cut back to $page"
dismiss_box
expect_pixel $((left + 100 + 3)) $((top + 200 + 3)) 255,255,255 \
    "the cell shows a bit the file does not hold"
close_editor

# 2. The cutting program against a user's clicks.
head -c "$full" /dev/zero >"$image"
# Opened from the command line: the file dialog would start from the first run's history.
start_editor_with_title "$image" "$image"
"$cutter" "$image" "$full" 300 7 &
cutter_pid=$!
helper_pids+=("$cutter_pid")
boxes=0
for i in $(seq 1 40); do
    row=$((i % 20))
    click $((left + 100 + 8 * (i % 8) + 3)) $((top + 200 + 8 * row + 3))
    kill -0 "$app_pid" || fail "the editor died during click $i"
    if box_named; then
        boxes=$((boxes + 1))
        dismiss_box
    fi
done
kill "$cutter_pid"
wait "$cutter_pid" 2>/dev/null || true
helper_pids=()
# On a loaded machine the last click's error box may come up only now.
sleep 0.5
if box_named; then
    boxes=$((boxes + 1))
    dismiss_box
fi
window_named "Warning" && fail "a warning box came up: the name was never replaced"
# The cutter's last length stands; the editor, idle now, has not grown it since.
before=$(size_of)
sleep 0.5
[ "$(size_of)" = "$before" ] || fail "the file changed after the cutter stopped"
close_editor
echo "real window: a cut before the write is taken back and reported; 40 clicks against the cutter, $boxes error boxes"
