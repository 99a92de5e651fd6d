#!/usr/bin/env bash
# The table benchmark: spreadsheets with known cells (make_sheets.py: narrow
# gutters, long and clipped cells, wrapped and merged cells, currency,
# thousands and dates, ruled, half-ruled and unruled, 1 to 50 columns,
# several tables on a page, a table over pages) are printed to PDF by
# LibreOffice, converted back to XLSX and CSV by vudconvert, and compared
# cell by cell with the source sheet (score.py): the share of the source's
# cells found in the same row and column, per kind of cell and table.
# Goal: 97% of the cells of every kind.
# Usage: bench/tables/run.sh BUILD_DIR [COUNT [WORK_DIR]]
#   BUILD_DIR: a build with -DCORVANTA_TESTS=ON (vudconvert is built with
#   the tests); COUNT sheets (default 80, ten of each maker); WORK_DIR keeps
#   the files (default: a temporary folder, removed at the end).
#   SCORE_ARGS is passed to score.py (-v lists every cell not found).
set -euo pipefail
build=${1:?build directory}
count=${2:-80}
here=$(cd "$(dirname "$0")" && pwd)
vudconvert="$build/tests/vudconvert"
[ -x "$vudconvert" ] || { echo "$vudconvert is missing (a build with -DCORVANTA_TESTS=ON)"; exit 1; }
command -v soffice >/dev/null || { echo "soffice is not installed (scripts/setup)"; exit 1; }
if [ -n "${3:-}" ]; then
  work=$3
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

/usr/bin/python3 "$here/make_sheets.py" "$work" "$count"
profile="$work/profile"
sheets=("$work"/*.xlsx)
# The source as LibreOffice shows it: PDF, and CSV of the shown texts.
"$here/../soffice-run" "$profile" 1800 --convert-to pdf --outdir "$work" \
  "${sheets[@]}" >/dev/null 2>&1
mkdir -p "$work/shown"
"$here/../soffice-run" "$profile" 1800 \
  --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true' --outdir "$work/shown" \
  "${sheets[@]}" >/dev/null 2>&1
for sheet in "${sheets[@]}"; do
  base=${sheet%.xlsx}
  mv "$work/shown/$(basename "$base").csv" "$base.src.csv"
  rm -f "$base.out.xlsx" "$base.out.csv"
  "$vudconvert" xlsx "$base.pdf" "$base.out.xlsx" 2>"$base.err" || echo "xlsx failed: $base" >&2
  "$vudconvert" csv "$base.pdf" "$base.out.csv" 2>>"$base.err" || echo "csv failed: $base" >&2
done
/usr/bin/python3 "$here/score.py" ${SCORE_ARGS:-} "$work"
