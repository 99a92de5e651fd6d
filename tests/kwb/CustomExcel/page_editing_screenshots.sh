#!/bin/sh
# Screenshots, for review by eye, of the custom spreadsheet page editing: a
# page with two tables, row lines shown, a text column and the header and
# footer bands, upright and turned by 90 degrees. The page editing test runs
# under Xvfb on the X11 platform and saves its renderings of the pages and
# an `import -window root` picture of the screen.
#
#   tests/kwb/CustomExcel/page_editing_screenshots.sh BUILD_DIR OUT_DIR
#
# Exits 77 (skipped) without xvfb-run.
set -eu
build=${1:?usage: $0 BUILD_DIR OUT_DIR}
out=${2:?usage: $0 BUILD_DIR OUT_DIR}
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The X11 platform's libraries leak at exit, which a sanitizer build would
# report as a failure.
CEC_PAGE_EDITING_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" \
    sh -c '"$1" --gtest_filter=PageEditingTest.PagesWithTablesRowLinesAndBandsScreenshots &&
           { ! command -v import >/dev/null 2>&1 || import -window root "$2/screen.png"; }' sh \
    "$build/tests/kwb_tests" "$out"
ls "$out"
