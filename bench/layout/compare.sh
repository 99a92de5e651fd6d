#!/usr/bin/env bash
# Layout analysis beside pdftotext -layout on one generated text document:
# the time per page of layout_bench (page pass, selection marks,
# CalculateConversion and CalculateTokenPositions per page, the file's
# opening included) and of pdftotext -layout on the same file; the
# word-processor road (CalculateTokenPositionsNew) is printed beside.
# Goal: ours at most 1.0 x pdftotext -layout per page, in a release build.
# Usage: bench/layout/compare.sh BUILD_DIR [PAGES]   (BUILD_DIR configured
# with -DCORVANTA_BENCH=ON, a Release build; layout_bench is built there).
# The document (PAGES pages, default 1000) is made with python3-docx and
# LibreOffice and kept in BUILD_DIR/bench-layout/ for the next run.
set -euo pipefail
build=${1:?build directory}
pages=${2:-1000}
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/layout_bench"
[ -x "$bench" ] || { echo "$bench is missing (configure with -DCORVANTA_BENCH=ON)"; exit 1; }
for tool in soffice pdftotext; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup)"; exit 1; }
done

store="$build/bench-layout"
mkdir -p "$store"
pdf="$store/text-$pages.pdf"
if [ ! -s "$pdf" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  /usr/bin/python3 "$here/make_document.py" "$work/text-$pages.docx" "$pages"
  "$here/../soffice-run" "$work/profile" 1800 --convert-to pdf \
    --outdir "$work" "$work/text-$pages.docx" >/dev/null
  mv "$work/text-$pages.pdf" "$pdf"
fi
count=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')

read -r ourPages ours ourTokens < <("$bench" read "$pdf")
read -r _ wp _ < <("$bench" wp "$pdf")
start=$(date +%s.%N)
pdftotext -layout "$pdf" /dev/null
theirs=$(echo "$(date +%s.%N) - $start" | bc -l)

perPage() { echo "1000 * $1 / $count" | bc -l; }
printf 'pages %d (layout_bench saw %d, %d tokens in reading order)\n' "$count" "$ourPages" "$ourTokens"
printf 'layout_bench read: %.3f ms/page\n' "$(perPage "$ours")"
printf 'layout_bench wp:   %.3f ms/page (no goal)\n' "$(perPage "$wp")"
printf 'pdftotext -layout: %.3f ms/page\n' "$(perPage "$theirs")"
printf 'ratio ours/pdftotext: %.2f (goal: at most 1.00)\n' "$(echo "$ours / $theirs" | bc -l)"
