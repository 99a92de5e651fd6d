#!/bin/sh
# A screenshot, for review by eye, of the content-and-layout panel: the
# panel test runs under Xvfb on the X11 platform and saves its own grab.
#
#   tests/kwb/Token_Editing/content_panel_screenshot.sh BUILD_DIR OUT_DIR
#
# Exits 77 (skipped) without xvfb-run.
set -eu
build=${1:?usage: $0 BUILD_DIR OUT_DIR}
out=${2:?usage: $0 BUILD_DIR OUT_DIR}
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
CONTENT_PANEL_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" \
    "$build/tests/kwb_tests" --gtest_filter='ContentAndLayoutPanelTest.ScreenshotForReview'
ls "$out"
