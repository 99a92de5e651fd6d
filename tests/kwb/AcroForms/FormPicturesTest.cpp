// The pictures the form-field models render, judged by other readers of
// the file the filled form is saved to: pdftotext shows every filled value
// and caption (asterisks for the password), pdftoppm agrees with each
// Normal picture inside its widget, the Down pictures of the text-bearing
// kinds carry no text where pdftotext finds the value; and the rules of the
// render loop (sizes, vector lengths, the signal, radio buttons' three equal
// pictures).
#include "kwb/AcroForms/FormModelSupport.h"

#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <QRegularExpression>
#include <QSignalSpy>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Height of the fixture's page in points. Adding it to the y of a model's geometry gives y down
// from the page's top, the direction of pdftotext's boxes and of pixel rows: a geometry y of -480
// lies 20 points below the top edge.
constexpr double kPageHeight = 500;

struct Word {
    QString text;
    QRectF box; // points, y down from the page's top
};

// Returns an empty list when pdftotext fails, so a caller sees missing words and not an error. The
// text is taken as it stands in the output, with no entities decoded.
QList<Word> Words(const QString& path)
{
    QList<Word> words;
    QByteArray out;
    if (!RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &out))
        return words;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(QString::fromUtf8(out)); it.hasNext();) {
        const auto m = it.next();
        // The output gives two corners, not a corner and a size, hence the two-point QRectF
        // constructor.
        words << Word{m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
}


// Copies w x h pixels from (x0, y0) as three channels. Parts that lie off the page stay white, so
// the result has the size asked for even when the corner is negative or the page too small.
TestSupport::Image Crop(const TestSupport::Image& page, int x0, int y0, int w, int h)
{
    TestSupport::Image out;
    out.width = unsigned(w);
    out.height = unsigned(h);
    out.channels = 3;
    out.pixels.assign(std::size_t(w) * h * 3, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (unsigned c = 0; c < 3; ++c)
                if (unsigned(x0 + x) < page.width && unsigned(y0 + y) < page.height)
                    out.pixels[(std::size_t(y) * w + x) * 3 + c] = page.At(unsigned(x0 + x), unsigned(y0 + y), c);
    return out;
}

// Hands the model a vector of `count` null images to fill, with the same pixels-per-unit scale on
// both axes. It goes through RenderFormField, so each call also emits PictureRendered and changes
// the model's picture width and height.
QVector<QImage> Pictures(AcroFormField& model, double zoom, double ppu = 1.0, int count = 3)
{
    QVector<QImage> images(count);
    model.RenderFormField(zoom, ppu, ppu, images);
    return images;
}

class FormPicturesTest : public FormModelTest {
protected:
    // The fixture filled in through the models, saved.
    QString FilledForm()
    {
        const auto doc = OpenCopy(m_fixture);
        const auto page = doc->GetPdfPage(1);
        ModelNamed<TextAcroForm>(*page, "plain")->SetText("filled");
        // Eight characters, of which the field shows five: the test expects "abcde" in the saved
        // file and no "abcdefgh".
        ModelNamed<TextAcroForm>(*page, "short")->SetText("abcdefgh");
        ModelNamed<TextAcroForm>(*page, "secret")->SetText("hunter2");
        ModelNamed<TextAcroForm>(*page, "person.first")->SetText("Ada");
        ModelNamed<ComboBoxAcroForm>(*page, "combo")->SetSelection("b");
        ModelNamed<ListBoxAcroForm>(*page, "list")->SetSelection({"zed"});
        ModelNamed<PushButtonAcroForm>(*page, "push")->SetNormalCaption("Send");
        ModelNamed<RadioButtonAcroForm>(*page, "unison", 2)->SetState(true);
        return Save(*doc);
    }
};

TEST_F(FormPicturesTest, OtherReadersShowWhatWasFilled)
{
    if (!HasProgram("fix-qdf") || !HasProgram("pdftoppm"))
        GTEST_SKIP() << "qpdf's fix-qdf or pdftoppm missing";
    const QString saved = FilledForm();
    // A form with /NeedAppearances lets a reader draw the fields its own way. Without it the tools
    // show the stored appearances, which are what is judged here.
    const QString plain = WithoutNeedAppearances(saved, m_dir.filePath(QStringLiteral("plain.pdf")));
    ASSERT_FALSE(plain.isEmpty());
    QStringList texts;
    for (const Word& w : Words(plain))
        texts << w.text;
    // Whole words are compared, so "b" must stand alone and "abcde" is not satisfied by a longer
    // word that starts with it.
    for (const char* value : {"filled", "abcde", "Ada", "b", "zed", "Send"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(value))) << value << " in " << texts.join(' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("*******"))) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(texts.contains(QStringLiteral("abcdefgh")));

    // pdftoppm at 72 and 108 dpi against the Normal pictures at zoom 1 and
    // 1.5, inside every widget (at 1.5 edges of the fixture's drawings fall
    // on half pixels, which the two rasterisers snap apart); Down of the text-bearing kinds holds no
    // dark pixel where the value stands.
    const auto doc = OpenPdf(plain);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    const QList<Word> words = Words(plain);
    for (const double zoom : {1.0, 1.5}) {
        TestSupport::Image reference;
        // A point is 1/72 inch, so 72 * zoom dpi gives `zoom` pixels per point, the scale Pictures
        // uses with its default ppu of 1.
        ASSERT_TRUE(Pdftoppm(plain, 1, qRound(72 * zoom), reference));
        const quint32 count = page->GetNumberOfFormFields();
        // Pins the count so that the loop below cannot pass by visiting too few fields.
        ASSERT_EQ(count, 17u);
        for (quint32 i = 0; i < count; ++i) {
            const AcroFormPtr model = page->GetFormField(i);
            const QRectF g = model->GetGeometry();
            SCOPED_TRACE(QStringLiteral("field %1 zoom %2").arg(i).arg(zoom).toStdString());
            const QVector<QImage> images = Pictures(*model, zoom);
            ASSERT_FALSE(images[AcroFormField::Normal].isNull());
            EXPECT_EQ(images[0].size(), QSize(qRound(g.width() * zoom), qRound(g.height() * zoom)));
            const TestSupport::Image ours = ToTestImage(images[AcroFormField::Normal]);
            // A widget at x 20, y -480 starts at pixel (30, 30) at zoom 1.5, since -720 + 750 =
            // 30. The size comes from our picture, so both images match in size however the edges
            // round.
            const TestSupport::Image theirs =
                Crop(reference, qRound(g.x() * zoom), qRound(g.y() * zoom + kPageHeight * zoom), int(ours.width),
                     int(ours.height));
            // Both share limits are looser at 1.5, to allow for the half-pixel edges.
            const TestSupport::Comparison c = TestSupport::CompareImages(ours, theirs, 64, zoom == 1.0 ? 0.03 : 0.08,
                                                                         zoom == 1.0 ? 0.02 : 0.07);
            EXPECT_TRUE(c.agrees) << "differing " << c.DifferingShare() << " region " << c.RegionShare();
            if (!c.agrees) {
                QDir().mkpath(QStringLiteral("test-artefacts/forms"));
                const QString stem = QStringLiteral("test-artefacts/forms/field%1-%2").arg(i).arg(zoom);
                TestSupport::WritePng((stem + QStringLiteral("-ours.png")).toStdString(), ours);
                TestSupport::WritePng((stem + QStringLiteral("-pdftoppm.png")).toStdString(), theirs);
            }
        }
    }
    int boxes = 0;
    for (const char* name : {"plain", "short", "person.first", "combo", "list"}) {
        SCOPED_TRACE(name);
        const AcroFormPtr model = ModelsNamed(*page, QString::fromLatin1(name)).value(0);
        ASSERT_TRUE(model);
        const QRectF g = model->GetGeometry();
        const QRectF widget(g.x(), g.y() + kPageHeight, g.width(), g.height());
        const QVector<QImage> images = Pictures(*model, 1.5);
        const QImage& down = images[AcroFormField::Down];
        ASSERT_FALSE(down.isNull());
        for (const Word& w : words) {
            // Only words lying wholly inside the widget are judged; both rectangles are in points
            // from the page's top.
            if (!widget.contains(w.box))
                continue;
            ++boxes;
            // Moves the word into the picture's pixels: one starting 2 points right of the
            // widget's edge and 30 wide starts at 3 and is 45 wide. The box grows outwards to
            // whole pixels, then is cut to the picture so that pixelColor stays in range.
            const QRect box = QRectF((w.box.x() - widget.x()) * 1.5, (w.box.y() - widget.y()) * 1.5,
                                     w.box.width() * 1.5, w.box.height() * 1.5)
                                  .toAlignedRect()
                                  .intersected(down.rect());
            int dark = 0, darkNormal = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QColor d = down.pixelColor(x, y), n = images[0].pixelColor(x, y);
                    // One channel below 128 makes a pixel dark, so strongly coloured text counts
                    // as well as black.
                    dark += std::min({d.red(), d.green(), d.blue()}) < 128;
                    darkNormal += std::min({n.red(), n.green(), n.blue()}) < 128;
                }
            EXPECT_EQ(dark, 0) << w.text.toStdString();
            // Proves that the box really covers the text; otherwise a misplaced box would let the
            // Down check pass on blank background.
            EXPECT_GT(darkNormal, 0) << w.text.toStdString() << ": the Normal picture shows it";
        }
    }
    // Guards against the loop finding no words to judge: five fields are filled, so at least five
    // words are due.
    EXPECT_GE(boxes, 5);
}

TEST_F(FormPicturesTest, RenderLoopRules)
{
    const auto doc = OpenCopy(m_fixture);
    const auto page = doc->GetPdfPage(1);
    const auto radio = ModelNamed<RadioButtonAcroForm>(*page, "sticky");
    const QVector<QImage> three = Pictures(*radio, 1.5);
    EXPECT_EQ(three[0], three[1]);
    EXPECT_EQ(three[0], three[2]);

    const auto text = ModelNamed<TextAcroForm>(*page, "plain"); // 160 x 20
    struct Size {
        double zoom, ppu;
    };
    // The factor 96 / 72.0 needs the floating-point divisor, as integer division would give 1.
    for (const Size s : {Size{1.5, 1.01}, Size{1.0, 1.0}, Size{0.33, 1.3}, Size{2.0, 96 / 72.0}}) {
        const QVector<QImage> images = Pictures(*text, s.zoom, s.ppu);
        // The product is rounded, not truncated: 0.33 and 1.3 give 68.64 x 8.58, so 69 x 9 and not
        // 68 x 8.
        const QSize expected(qRound(s.ppu * 160 * s.zoom), qRound(s.ppu * 20 * s.zoom));
        for (const QImage& image : images) {
            EXPECT_EQ(image.size(), expected) << s.zoom << " " << s.ppu;
            EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        }
        // The model keeps the pixel size of its latest render.
        EXPECT_EQ(text->GetPictureWidth(), expected.width());
        EXPECT_EQ(text->GetPictureHeight(), expected.height());
    }
    // A shorter vector keeps its length; the render does not grow it to three.
    EXPECT_EQ(Pictures(*text, 1, 1, 1).size(), 1);
    QVector<QImage> four(4);
    // A marker whose size no render here produces, so an overwrite would show.
    four[3] = QImage(7, 7, QImage::Format_RGB32);
    text->RenderFormField(1, 1, 1, four);
    EXPECT_EQ(four[2].size(), QSize(160, 20));
    EXPECT_EQ(four[3].size(), QSize(7, 7)) << "a fourth image is left alone";

    // Created after the renders above, so the counts start from zero here.
    QSignalSpy spy(text.get(), &AcroFormField::PictureRendered);
    QVector<QImage> none;
    text->RenderFormField(1, 1, 1, none);
    // The signal comes once per RenderFormField call, even when there is no image to fill.
    EXPECT_EQ(spy.count(), 1);
    Pictures(*text, 1);
    EXPECT_EQ(spy.count(), 2);
    // Renderer alone (the page render's path) does not announce.
    QVector<QImage> direct(3);
    text->Renderer(1, 1, 1, direct);
    EXPECT_EQ(spy.count(), 2);
    // The renders must have released the document's lock by the time they return.
    EXPECT_FALSE(doc->IsLockedByCurrentThread());

    // Zero, negative and non-finite scales give null pictures.
    for (const double zoom : {0.0, -1.0, std::nan(""), 1e12}) {
        // 1e12 is finite, but 160 points would become 1.6e14 pixels, far beyond an int, so it must
        // end in null pictures too.
        const QVector<QImage> images = Pictures(*text, zoom);
        for (const QImage& image : images)
            EXPECT_TRUE(image.isNull()) << zoom;
        // A refused scale resets the stored width instead of leaving that of the last good render.
        EXPECT_EQ(text->GetPictureWidth(), 0);
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
