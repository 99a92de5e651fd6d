// The application's tests run inside one QApplication on the offscreen
// platform, so that widgets and dialogs are created and driven for real.
// Started with --screen-probe, the program is instead a child process of the
// scale tests (ScreenProbe.h).
#include "kwb/ScreenProbe.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (IsScreenProbe(argc, argv))
        return RunScreenProbe(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
