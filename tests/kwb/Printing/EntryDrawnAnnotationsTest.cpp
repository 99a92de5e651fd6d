// Annotations without an appearance of their own, as the application makes
// them and as an edit leaves them, on the printed page and in thumbnails
// (PdfPage::Render for printing, PdfPage::RenderAnnotations): drawn from
// their entries inside their /Rect, as pdftoppm draws them, and after an
// edit in the new colour, not the old appearance's.
#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/Lockable.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/Annotation.h"
#include "DOD/DAL/Page.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::ScopedLock;

// A page of 300 x 300 points whose one annotation has the entries given.
QString PageWith(const std::string& name, const std::string& annotation)
{
    const std::string content = "0 g 280 280 10 10 re f";
    return WriteFixture(
        QString::fromStdString("entry-annot-" + name + ".pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                  "/Annots [5 0 R] >>",
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /F 4 " + annotation + " >>",
                  "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 20 >>\nstream\n1 0 0 "
                  "rg 0 0 10 10 re f\nendstream"}));
}

enum class Picture { Printed, Thumbnail };

// Page 1 at 1 pixel per point.
QImage Draw(KWB::PdfDocument& doc, Picture picture)
{
    QImage image(300, 300, QImage::Format_RGB888);
    image.fill(Qt::white);
    const std::shared_ptr<KWB::PdfPage> page = doc.GetPdfPage(1);
    ScopedLock lock(&doc);
    if (picture == Picture::Printed) {
        page->Render(image, nullptr, {}, true);
    } else {
        page->Render(image, nullptr, {}, false);
        page->RenderAnnotations(image, nullptr);
    }
    return image;
}

// Pixels (x, y down) of `image` away from white, inside and outside the box
// x1..x2, y1..y2 (PDF units, y up) widened by `band`.
struct Ink {
    int inside = 0, outside = 0;
};
Ink Count(const QImage& image, double x1, double y1, double x2, double y2, int band,
          const std::function<bool(QRgb)>& counts)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x >= 278 && y <= 22)
                continue; // the page's own mark
            const QRgb p = image.pixel(x, y);
            if (!counts(p))
                continue;
            const double px = x + 0.5, py = 300 - (y + 0.5);
            const bool in = px >= x1 - band && px <= x2 + band && py >= y1 - band && py <= y2 + band;
            (in ? ink.inside : ink.outside)++;
        }
    return ink;
}

bool NotWhite(QRgb p)
{
    return qRed(p) < 235 || qGreen(p) < 235 || qBlue(p) < 235;
}

TEST_F(DocumentTest, AnnotationsWithoutAppearanceArePrintedAndThumbnailedFromTheirEntries)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    struct Kind {
        const char* name;
        std::string entries;
        double rect[4];
        int least; // pixels inside the rectangle at the least
    };
    const std::vector<Kind> kinds = {
        {"note", "/Subtype /Text /Rect [40 200 60 220] /C [1 1 0] /Contents (a note)", {40, 200, 60, 220}, 100},
        {"highlight",
         "/Subtype /Highlight /Rect [40 100 200 120] /C [1 1 0] /QuadPoints [40 120 200 120 40 100 200 100]",
         {40, 100, 200, 120},
         2000},
        {"underline",
         "/Subtype /Underline /Rect [40 100 200 120] /C [0 0 1] /QuadPoints [40 120 200 120 40 100 200 100]",
         {40, 100, 200, 120},
         100},
        {"strike-out",
         "/Subtype /StrikeOut /Rect [40 100 200 120] /C [1 0 0] /QuadPoints [40 120 200 120 40 100 200 100]",
         {40, 100, 200, 120},
         100},
        {"squiggly",
         "/Subtype /Squiggly /Rect [40 100 200 120] /C [0 0.6 0] /QuadPoints [40 120 200 120 40 100 200 100]",
         {40, 100, 200, 120},
         100},
        {"ink",
         "/Subtype /Ink /Rect [50 50 250 250] /C [0 0 1] /BS << /W 3 >> /InkList [[60 60 240 240 60 240]]",
         {50, 50, 250, 250},
         600},
        {"line",
         "/Subtype /Line /Rect [50 50 250 150] /C [1 0 0] /BS << /W 2 >> /L [55 55 245 145]",
         {50, 50, 250, 150},
         300},
        {"square",
         "/Subtype /Square /Rect [50 50 150 150] /C [1 0 0] /IC [0 0 1] /BS << /W 4 >>",
         {50, 50, 150, 150},
         9000},
        {"circle", "/Subtype /Circle /Rect [50 50 150 150] /C [0 0 0] /Border [0 0 2]", {50, 50, 150, 150}, 400},
        {"polygon",
         "/Subtype /Polygon /Rect [50 50 250 250] /C [0 0 0] /IC [0 1 0] /Vertices [60 60 240 60 150 240]",
         {50, 50, 250, 250},
         10000},
        {"polyline",
         "/Subtype /PolyLine /Rect [50 50 250 250] /C [0 0 0] /Vertices [60 60 240 60 150 240]",
         {50, 50, 250, 250},
         300},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString path = PageWith(kind.name, kind.entries);
        ASSERT_FALSE(path.isEmpty());
        // pdftoppm draws it inside its rectangle.
        TestSupport::Image theirs;
        ASSERT_TRUE(Pdftoppm(path, 1, 72, theirs));
        const QImage reference = QImage(theirs.pixels.data(), int(theirs.width), int(theirs.height),
                                        int(theirs.width * 3), QImage::Format_RGB888)
                                     .copy();
        const Ink peer = Count(reference, kind.rect[0], kind.rect[1], kind.rect[2], kind.rect[3], 3, NotWhite);
        EXPECT_GE(peer.inside, kind.least) << "pdftoppm";
        const auto doc = OpenPdf(path);
        for (Picture picture : {Picture::Printed, Picture::Thumbnail}) {
            SCOPED_TRACE(picture == Picture::Printed ? "printed" : "thumbnail");
            const Ink ours =
                Count(Draw(*doc, picture), kind.rect[0], kind.rect[1], kind.rect[2], kind.rect[3], 3, NotWhite);
            EXPECT_GE(ours.inside, kind.least);
            EXPECT_EQ(ours.outside, 0);
        }
    }
}

// A square whose red appearance came with the file, made blue in the
// application: the edit drops the old appearance, and paper and thumbnail
// show the blue of its entries, not the red.
TEST_F(DocumentTest, AnEditedAnnotationIsPrintedAsEditedNotAsItsOldAppearance)
{
    const QString path = PageWith("edited", "/Subtype /Square /Rect [50 50 150 150] /C [1 0 0] /AP << /N 6 0 R >>");
    ASSERT_FALSE(path.isEmpty());
    const auto doc = OpenPdf(path);
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    const auto blue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; };
    EXPECT_GT(Count(Draw(*doc, Picture::Printed), 50, 50, 150, 150, 0, red).inside, 9000);
    {
        ScopedLock lock(doc.get());
        const DOD::DAL::Page::Ptr page = doc->GetPdfPage(1)->GetDODPage();
        const DOD::DAL::Page::AnnotationPtr square = page->GetAnnotation(0);
        ASSERT_TRUE(square);
        square->SetColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {0, 0, 1});
    }
    for (Picture picture : {Picture::Printed, Picture::Thumbnail}) {
        SCOPED_TRACE(picture == Picture::Printed ? "printed" : "thumbnail");
        const QImage image = Draw(*doc, picture);
        EXPECT_EQ(Count(image, 50, 50, 150, 150, 3, red).inside, 0);
        EXPECT_GT(Count(image, 50, 50, 150, 150, 0, blue).inside, 200);
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
