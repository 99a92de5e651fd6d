// Pixmaps and icons from SVG and PNG files of flat colours.
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"

#include "kwb/ScreenProbe.h"
#include "kwb/Util/UiTestFiles.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <fstream>

namespace Corvanta {
namespace KWB {
namespace {

const QColor kSvgColour(0, 0, 255);
const QColor kPngColour(255, 0, 0);

// Every test here runs at factor 1 and this process's ratio, 1.
class IconsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUIScaleFactor(1);
        InitScaleValues();
        ASSERT_EQ(GetDevicePixelRatio(), 1.0);
        UiTest::WriteFlatSvg(m_svg, kSvgColour);
    }
    void TearDown() override
    {
        SetUIScaleFactor(m_savedFactor);
        InitScaleValues();
    }

    TestSupport::ScratchDir m_dir;
    const std::string m_svg = m_dir / "flat.svg";

private:
    double m_savedFactor = GetUIScaleFactor();
};

QColor Pixel(const QPixmap& pixmap, int x, int y)
{
    return QColor::fromRgba(pixmap.toImage().pixel(x, y));
}

bool FullyTransparent(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST_F(IconsTest, RenderSvgStretchesTheDrawingOverThePixmap)
{
    // A square drawing in a 40 x 20 pixmap: kept proportions would leave the
    // left and right quarters empty.
    const auto pixmap = RenderSVG(QString::fromStdString(m_svg), 40, 20);
    ASSERT_EQ(pixmap->size(), QSize(40, 20));
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19), QPoint(20, 10)})
        EXPECT_EQ(Pixel(*pixmap, corner.x(), corner.y()), kSvgColour) << corner.x() << "," << corner.y();
}

TEST_F(IconsTest, MissingOrInvalidSvgGivesTransparentPixmapAndBadSizesNone)
{
    const std::string invalid = m_dir / "broken.svg";
    TestSupport::WriteFile(invalid, "<svg this is not a drawing");
    for (const std::string& path : {m_dir / "missing.svg", invalid}) {
        const auto pixmap = RenderSVG(QString::fromStdString(path), 30, 15);
        ASSERT_EQ(pixmap->size(), QSize(30, 15)) << path;
        EXPECT_TRUE(FullyTransparent(*pixmap)) << path;
    }
    for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-1, 10), QSize(10, -5)}) {
        EXPECT_TRUE(RenderSVG(QString::fromStdString(m_svg), size.width(), size.height())->isNull());
        EXPECT_TRUE(GetPixmap(QString::fromStdString(m_svg), size.width(), size.height())->isNull());
    }
}

TEST_F(IconsTest, PixmapsBySuffix)
{
    const std::string upper = m_dir / "upper.SVG";
    UiTest::WriteFlatSvg(upper, kSvgColour);
    const std::string png = m_dir / "flat.png";
    ASSERT_TRUE(UiTest::WriteFlatPng(png, kPngColour, 7, 5));

    for (const std::string& svg : {m_svg, upper}) {
        const auto pixmap = GetPixmap(QString::fromStdString(svg), 20, 10);
        EXPECT_EQ(pixmap->size(), QSize(20, 10)) << svg;
        EXPECT_EQ(Pixel(*pixmap, 19, 9), kSvgColour) << svg;
    }
    // A PNG keeps its own size; a missing one gives a null pixmap.
    const auto loaded = GetPixmap(QString::fromStdString(png), 20, 10);
    EXPECT_EQ(loaded->size(), QSize(7, 5));
    EXPECT_EQ(Pixel(*loaded, 3, 2), kPngColour);
    EXPECT_TRUE(GetPixmap(QString::fromStdString(m_dir / "missing.png"), 20, 10)->isNull());
    // The content decides the format, not the name.
    const std::string misnamed = m_dir / "really-png.jpg";
    ASSERT_TRUE(UiTest::WriteFlatPng(misnamed, kPngColour, 3, 3));
    EXPECT_EQ(GetPixmap(QString::fromStdString(misnamed), 1, 1)->size(), QSize(3, 3));
}

TEST_F(IconsTest, IconsBySuffix)
{
    const auto svgIcon = GetIcon(QString::fromStdString(m_svg), 24, 12);
    ASSERT_EQ(svgIcon->availableSizes(), (QList<QSize>{QSize(24, 12)}));
    EXPECT_EQ(Pixel(svgIcon->pixmap(QSize(24, 12)), 23, 11), kSvgColour);

    const std::string png = m_dir / "flat.png";
    ASSERT_TRUE(UiTest::WriteFlatPng(png, kPngColour, 16, 16));
    const auto pngIcon = GetIcon(QString::fromStdString(png), 24, 24);
    EXPECT_EQ(Pixel(pngIcon->pixmap(QSize(16, 16)), 8, 8), kPngColour);
    EXPECT_TRUE(GetIcon(QString::fromStdString(m_dir / "missing.png"), 16, 16)->availableSizes().isEmpty());
}

// The colour in the middle of each entry of a system-area icon, by size.
QMap<int, QColor> Entries(const QIcon& icon)
{
    QMap<int, QColor> entries;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        const QPixmap pixmap = icon.pixmap(size);
        entries.insert(size.width(), Pixel(pixmap, pixmap.width() / 2, pixmap.height() / 2));
    }
    return entries;
}

TEST_F(IconsTest, SystemAreaIconAtRatioOne)
{
    const std::string base = m_dir / "window";
    UiTest::WriteFlatSvg(base + ".svg", kSvgColour);
    // Without a PNG form every entry is rendered.
    EXPECT_EQ(Entries(*GetSystemAreaIcon(QString::fromStdString(base))),
              (QMap<int, QColor>{{16, kSvgColour}, {18, kSvgColour}, {32, kSvgColour}, {64, kSvgColour}}));
    ASSERT_TRUE(UiTest::WriteFlatPng(base + ".png", kPngColour, 16, 16));
    EXPECT_EQ(Entries(*GetSystemAreaIcon(QString::fromStdString(base))),
              (QMap<int, QColor>{{16, kPngColour}, {18, kSvgColour}, {32, kSvgColour}, {64, kSvgColour}}));
    // Neither form: entries of the four sizes, all transparent.
    const auto nothing = GetSystemAreaIcon(QString::fromStdString(m_dir / "none"));
    EXPECT_EQ(nothing->availableSizes().size(), 4);
    EXPECT_TRUE(FullyTransparent(nothing->pixmap(QSize(32, 32))));
}

// The deferred system-area icon is the icon GetSystemAreaIcon makes, made
// when first needed: nothing is rendered while it is only handed around,
// then every size and mode draws the same pixels, and its copies share the
// one made. A drawing of shapes and a PNG for one entry, so that the entry
// chosen and its scaling show in the pixels.
TEST_F(IconsTest, DeferredSystemAreaIconDrawsWhatTheIconDrawsAndIsMadeWhenFirstNeeded)
{
    const std::string base = m_dir / "menu";
    {
        std::ofstream out(base + ".svg", std::ios::binary | std::ios::trunc);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
               "<circle cx=\"7\" cy=\"8\" r=\"6\" fill=\"#d02020\"/>"
               "<path d=\"M2 18 L18 2\" stroke=\"#2040c0\" stroke-width=\"2.5\"/>"
               "<rect x=\"12\" y=\"12\" width=\"6\" height=\"5\" fill=\"#20a040\" fill-opacity=\"0.6\"/></svg>\n";
    }
    for (const bool withPng : {false, true}) {
        SCOPED_TRACE(withPng ? "a PNG for the 16-pixel entry" : "the drawing alone");
        if (withPng) {
            QImage png(16, 16, QImage::Format_ARGB32);
            png.fill(Qt::transparent);
            for (int i = 0; i < 16; ++i)
                png.setPixelColor(i, i, QColor(250, 160, 0));
            ASSERT_TRUE(png.save(QString::fromStdString(base + ".png"), "PNG"));
        }
        const QString name = QString::fromStdString(base);
        const std::uint64_t before = SystemAreaIconsMade();
        const auto deferred = GetDeferredSystemAreaIcon(name);
        QIcon copy = *deferred;
        EXPECT_EQ(SystemAreaIconsMade(), before) << "made before anything asked for it";
        const auto made = GetSystemAreaIcon(name);
        ASSERT_EQ(SystemAreaIconsMade(), before + 1);

        EXPECT_FALSE(copy.isNull());
        EXPECT_EQ(SystemAreaIconsMade(), before + 2) << "asked whether it is null, it is made";
        EXPECT_EQ(copy.availableSizes(), made->availableSizes());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const int size : {12, 16, 18, 20, 24, 32, 48, 64, 100}) {
                SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", " << size << " px");
                EXPECT_EQ(deferred->actualSize(QSize(size, size), mode), made->actualSize(QSize(size, size), mode));
                const QImage ours = deferred->pixmap(QSize(size, size), mode).toImage();
                const QImage theirs = made->pixmap(QSize(size, size), mode).toImage();
                EXPECT_EQ(ours.size(), theirs.size());
                EXPECT_TRUE(ours == theirs) << "the pixels differ";
                // Painted into a larger box, centred, as a menu paints it.
                QImage a(size + 7, size + 3, QImage::Format_ARGB32_Premultiplied);
                QImage b = a;
                a.fill(Qt::white);
                b.fill(Qt::white);
                {
                    QPainter pa(&a);
                    deferred->paint(&pa, a.rect(), Qt::AlignCenter, mode);
                    QPainter pb(&b);
                    made->paint(&pb, b.rect(), Qt::AlignCenter, mode);
                }
                EXPECT_TRUE(a == b) << "painted differently";
            }
        EXPECT_EQ(SystemAreaIconsMade(), before + 2) << "the copies share the one made";
    }
}

// At a device pixel ratio of 2 the entries are 32, 36, 64 and 128 device
// pixels; a 16-pixel PNG serves none of them, a 32-pixel one the first.
TEST_F(IconsTest, SystemAreaIconAtRatioTwo)
{
    const std::string base16 = m_dir / "small";
    const std::string base32 = m_dir / "large";
    for (const std::string& base : {base16, base32})
        UiTest::WriteFlatSvg(base + ".svg", kSvgColour);
    ASSERT_TRUE(UiTest::WriteFlatPng(base16 + ".png", kPngColour, 16, 16));
    ASSERT_TRUE(UiTest::WriteFlatPng(base32 + ".png", kPngColour, 32, 32));
    const QString svg = kSvgColour.name();
    const QString png = kPngColour.name();
    struct Case {
        std::string base;
        QStringList entries;
    };
    for (const Case& c : {Case{base16, {"32:" + svg, "36:" + svg, "64:" + svg, "128:" + svg}},
                          Case{base32, {"32:" + png, "36:" + svg, "64:" + svg, "128:" + svg}}}) {
        const UiTest::ProbeResult probe =
            UiTest::RunProbe({}, {"--ui-factor", "1", "--icon-base", QString::fromStdString(c.base)},
                             {{"QT_QPA_PLATFORM", "offscreen"}, {"QT_SCALE_FACTOR", "2"}});
        ASSERT_EQ(probe.exitCode, 0) << probe.output.toStdString();
        ASSERT_EQ(probe.Value("device-pixel-ratio"), QStringLiteral("2"));
        QStringList entries = probe.values.value("icon-entry");
        entries.sort();
        QStringList expected = c.entries;
        expected.sort();
        EXPECT_EQ(entries, expected) << c.base;
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
