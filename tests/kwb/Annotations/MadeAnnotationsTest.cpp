// Annotations this system makes, read back by other readers: a screen with
// a clip, a sound and a movie from files, and a stamp, made through the
// annotation controller as the creation tools make them, one screen moved,
// saved and judged by qpdf, pdftoppm and mutool; a sound of a file that is
// no WAV is refused before the page changes.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/MediaAnnotations/MediaTestSupport.h"

#include "KWB/Annotations/MovieAnnotationCreationData.h"
#include "KWB/Annotations/Screen/ScreenAnnotation.h"
#include "KWB/Annotations/ScreenAnnotationCreationData.h"
#include "KWB/Annotations/SoundAnnotationCreationData.h"
#include "KWB/Annotations/StampAnnotationCreationData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

QByteArray LeBytes(quint32 v, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
    return out;
}

// A PCM WAV of `rate` Hz, `channels` channels, `bits` bits.
QByteArray WavOf(quint32 rate, quint16 channels, quint16 bits, int frames)
{
    const int bytes = frames * channels * (bits / 8);
    QByteArray samples;
    for (int i = 0; i < bytes; ++i)
        samples.append(char((i * 37) % 251));
    const QByteArray fmt = "fmt " + LeBytes(16, 4) + LeBytes(1, 2) + LeBytes(channels, 2) + LeBytes(rate, 4) +
                           LeBytes(rate * channels * bits / 8, 4) + LeBytes(channels * bits / 8, 2) + LeBytes(bits, 2);
    const QByteArray data = "data" + LeBytes(quint32(samples.size()), 4) + samples;
    return "RIFF" + LeBytes(quint32(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt + data;
}

// stderr of a program run on `args`, less the lines about the build's own
// colour management; `ran` false when it could not run.
QString ErrorsOf(const QString& program, const QStringList& args, bool& ran)
{
    QProcess process;
    process.start(program, args);
    ran = process.waitForStarted() && process.waitForFinished(120000) && process.exitCode() == 0;
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split('\n'))
        if (!line.trimmed().isEmpty() && !line.contains(QStringLiteral("ICC support")))
            lines << line;
    // mutool draws no movie without an appearance of its own, which this
    // system does not write yet; it says so twice per movie.
    const int movies = lines.removeAll(QStringLiteral("error: cannot create appearance stream for Movie annotations"));
    for (int i = 0; i < movies; ++i)
        lines.removeOne(QStringLiteral("warning: cannot create appearance stream"));
    return lines.join('\n');
}

class MadeAnnotationsTest : public DocumentTest {
protected:
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

TEST_F(MadeAnnotationsTest, OtherReadersTakeWhatTheToolsMake)
{
    if (!HasProgram("pdftoppm") || !HasProgram("mutool"))
        GTEST_SKIP() << "pdftoppm or mutool missing";
    ASSERT_TRUE(m_dir.isValid());
    const QString page = WriteFixture(QStringLiteral("made-annots.pdf"), OnePagePdf("/MediaBox [0 0 612 792]", ""));
    if (!m_cv.Open(page, m_dir))
        GTEST_SKIP() << "qpdf missing";
    ASSERT_TRUE(m_cv.WaitLoaded(1));
    const struct {
        quint32 rate;
        quint16 channels, bits;
    } wav{11025, 2, 16};
    const QString wavPath = FileWith(QStringLiteral("tone.wav"), WavOf(wav.rate, wav.channels, wav.bits, 300));
    const QString mp4Path = FileWith(QStringLiteral("clip.mp4"), MovieBytes());
    const QString rawPath = FileWith(QStringLiteral("noise.wav"), QByteArray(600, '\x11'));

    // Model space: PDF space with y negated.
    const QRectF screenRect(60, -700, 200, 120);
    const QPointF stampAt(300, -400), soundAt(100, -300), movieAt(200, -300);
    ScreenAnnotationCreationData screen(SCREEN_MOVIE, mp4Path, QStringLiteral("video/mp4"), screenRect);
    SoundAnnotationCreationData sound(wavPath, soundAt);
    MovieAnnotationCreationData movie(mp4Path, movieAt);
    StampAnnotationCreationData stamp(STAMP_TYPE(14), stampAt);
    AnnotationViewItem* screenItem = m_cv.Controller()->AddAnnotation(&screen, m_cv.Page(1));
    ASSERT_TRUE(screenItem);
    ASSERT_TRUE(m_cv.Controller()->AddAnnotation(&sound, m_cv.Page(1)));
    ASSERT_TRUE(m_cv.Controller()->AddAnnotation(&movie, m_cv.Page(1)));
    ASSERT_TRUE(m_cv.Controller()->AddAnnotation(&stamp, m_cv.Page(1)));
    // Refused, with the reason, and nothing added.
    SoundAnnotationCreationData noise(rawPath, soundAt);
    m_cv.TakeErrors();
    EXPECT_FALSE(m_cv.Controller()->AddAnnotation(&noise, m_cv.Page(1)));
    QApplication::processEvents();
    // The screen moved: it keeps a look of its own.
    std::dynamic_pointer_cast<ScreenAnnotation>(screenItem->GetAnnotation())->MoveAnnotation(QPointF(20, 30));

    QString file;
    const SavedAnnots saved = m_cv.Save(m_dir);
    file = m_dir.filePath(QStringLiteral("saved1.pdf"));
    bool sawError = false;
    for (const QString& text : m_cv.TakeErrors())
        sawError |= text.contains(QStringLiteral("noise.wav"));
    EXPECT_TRUE(sawError);

    QHash<QString, QJsonObject> bySubtype;
    QStringList subtypes;
    for (const QJsonObject& annot : saved.annots) {
        bySubtype[annot.value("/Subtype").toString()] = annot;
        subtypes << annot.value("/Subtype").toString();
    }
    subtypes.sort();
    // The stamp's pop-up note beside the four; one sound only.
    EXPECT_EQ(subtypes.join(' '), QStringLiteral("/Movie /Popup /Screen /Sound /Stamp"));
    // The screen: played by its operation, no empty script, an appearance.
    const QJsonObject action = bySubtype["/Screen"].value("/A").toObject();
    EXPECT_EQ(action.value("/OP").toDouble(-1), 0);
    EXPECT_FALSE(action.contains("/JS"));
    EXPECT_TRUE(bySubtype["/Screen"].contains("/AP"));
    const QVector<double> moved = Numbers(bySubtype["/Screen"].value("/Rect"));
    ASSERT_EQ(moved.size(), 4);
    EXPECT_NEAR(moved[0], screenRect.left() + 20, 0.01);
    // The stamp has its kind's look.
    EXPECT_TRUE(bySubtype["/Stamp"].contains("/AP"));
    // The sound: the WAV's entries.
    const QJsonObject stream = StreamDict(saved.json, bySubtype["/Sound"].value("/Sound").toString());
    EXPECT_EQ(stream.value("/R").toDouble(), wav.rate);
    EXPECT_EQ(stream.value("/C").toDouble(), wav.channels);
    EXPECT_EQ(stream.value("/B").toDouble(), wav.bits);
    EXPECT_EQ(stream.value("/E").toString(), QStringLiteral("/Signed"));

    // No reader complains, and the screen's and the stamp's areas are drawn.
    bool ran = false;
    const QString prefix = m_dir.filePath(QStringLiteral("render"));
    EXPECT_EQ(ErrorsOf("pdftoppm", {"-r", "72", "-gray", "-png", "-singlefile", file, prefix}, ran).toStdString(), "");
    ASSERT_TRUE(ran);
    const QString mupng = m_dir.filePath(QStringLiteral("mutool.png"));
    EXPECT_EQ(ErrorsOf("mutool", {"draw", "-q", "-r", "72", "-o", mupng, file}, ran).toStdString(), "");
    EXPECT_TRUE(ran);
    for (const QString& png : {prefix + ".png", mupng}) {
        QImage image(png);
        ASSERT_FALSE(image.isNull()) << png.toStdString();
        for (const char* subtype : {"/Screen", "/Stamp"}) {
            const QVector<double> r = Numbers(bySubtype[subtype].value("/Rect"));
            ASSERT_EQ(r.size(), 4);
            int dark = 0;
            for (int y = int(792 - r[3]) + 1; y < int(792 - r[1]) - 1; ++y)
                for (int x = int(r[0]) + 1; x < int(r[2]) - 1; ++x)
                    dark += qGray(image.pixel(x, y)) < 200;
            EXPECT_GT(dark, 50) << subtype << " in " << png.toStdString();
        }
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
