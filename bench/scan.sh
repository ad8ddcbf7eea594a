#!/usr/bin/env bash
# The scan's speed beside `gzip -1` of the same file, and its peak memory at two file sizes.
# Images are built from real bytes with real fonts in (bench/scan-eval/scan_eval.py image); the
# scan and gzip take turns, RUNS times each, and the medians are shown with their ratio. Peak
# memory is the "Maximum resident set size" of /usr/bin/time -v.
#
#   bench/scan.sh TOOL FOLDER [RUNS]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tool=$1
folder=$2
runs=${3:-7}
max_ratio=1.0
mkdir -p "$folder"

render="$folder/render_ttf"
# shellcheck disable=SC2046
g++ -O2 -o "$render" "$root/bench/scan-eval/render_ttf.cpp" $(pkg-config --cflags --libs freetype2)
for size in 16 64; do
    image="$folder/scan-$size.bin"
    [ -f "$image" ] || python3 "$root/bench/scan-eval/scan_eval.py" image --seed 7 --size "$size" \
        --out "$image" --render "$render" >/dev/null
done
big="$folder/scan-64.bin"
cat "$big" >/dev/null # in the page cache for both

seconds() { # the wall time of a command, its output dropped
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

scan_times=()
gzip_times=()
ratios=()
for ((i = 0; i < runs; i++)); do
    g=$(seconds gzip -1 -c "$big")
    s=$(seconds "$tool" scan --json "$big")
    gzip_times+=("$g")
    scan_times+=("$s")
    ratios+=("$(echo "$s / $g" | bc -l)")
done
scan_s=$(printf '%s\n' "${scan_times[@]}" | median)
gzip_s=$(printf '%s\n' "${gzip_times[@]}" | median)
ratio=$(printf '%s\n' "${ratios[@]}" | median)
holds=$(echo "$ratio <= $max_ratio" | bc -l)

rss() { /usr/bin/time -v "$tool" scan --json "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }
rss16=$(rss "$folder/scan-16.bin")
rss64=$(rss "$big")

echo "Scan of a 64 MiB image of real bytes with fonts in, $(nproc) cores, medians of $runs runs"
echo "taken in turn with gzip -1 of the same file (page cache warm)."
echo
echo "| 64 MiB image | scan s | gzip -1 s | scan ÷ gzip | target | holds |"
echo "| --- | ---: | ---: | ---: | --- | --- |"
printf '| %s | %.3f | %.3f | %.2f | ≤ %.1f | %s |\n' "$(basename "$big")" "$scan_s" "$gzip_s" \
    "$ratio" "$max_ratio" "$([ "$holds" = 1 ] && echo yes || echo NO)"
echo
echo "| peak RSS of the scan | 16 MiB image | 64 MiB image |"
echo "| --- | ---: | ---: |"
echo "| KiB | $rss16 | $rss64 |"
