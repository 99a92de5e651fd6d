// The program's own stamp pictures and the file-attachment and sound icons:
// point sizes as a table, sizes and null pictures, golden pictures of one
// stamp per point-size rule at its default height and at half of it, the
// stamp image item's geometry, and the icons' tinting rule checked pixel by
// pixel against their sources.

#include "kwb/Annotations/GoldenImage.h"

#include "KWB/Annotations/Model/FileAttachIconImageGenerator.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationImageGenerator.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampImageViewItem.h"
#include "KWB/Annotations/Model/SoundAnnotationIconImageGenerator.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB::Annotations;
using KWB::STAMP_TYPE;

TEST(MediaStampPicture, PointSizesAsTheTable)
{
    GoldenFont font; // pixel-sized: its point size is -1
    const int none = QApplication::font().pointSize();
    struct Row {
        int type;
        double height;
        int pointSize;
    };
    const Row rows[] = {
        {0, 10, 32},   {0, 300, 32},   {4, 60, 60},     {2, 60, 15},     {13, 50, 10},   {14, 66, 32},
        {14, 33, 16},  {14, 1, none},  {99, 50, none}, {36, 50, none},
        // The generator's height is whole pixels: 40.2 is 40, 30.212 is 30.
        {14, 40.2, 19}, {26, 30.212, 22},
    };
    for (const Row& row : rows) {
        const KWB::StampAnnotationImageGenerator generator(STAMP_TYPE(row.type), 100, row.height);
        EXPECT_EQ(generator.GetPointSize(), row.pointSize) << row.type << " at " << row.height;
    }
    // The page's picture takes the height as it is: each kind at its default
    // height gets its rule's base size.
    const Row exact[] = {{26, 30.212, 23}, {27, 27.2693, 23}, {28, 40.4493, 18}, {31, 71.768, 32},
                         {32, 76.1293, 28}, {33, 73.4787, 34}, {35, 73.4787, 28}, {4, 60.9, 60}};
    for (const Row& row : exact)
        EXPECT_EQ(StampLookFor(STAMP_TYPE(row.type), row.height, none).pointSize, row.pointSize) << row.type;
    const KWB::StampAnnotationImageGenerator rejected(KWB::STAMP_SB_REJECTED, 30, 30);
    EXPECT_TRUE(rejected.GetText().isEmpty());
    EXPECT_EQ(rejected.GetColor(), QColor(Qt::red));
    const KWB::StampAnnotationImageGenerator unknown(KWB::STAMP_UNKNOWN, 30, 30);
    EXPECT_FALSE(unknown.GetColor().isValid());
    EXPECT_EQ(unknown.GetItalic(), QFont::StyleNormal);

    EXPECT_EQ(KWB::StampAnnotationImageGenerator::GenerateImage(KWB::STAMP_SB_DRAFT, 120.9, 40.2).size(),
              QSize(120, 40));
    EXPECT_TRUE(KWB::StampAnnotationImageGenerator::GenerateImage(KWB::STAMP_SB_DRAFT, 0.9, 40).isNull());
    EXPECT_TRUE(KWB::StampAnnotationImageGenerator::GenerateImage(KWB::STAMP_SB_DRAFT, 40, 0.5).isNull());
}

TEST(MediaStampPicture, OneStampPerRuleAtItsDefaultHeightAndHalfOfIt)
{
    GoldenFont font;
    // Rules A to K: a kind of each.
    const int kinds[] = {0, 4, 13, 14, 26, 27, 28, 31, 32, 33, 35};
    for (int kind : kinds) {
        QSizeF size = KWB::StampAnnotationViewItem::GetDefaultSize(STAMP_TYPE(kind));
        if (size.width() < 0)
            size = QSizeF(150, 50);
        const QPixmap full = KWB::StampAnnotationImageGenerator::GenerateImage(STAMP_TYPE(kind), size.width(),
                                                                              size.height());
        const QPixmap half = KWB::StampAnnotationImageGenerator::GenerateImage(STAMP_TYPE(kind), size.width() / 2,
                                                                              size.height() / 2);
        ASSERT_FALSE(full.isNull());
        ASSERT_FALSE(half.isNull());
        QImage both(full.width(), full.height() + half.height() + 4, QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, full);
        painter.drawPixmap(0, full.height() + 4, half);
        painter.end();
        ExpectGolden(both, QStringLiteral("stamp-rule-%1").arg(kind));
    }
}

TEST(MediaStampPicture, ImageItemGeometry)
{
    GoldenFont font;
    KWB::StampImageViewItem item(KWB::STAMP_CONFIDENTIAL, nullptr);
    item.SetStampRect(QRectF(10, 20, 200, 50));
    EXPECT_EQ(item.GetStampRect(), QRectF(-100, -25, 200, 50));
    EXPECT_EQ(item.GetPredictionItem()->boundingRect(), QRectF(-100, -25, 200, 50));
    EXPECT_EQ(item.GetLook().pointSize, 12);
    EXPECT_EQ(item.GetPredictionCornerPoints(),
              (QVector<QPointF>{{-100, -25}, {100, -25}, {100, 25}, {-100, 25}}));
    item.setTransform(QTransform::fromTranslate(40, 60));
    item.SetRotationMatrix(QTransform().rotate(30));
    item.SetRotationMatrix(QTransform());
    EXPECT_EQ(item.GetRotationMatrix(), QTransform::fromTranslate(40, 60)); // unturned, same centre
    item.RotatePredictionItem(10);
    item.RotatePredictionItem(10);
    const QTransform twenty = QTransform().rotate(20);
    EXPECT_NEAR(item.GetTotalPredictionRotation().m12(), twenty.m12(), 1e-12);
    item.ResetPredicitonRotation();
    EXPECT_TRUE(item.GetTotalPredictionRotation().isIdentity());
}

// Every pixel of `tinted` against the source picture: the same alpha;
// black stays black and white takes the tint where the source is opaque.
void ExpectTinted(const QImage& source, const QImage& tinted, const QColor& tint, const char* what)
{
    ASSERT_EQ(source.size(), tinted.size()) << what;
    int white = 0, black = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QColor s = source.pixelColor(x, y);
            const QColor t = tinted.pixelColor(x, y);
            ASSERT_NEAR(s.alpha(), t.alpha(), 1) << what << " at " << x << "," << y;
            if (s.alpha() < 255)
                continue;
            if (s.red() == 0 && s.green() == 0 && s.blue() == 0) {
                ++black;
                EXPECT_EQ(t.rgb(), qRgb(0, 0, 0)) << what;
            } else if (s.red() == 255 && s.green() == 255 && s.blue() == 255) {
                ++white;
                EXPECT_EQ(t.rgb(), tint.rgb()) << what;
            }
        }
    EXPECT_GT(black, 0) << what; // every picture has black outlines
    (void)white;
}

// A white tint gives the picture back: the same alpha everywhere and the
// same colour where it is opaque (soft edges come out a little lighter).
void ExpectSameOpaque(const QImage& source, const QImage& tinted)
{
    ASSERT_EQ(source.size(), tinted.size());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QColor s = source.pixelColor(x, y);
            const QColor t = tinted.pixelColor(x, y);
            ASSERT_NEAR(s.alpha(), t.alpha(), 1) << x << "," << y;
            if (s.alpha() == 255) {
                ASSERT_EQ(s.rgb(), t.rgb()) << x << "," << y;
            }
        }
}

TEST(MediaIconPictures, TintedIconsKeepOutlinesAndGround)
{
    for (int i = 0; i <= 3; ++i) {
        const auto icon = FILE_ATTACHMENT_ICON(i);
        const QImage source = KWB::FileAttachIconImageGenerator(icon, Qt::white).GetPicture().toImage();
        ASSERT_FALSE(source.isNull()) << i;
        EXPECT_EQ(source.size(), icon == FILE_ATTACHMENT_ICON_PAPERCLIP ? QSize(16, 32) : QSize(32, 32));
        EXPECT_EQ(source.pixelColor(0, 0).alpha(), 0) << i; // transparent ground
        ExpectSameOpaque(source, KWB::FileAttachIconImageGenerator::GenerateIcon(icon, Qt::white).toImage());
        ExpectTinted(source, KWB::FileAttachIconImageGenerator::GenerateIcon(icon, Qt::red).toImage(), Qt::red,
                     "file attachment");
    }
    for (int i = 0; i <= 2; ++i) {
        const auto icon = SOUND_ANNOTATION_ICON(i);
        const QImage source = KWB::SoundAnnotationIconImageGenerator(icon, Qt::white).GetPicture().toImage();
        ASSERT_FALSE(source.isNull()) << i;
        EXPECT_EQ(source.size(), QSize(32, 32));
        ExpectSameOpaque(source, KWB::SoundAnnotationIconImageGenerator::GenerateIcon(icon, Qt::white).toImage());
        ExpectTinted(source, KWB::SoundAnnotationIconImageGenerator::GenerateIcon(icon, Qt::red).toImage(), Qt::red,
                     "sound");
    }
    // The paperclip has no white: it stays black whatever the tint.
    const QImage clip = KWB::FileAttachIconImageGenerator::GenerateIcon(FILE_ATTACHMENT_ICON_PAPERCLIP, Qt::green)
                            .toImage();
    for (int y = 0; y < clip.height(); ++y)
        for (int x = 0; x < clip.width(); ++x)
            if (clip.pixelColor(x, y).alpha() == 255) {
                EXPECT_EQ(clip.pixelColor(x, y).green(), 0);
            }
    EXPECT_TRUE(KWB::SoundAnnotationIconImageGenerator::GenerateIcon(SOUND_ANNOTATION_ICON_NONE, Qt::red).isNull());
    EXPECT_TRUE(KWB::FileAttachIconImageGenerator::GenerateIcon(FILE_ATTACHMENT_ICON(7), Qt::red).isNull());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
