#!/bin/sh
# Saves screenshots of the progress dialog over a document view and of the
# conversion option dialogs under Xvfb, for review by eye.
#   tests/kwb/Conversion/screenshots.sh BUILD_DIR OUT_DIR
set -e
build=${1:?build dir}
out=${2:?output dir}
mkdir -p "$out"
CORVANTA_SCREENSHOTS=$(cd "$out" && pwd) QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/kwb_tests" \
    --gtest_filter='ConversionControllerTest.WordReplaces*:ConversionControllerTest.ChoiceDialogs*:ConversionControllerTest.CadDialog*:ConversionControllerTest.ImageDialog*'
