#!/bin/sh
# Paragraph boundaries and table words on random documents, run by hand:
#
#   bench/layout/paragraphs.sh BUILD [COUNT]
#
# BUILD is a build folder holding tests/vudlayout. COUNT DOCX documents
# (default 50) of random paragraph lengths, spacing, fonts, bulleted lists
# and unruled tables are generated with python3-docx, exported to PDF by
# LibreOffice in one call, and read through `vudlayout blocks`. Printed:
# paragraph-end recall and precision over all documents, the share of table
# words of kind T, and in misses.txt beside the documents every missed and
# every false paragraph end. The documents stay in a temporary folder that
# is named at the end.
set -eu
build=${1:?usage: paragraphs.sh BUILD [COUNT]}
count=${2:-50}
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../tests/vud/LayoutAnalysisTruth.py"
layout="$build/tests/vudlayout"
[ -x "$layout" ] || { echo "no $layout" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/paragraphs.XXXXXX")
/usr/bin/python3 "$script" random "$work" "$count" "${SEED:-7}"
"$here/../soffice-run" "$work/profile" 1800 --convert-to pdf --outdir "$work" \
    "$work"/*.docx >"$work/soffice.log" 2>&1
: >"$work/measures.tsv"
: >"$work/misses.txt"
for pdf in "$work"/*.pdf; do
    name=${pdf%.pdf}
    if ! "$layout" blocks "$pdf" >"$name.tsv" 2>>"$work/misses.txt"; then
        echo "vudlayout failed on $pdf" >>"$work/misses.txt"
        continue
    fi
    printf '%s\t' "$(basename "$name")" >>"$work/measures.tsv"
    /usr/bin/python3 "$script" measure "$name.json" "$name.tsv" >>"$work/measures.tsv" 2>"$name.misses"
    sed "s|^|$(basename "$name")\t|" "$name.misses" >>"$work/misses.txt"
done
awk -F '\t' '{ found += $2; truth += $3; hit += $4; tw += $5; tt += $6 }
    END {
        printf "documents\t%d\n", NR
        printf "paragraph-end recall\t%.3f\t(%d of %d)\n", truth ? hit / truth : 0, hit, truth
        printf "paragraph-end precision\t%.3f\t(%d of %d)\n", found ? hit / found : 0, hit, found
        printf "table words of kind T\t%.3f\t(%d of %d)\n", tw ? tt / tw : 0, tt, tw
    }' "$work/measures.tsv"
echo "documents and misses in $work"
