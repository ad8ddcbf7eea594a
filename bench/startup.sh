#!/usr/bin/env bash
# Start-up time and peak memory of the editor beside a minimal Qt Widgets program (the floor),
# under a private Xvfb. Time: from launch until the main window is mapped, as seen by polling
# `xdotool search --onlyvisible` every few milliseconds. Memory: VmHWM (peak RSS) once the window
# has been up for a moment. The same minimal window with one label is shown too: the share of
# the gap that any window with text pays. The programs take turns, so a busy moment costs all
# of them alike.
#
#   bench/startup.sh [PROGRAM] [RUNS]
#
# PROGRAM defaults to build/bench/src/app/zemlofont, RUNS (at least 5) to 11; medians are shown.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$root/build/bench/src/app/zemlofont}
runs=${2:-11}
title='ZEMLO Font Editor'
# Time to let the mapped window paint before its peak RSS is read.
settle_s=0.5
max_time_ratio=1.15
max_rss_ratio=1.1

if [ ! -x "$program" ]; then
    echo "No program at $program (build it, e.g. scripts/bench, or pass its path)." >&2
    exit 1
fi
if [ "$runs" -lt 5 ]; then
    echo "At least 5 runs." >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zemlofont-startup-XXXXXX")
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The floor, built here with the same compiler and optimisation as a Release build.
floor="$work/minimal-window"
# shellcheck disable=SC2046 # pkg-config's output is a list of words
g++ -std=c++20 -O3 -DNDEBUG -fPIC "$root/bench/startup/MinimalWindow.cpp" -o "$floor" \
    $(pkg-config --cflags --libs Qt6Widgets)

mkdir -m 0700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# Xvfb picks a free display and writes its number to fd 3, here a file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 500); do
    display=$(head -n 1 "$work/display")
    [ -n "$display" ] && break
    sleep 0.01
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"


# One launch: prints "<milliseconds to the mapped window> <peak RSS in KiB>".
measure() {
    local start pid mapped=
    # Microseconds from the shell itself: no process is started on the measured path.
    start=${EPOCHREALTIME/./}
    "$@" >"$work/program.log" 2>&1 &
    pid=$!
    while [ -z "$mapped" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$1 ended before mapping its window:" >&2
            cat "$work/program.log" >&2
            exit 1
        fi
        # With a window of the same title left over, search would find it too: there is none,
        # since every launch is ended before the next.
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 && mapped=${EPOCHREALTIME/./}
        [ -z "$mapped" ] && sleep 0.002
    done
    sleep "$settle_s"
    local rss
    rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((mapped - start) / 1000)) $rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One untimed launch of each first: the libraries come into the page cache.
measure "$floor" >/dev/null
measure "$floor" --label >/dev/null
measure "$program" >/dev/null
: >"$work/floor.txt"
: >"$work/label.txt"
: >"$work/program.txt"
for _ in $(seq "$runs"); do
    measure "$floor" >>"$work/floor.txt"
    measure "$floor" --label >>"$work/label.txt"
    measure "$program" >>"$work/program.txt"
done

floor_ms=$(cut -d' ' -f1 "$work/floor.txt" | median)
floor_kib=$(cut -d' ' -f2 "$work/floor.txt" | median)
label_ms=$(cut -d' ' -f1 "$work/label.txt" | median)
label_kib=$(cut -d' ' -f2 "$work/label.txt" | median)
program_ms=$(cut -d' ' -f1 "$work/program.txt" | median)
program_kib=$(cut -d' ' -f2 "$work/program.txt" | median)

echo "Start-up: medians of $runs launches each under Xvfb, $(nproc) cores; the floor is a minimal"
echo "Qt Widgets window of the same title and size."
echo
awk -v fm="$floor_ms" -v lm="$label_ms" -v pm="$program_ms" \
    -v fk="$floor_kib" -v lk="$label_kib" -v pk="$program_kib" \
    -v tmax="$max_time_ratio" -v rmax="$max_rss_ratio" -v name="$(basename "$program")" '
    function verdict(q, max) { return q <= max ? "yes" : sprintf("NO (%d %% over)", (q / max - 1) * 100 + 0.5) }
    function row(what, p, f, l, max) {
        printf "| %s | %s | %s | %.2f | ≤ %s × floor | %s | %s | %.2f |\n", what, p, f, p / f, max,
               verdict(p / f, max), l, l / f
    }
    BEGIN {
        print "| measure | " name " | floor | ratio | target | holds | floor with one label | its ratio |"
        print "| --- | ---: | ---: | ---: | --- | --- | ---: | ---: |"
        row("launch to mapped window, ms", pm, fm, lm, tmax)
        row("peak RSS, MiB", sprintf("%.1f", pk / 1024), sprintf("%.1f", fk / 1024),
            sprintf("%.1f", lk / 1024), rmax)
    }'
