// The scale factors and screen metrics, in this process (offscreen, ratio 1)
// and in child processes on screens of given resolutions and pixel ratios.
#include "KWB/Util/Model/UIScale.h"

#include "kwb/ScreenProbe.h"
#include "kwb/Util/UiTestFiles.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace Corvanta {
namespace KWB {
namespace {

// Puts the module's factors back as they were, screen values re-read.
class UIScaleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetUIScaleFactor(m_ui);
        SetContentScaleFactor(m_content);
        InitScaleValues();
    }
    void Init(double uiFactor, double contentFactor)
    {
        SetUIScaleFactor(uiFactor);
        SetContentScaleFactor(contentFactor);
        InitScaleValues();
    }

private:
    double m_ui = GetUIScaleFactor();
    double m_content = GetContentScaleFactor();
};

TEST_F(UIScaleTest, ScaledSizesAtThreeFactors)
{
    struct Case {
        double factor;
        int sizeOf10, sizeOf46, sizeOfMinus1;
    };
    for (const Case& c : {Case{1, 10, 46, -1}, Case{1.25, 13, 58, -1}, Case{1.5, 15, 69, -2}}) {
        SetUIScaleFactor(c.factor);
        EXPECT_EQ(GetUIScaledSize(10), c.sizeOf10) << c.factor;
        EXPECT_EQ(GetUIScaledSize(46), c.sizeOf46) << c.factor;
        EXPECT_EQ(GetUIScaledSize(-1), c.sizeOfMinus1) << c.factor;
    }
}

TEST_F(UIScaleTest, StoredFactorsOtherThanZeroAreKept)
{
    for (const double stored : {1.5, -1.0, 1.0, 0.75}) {
        Init(stored, stored);
        EXPECT_EQ(GetUIScaleFactor(), stored);
        EXPECT_EQ(GetContentScaleFactor(), stored);
    }
}

TEST_F(UIScaleTest, ZeroIsDerivedFromTheScreen)
{
    Init(0, 0);
    const QScreen* screen = QGuiApplication::screens().value(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetLogicalDPI(), screen->logicalDotsPerInch());
    EXPECT_EQ(GetPhysicalDPI(), screen->physicalDotsPerInch());
    EXPECT_EQ(GetDevicePixelRatio(), screen->devicePixelRatio());
    const double dpi = screen->logicalDotsPerInch();
    EXPECT_DOUBLE_EQ(GetUIScaleFactor(), dpi > 90 ? dpi / 72 : 1.0);
    EXPECT_EQ(GetContentScaleFactor(), 1.0);
}

TEST_F(UIScaleTest, ResourceFormatAtRatioOne)
{
    Init(1, 1);
    ASSERT_EQ(GetDevicePixelRatio(), 1.0) << "the offscreen screen has ratio 1";
    EXPECT_FALSE(IsUIScaled());
    EXPECT_EQ(GetUIScaledResourceFormat(), QStringLiteral("png"));
    SetUIScaleFactor(1.25);
    EXPECT_TRUE(IsUIScaled());
    EXPECT_EQ(GetUIScaledResourceFormat(), QStringLiteral("svg"));
    SetUIScaleFactor(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(IsUIScaled());
    EXPECT_EQ(GetUIScaledResourceFormat(), QStringLiteral("svg"));
}

// Pixel ratios from QT_SCALE_FACTOR on the offscreen platform: the pixmap of
// an SVG named with its suffix in capitals follows the ratio, truncated, while
// lengths stay unscaled at a user-interface factor of 1.
TEST(UIScaleOnScreens, DevicePixelRatiosOffscreen)
{
    TestSupport::ScratchDir dir;
    const std::string svg = dir / "flat.SVG";
    UiTest::WriteFlatSvg(svg, Qt::blue);
    struct Case {
        const char* factor;
        double ratio;
        const char* pixmap;
    };
    for (const Case& c : {Case{"1.25", 1.25, "25x12"}, Case{"1.5", 1.5, "30x15"}, Case{"2", 2, "40x20"}}) {
        const UiTest::ProbeResult probe =
            UiTest::RunProbe({}, {"--ui-factor", "1", "--svg", QString::fromStdString(svg)},
                             {{"QT_QPA_PLATFORM", "offscreen"}, {"QT_SCALE_FACTOR", c.factor}});
        ASSERT_EQ(probe.exitCode, 0) << probe.output.toStdString();
        EXPECT_DOUBLE_EQ(probe.Value("device-pixel-ratio").toDouble(), c.ratio) << c.factor;
        EXPECT_EQ(probe.Value("pixmap"), QString::fromLatin1(c.pixmap)) << c.factor;
        EXPECT_EQ(probe.Value("ui-factor"), QStringLiteral("1"));
        EXPECT_EQ(probe.Value("format"), QStringLiteral("svg")) << c.factor;
        EXPECT_EQ(probe.Value("scaled"), QStringLiteral("true")) << c.factor;
        EXPECT_EQ(probe.Value("scaled-10"), QStringLiteral("10")) << c.factor;
    }
}

// Real X screens under Xvfb at given resolutions; Xvfb alone gives a
// resolution a little off the one asked for, so Xft.dpi is loaded as well.
// "-noreset": otherwise the server resets when xrdb, its only client,
// disconnects, and the resource is gone before the program connects.
TEST(UIScaleOnScreens, LogicalResolutionsUnderXvfb)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("xrdb").isEmpty() ||
        QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs xvfb-run, Xvfb and xrdb (packages xvfb, x11-xserver-utils)";
    TestSupport::ScratchDir dir;
    struct Case {
        int dpi;
        double factor;
    };
    for (const Case& c : {Case{72, 1}, Case{90, 1}, Case{91, 91.0 / 72}, Case{96, 4.0 / 3}}) {
        const std::string resources = dir / ("dpi-" + std::to_string(c.dpi));
        TestSupport::WriteFile(resources, "Xft.dpi: " + std::to_string(c.dpi) + "\n");
        const QString server = QStringLiteral("-screen 0 1600x1200x24 -dpi %1 -noreset").arg(c.dpi);
        const UiTest::ProbeResult probe =
            UiTest::RunProbe(QStringList{"xvfb-run"} + UiTest::XvfbRunArguments(server) + UiTest::SessionBusCommand(),
                             {"--xrdb", QString::fromStdString(resources)},
                             {{"QT_QPA_PLATFORM", "xcb"},
                              {"QT_SCALE_FACTOR", ""},
                              {"QT_AUTO_SCREEN_SCALE_FACTOR", ""},
                              {"QT_SCREEN_SCALE_FACTORS", ""},
                              {"QT_ENABLE_HIGHDPI_SCALING", ""}});
        ASSERT_TRUE(probe.started);
        ASSERT_EQ(probe.exitCode, 0) << probe.output.toStdString();
        EXPECT_EQ(probe.Value("logical-dpi").toDouble(), c.dpi) << probe.output.toStdString();
        EXPECT_DOUBLE_EQ(probe.Value("ui-factor").toDouble(), c.factor) << c.dpi;
        EXPECT_EQ(probe.Value("device-pixel-ratio").toDouble(), 1.0) << c.dpi;
        EXPECT_EQ(probe.Value("content-factor").toDouble(), 1.0) << c.dpi;
        EXPECT_GT(probe.Value("physical-dpi").toDouble(), 0.0) << c.dpi;
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
