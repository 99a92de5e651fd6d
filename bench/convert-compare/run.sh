#!/usr/bin/env bash
# The word-processor writer beside LibreOffice's own PDF import on one
# generated document of text and tables: wall time and peak memory (GNU
# time) of `vudconvert docx`, of `vudconvert docx` with the body in a disk
# buffer from 10 pages on (peak memory should stay flat once the body is on
# disk), and of `soffice --infilter=writer_pdf_import --convert-to docx`.
# Run by hand; the goal is set with the paragraph writer.
# Usage: bench/convert-compare/run.sh BUILD_DIR [PAGES]   (BUILD_DIR a
# build with the tests, where tests/vudconvert is; a Release build for
# timings). The PDF (PAGES pages, default 100) is made with python3-docx and
# LibreOffice and kept in BUILD_DIR/bench-convert/ for the next run.
set -euo pipefail
build=${1:?build directory}
pages=${2:-100}
here=$(cd "$(dirname "$0")" && pwd)
vudconvert="$build/tests/vudconvert"
[ -x "$vudconvert" ] || { echo "$vudconvert is missing (build the tests)"; exit 1; }
for tool in soffice /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup)"; exit 1; }
done

store="$build/bench-convert"
mkdir -p "$store"
pdf="$store/document-$pages.pdf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -s "$pdf" ]; then
  /usr/bin/python3 "$here/make_document.py" "$work/document-$pages.docx" "$pages"
  timeout 1800 soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
    --outdir "$work" "$work/document-$pages.docx" >/dev/null
  mv "$work/document-$pages.pdf" "$pdf"
fi

# One measured run: NAME then the command; prints NAME, seconds, peak KiB.
measure() {
  local name=$1
  shift
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$name failed"; return 1; }
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  printf '%s\t%s\t%s KiB\n' "$name" "$wall" "$rss"
}

printf 'document\t%s\t%s pages\n' "$pdf" "$pages"
measure "vudconvert docx" "$vudconvert" docx "$pdf" "$work/ours.docx"
measure "vudconvert docx, disk buffer from 10 pages" \
  "$vudconvert" -o NumOfPagesToUseDiskBuf=10 docx "$pdf" "$work/ours-buffered.docx"
measure "soffice pdf import" timeout 1800 soffice -env:UserInstallation="file://$work/profile" --headless \
  --infilter=writer_pdf_import --convert-to docx --outdir "$work/office" "$pdf"
