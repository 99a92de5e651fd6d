#!/bin/sh
# Screenshots, for review by eye, of a page-content selection box in its
# three modes (move and scale, rotate, skew) over a text run: the token
# editing view test runs under Xvfb on the X11 platform and saves its own
# grabs of the view and `import -window root` pictures of the screen.
#
#   tests/kwb/Token_Editing/selection_box_screenshots.sh BUILD_DIR OUT_DIR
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
TOKEN_EDITING_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" \
    "$build/tests/kwb_tests" --gtest_filter='TokenEditingViewTest.SelectionBoxModesScreenshots'
ls "$out"
