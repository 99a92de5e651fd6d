#!/usr/bin/env bash
# Compares the PDF-creation engine with Debian's tools on the same input:
# images per second of PCR::Create and of img2pdf on photographs this script
# makes, and the time of PCR::PS2PDF beside ps2pdf on PostScript programs.
# Usage: bench/pcr/compare.sh BUILD_DIR [COUNT]   (BUILD_DIR configured with
# -DCORVANTA_BENCH=ON, ideally a Release build; pcr_bench is built there).
set -euo pipefail
build=${1:?build directory}
count=${2:-20}
bench="$build/bench/pcr_bench"
for tool in img2pdf ps2pdf; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" photos "$work/in" "$count"
"$bench" programs "$work/ps" "$count"
images=("$work"/in/*.jpg "$work"/in/*.png)
programs=("$work"/ps/*.ps)

seconds() { awk '{print $1}'; }
ours=$("$bench" create "$work/ours" "${images[@]}" | seconds)
start=$(date +%s.%N)
mkdir -p "$work/theirs"
for f in "${images[@]}"; do img2pdf -o "$work/theirs/$(basename "$f").pdf" "$f"; done
theirs=$(echo "$(date +%s.%N) - $start" | bc -l)
n=${#images[@]}
printf 'images: PCR::Create %.2f/s, img2pdf %.2f/s, ratio %.2f\n' \
  "$(echo "$n / $ours" | bc -l)" "$(echo "$n / $theirs" | bc -l)" "$(echo "$theirs / $ours" | bc -l)"

ours=$("$bench" ps2pdf "$work/ours-ps" "${programs[@]}" | seconds)
start=$(date +%s.%N)
mkdir -p "$work/theirs-ps"
for f in "${programs[@]}"; do ps2pdf "$f" "$work/theirs-ps/$(basename "$f").pdf"; done
theirs=$(echo "$(date +%s.%N) - $start" | bc -l)
printf 'PostScript: PCR::PS2PDF %.2fs, ps2pdf %.2fs, time ratio %.2f\n' "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
