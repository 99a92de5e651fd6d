// The progress panels' percentage label, animated dots and bar.
#include "KWB/Widgets/ProgressWidgets.h"

#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <climits>

namespace Corvanta {
namespace KWB {
namespace Progress {
namespace {

TEST(ProgressWidgetsTest, PercentageTable)
{
    const KitTest::ScopedScale scale(1);
    struct Step {
        enum { Range, Value, Initial } what;
        int a, b;
        const char* shown;
    };
    // One label taken through the steps in order.
    const Step steps[] = {
        {Step::Value, 40, 0, "0%"}, // before any range: unchanged
        {Step::Range, 0, 1000, "0%"},
        {Step::Value, 505, 0, "50%"},
        {Step::Value, 1000, 0, "100%"},
        {Step::Value, -5, 0, "0%"}, // truncated toward zero
        {Step::Value, -15, 0, "-1%"},
        {Step::Initial, 300, 0, "300%"},
        {Step::Value, 999, 0, "99%"},
        {Step::Value, 30000000, 0, "3000000%"}, // beyond what 32-bit arithmetic holds
        {Step::Value, INT_MAX, 0, "214748364%"},
        {Step::Value, INT_MIN, 0, "-214748364%"},
        {Step::Range, 50, 150, "-214748364%"}, // a range changes nothing shown
        {Step::Value, 100, 0, "100%"},         // the minimum is not subtracted
        {Step::Range, 7, 7, "100%"},
        {Step::Value, 3, 0, "100%"}, // empty range: ignored
        {Step::Range, INT_MIN, INT_MAX, "100%"},
        {Step::Value, INT_MAX, 0, "49%"}, // the width of the range in 64 bits
    };
    ProgressLabel label;
    EXPECT_EQ(label.text(), "0%");
    EXPECT_EQ(label.alignment(), Qt::AlignTop);
    for (const Step& step : steps) {
        switch (step.what) {
        case Step::Range:
            label.SetRange(step.a, step.b);
            break;
        case Step::Value:
            label.SetValue(step.a);
            break;
        case Step::Initial:
            label.SetInitialValue(step.a);
            break;
        }
        EXPECT_EQ(label.text(), step.shown) << step.a << "," << step.b;
    }
}

TEST(ProgressWidgetsTest, DotsCycle)
{
    const KitTest::ScopedScale scale(1);
    AnimatedDotsLabel label("Converting...");
    EXPECT_EQ(label.GetText(), "Converting..."); // the constructor keeps the dots
    EXPECT_EQ(label.text(), "");
    label.SetText("Cancelling...");
    EXPECT_EQ(label.GetText(), "Cancelling");
    EXPECT_EQ(label.text(), ""); // shown only at the next tick
    label.StartAnimation();
    const char* const frames[] = {"Cancelling .",     "Cancelling ..", "Cancelling ...", "Cancelling ....",
                                  "Cancelling .....", "Cancelling",    "Cancelling ."};
    for (const char* frame : frames) {
        label.OnTimer();
        EXPECT_EQ(label.text(), frame);
    }
    label.StopAnimation();
    EXPECT_EQ(label.text(), "Cancelling ."); // stays as the last tick left it
    label.StartAnimation();
    label.OnTimer();
    EXPECT_EQ(label.text(), "Cancelling ."); // starts again from one dot
    label.StopAnimation();

    label.SetText("...");
    EXPECT_EQ(label.GetText(), "");
    label.OnTimer();
    EXPECT_EQ(label.text(), " ."); // the empty message, a space and the dots
    label.setText("shown");
    EXPECT_EQ(label.text(), "shown");
    EXPECT_EQ(label.GetText(), "");
}

TEST(ProgressWidgetsTest, DotsTimerRunsOnlyWhileAnimating)
{
    const KitTest::ScopedScale scale(1);
    AnimatedDotsLabel label("Busy");
    auto* timer = label.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 250);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_FALSE(timer->isActive());
    label.StartAnimation();
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")); // one tick, delivered through the connection
    EXPECT_EQ(label.text(), "Busy .");
    label.StopAnimation();
    EXPECT_FALSE(timer->isActive());
}

TEST(ProgressWidgetsTest, BarText)
{
    const KitTest::ScopedScale scale(1);
    ProgressBar bar;
    EXPECT_FALSE(bar.isTextVisible());
    bar.setRange(0, 200);
    bar.setValue(50);
    EXPECT_EQ(bar.text(), "25%");
    bar.SetText("Page 3: ");
    EXPECT_EQ(bar.text(), "Page 3: 25%");
}

} // namespace
} // namespace Progress
} // namespace KWB
} // namespace Corvanta
