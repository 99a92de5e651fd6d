// The images the application names exist among the embedded resources in
// both forms, show a drawing, and the PNG form is the SVG drawing rendered.
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSvgRenderer>

#include <cstdlib>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace {

// Builds a list of resource names with their display sizes and runs it through the real scaling,
// pixmap and SVG code. One test switches the UI scale so that each entry is loaded once as PNG and
// once as SVG, another compares the two forms pixel by pixel, and a third looks at the window icon
// alone. The UI scale is shared state: it has to be set and then initialised before anything is
// loaded, and the fixture puts it back after each test.
struct ImageName {
    QString base; // resource path without suffix
    QSize size;   // the size it is shown at, logical pixels
};

// The plain image comes first, then one entry per suffix at the same size, so five suffixes give
// six names: close, close_normal, close_down and so on.
std::vector<ImageName> WithStates(const QString& base, QSize size, const QStringList& suffixes)
{
    std::vector<ImageName> names{{base, size}};
    for (const QString& suffix : suffixes)
        names.push_back({base + suffix, size});
    return names;
}

// State images of the image and push buttons: hyphenated and underscore
// naming.
const QStringList kHyphenStates = {"-Normal", "-Pressed", "-Hover", "-Disabled", "-Focus"};
const QStringList kUnderscoreStates = {"_normal", "_down", "_hover", "_disabled", "_focus"};

std::vector<ImageName> ApplicationImages()
{
    std::vector<ImageName> names = {
        {":/Icons/KWBS", {32, 32}},
        {":/Images/MessageBox/message-icon-message-box-error", {46, 45}},
        {":/Images/MessageBox/message-icon-info", {46, 45}},
        {":/Images/MessageBox/message-icon-question", {46, 45}},
        {":/Images/BrandedDialog/about-background", {410, 294}},
        {":/Images/BrandedDialog/agreement-background", {607, 383}},
        {":/Images/BrandedDialog/logo-icon", {39, 44}},
        {":/Images/BrandedDialog/logo-title", {277, 24}},
    };
    for (const char* step : {"open", "select", "convert"}) {
        names.push_back({QStringLiteral(":/Images/QuickStartTips/quick-start-dialog-tab-%1").arg(step), {430, 22}});
        names.push_back({QStringLiteral(":/Images/QuickStartTips/quick-start-dialog-image-%1").arg(step), {430, 270}});
    }
    // Five groups of six names join the eight listed at the top and the six of the quick start
    // steps, so the list has 44 entries.
    for (const auto& group : {WithStates(":/Images/Dialog/HelpButton", {26, 26}, kHyphenStates),
                              WithStates(":/Images/Dialog/StandardButton", {100, 26}, kHyphenStates),
                              WithStates(":/Images/MainTabWidget/close", {14, 14}, kUnderscoreStates),
                              WithStates(":/Images/BrandedDialog/StandardButton", {150, 32}, kHyphenStates),
                              WithStates(":/Images/BrandedDialog/CloseButton", {28, 24}, kHyphenStates)})
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

// Compares each pixel with the top left one and stops at the first that differs. Alpha counts too,
// so a shape on a transparent ground is not flat, while a fully transparent pixmap, which
// RenderSVG gives for an unreadable drawing, is.
bool IsOneFlatColour(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

class EmbeddedImagesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT ended the test early, so a factor of 1.5 does not leak into
        // later tests of the process.
        SetUIScaleFactor(m_savedFactor);
        InitScaleValues();
    }

private:
    // Read while the fixture object is built, which googletest does anew for each test, so it
    // holds the factor from before the test body changes it.
    double m_savedFactor = GetUIScaleFactor();
};

TEST_F(EmbeddedImagesTest, EveryNamedImageInTheFormatOfEachScale)
{
    for (const double factor : {1.0, 1.5}) {
        SetUIScaleFactor(factor);
        InitScaleValues();
        ASSERT_EQ(GetUIScaledResourceFormat(), factor == 1.0 ? "png" : "svg");
        for (const ImageName& name : ApplicationImages()) {
            const QString path = name.base + "." + GetUIScaledResourceFormat();
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
            const auto pixmap =
                GetPixmap(path, GetUIScaledSize(name.size.width()), GetUIScaledSize(name.size.height()));
            // Has to stop the test here, since the lines below dereference the pixmap's pixels and
            // size.
            ASSERT_FALSE(pixmap->isNull()) << path.toStdString();
            EXPECT_FALSE(IsOneFlatColour(*pixmap)) << path.toStdString();
            // A PNG keeps its own size whatever GetPixmap is asked for, so at factor 1 this checks
            // the file itself. At 1.5 the drawing is stretched to the requested size, and
            // GetUIScaledSize must round as QSize does: 46 x 45 becomes 69 x 68, from 67.5.
            if (factor == 1.0)
                EXPECT_EQ(pixmap->size(), name.size) << path.toStdString();
            else
                EXPECT_EQ(pixmap->size(), name.size * 1.5) << path.toStdString();
        }
    }
}

// The window icon of every dialog: four entries, the 32-pixel PNG form
// serving its own size at ratio 1.
TEST_F(EmbeddedImagesTest, WindowIconHasItsFourSizes)
{
    SetUIScaleFactor(1);
    InitScaleValues();
    const auto icon = GetSystemAreaIcon(":/Icons/KWBS");
    EXPECT_EQ(icon->availableSizes(), (QList<QSize>{{16, 16}, {18, 18}, {32, 32}, {64, 64}}));
    // Both sides are brought to one pixel format, so that the comparison is about colours and not
    // about how they are stored.
    EXPECT_EQ(icon->pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(":/Icons/KWBS.png").convertToFormat(QImage::Format_ARGB32));
    for (const int size : {16, 18, 64})
        EXPECT_FALSE(IsOneFlatColour(icon->pixmap(QSize(size, size)))) << size;
}

// Each PNG is its SVG rendered at the drawing's own size: the same size and,
// pixel by pixel, the same colours up to antialiasing.
TEST_F(EmbeddedImagesTest, PngFormIsTheRenderedDrawing)
{
    for (const ImageName& name : ApplicationImages()) {
        const QImage png = QImage(name.base + ".png").convertToFormat(QImage::Format_ARGB32);
        const QSize drawingSize = QSvgRenderer(name.base + ".svg").defaultSize();
        // The loops below read both images at the same coordinates, so a size mismatch ends the
        // test before them.
        ASSERT_EQ(png.size(), drawingSize) << name.base.toStdString();
        const QImage rendered =
            RenderSVG(name.base + ".svg", png.width(), png.height())->toImage().convertToFormat(QImage::Format_ARGB32);
        long long difference = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb a = png.pixel(x, y);
                const QRgb b = rendered.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        // The sum covers four channels per pixel, hence the 4. A 26 x 26 image has 2704 channel
        // values, so its summed difference must stay below 5408.
        const double meanPerChannel = double(difference) / (4.0 * png.width() * png.height());
        EXPECT_LT(meanPerChannel, 2.0) << name.base.toStdString();
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
