#!/usr/bin/env bash
# A by-hand check of table detection: COUNT ruled ("lattice") and COUNT
# unruled ("stream") tables of 2 to 12 columns and 2 to 40 rows, made as
# DOCX through LibreOffice and as PostScript through Ghostscript, with rules
# and without (make_tables.py writes them and their truth files). Each PDF
# goes through `vudlayout cells` (the spreadsheet road) and, when ruled,
# `vudlayout read-wp` (the word-processor road, MSWordTables on);
# score_tables.py prints the table cell accuracy of each road, merged and
# multi-line cells apart, and the worst tables.
# Goals: ruled 0.97, unruled 0.90.
# Usage: bench/layout/tables.sh BUILD_DIR [COUNT]   (a test build: vudlayout
# is built with the tests; COUNT defaults to 20)
set -euo pipefail
build=${1:?build directory}
count=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
vudlayout="$build/tests/vudlayout"
[ -x "$vudlayout" ] || { echo "$vudlayout is missing (a build with -DCORVANTA_TESTS=ON)"; exit 1; }
for tool in soffice ps2pdf; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$here/make_tables.py" "$work" "$count"
shopt -s nullglob
docs=("$work"/*.docx)
if [ ${#docs[@]} -gt 0 ]; then
  "$here/../soffice-run" "$work/profile" 1800 --convert-to pdf \
    --outdir "$work" "${docs[@]}" >/dev/null
fi
for ps in "$work"/*.ps; do
  ps2pdf "$ps" "${ps%.ps}.pdf"
done
for pdf in "$work"/*.pdf; do
  base=${pdf%.pdf}
  "$vudlayout" cells "$pdf" >"$base.cells" 2>"$base.err" || rm -f "$base.cells"
  case $(basename "$base") in
    lattice-*) "$vudlayout" read-wp "$pdf" >"$base.wp" 2>>"$base.err" || rm -f "$base.wp" ;;
  esac
done
/usr/bin/python3 "$here/score_tables.py" "$work"
