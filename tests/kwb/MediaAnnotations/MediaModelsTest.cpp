// The stamp, file-attachment, sound and movie models over the pikepdf
// pages of MediaFixtures.h, reached through an offscreen document view's
// annotation controller, and judged in the saved file: stamp names read and
// written, appearance boxes and matrices, moves, icons, embedded files
// (qpdf, pdfdetach), sound streams and the movie's clip.

#include "kwb/MediaAnnotations/MediaTestSupport.h"

#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/Model/MovieAnnotation.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::STAMP_TYPE;
using namespace KWB::Annotations;

// The anonymous namespace keeps this helper private to its source file, so one of the same name
// elsewhere in the test program does not clash. A file that cannot be opened gives the marker,
// which differs from empty content; the export of empty.dat relies on that difference.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Fixture for the stamp page at model level. Repeated calls of Stamp() with one index have to
// reach the same model: the tests attach a spy to Stamp(0).get() and then change the model through
// another Stamp(0).
class MediaStampModelTest : public MediaViewTest {
protected:
    void SetUp() override { OpenFixture(StampsPdf()); }
    std::shared_ptr<KWB::StampAnnotation> Stamp(qint32 index) const { return Model_<KWB::StampAnnotation>(index); }
};

// Reads the names first, then overwrites them, then compares the saved file with a table. The
// order matters, as the kinds expected from the fixture are gone once the loop below has run.
TEST_F(MediaStampModelTest, NamesReadAndWrittenAsTables)
{
    const QList<int> kinds = StampNameKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Stamp(kFirstNamedStamp + i));
        EXPECT_EQ(int(Stamp(kFirstNamedStamp + i)->GetStampType()), kinds[i]);
    }
    // The name's first character cannot be decoded and reads as U+FFFD. The stamp is left
    // unwritten, so the saved name shows the same character as the UTF-8 bytes EF BF BD.
    EXPECT_EQ(Stamp(kFirstNamedStamp + 37)->GetStampName(), QChar(0xFFFD) + QStringLiteral("pproved"));

    // Every kind written over the named stamps in order; 99 and 36 write
    // nothing. Kind 1 goes to stamp 1, whose appearance becomes the kind's
    // own, filling the rectangle.
    for (int k = 0; k <= 35; ++k)
        Stamp(kFirstNamedStamp + k)->SetStampType(STAMP_TYPE(k));
    Stamp(kFirstNamedStamp + 36)->SetStampType(KWB::STAMP_UNKNOWN);
    // 36 is one past the last kind, 35, and is ignored like the unknown kind above; the comparison
    // with the fixture further down proves that both names stayed.
    Stamp(kFirstNamedStamp + 37)->SetStampType(STAMP_TYPE(36));
    Stamp(1)->SetStampType(KWB::STAMP_SB_DRAFT); // the name it has
    EXPECT_EQ(Stamp(1)->GetAPBoundingBox().size(), Stamp(1)->GetBoundingRect().size());
    // Kind 21 is the exception: its name is written as SBInformationOnly, as the table below
    // shows, but reads back as 99, the unknown kind. The other 35 kinds read back as they were
    // set.
    for (int k = 0; k <= 35; ++k)
        EXPECT_EQ(int(Stamp(kFirstNamedStamp + k)->GetStampType()), k == 21 ? 99 : k) << k;

    const SavedAnnots saved = Save();
    // The position in this table is the kind's number, so the order is part of the test: entry 4
    // is "Draft", entry 21 "SBInformationOnly" and entry 35 "#DRevised".
    const char* const written[] = {"Approved", "AsIs", "Confidential", "Departmental", "Draft", "Experimental",
                                   "Expired", "Final", "ForComment", "ForPublicRelease", "NotApproved",
                                   "NotForPublicRelease", "Sold", "TopSecret", "SBApproved", "SBCompleted",
                                   "SBConfidential", "SBDraft", "SBFinal", "SBForComment", "SBForPublicRelease",
                                   "SBInformationOnly", "SBNotApproved", "SBNotForPublicRelease",
                                   "SBPreliminaryResults", "SBVoid", "SBRejected", "SHAccepted", "SHInitialHere",
                                   "SHSignHere", "SHWitness", "#DApproved", "#DConfidential", "#DReceived",
                                   "#DReviewed", "#DRevised"};
    // Guards the indexing below; a page saved with fewer annotations ends the test here.
    ASSERT_GE(saved.annots.size(), kFirstNamedStamp + kinds.size());
    // "Draft" is the default name, which the writer may leave out.
    for (int k = 0; k <= 35; ++k) {
        const QByteArray name = QpdfName(saved.annots[kFirstNamedStamp + k].value("/Name"));
        if (!(k == 4 && name.isEmpty())) {
            EXPECT_EQ(name, QByteArray(written[k])) << k;
        }
        EXPECT_TRUE(saved.annots[kFirstNamedStamp + k].contains("/AP")) << k;
    }
    // Left alone: the names of the stamps not written.
    const QJsonObject before = QpdfJsonOf(m_fixture);
    // Walks the untouched fixture from the catalog to the page tree and takes its first kid as the
    // page. Annotations are then matched by their place in /Annots, so this relies on the save
    // keeping their order.
    const QJsonObject page = QpdfObject(before, QpdfObject(before, QpdfCatalog(before).value("/Pages").toString())
                                                     .value("/Kids").toArray().at(0).toString());
    const QJsonArray original = page.value("/Annots").toArray();
    for (int i = kFirstNamedStamp + 36; i < saved.annots.size(); ++i)
        EXPECT_EQ(saved.annots[i].value("/Name"), QpdfObject(before, original.at(i).toString()).value("/Name")) << i;
    EXPECT_EQ(QpdfName(saved.annots[kFirstNamedStamp + 37].value("/Name")), QByteArray("\xEF\xBF\xBDpproved"));
    EXPECT_TRUE(saved.annots[1].contains("/AP"));
    EXPECT_TRUE(saved.annots[0].contains("/AP"));
}

// Covers the coordinate rules. /Rect and /Matrix are turned to the scene's downward y, but the
// appearance box is taken as the file has it: /BBox 10 20 110 70 is (10, 20, 100, 50) with a
// positive y. Without an appearance the box falls back to the rectangle, which is why stamp 2
// reports -625.
TEST_F(MediaStampModelTest, BoxesMatricesAndMoves)
{
    // [110 70 10 20] and [10 20 110 70] read alike; without /AP the
    // rectangle and the identity.
    EXPECT_EQ(Stamp(0)->GetAPBoundingBox(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(Stamp(1)->GetAPBoundingBox(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(Stamp(0)->GetTransformationMatrix(), QTransform(0, -1, 1, 0, 0, 0));
    EXPECT_TRUE(Stamp(1)->GetTransformationMatrix().isIdentity());
    EXPECT_EQ(Stamp(2)->GetAPBoundingBox(), Stamp(2)->GetBoundingRect());
    EXPECT_EQ(Stamp(2)->GetAPBoundingBox(), QRectF(300, -625, 100, 25));
    EXPECT_TRUE(Stamp(2)->GetTransformationMatrix().isIdentity());

    QSignalSpy rotation(Stamp(0).get(), &KWB::StampAnnotation::RotationChanged);
    Stamp(0)->SetTransformationMatrix(QTransform(0, -1, 1, 0, 0, 0), false); // equal: nothing
    EXPECT_EQ(rotation.count(), 0);
    // The second argument forces the signal: the same equal matrix that was passed over in silence
    // before is announced now.
    Stamp(0)->SetTransformationMatrix(QTransform(0, -1, 1, 0, 0, 0), true);
    ASSERT_EQ(rotation.count(), 1);
    // Only the translation differs: rewritten without it, announced with it.
    const QTransform shifted(0, -1, 1, 0, 30, 40);
    Stamp(0)->SetTransformationMatrix(shifted, false);
    ASSERT_EQ(rotation.count(), 2);
    EXPECT_EQ(rotation.at(1).at(0).value<QTransform>(), shifted);
    Stamp(1)->SetTransformationMatrix(QTransform(0.5, 0.5, -0.5, 0.5, 0, 0), false);
    Stamp(2)->SetAPBoundingBox(QRectF(1, 2, 30, 40)); // makes the appearance

    const SavedAnnots saved = Save();
    const auto dictOf = [&](int i) {
        const QJsonValue n = saved.annots[i].value("/AP").toObject().value("/N");
        return StreamDict(saved.json, n.toString());
    };
    // Writing changes the sign of the two off-diagonal entries, so (0, -1, 1, 0) becomes 0 1 -1 0.
    // The translation of 30 and 40 is gone, and so is the one the fixture had. The matrix of stamp
    // 1 follows the same rule.
    EXPECT_EQ(Numbers(dictOf(0).value("/Matrix")), (QVector<double>{0, 1, -1, 0, 0, 0}));
    EXPECT_EQ(Numbers(dictOf(0).value("/BBox")), (QVector<double>{10, 20, 110, 70})); // the same box

    EXPECT_EQ(Numbers(dictOf(1).value("/Matrix")), (QVector<double>{0.5, -0.5, 0.5, 0.5, 0, 0}));
    // A box is stored by its corners: left 1, top 2, width 30 and height 40 become 1 2 31 42, with
    // no change of the y axis.
    EXPECT_EQ(Numbers(dictOf(2).value("/BBox")), (QVector<double>{1, 2, 31, 42}));
    EXPECT_DOUBLE_EQ(saved.annots[0].value("/CA").toDouble(), 0.333);

    // The document goes on being edited after a save. Moves of nothing, or of as little as 1e-13,
    // are still announced, with the rectangle unchanged, so a listener cannot take the signal as
    // proof of a real move.
    QSignalSpy coordinates(Stamp(2).get(), &KWB::Annotation::AnnotationCoordinatesChanged);
    for (const QPointF zero : {QPointF(0, 0), QPointF(1e-13, -1e-13)})
        Stamp(2)->MoveAnnotation(zero);
    ASSERT_EQ(coordinates.count(), 2);
    EXPECT_EQ(coordinates.at(1).at(0).toRectF(), QRectF(300, -625, 100, 25));
    Stamp(2)->MoveAnnotation(QPointF(0, 10));
    Stamp(1)->MoveAnnotation(QPointF(5, 0));

    const SavedAnnots moved = Save();
    // Scene y grows downwards, so a move of (0, 10) takes the lower edge in the file from 600 to
    // 590, while a move in x keeps its sign.
    EXPECT_EQ(RectOf(moved.annots[2]), QRectF(300, 590, 100, 25)); // lowered by 10
    EXPECT_EQ(RectOf(moved.annots[1]), QRectF(205, 600, 100, 50));
}

// Needs no fixture, as the function under test is static and works from the kind alone.
TEST(MediaStampDefaultBoxes, AsTheTable)
{
    struct Row {
        int kind;
        QRectF box;
    };
    const Row rows[] = {
        {14, QRectF(QPointF(157.551, 370.547), QPointF(321.051, 420.047))},
        {26, QRectF(QPointF(295.736, 383.949), QPointF(318.42, 406.608))},
        {28, QRectF(QPointF(257.561, 380.469), QPointF(357.255, 410.806))},
        {29, QRectF(QPointF(257.561, 380.469), QPointF(357.255, 410.806))},
        {30, QRectF(QPointF(257.561, 380.469), QPointF(357.255, 410.806))},
        {35, QRectF(QPointF(264.947, 653.428), QPointF(392.417, 709.273))},
    };
    // These boxes are given by two corners and do not start at the origin: kind 14 is 163.5 wide
    // and 49.5 high. Kinds 28 to 30 share one box.
    for (const Row& row : rows)
        EXPECT_EQ(KWB::StampAnnotation::GetDefaultAP_BBox(STAMP_TYPE(row.kind)), row.box) << row.kind;
    // Kinds without a box of their own give an empty rectangle, and so do values outside the range
    // such as 36, 99 and -1. A caller that divides by the box's size has to allow for zero.
    for (int kind : {0, 5, 13, 21, 36, 99, -1})
        EXPECT_EQ(KWB::StampAnnotation::GetDefaultAP_BBox(STAMP_TYPE(kind)), QRectF(0, 0, 0, 0)) << kind;
    // The width is a difference of two decimal fractions, which need not be exact in binary, hence
    // the small tolerance.
    EXPECT_NEAR(KWB::StampAnnotation::GetDefaultAP_BBox(KWB::STAMP_SB_FOR_PUBLIC_RELEASE).width(), 290.036, 1e-9);
}

// Fixture for the page of mixed annotations. The index is the place on the page, counted over all
// types: attachments are at 0 to 2, sounds at 3, 4, 5 and 7, and the movie at 6.
class MediaAttachmentModelTest : public MediaViewTest {
protected:
    void SetUp() override { OpenFixture(MediaPdf()); }
    std::shared_ptr<KWB::FileAttachmentAnnotation> Attachment(qint32 i) const
    {
        return Model_<KWB::FileAttachmentAnnotation>(i);
    }
    std::shared_ptr<KWB::SoundAnnotation> Sound(qint32 i) const { return Model_<KWB::SoundAnnotation>(i); }
    std::shared_ptr<KWB::MovieAnnotation> Movie(qint32 i) const { return Model_<KWB::MovieAnnotation>(i); }
};

// Names are read leniently for padding but not for case: " Tag " gives the tag icon, while
// "paperclip" falls back to the push pin, as does a missing name. Reading changes nothing in the
// file, so the padded name is saved as it was.
TEST_F(MediaAttachmentModelTest, IconsReadAndWritten)
{
    ASSERT_TRUE(Attachment(0) && Attachment(1) && Attachment(2));
    EXPECT_EQ(Attachment(0)->GetIconType(), FILE_ATTACHMENT_ICON_TAG);      // padded
    EXPECT_EQ(Attachment(1)->GetIconType(), FILE_ATTACHMENT_ICON_PUSH_PIN); // "paperclip"
    EXPECT_EQ(Attachment(2)->GetIconType(), FILE_ATTACHMENT_ICON_PUSH_PIN); // none
    QSignalSpy icon(Attachment(2).get(), &KWB::FileAttachmentAnnotation::IconTypeChanged);
    // The push pin is what this attachment already reports, so setting it does nothing unless the
    // signal is forced. The value 4 is outside the range and is ignored even when forced, which
    // leaves the count at 1. The saved file has no /Name, so the forced call announced the icon
    // without writing it.
    Attachment(2)->SetIconType(FILE_ATTACHMENT_ICON_PUSH_PIN, false);
    EXPECT_EQ(icon.count(), 0);
    Attachment(2)->SetIconType(FILE_ATTACHMENT_ICON_PUSH_PIN, true);
    EXPECT_EQ(icon.count(), 1);
    Attachment(2)->SetIconType(FILE_ATTACHMENT_ICON(4), true);
    EXPECT_EQ(icon.count(), 1);
    Attachment(1)->SetIconType(FILE_ATTACHMENT_ICON_PAPERCLIP, false);
    EXPECT_EQ(Attachment(1)->GetIconType(), FILE_ATTACHMENT_ICON_PAPERCLIP);

    ASSERT_TRUE(Sound(3) && Sound(4) && Sound(7));
    EXPECT_EQ(Sound(3)->GetIconType(), SOUND_ANNOTATION_ICON_MIC);
    EXPECT_EQ(Sound(4)->GetIconType(), SOUND_ANNOTATION_ICON_EAR);
    EXPECT_EQ(Sound(7)->GetIconType(), SOUND_ANNOTATION_ICON_NONE);
    QSignalSpy soundIcon(Sound(7).get(), &KWB::SoundAnnotation::IconTypeChanged);
    Sound(7)->SetIconType(SOUND_ANNOTATION_ICON_NONE, true); // announced, never written
    Sound(7)->SetIconType(SOUND_ANNOTATION_ICON_EAR, false);
    ASSERT_EQ(soundIcon.count(), 2);
    EXPECT_EQ(soundIcon.at(1).at(0).value<SOUND_ANNOTATION_ICON>(), SOUND_ANNOTATION_ICON_EAR);
    // 3 lies outside the range of sound icons, so the mic stays although the call is forced.
    Sound(3)->SetIconType(SOUND_ANNOTATION_ICON(3), true);
    EXPECT_EQ(Sound(3)->GetIconType(), SOUND_ANNOTATION_ICON_MIC);

    // Moves of (0, 10) lower /Rect by 10.
    Attachment(0)->MoveAnnotation(QPointF(0, 10));
    Sound(3)->MoveAnnotation(QPointF(0, 10));
    Movie(6)->MoveAnnotation(QPointF(0, 10));

    const SavedAnnots saved = Save();
    EXPECT_EQ(QpdfName(saved.annots[1].value("/Name")), QByteArray("Paperclip"));
    EXPECT_EQ(QpdfName(saved.annots[2].value("/Name")), QByteArray());
    EXPECT_EQ(QpdfName(saved.annots[7].value("/Name")), QByteArray("Ear"));
    EXPECT_EQ(QpdfName(saved.annots[0].value("/Name")), QByteArray(" Tag "));
    // The lower edge goes from 700 to 690, since downwards in the scene means a smaller y in the
    // file; the size stays.
    EXPECT_EQ(RectOf(saved.annots[0]), QRectF(100, 690, 20, 16));
    EXPECT_EQ(RectOf(saved.annots[3]), QRectF(100, 590, 20, 20));
    EXPECT_EQ(RectOf(saved.annots[6]), QRectF(100, 390, 160, 120));

    EXPECT_EQ(KWB::FileAttachmentAnnotation::GetDefaultAP_BBox(FILE_ATTACHMENT_ICON_GRAPH), QSizeF(20, 20));
    EXPECT_EQ(KWB::FileAttachmentAnnotation::GetDefaultAP_BBox(FILE_ATTACHMENT_ICON_PAPERCLIP), QSizeF(7, 17));
    EXPECT_EQ(KWB::FileAttachmentAnnotation::GetDefaultAP_BBox(FILE_ATTACHMENT_ICON_PUSH_PIN), QSizeF(14, 20));
    EXPECT_EQ(KWB::FileAttachmentAnnotation::GetDefaultAP_BBox(FILE_ATTACHMENT_ICON_TAG), QSizeF(20, 16));
    // An unknown icon gives (-1, -1), which QSizeF::isValid() reports as invalid, unlike the empty
    // rectangle that the stamps' function gives.
    EXPECT_EQ(KWB::FileAttachmentAnnotation::GetDefaultAP_BBox(FILE_ATTACHMENT_ICON(4)), QSizeF(-1, -1));
    EXPECT_EQ(KWB::SoundAnnotation::DefaultSize(), QSizeF(20, 20));
}

TEST_F(MediaAttachmentModelTest, FilesEmbeddedAndExportedByteForByte)
{
    // 5 MiB of patterned bytes. The i / 7 term stretches the pattern's repeat from 256 to 896
    // bytes, so blocks of a power-of-two size that end up in the wrong place show in the
    // comparison. Byte 7, for example, is (917 + 1) & 0xff = 150.
    QByteArray big(5 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 131 + i / 7) & 0xff);
    struct Case {
        QString name;
        QByteArray bytes;
    };
    // An empty file, one far larger than a usual read buffer, and a name beyond ASCII.
    const Case cases[] = {{QStringLiteral("empty.dat"), QByteArray()},
                          {QStringLiteral("big.bin"), big},
                          {QString::fromUtf8("Grüße.bin"), QByteArray("umlauts\n")}};
    for (int i = 0; i < 3; ++i) {
        const QString path = FileWith(cases[i].name, cases[i].bytes);
        ASSERT_FALSE(path.isEmpty());
        Attachment(i)->SetFile(path);
        EXPECT_EQ(Attachment(i)->GetFileName(), cases[i].name);
        const QString exported = m_dir.filePath(QStringLiteral("export-%1").arg(i));
        // Exported before the save, so this tests the embedded data in the open document; the
        // saved file is checked separately below.
        EXPECT_TRUE(Attachment(i)->Export(exported));
        EXPECT_TRUE(ReadAll(exported) == cases[i].bytes) << i;
    }
    // A missing file leaves the file embedded before.
    Attachment(2)->SetFile(m_dir.filePath(QStringLiteral("no-such-file")));
    EXPECT_EQ(Attachment(2)->GetFileName(), cases[2].name);
    // Export to a folder that does not exist reports the failure.
    KWB::Error error;
    // The export creates no folders on its way: it fails, fills the error and leaves not even the
    // first missing folder behind.
    EXPECT_FALSE(Attachment(0)->Export(m_dir.filePath(QStringLiteral("missing/dir/x")), &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));

    QString file;
    const SavedAnnots saved = Save(&file);
    for (int i = 0; i < 3; ++i) {
        // In qpdf's JSON an indirect object appears as a string reference and a direct one as the
        // dictionary itself. The writer may use either, so both are resolved to the file
        // specification here.
        const QJsonValue fs = saved.annots[i].value("/FS");
        const QJsonObject spec = fs.isString() ? QpdfObject(saved.json, fs.toString()).value("value").toObject()
                                               : fs.toObject();
        EXPECT_EQ(QpdfString(spec.value("/UF")), cases[i].name) << i;
        EXPECT_FALSE(spec.value("/F").toString().isEmpty()) << i;
        const QString ref = spec.value("/EF").toObject().value("/F").toString();
        EXPECT_TRUE(StreamData(file, ref) == cases[i].bytes) << i;
    }
    QStringList names;
    // Without pdfdetach the rest is skipped; the checks through qpdf above have run by then and
    // still count.
    if (!DetachList(file, names))
        GTEST_SKIP() << "pdfdetach missing";
    for (const Case& c : cases)
        EXPECT_TRUE(names.contains(c.name)) << c.name.toStdString() << " in " << names.join('|').toStdString();
    QTemporaryDir out;
    // Lets a second program unpack the files, independently of the code under test. The UTF-8
    // option is needed for the name with umlauts to come out as it was given.
    ASSERT_TRUE(RunProgram(QStringLiteral("pdfdetach"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                         QStringLiteral("-saveall"), QStringLiteral("-o"),
                                                         out.path(), file}));
    for (const Case& c : cases)
        EXPECT_TRUE(ReadAll(QDir(out.path()).filePath(c.name)) == c.bytes) << c.name.toStdString();
}

TEST_F(MediaAttachmentModelTest, SoundsAndMovieRoundTrip)
{
    EXPECT_EQ(Sound(5)->GetSoundCompressionFormat(), QStringLiteral("../x"));
    EXPECT_EQ(Sound(3)->GetSoundCompressionFormat(), QString());
    const QString exported = m_dir.filePath(QStringLiteral("sound.out"));
    EXPECT_TRUE(Sound(4)->ExportFile(exported));
    EXPECT_TRUE(ReadAll(exported) == RawSampleBytes());

    const QString wav = FileWith(QStringLiteral("tone"), WavBytes()); // no "." in the name
    // With no suffix to go by, the WAV has to be recognised from its content, as the entries
    // checked in the saved sound prove.
    Sound(4)->SetFile(wav);
    EXPECT_EQ(Sound(4)->GetSoundCompressionFormat(), QString());
    Sound(5)->SetFile(m_dir.filePath(QStringLiteral("missing.wav"))); // leaves the sound
    EXPECT_EQ(Sound(5)->GetSoundCompressionFormat(), QStringLiteral("../x"));

    const QByteArray clip = MovieBytes() + QByteArray("second clip");
    const QString movieFile = FileWith(QStringLiteral("other.mp4"), clip);
    const QString movieOut = m_dir.filePath(QStringLiteral("movie.out"));
    EXPECT_TRUE(Movie(6)->Export(movieOut));
    EXPECT_TRUE(ReadAll(movieOut) == MovieBytes());
    Movie(6)->SetFile(movieFile);
    Movie(6)->SetFile(m_dir.filePath(QStringLiteral("missing.mp4")));
    // Written to the path that already holds the first clip, so the export has to replace the old
    // content and not append to it. The missing file before it must not have disturbed the new
    // clip.
    EXPECT_TRUE(Movie(6)->Export(movieOut));
    EXPECT_TRUE(ReadAll(movieOut) == clip);

    QString file;
    const SavedAnnots saved = Save(&file);
    const QString soundRef = saved.annots[4].value("/Sound").toString();
    const QJsonObject sound = StreamDict(saved.json, soundRef);
    // The WAV's format chunk gives the entries, its data chunk the samples.
    EXPECT_EQ(sound.value("/R").toDouble(), 22050);
    EXPECT_EQ(sound.value("/C").toDouble(), 1);
    EXPECT_EQ(sound.value("/B").toDouble(), 8);
    EXPECT_EQ(sound.value("/E").toString(), QStringLiteral("/Raw"));
    EXPECT_FALSE(sound.contains("/CO"));
    // The samples start after the 44 bytes of a plain WAV header: 12 for RIFF, 24 for the format
    // chunk and 8 for the data chunk's own header. The header must not end up in the sound stream.
    EXPECT_TRUE(StreamData(file, soundRef) == WavBytes().mid(44));
    // The sound whose replacement file was missing still has its own stream.
    EXPECT_TRUE(StreamData(file, saved.annots[5].value("/Sound").toString()) == OddSoundBytes());
    const QJsonObject movie = saved.annots[6].value("/Movie").toObject();
    const QJsonValue fs = movie.value("/F");
    const QJsonObject spec =
        fs.isString() ? QpdfObject(saved.json, fs.toString()).value("value").toObject() : fs.toObject();
    EXPECT_EQ(QpdfString(spec.value("/UF")), QStringLiteral("other.mp4"));
    EXPECT_TRUE(StreamData(file, spec.value("/EF").toObject().value("/F").toString()) == clip);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
