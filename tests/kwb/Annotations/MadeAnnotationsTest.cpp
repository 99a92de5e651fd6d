// Annotations this system makes, read back by other readers: every kind
// made as its creation tool makes it (the sound and movie tools clicked and
// their file dialog answered; the others' records handed to the annotation
// controller), free texts typed in Latin, Greek, CJK and symbols, one
// screen moved; saved and judged by qpdf, pdftoppm, mutool and pdftotext
// against the page without them. A sound of a file that is no WAV is
// refused before the page changes.

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/MediaAnnotations/MediaTestSupport.h"

#include "KWB/Annotations/CreateMovieAnnotationTool.h"
#include "KWB/Annotations/CreateSoundAnnotationTool.h"
#include "KWB/Annotations/FileAttachmentAnnotationCreationData.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationEditAreaItem.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"
#include "KWB/Annotations/FreeText/TextEditWidget.h"
#include "KWB/Annotations/FreeTextWithCalloutsAnnotationCreationData.h"
#include "KWB/Annotations/InkAnnotationCreationData.h"
#include "KWB/Annotations/LineAnnotationCreationData.h"
#include "KWB/Annotations/LinkAnnotationCreationData.h"
#include "KWB/Annotations/MovieAnnotationCreationData.h"
#include "KWB/Annotations/PolyLineAnnotationCreationData.h"
#include "KWB/Annotations/PolygonAnnotationCreationData.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Annotations/ScreenAnnotationCreationData.h"
#include "KWB/Annotations/SoundAnnotationCreationData.h"
#include "KWB/Annotations/StampAnnotationCreationData.h"
#include "KWB/Annotations/StickyNoteAnnotationCreationData.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include "DOD/DAL/Helpers/FallbackFonts.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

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

// Runs a program; its standard output, and in `complaints` its standard
// error less the lines about the build's own colour management. False when
// it could not run or failed.
bool RunTool(const QString& program, const QStringList& args, QByteArray* output = nullptr,
             QString* complaints = nullptr)
{
    QProcess process;
    process.start(program, args);
    const bool ran = process.waitForStarted() && process.waitForFinished(120000) && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split('\n'))
        if (!line.trimmed().isEmpty() && !line.contains(QStringLiteral("ICC support")))
            lines << line;
    if (complaints)
        *complaints = lines.join('\n');
    return ran;
}

// A page rendered at 72 dpi in gray by pdftoppm or mutool (a pixel is a
// unit, y from the top), with what the program complained about.
struct Rendering {
    QImage image;
    QString complaints;
};

Rendering Render(const QString& program, const QString& pdf, const QString& stem)
{
    Rendering r;
    QString png = stem + QStringLiteral(".png");
    bool ran = false;
    if (program == QLatin1String("pdftoppm"))
        ran = RunTool(program, {"-r", "72", "-gray", "-png", "-singlefile", pdf, stem}, nullptr, &r.complaints);
    else
        ran = RunTool(program, {"draw", "-q", "-r", "72", "-c", "gray", "-o", png, pdf}, nullptr, &r.complaints);
    EXPECT_TRUE(ran) << program.toStdString() << ": " << r.complaints.toStdString();
    r.image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    return r;
}

// Pixels inside the PDF rectangle (x1 y1 x2 y2) of a 792-unit-high page
// whose gray differs by more than 40 between the two images.
int Differing(const QImage& a, const QImage& b, const QVector<double>& rect)
{
    if (rect.size() != 4 || a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = int(792 - rect[3]); y < int(792 - rect[1]); ++y)
        for (int x = int(rect[0]); x < int(rect[2]); ++x)
            if (x >= 0 && y >= 0 && x < a.width() && y < a.height() &&
                std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40)
                ++count;
    return count;
}

// Answers the file dialog of a placement tool with `path` once it is up,
// then calls `then`.
void AnswerFileDialog(const QString& path, bool* answered, std::function<void()> then)
{
    QTimer::singleShot(10, [path, answered, then] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerFileDialog(path, answered, then);
            return;
        }
        if (auto* edit = dialog->findChild<QLineEdit*>())
            edit->setText(path);
        *answered = true;
        then();
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTimer::singleShot(0, ok, &QPushButton::click);
    });
}

class MadeAnnotationsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        for (const char* program : {"pdftoppm", "pdftotext", "mutool"})
            if (!HasProgram(program))
                GTEST_SKIP() << program << " missing";
        {
            DOD::DAL::Helpers::FallbackFonts fonts;
            if (fonts.FaceOf(U'\u6F22') < 0 || fonts.FaceOf(U'\u03A9') < 0 || fonts.FaceOf(U'\u2713') < 0)
                GTEST_SKIP() << "no installed fonts with Greek, CJK and symbols (scripts/setup installs them)";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_page = WriteFixture(QStringLiteral("made-annots.pdf"), OnePagePdf("/MediaBox [0 0 612 792]", ""));
        if (!m_cv.Open(m_page, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded(1));
        m_cv.View()->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit,
                                                DocumentInteractionSubMode::EditAnnotations);
        QApplication::processEvents();
    }

    MainDocViewPageItem* Page() const { return m_cv.Page(1); }
    QPointF Scene(QPointF user) const { return Page()->mapToScene(Page()->MapFromUserSpace(user)); }

    // Installs a placement tool on page 1 as the controller installs its
    // tools, clicks at `at` and answers the file dialog with `file`.
    void PlaceWithTool(CreateAnnotation* tool, QPointF at, const QString& file)
    {
        AnnotationPageItemMouseHandler* handler = Page()->GetAnnotationMouseHandler();
        ASSERT_TRUE(handler);
        handler->SetAnnotationTool(tool);
        QObject::connect(tool, &CreateAnnotation::CreateAnnotationSignal, m_cv.Controller(),
                         &AnnotationController::ProcessAddAnnotationRequest);
        // The fixture's closing of boxes waits while the file dialog is up;
        // a refusal's message box is closed by it again.
        m_cv.SetClosingBoxes(false);
        bool answered = false;
        AnswerFileDialog(file, &answered, [this] { m_cv.SetClosingBoxes(true); });
        QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
        tool->hoverEnterEvent(&enter);
        m_cv.Click(Scene(at));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 300000)) << "the file dialog answered";
        QTest::qWait(50);
    }

    // Types `text` into a new free text's box, as the user does: a double
    // click opens the editor, a click elsewhere ends the editing.
    void Type(AnnotationViewItem* item, const QString& text)
    {
        auto* freeText = qobject_cast<FreeTextAnnotationViewItem*>(item);
        ASSERT_TRUE(freeText);
        m_cv.Controller()->SetTool(ANNOTATION_TOOL(3)); // free texts editable
        QApplication::processEvents();
        const QRectF box = freeText->GetFreeTextAnnotation()->GetTextEditRect();
        const QPointF inside = freeText->mapToScene(freeText->MapFromUserSpace(box.center()));
        m_cv.Click(inside);
        m_cv.DoubleClick(inside);
        TextEditWidget* edit = freeText->GetEditArea()->GetTextEdit();
        ASSERT_TRUE(edit->HasInputFocus());
        // Keys for ASCII, an input method's commits for the other
        // characters, as a keyboard layout or an input method sends them.
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(edit, &commit);
            }
        }
        m_cv.Click(Scene(QPointF(600, -5)));
        if (edit->HasInputFocus()) {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(edit, &out);
        }
        QApplication::processEvents();
        EXPECT_EQ(freeText->GetFreeTextAnnotation()->GetAnnotationContent(), text);
        m_cv.Controller()->SetTool(AnnotToolSelection);
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QString m_page;
    ControllerView m_cv;
};

TEST_F(MadeAnnotationsTest, EveryKindMadeReadsAsMadeInOtherReaders)
{
    const struct {
        quint32 rate;
        quint16 channels, bits;
    } wav{11025, 2, 16};
    const QString wavPath = FileWith(QStringLiteral("tone.wav"), WavOf(wav.rate, wav.channels, wav.bits, 300));
    const QString mp4Path = FileWith(QStringLiteral("clip.mp4"), MovieBytes());
    const QString rawPath = FileWith(QStringLiteral("noise.wav"), QByteArray(600, '\x11'));
    const QString attached = FileWith(QStringLiteral("notes.txt"), QByteArray("attached notes\n"));

    // Each kind in a cell of its own: 4 columns of 150, rows of 100 from
    // the top; model space is PDF space with y negated.
    auto cell = [](int i) { return QRectF(20 + 150 * (i % 4), -(772 - 100 * (i / 4)), 120, 70); };
    auto controllerMakes = [this](std::function<AnnotationCreationData*()> record) {
        return [this, record]() -> AnnotationViewItem* {
            std::unique_ptr<AnnotationCreationData> data(record());
            return m_cv.Controller()->AddAnnotation(data.get(), Page());
        };
    };
    struct Kind {
        const char* name;
        const char* subtype;
        std::function<AnnotationViewItem*()> make;
        const char* typed;  // free texts: what the user types
        bool hasAppearance; // checked to have /AP in the file
        // A reader that draws no annotation of the kind at all: mutool
        // takes links for links only and draws none, even one with /AP.
        const char* notDrawnBy = nullptr;
    };
    const QRectF screenRect = cell(22).adjusted(0, 0, -40, -30);
    const std::vector<Kind> kinds = {
        {"sticky note", "/Text",
         controllerMakes([&] { return new StickyNoteAnnotationCreationData(cell(0).center()); }), nullptr, false},
        {"link", "/Link", controllerMakes([&] { return new LinkAnnotationCreationData(1, cell(1)); }), nullptr, false,
         "mutool"},
        {"free text Latin", "/FreeText",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_FREE_TEXT, cell(2)); }),
         "Gr\u00fc\u00dfe caf\u00e9 \u20ac 5", true},
        {"free text Greek", "/FreeText",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_FREE_TEXT, cell(3)); }),
         "\u03a9\u03bc\u03ad\u03b3\u03b1 \u03b1\u03b2\u03b3", true},
        {"free text CJK", "/FreeText",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_FREE_TEXT, cell(4)); }),
         "\u6f22\u5b57 \u30c6\u30b9\u30c8", true},
        {"free text symbols", "/FreeText",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_FREE_TEXT, cell(5)); }),
         "\u2713 \u2192 \u221e \u2603", true},
        {"free text callout", "/FreeText", controllerMakes([&] {
             const QRectF c = cell(6);
             return new FreeTextWithCalloutsAnnotationCreationData(
                 {c.topLeft() + QPointF(2, 2), c.topLeft() + QPointF(20, 30), QPointF(c.left() + 40, c.center().y())},
                 QRectF(c.left() + 40, c.top() + 10, 80, 50), c);
         }),
         nullptr, true},
        {"line", "/Line", controllerMakes([&] {
             const QRectF c = cell(7);
             return new LineAnnotationCreationData(QLineF(c.topLeft(), c.bottomRight()), QRectF());
         }),
         nullptr, false},
        {"square", "/Square", controllerMakes([&] { return new AnnotationCreationData(ANNOT_SQUARE, cell(8)); }),
         nullptr, false},
        {"circle", "/Circle", controllerMakes([&] { return new AnnotationCreationData(ANNOT_CIRCLE, cell(9)); }),
         nullptr, false},
        {"polygon", "/Polygon", controllerMakes([&] {
             const QRectF c = cell(10);
             return new PolygonAnnotationCreationData(
                 QPolygonF({c.topLeft(), c.topRight(), QPointF(c.center().x(), c.bottom()), c.topLeft()}));
         }),
         nullptr, false},
        {"polyline", "/PolyLine", controllerMakes([&] {
             const QRectF c = cell(11);
             return new PolyLineAnnotationCreationData(
                 QPolygonF({c.topLeft(), QPointF(c.center().x(), c.bottom()), c.topRight()}));
         }),
         nullptr, false},
        {"highlight", "/Highlight",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_HIGHLIGHT, cell(12).adjusted(0, 20, 0, -20)); }),
         nullptr, false},
        {"underline", "/Underline",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_UNDERLINE, cell(13).adjusted(0, 20, 0, -20)); }),
         nullptr, false},
        {"squiggly", "/Squiggly",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_SQUIGGLY, cell(14).adjusted(0, 20, 0, -20)); }),
         nullptr, false},
        {"strike out", "/StrikeOut", controllerMakes([&] {
             return new AnnotationCreationData(ANNOT_STRIKE_OUT, cell(15).adjusted(0, 20, 0, -20));
         }),
         nullptr, false},
        {"stamp", "/Stamp",
         controllerMakes([&] { return new StampAnnotationCreationData(STAMP_TYPE(14), cell(16).center()); }), nullptr,
         true},
        {"caret", "/Caret",
         controllerMakes([&] { return new AnnotationCreationData(ANNOT_CARET, cell(17).adjusted(40, 20, -40, -20)); }),
         nullptr, true},
        {"ink", "/Ink", controllerMakes([&] {
             const QRectF c = cell(18);
             return new InkAnnotationCreationData(
                 QPolygonF({c.topLeft(), c.center(), QPointF(c.right(), c.top()), c.bottomRight()}), c);
         }),
         nullptr, false},
        {"file attachment", "/FileAttachment",
         controllerMakes([&] { return new FileAttachmentAnnotationCreationData(attached, cell(19).center()); }),
         nullptr, false},
        {"sound", "/Sound",
         [&]() -> AnnotationViewItem* {
             PlaceWithTool(new CreateSoundAnnotationTool(Page()->GetLayer(MainDocViewPageItem::AnnotationsLayer)),
                           cell(20).center(), wavPath);
             return nullptr;
         },
         nullptr, true},
        {"movie", "/Movie",
         [&]() -> AnnotationViewItem* {
             PlaceWithTool(new CreateMovieAnnotationTool(Page()->GetLayer(MainDocViewPageItem::AnnotationsLayer)),
                           cell(21).center(), mp4Path);
             return nullptr;
         },
         nullptr, true},
        {"screen", "/Screen",
         [&]() -> AnnotationViewItem* {
             ScreenAnnotationCreationData record(SCREEN_MOVIE, mp4Path, QStringLiteral("video/mp4"), screenRect);
             AnnotationViewItem* item = m_cv.Controller()->AddAnnotation(&record, Page());
             // Moved: it keeps a look of its own.
             if (item)
                 std::dynamic_pointer_cast<ScreenAnnotation>(item->GetAnnotation())->MoveAnnotation(QPointF(20, 15));
             return item;
         },
         nullptr, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const int before = m_cv.Controller()->GetAnnotationItemList().size();
        AnnotationViewItem* item = kind.make();
        QApplication::processEvents();
        ASSERT_GT(m_cv.Controller()->GetAnnotationItemList().size(), before);
        if (kind.typed)
            Type(item, QString::fromUtf8(kind.typed));
    }
    // Refused, with the reason, and nothing added.
    const int made = m_cv.Controller()->GetAnnotationItemList().size();
    m_cv.TakeErrors();
    PlaceWithTool(new CreateSoundAnnotationTool(Page()->GetLayer(MainDocViewPageItem::AnnotationsLayer)),
                  cell(23).center(), rawPath);
    QTest::qWait(100);
    EXPECT_EQ(m_cv.Controller()->GetAnnotationItemList().size(), made);
    bool sawError = false;
    for (const QString& text : m_cv.TakeErrors())
        sawError |= text.contains(QStringLiteral("noise.wav"));
    EXPECT_TRUE(sawError);

    const SavedAnnots saved = m_cv.Save(m_dir); // qpdf --check clean
    const QString file = m_dir.filePath(QStringLiteral("saved1.pdf"));
    // The annotations in the order made, pop-up notes aside.
    QVector<QJsonObject> annots;
    for (const QJsonObject& annot : saved.annots)
        if (annot.value("/Subtype").toString() != QLatin1String("/Popup"))
            annots << annot;
    ASSERT_EQ(annots.size(), int(kinds.size()));

    // Every reader draws the page without a complaint; each annotation's
    // area differs from the page without it.
    const QString artefacts = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/annotations");
    QDir().mkpath(artefacts);
    for (const QString& program : {QStringLiteral("pdftoppm"), QStringLiteral("mutool")}) {
        SCOPED_TRACE(program.toStdString());
        const Rendering blank = Render(program, m_page, m_dir.filePath(program + QStringLiteral("-blank")));
        const Rendering drawn = Render(program, file, m_dir.filePath(program + QStringLiteral("-made")));
        ASSERT_FALSE(blank.image.isNull());
        ASSERT_FALSE(drawn.image.isNull());
        EXPECT_EQ(drawn.complaints.toStdString(), "");
        drawn.image.save(artefacts + QStringLiteral("/made-annotations-") + program + QStringLiteral(".png"));
        for (int i = 0; i < annots.size(); ++i) {
            SCOPED_TRACE(kinds[size_t(i)].name);
            EXPECT_EQ(annots[i].value("/Subtype").toString().toStdString(), kinds[size_t(i)].subtype);
            const char* notDrawnBy = kinds[size_t(i)].notDrawnBy;
            if (!notDrawnBy || program != QLatin1String(notDrawnBy)) {
                EXPECT_GT(Differing(blank.image, drawn.image, Numbers(annots[i].value("/Rect"))), 10);
            }
            if (kinds[size_t(i)].hasAppearance) {
                EXPECT_TRUE(annots[i].contains("/AP"));
            }
        }
    }

    // The typed characters, as pdftotext and mutool extract the page.
    QByteArray poppler, mupdf;
    ASSERT_TRUE(RunTool("pdftotext", {"-enc", "UTF-8", file, "-"}, &poppler));
    ASSERT_TRUE(RunTool("mutool", {"draw", "-q", "-F", "txt", "-o", "-", file}, &mupdf));
    for (const Kind& kind : kinds) {
        if (!kind.typed)
            continue;
        SCOPED_TRACE(kind.name);
        for (const QString& word : QString::fromUtf8(kind.typed).split(' ')) {
            EXPECT_TRUE(QString::fromUtf8(poppler).contains(word)) << word.toStdString();
            EXPECT_TRUE(QString::fromUtf8(mupdf).contains(word)) << word.toStdString();
        }
    }

    QHash<QString, QJsonObject> bySubtype;
    for (const QJsonObject& annot : annots)
        bySubtype[annot.value("/Subtype").toString()] = annot;
    // The screen: played by its operation, no empty script, moved.
    const QJsonObject action = bySubtype["/Screen"].value("/A").toObject();
    EXPECT_EQ(action.value("/OP").toDouble(-1), 0);
    EXPECT_FALSE(action.contains("/JS"));
    const QVector<double> moved = Numbers(bySubtype["/Screen"].value("/Rect"));
    ASSERT_EQ(moved.size(), 4);
    EXPECT_NEAR(moved[0], screenRect.left() + 20, 0.01);
    // The sound: the WAV's entries.
    const QJsonObject stream = StreamDict(saved.json, bySubtype["/Sound"].value("/Sound").toString());
    EXPECT_EQ(stream.value("/R").toDouble(), wav.rate);
    EXPECT_EQ(stream.value("/C").toDouble(), wav.channels);
    EXPECT_EQ(stream.value("/B").toDouble(), wav.bits);
    EXPECT_EQ(stream.value("/E").toString(), QStringLiteral("/Signed"));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
