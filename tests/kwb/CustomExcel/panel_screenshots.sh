#!/bin/sh
# Saves screenshots of the custom spreadsheet side panel (its widget at user
# interface scales 1 and 1.5, and the panel docked in the main window over a
# document in the mode) and of its dialogs under Xvfb, for review by eye.
#   tests/kwb/CustomExcel/panel_screenshots.sh BUILD_DIR OUT_DIR
set -e
build=${1:?build dir}
out=${2:?output dir}
mkdir -p "$out"
# The xcb platform leaks in libdbus at exit (sanitizer builds).
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$build/tests/kwb_tests" \
    --gtest_filter='CustomExcelWidgetTest.*:ColumnTypesDialogTest.Ranges*:RowSettingsDialogTest.*:HeaderFooterSettingsDialogTest.*:ExtendPageRangeDialogTest.*:CustomExcelPanelTest.FollowsModeViewAndPage'
cp "$build"/test-artefacts/dialogs/custom-excel-*.png "$out"/
ls "$out"
