// What paper shows against what the screen shows, on one page: content of a
// layer meant for the screen only and of one meant for print only (the
// configuration's usage applications), and stamps, a check box and a turned
// appearance flagged in every way that matters (none, Print, Hidden,
// NoView, NoView with Print) or tied to either layer. The print renderer
// prints the page as Ghostscript's -dPrinted does for the flags, and the
// layers as their print usage has them; the page picture of the view keeps
// the view's usage and leaves the annotations to the view's own items.
#include "KWB/Printing/PrintRenderer.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

// The page is 200 x 40 points. Upper row (y 20..40), content: column 0 red
// in the screen's layer (object 6), column 1 blue in the print layer
// (object 7), column 2 black in none. Lower row (y 0..20): ten 20-point
// annotations drawing black, flagged or tied as kAnnotations says.
struct Annotation {
    const char* name;
    const char* entries;
    bool printed;
    // Whether Ghostscript, which reads no optional content of annotations,
    // is a judge of the case.
    bool ghostscriptJudges;
};
const Annotation kAnnotations[] = {
    {"no flags", "/F 0", false, true},
    {"Print", "/F 4", true, true},
    {"Hidden and Print", "/F 6", false, true},
    {"NoView", "/F 32", false, true},
    {"NoView and Print", "/F 36", true, true},
    {"Print, screen layer", "/F 4 /OC 6 0 R", false, false},
    {"Print, print layer", "/F 4 /OC 7 0 R", true, false},
    {"Print, check box on", "/F 4 /AS /On", true, true},
    {"Print, check box off", "/F 4 /AS /Off", false, true},
    {"Print, turned appearance", "/F 4", true, true},
};
constexpr int kCount = int(sizeof kAnnotations / sizeof kAnnotations[0]);

QString UsagePdf(const QString& name)
{
    const std::string content = "/OC /screen BDC 1 0 0 rg 0 20 20 20 re f EMC "
                                "/OC /print BDC 0 0 1 rg 20 20 20 20 re f EMC 0 g 40 20 20 20 re f";
    std::string annots;
    for (int i = 0; i < kCount; ++i)
        annots += std::to_string(11 + i) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] /D << /OFF [7 0 R] /AS [ << /Event "
        "/View /Category [/View] /OCGs [6 0 R 7 0 R] >> << /Event /Print /Category [/Print] /OCGs [6 0 R 7 0 R] "
        ">> ] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 40] /Contents 4 0 R /Resources << /Properties << /screen "
        "6 0 R /print 7 0 R >> >> /Annots [" +
            annots + "] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Producer (test) >>",
        "<< /Type /OCG /Name (screen) /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> >> >>",
        "<< /Type /OCG /Name (print) /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 18 >>\nstream\n0 g 0 0 10 10 re f\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [0 1 -1 0 0 0] /Length 18 >>\nstream\n0 g 0 0 "
        "10 10 re f\nendstream",
    };
    for (int i = 0; i < kCount; ++i) {
        const std::string rect = "/Rect [" + std::to_string(i * 20) + " 0 " + std::to_string(i * 20 + 20) + " 20]";
        const bool box = i == 7 || i == 8;
        const std::string ap = box      ? "/AP << /N << /On 8 0 R /Off 9 0 R >> >>"
                               : i == 9 ? "/AP << /N 10 0 R >>"
                                        : "/AP << /N 8 0 R >>";
        const std::string subtype =
            box ? "/Subtype /Widget /FT /Btn /T (box" + std::to_string(i) + ")" : std::string("/Subtype /Stamp");
        objects.push_back("<< /Type /Annot " + subtype + " " + rect + " " + ap + " /P 3 0 R " +
                          kAnnotations[i].entries + " >>");
    }
    return WriteFixture(name, BuildPdf(objects, "/Info 5 0 R"));
}

// Whether the point (x, y) of the page (y up) is inked in an image of the
// whole 200 x 40 page.
bool Inked(const QImage& image, double x, double y)
{
    const QColor c = image.pixelColor(int(x / 200 * image.width()), int((40 - y) / 40 * image.height()));
    return c.red() < 200 || c.green() < 200 || c.blue() < 200;
}

class PrintUsage : public DocumentTest {};

TEST_F(PrintUsage, PaperShowsWhatTheDocumentHasPrinted)
{
    const QString path = UsagePdf(QStringLiteral("print-usage.pdf"));
    const auto doc = OpenPdf(path);
    ASSERT_TRUE(doc);

    QImage printed;
    KWB::PrintRenderer renderer(doc.get(), 1, 1, QSizeF(400, 80), 144);
    QObject::connect(&renderer, &KWB::PrintRenderer::Rendered,
                     [&](quint32, const QImage* image, bool) { printed = image->copy(); });
    renderer.Render(true);
    ASSERT_EQ(printed.size(), QSize(400, 80));
    const QImage viewed = RenderPage(*doc, 1, QSize(400, 80));

    struct Path {
        const char* name;
        const QImage& image;
        bool print;
    } paths[] = {{"printed", printed, true}, {"viewed", viewed, false}};
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Inked(p.image, 10, 30), !p.print) << "content for the screen";
        EXPECT_EQ(Inked(p.image, 30, 30), p.print) << "content for print";
        EXPECT_TRUE(Inked(p.image, 50, 30)) << "content of no layer";
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(kAnnotations[i].name);
            // The view's page picture leaves every annotation to the view.
            EXPECT_EQ(Inked(p.image, i * 20 + 10, 10), p.print && kAnnotations[i].printed);
        }
    }

    // Ghostscript printing the page agrees on every case it judges.
    if (!HasProgram("gs"))
        GTEST_SKIP() << "Ghostscript missing";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("gs.png"));
    ASSERT_TRUE(RunProgram(QStringLiteral("gs"),
                           {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                            QStringLiteral("-dNOPAUSE"), QStringLiteral("-dPrinted"), QStringLiteral("-sDEVICE=png16m"),
                            QStringLiteral("-r144"), QStringLiteral("-sOutputFile=") + out, path}));
    const QImage ghostscript(out);
    ASSERT_FALSE(ghostscript.isNull());
    for (int i = 0; i < kCount; ++i)
        if (kAnnotations[i].ghostscriptJudges) {
            SCOPED_TRACE(kAnnotations[i].name);
            EXPECT_EQ(Inked(printed, i * 20 + 10, 10), Inked(ghostscript, i * 20 + 10, 10));
        }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
