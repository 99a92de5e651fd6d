#!/bin/sh
# Saves a screenshot of the main window with a document in the custom
# spreadsheet mode (pages coloured by range, the preview dock shown) under
# Xvfb, for review by eye.
#   tests/kwb/CustomExcel/screenshots.sh BUILD_DIR OUT_DIR
set -e
build=${1:?build dir}
out=${2:?output dir}
mkdir -p "$out"
# The X platform's D-Bus link keeps buffers to the end: leaks are checked in
# the offscreen runs.
CORVANTA_SCREENSHOTS=$(cd "$out" && pwd) QT_QPA_PLATFORM=xcb ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$build/tests/kwb_tests" \
    --gtest_filter='CECDocControllerTest.TheExcelCommandEntersTheModeAndColoursTheRanges'
