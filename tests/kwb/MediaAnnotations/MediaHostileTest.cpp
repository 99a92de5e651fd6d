// Hostile stamps, file attachments, sounds and movies (MediaFixtures.h's
// byte-written page) painted, edited, exported and double-clicked: neutral
// values or messages, nothing written outside the private folder, and the
// document saved whole.

#include "kwb/MediaAnnotations/MediaTestSupport.h"

#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampImageViewItem.h"
#include "KWB/Annotations/Movie/MovieAnnotationViewItem.h"
#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"
#include "KWB/Views/GraphicsView.h"

#include <QImage>
#include <QPainter>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB::Annotations;

class MediaHostileTest : public MediaViewTest {
protected:
    void SetUp() override { OpenFixture(HostileMediaPdf()); }
};

TEST_F(MediaHostileTest, NeutralValuesPaintingExportAndPlayback)
{
    auto* longName = At<KWB::StampAnnotationViewItem>(0);
    auto* stringMatrix = At<KWB::StampAnnotationViewItem>(1);
    auto* numberSpec = At<KWB::FileAttachmentAnnotationViewItem>(2);
    auto* hugeStream = At<KWB::FileAttachmentAnnotationViewItem>(3);
    auto* dictSound = At<KWB::SoundAnnotationViewItem>(4);
    auto* numberMovie = At<KWB::MovieAnnotationViewItem>(5);
    ASSERT_TRUE(longName && stringMatrix && numberSpec && hugeStream && dictSound && numberMovie);

    // A 10,000-character name is no kind; a box of three numbers reads as
    // the rectangle; a matrix of strings as the identity.
    EXPECT_EQ(longName->GetStampAnnotation()->GetStampType(), KWB::STAMP_UNKNOWN);
    EXPECT_EQ(longName->GetStampAnnotation()->GetAPBoundingBox(), longName->GetStampAnnotation()->GetBoundingRect());
    EXPECT_TRUE(stringMatrix->GetStampAnnotation()->GetTransformationMatrix().isIdentity());
    EXPECT_FALSE(longName->GetImageItem()->GetLook().color.isValid());
    EXPECT_EQ(numberSpec->GetIconType(), FILE_ATTACHMENT_ICON_PUSH_PIN);
    EXPECT_EQ(dictSound->GetIconType(), SOUND_ANNOTATION_ICON_NONE);
    EXPECT_TRUE(dictSound->GetIconPicture().isNull());
    EXPECT_EQ(dictSound->GetSoundAnnotation()->GetSoundCompressionFormat(), QString());
    EXPECT_EQ(numberSpec->GetFileAttachmentAnnotation()->GetFileName(), QString());

    // Everything paints.
    QImage canvas(620, 800, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    m_cv.View()->GetGraphicsView()->scene()->render(&painter);
    painter.end();

    // Exports fail with a reason and leave nothing at the target.
    const QString target = m_dir.filePath(QStringLiteral("hostile-export"));
    KWB::Error error;
    EXPECT_FALSE(numberSpec->GetFileAttachmentAnnotation()->Export(target, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    // A stream claiming 2^40 bytes: refused, or read as far as it goes.
    const QString big = m_dir.filePath(QStringLiteral("hostile-big"));
    if (hugeStream->GetFileAttachmentAnnotation()->Export(big)) {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_LE(file.size(), 16);
    }
    // Playback of a sound without a stream, or a movie without a file,
    // asks the desktop for nothing.
    OpenedUrls urls;
    EXPECT_FALSE(dictSound->PlaySound());
    EXPECT_FALSE(numberMovie->PlayMovie());
    EXPECT_TRUE(urls.opened.isEmpty());

    // Edits still work and the file saves whole.
    longName->GetStampAnnotation()->SetStampType(KWB::STAMP_SB_VOID);
    numberSpec->GetFileAttachmentAnnotation()->SetIconType(FILE_ATTACHMENT_ICON_TAG, false);
    dictSound->GetSoundAnnotation()->SetIconType(SOUND_ANNOTATION_ICON_EAR, false);
    dictSound->GetSoundAnnotation()->SetFile(FileWith(QStringLiteral("s.wav"), WavBytes()));
    // The page's own broken stream length stays a warning of qpdf's.
    const SavedAnnots saved = Save(nullptr, true);
    ASSERT_EQ(saved.annots.size(), 6);
    EXPECT_EQ(QpdfName(saved.annots[0].value("/Name")), QByteArray("SBVoid"));
    EXPECT_EQ(QpdfName(saved.annots[2].value("/Name")), QByteArray("Tag"));
    EXPECT_EQ(QpdfName(saved.annots[4].value("/Name")), QByteArray("Ear"));
    EXPECT_EQ(saved.annots[2].value("/FS").toInt(), 42); // left as it was
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
