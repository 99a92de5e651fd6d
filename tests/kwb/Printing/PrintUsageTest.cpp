// What paper shows against what the screen shows, on the page of
// kwb/Printing/UsagePage.h. The print renderer
// prints the page as Ghostscript's -dPrinted does for the flags, and the
// layers as their print usage has them; the page picture of the view keeps
// the view's usage and leaves the annotations to the view's own items.
#include "KWB/Printing/PrintRenderer.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "kwb/Printing/UsagePage.h"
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

using namespace UsagePage;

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
