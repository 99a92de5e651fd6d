// The annotations of a file on the page of folivex's real main window,
// offscreen: every kind, made by Ghostscript's pdfmark, by pikepdf and by
// this library's own writers (appearance streams included, and the kinds
// the library draws from their entries), is drawn inside its /Rect as
// pdftoppm draws it; hidden, NoView and switched-off optional-content
// annotations are not drawn; once the view makes annotation items, the page
// picture leaves out what the items draw and keeps the rest.
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include "DOD/DAL/Caret.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/Ink.h"
#include "DOD/DAL/Line.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Square.h"
#include "DOD/DAL/Stamp.h"
#include "DOD/DAL/TextMarkup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

// Page 400 x 600, text and a gray box under thirteen annotations, each with
// an appearance of its own: a note, a highlight (multiplied over its text),
// a strike-out, a square, a circle, a polyline, a polygon, a caret, ink, a
// stamp, a file attachment, a line and a free text.
const char kPdfmark[] = R"(%!PS
<< /PageSize [400 600] >> setpagedevice
/Helvetica findfont 14 scalefont setfont
0 setgray
40 570 moveto (Annotations of every kind, drawn over text) show
40 100 moveto (The quick brown fox jumps over the lazy dog) show
0.8 setgray 200 300 150 60 rectfill
[/_objdef {note} /BBox [0 0 20 20] /BP pdfmark gsave 1 0.8 0 setrgbcolor 0 0 20 20 rectfill 0 setgray 1 setlinewidth 3.5 3.5 13 13 rectstroke grestore [/EP pdfmark
[/Rect [30 520 50 540] /Subtype /Text /Contents (A note) /F 4 /AP << /N {note} >> /ANN pdfmark
[/_objdef {hl} /BBox [0 0 150 16] /BP pdfmark gsave /Multiply .setblendmode 1 1 0 setrgbcolor 0 0 150 16 rectfill grestore [/EP pdfmark
[/Rect [40 96 190 112] /Subtype /Highlight /QuadPoints [40 112 190 112 40 96 190 96] /C [1 1 0] /F 4 /AP << /N {hl} >> /ANN pdfmark
[/_objdef {so} /BBox [0 0 120 16] /BP pdfmark gsave 1 0 0 setrgbcolor 2 setlinewidth 0 8 moveto 120 8 lineto stroke grestore [/EP pdfmark
[/Rect [200 96 320 112] /Subtype /StrikeOut /QuadPoints [200 112 320 112 200 96 320 96] /C [1 0 0] /F 4 /AP << /N {so} >> /ANN pdfmark
[/_objdef {sq} /BBox [0 0 80 60] /BP pdfmark gsave 0 0 1 setrgbcolor 4 setlinewidth 2 2 76 56 rectstroke grestore [/EP pdfmark
[/Rect [30 400 110 460] /Subtype /Square /C [0 0 1] /F 4 /AP << /N {sq} >> /ANN pdfmark
[/_objdef {ci} /BBox [0 0 80 60] /BP pdfmark gsave 0 0.6 0 setrgbcolor 3 setlinewidth 40 30 translate 1 0.75 scale 0 0 36 0 360 arc stroke grestore [/EP pdfmark
[/Rect [130 400 210 460] /Subtype /Circle /C [0 0.6 0] /F 4 /AP << /N {ci} >> /ANN pdfmark
[/_objdef {pl} /BBox [0 0 80 60] /BP pdfmark gsave 0.5 0 0.5 setrgbcolor 2 setlinewidth 5 5 moveto 40 55 lineto 75 5 lineto stroke grestore [/EP pdfmark
[/Rect [230 400 310 460] /Subtype /PolyLine /Vertices [235 405 270 455 305 405] /C [0.5 0 0.5] /F 4 /AP << /N {pl} >> /ANN pdfmark
[/_objdef {pg} /BBox [0 0 80 60] /BP pdfmark gsave 0 0.7 0.7 setrgbcolor 5 5 moveto 40 55 lineto 75 5 lineto closepath fill grestore [/EP pdfmark
[/Rect [30 320 110 380] /Subtype /Polygon /Vertices [35 325 70 375 105 325] /IC [0 0.7 0.7] /F 4 /AP << /N {pg} >> /ANN pdfmark
[/_objdef {ca} /BBox [0 0 20 20] /BP pdfmark gsave 0 0 1 setrgbcolor 0 0 moveto 10 20 lineto 20 0 lineto closepath fill grestore [/EP pdfmark
[/Rect [130 330 150 350] /Subtype /Caret /C [0 0 1] /F 4 /AP << /N {ca} >> /ANN pdfmark
[/_objdef {ink} /BBox [0 0 80 60] /BP pdfmark gsave 1 0.4 0 setrgbcolor 3 setlinewidth 1 setlinecap 5 30 moveto 20 55 40 5 75 30 curveto stroke grestore [/EP pdfmark
[/Rect [30 220 110 280] /Subtype /Ink /InkList [[35 250 60 270 90 230 105 250]] /C [1 0.4 0] /F 4 /AP << /N {ink} >> /ANN pdfmark
[/_objdef {st} /BBox [0 0 120 40] /BP pdfmark gsave 0.8 0 0 setrgbcolor 3 setlinewidth 1.5 1.5 117 37 rectstroke /Helvetica-Bold findfont 18 scalefont setfont 10 12 moveto (APPROVED) show grestore [/EP pdfmark
[/Rect [130 230 250 270] /Subtype /Stamp /Name /Approved /F 4 /AP << /N {st} >> /ANN pdfmark
[/_objdef {fa} /BBox [0 0 16 24] /BP pdfmark gsave 0.3 0.3 0.3 setrgbcolor 2 2 12 20 rectfill 1 setgray 4 14 8 2 rectfill grestore [/EP pdfmark
[/Rect [270 240 286 264] /Subtype /FileAttachment /FS << /Type /Filespec /F (notes.txt) >> /Name /Paperclip /F 4 /AP << /N {fa} >> /ANN pdfmark
[/_objdef {ln} /BBox [0 0 120 40] /BP pdfmark gsave 0 0 0 setrgbcolor 2 setlinewidth 5 5 moveto 115 35 lineto stroke grestore [/EP pdfmark
[/Rect [30 150 150 190] /Subtype /Line /L [35 155 145 185] /C [0 0 0] /F 4 /AP << /N {ln} >> /ANN pdfmark
[/_objdef {ft} /BBox [0 0 140 30] /BP pdfmark gsave 1 1 0.8 setrgbcolor 0 0 140 30 rectfill 0 setgray 1 setlinewidth 0.5 0.5 139 29 rectstroke /Helvetica findfont 12 scalefont setfont 5 10 moveto (A free text label) show grestore [/EP pdfmark
[/Rect [200 150 340 180] /Subtype /FreeText /Contents (A free text label) /DA (/Helv 12 Tf 0 g) /F 4 /AP << /N {ft} >> /ANN pdfmark
showpage
)";

// Page 400 x 400 written by pikepdf: a square; red squares flagged Hidden
// and NoView (with Print) and a red circle of a layer that is off, none of
// which the screen shows; a stamp whose /AS picks the second of two normal
// appearances (the first red); a watermark (a kind without a model); three
// free-text labels.
const char kPikepdf[] = R"(import sys
from pikepdf import Array, Dictionary, Name, Pdf, String

pdf = Pdf.new()
font = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                                    Encoding=Name.WinAnsiEncoding))
page = pdf.add_blank_page(page_size=(400, 400))
page.obj.Resources = Dictionary(Font=Dictionary(F1=font))
page.obj.Contents = pdf.make_stream(
    b"BT /F1 14 Tf 30 370 Td (Annotations written by pikepdf) Tj ET 0.8 g 200 150 150 60 re f")
layer = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("hidden layer")))
pdf.Root.OCProperties = Dictionary(OCGs=Array([layer]), D=Dictionary(OFF=Array([layer]), Order=Array([layer])))


def form(w, h, ops):
    s = pdf.make_stream(ops)
    s.Type = Name.XObject
    s.Subtype = Name.Form
    s.BBox = Array([0, 0, w, h])
    s.Resources = Dictionary(Font=Dictionary(F1=font))
    return s


annots = []


def annot(subtype, rect, ap, flags=4, **entries):
    annots.append(pdf.make_indirect(
        Dictionary(Type=Name.Annot, Subtype=Name(subtype), Rect=Array(rect), F=flags, AP=ap, **entries)))


RED = b"1 0 0 rg 0 0 60 40 re f"
annot("/Square", [30, 300, 90, 340], Dictionary(N=form(60, 40, b"0 0 1 RG 3 w 1.5 1.5 57 37 re S")),
      C=Array([0, 0, 1]))
annot("/Square", [110, 300, 170, 340], Dictionary(N=form(60, 40, RED)), flags=2)
annot("/Square", [190, 300, 250, 340], Dictionary(N=form(60, 40, RED)), flags=32 | 4)
annot("/Circle", [270, 300, 330, 340], Dictionary(N=form(60, 40, RED)), OC=layer)
annot("/Stamp", [30, 230, 150, 270],
      Dictionary(N=Dictionary(One=form(120, 40, b"1 0 0 rg 0 0 120 40 re f"),
                              Two=form(120, 40, b"0 0.5 0 RG 3 w 1.5 1.5 117 37 re S "
                                                b"BT /F1 16 Tf 0 0.5 0 rg 12 14 Td (SECOND) Tj ET"))),
      AS=Name.Two, Name=Name.Draft)
annot("/Watermark", [200, 230, 330, 270],
      Dictionary(N=form(130, 40, b"0.2 0.6 0.2 rg 0 0 130 40 re f BT /F1 18 Tf 1 g 10 13 Td (WATERMARK) Tj ET")))
for i, word in enumerate([b"Label one", b"Second label", b"Third"]):
    y = 170 - 40 * i
    annot("/FreeText", [30, y, 170, y + 26],
          Dictionary(N=form(140, 26, b"1 1 0.85 rg 0 0 140 26 re f 0 G 1 w 0.5 0.5 139 25 re S "
                                     b"BT /F1 12 Tf 0 0 1 rg 6 9 Td (" + word + b") Tj ET")),
          Contents=String(word.decode()), DA=String("/Helv 12 Tf 0 0 1 rg"))
page.obj.Annots = Array(annots)
pdf.save(sys.argv[1])
)";

QString PdfmarkFile()
{
    return Ghostscript(QStringLiteral("view-annots-pdfmark.pdf"), kPdfmark);
}

QString PikepdfFile()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("view-annots-pikepdf.pdf"));
    if (QFile::exists(path))
        return path;
    const QString script = QDir(FixtureDir()).filePath(QStringLiteral("view-annots-pikepdf.py"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(kPikepdf) < 0)
        return QString();
    file.close();
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {script, path}))
        return QString();
    return path;
}

// Page 400 x 400 written by this library: a stamp, a caret and a free text
// with the appearances the library writes, and a square, a line, ink and a
// highlight without one (drawn from their entries, by us as by poppler).
QString LibraryFile()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("view-annots-library.pdf"));
    if (QFile::exists(path))
        return path;
    const QString base = WriteFixture(
        QStringLiteral("view-annots-library-base.pdf"),
        OnePagePdf("/MediaBox [0 0 400 400] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
                   "/Helvetica >> >> >>",
                   "BT /F1 14 Tf 30 370 Td (Annotations written by this library) Tj ET "
                   "BT /F1 14 Tf 40 84 Td (Text under a highlight) Tj ET 0.8 g 200 150 150 60 re f"));
    const auto doc = OpenPdf(base);
    if (!doc)
        return QString();
    using namespace DOD::DAL;
    try {
        KWB::ScopedLock lock(doc.get());
        const Page::Ptr page = doc->GetPdfPage(1)->GetDODPage();
        const auto stamp = page->AddStamp(u"stamp");
        stamp->SetCoordinates({30, 300, 150, 340});
        stamp->WriteWordAppearance("Draft", {0.8, 0, 0});
        const auto caret = page->AddCaret(u"caret");
        caret->SetCoordinates({180, 305, 200, 325});
        caret->SetColor(CM_RGB, CS_SRGB, {0, 0, 1});
        // As the application makes one: with the look the library draws.
        DrawOwnAppearance(caret->GetAnnotationDictionary(), caret->GetPageDictionary(), caret->GetCore());
        const auto text = page->AddFreeText(u"free text");
        text->SetCoordinates({220, 300, 370, 330});
        text->SetContents(u"Library label");
        std::vector<double> line{0, 0, 0}, interior{1, 1, 0.8}, colour{0, 0, 1};
        text->SaveAppearanceStream(line, interior, colour, Path(), {{"Library label", Point{224, 310}}});
        const auto square = page->AddSquare(u"square");
        square->SetCoordinates({30, 220, 110, 280});
        square->SetColor(CM_RGB, CS_SRGB, {0, 0, 1});
        square->SetInteriorColor(CM_RGB, CS_SRGB, {1, 1, 0});
        const auto segment = page->AddLine(u"line");
        segment->SetCoordinates({130, 220, 250, 280});
        segment->SetLineCoordinates({135, 225, 245, 275});
        segment->SetColor(CM_RGB, CS_SRGB, {1, 0, 0});
        segment->SetLineWidth(2);
        const auto ink = page->AddInk(u"ink");
        ink->SetCoordinates({270, 220, 370, 280});
        ink->SetColor(CM_RGB, CS_SRGB, {0, 0.5, 0});
        ink->SetLineWidth(3);
        ink->SetLines({{{275, 225}, {320, 275}, {365, 225}}});
        const auto highlight = page->AddHighlight(u"highlight");
        highlight->SetCoordinates({38, 80, 200, 100});
        highlight->SetColor(CM_RGB, CS_SRGB, {1, 1, 0});
        highlight->SetQuadPoints({{38, 100}, {200, 100}, {38, 80}, {200, 80}});
    } catch (const DOD::Error& error) {
        ADD_FAILURE() << "the library could not write the annotations: " << error.Code();
        return QString();
    }
    KWB::Error error;
    doc->SaveTo(path, &error);
    return error.IsEmpty() ? path : QString();
}

// An annotation of page 1 as qpdf reads it.
struct FileAnnot {
    QString subtype;
    double rect[4] = {0, 0, 0, 0}; // x1 y1 x2 y2, ordered
    int flags = 0;
    bool layered = false;
    // Shown on the screen by its flags and (every layer here being off) its
    // optional content.
    bool Shown() const { return !(flags & 2) && !(flags & 32) && !layered; }
    std::string Name() const
    {
        return subtype.toStdString() + " at " + std::to_string(int(rect[0])) + "," + std::to_string(int(rect[1]));
    }
};

std::vector<FileAnnot> AnnotsOf(const QString& path)
{
    const QJsonObject json = QpdfJson(path, {QStringLiteral("qpdf")});
    const QJsonObject pages = QpdfObject(json, QpdfCatalog(json).value(QStringLiteral("/Pages")).toString());
    const QJsonObject page = QpdfObject(json, pages.value(QStringLiteral("/Kids")).toArray().at(0).toString());
    QJsonValue annots = page.value(QStringLiteral("/Annots"));
    if (annots.isString())
        annots = QpdfObject(json, annots.toString()).value(QStringLiteral("value"));
    std::vector<FileAnnot> out;
    for (const QJsonValue& ref : annots.toArray()) {
        const QJsonObject a = QpdfObject(json, ref.toString());
        FileAnnot annot;
        annot.subtype = a.value(QStringLiteral("/Subtype")).toString();
        const QJsonArray rect = a.value(QStringLiteral("/Rect")).toArray();
        for (int i = 0; i < 4; ++i)
            annot.rect[i] = rect.at(i).toDouble();
        if (annot.rect[0] > annot.rect[2])
            std::swap(annot.rect[0], annot.rect[2]);
        if (annot.rect[1] > annot.rect[3])
            std::swap(annot.rect[1], annot.rect[3]);
        annot.flags = a.value(QStringLiteral("/F")).toInt();
        annot.layered = a.contains(QStringLiteral("/OC"));
        out.push_back(annot);
    }
    return out;
}

// Whether an annotation's kind gets an item once the view makes them.
bool HasItem(const QString& subtype)
{
    return subtype != QLatin1String("/Watermark") && subtype != QLatin1String("/Widget");
}

bool Reddish(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

class AnnotationsOnPageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* program : {"gs", "qpdf", "pdftoppm"})
            if (!HasProgram(program))
                GTEST_SKIP() << program << " missing";
        ASSERT_TRUE(m_dir.isValid());
    }

    // Opens a copy of `source` in the main window and waits for page 1's
    // picture at its item's size.
    bool OpenCopy(const QString& source)
    {
        m_path = m_dir.filePath(QStringLiteral("shown.pdf"));
        QFile::remove(m_path);
        if (!QFile::copy(source, m_path))
            return false;
        if (!OpenInShownWindow(m_path))
            return false;
        m_view = Tabs()->GetDocView(0);
        if (!m_view || !WaitSettled())
            return false;
        // One pixel a point: the appearances' lines fall on whole pixels
        // for both renderers, so that no box is only antialiased edges.
        m_view->SetZoomDouble(1.0 / (KWB::PixelsPerInch() / 72.0));
        return WaitSettled();
    }
    KWB::MainDocViewPageItem* Page() const { return m_view->GetPageItem(1); }
    bool WaitSettled()
    {
        return WaitFor([this] {
            KWB::MainDocViewPageItem* page = Page();
            return page && page->renderState == KWB::BasicPageItem::Rendered &&
                   page->GetImage().size() == page->GetRenderSize() && m_view->GetDoc()->GetRenderer()->IsIdle();
        });
    }
    QWidget* Viewport() const { return m_view->GetGraphicsView()->viewport(); }

    // The annotation's /Rect as whole pixels around it, in the page
    // picture (and pdftoppm's render of the same size) and in the viewport.
    QRect OnPicture(const FileAnnot& a) const
    {
        const QSize size = Page()->GetRenderSize();
        const double sx = size.width() / m_pageWidth, sy = size.height() / m_pageHeight;
        return QRect(QPoint(int(std::floor(a.rect[0] * sx)), int(std::floor((m_pageHeight - a.rect[3]) * sy))),
                     QPoint(int(std::ceil(a.rect[2] * sx)) - 1, int(std::ceil((m_pageHeight - a.rect[1]) * sy)) - 1));
    }
    QPoint PageOrigin() const
    {
        QGraphicsView* view = m_view->GetGraphicsView();
        const QPointF origin = view->viewportTransform().map(Page()->mapToScene(Page()->boundingRect().topLeft()));
        return QPoint(int(std::lround(origin.x())), int(std::lround(origin.y())));
    }
    bool ReadPageSize()
    {
        PdfInfoPage info;
        if (!PdfInfo(m_path, 1, info))
            return false;
        m_pageWidth = info.crop.width();
        m_pageHeight = info.crop.height();
        return m_pageWidth > 0 && m_pageHeight > 0;
    }

    static TestSupport::Comparison Compare(const QImage& ours, const QImage& theirs)
    {
        // A small box: a few pixels of antialiasing apart are allowed, no
        // shape that one draws and the other lacks.
        return TestSupport::CompareImages(ToTestImage(ours), ToTestImage(theirs), 48, 0.02, 0.01);
    }
    void Keep(const QString& stem, const QImage& ours, const QImage& theirs) const
    {
        const QString dir = QDir::current().filePath(QStringLiteral("test-artefacts/annotations-on-page"));
        QDir().mkpath(dir);
        ours.save(dir + QLatin1Char('/') + stem + QStringLiteral("-view.png"));
        theirs.save(dir + QLatin1Char('/') + stem + QStringLiteral("-pdftoppm.png"));
    }

    QTemporaryDir m_dir;
    QString m_path;
    KWB::MainDocView* m_view = nullptr;
    double m_pageWidth = 0, m_pageHeight = 0;
};

// mutool's render of page 1 at `size`.
bool Mutool(const QString& path, QSize size, QImage& out)
{
    QTemporaryDir dir;
    const QString png = QDir(dir.path()).filePath(QStringLiteral("page.png"));
    if (!RunProgram(QStringLiteral("mutool"),
                    {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-w"), QString::number(size.width()),
                     QStringLiteral("-h"), QString::number(size.height()), QStringLiteral("-o"), png, path,
                     QStringLiteral("1")}))
        return false;
    out = QImage(png).convertToFormat(QImage::Format_RGB888);
    if (!out.isNull() && out.size() != size)
        out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return !out.isNull();
}

QImage ToQImage(const TestSupport::Image& image)
{
    return QImage(image.pixels.data(), int(image.width), int(image.height), int(image.width * 3), QImage::Format_RGB888)
        .copy();
}

struct Source {
    const char* name;
    QString (*make)();
    int annotations; // as the file holds them
    int hidden;      // of them not shown on the screen
};

class EveryKindTest : public AnnotationsOnPageTest, public ::testing::WithParamInterface<Source> {};

TEST_P(EveryKindTest, IsDrawnInsideItsRectangleAsPdftoppmDrawsIt)
{
    const Source& source = GetParam();
    const QString file = source.make();
    if (file.isEmpty() && std::string(source.name) == "pikepdf")
        GTEST_SKIP() << "pikepdf missing";
    ASSERT_FALSE(file.isEmpty());
    const std::vector<FileAnnot> annots = AnnotsOf(file);
    ASSERT_EQ(int(annots.size()), source.annotations);
    int hidden = 0;
    for (const FileAnnot& a : annots)
        hidden += !a.Shown();
    EXPECT_EQ(hidden, source.hidden);

    ASSERT_TRUE(OpenCopy(file));
    ASSERT_TRUE(ReadPageSize());
    EXPECT_EQ(m_view->GetAnnotationController(), nullptr) << "no mode of the window makes annotation items";
    TestSupport::Image reference;
    ASSERT_TRUE(Pdftoppm(m_path, 1, 72, reference, Page()->GetRenderSize()));
    const QImage theirsPage = ToQImage(reference);
    // Where poppler and MuPDF place a thin line differently (stroke
    // adjustment), either reader's render is taken.
    QImage mutoolPage;
    if (HasProgram("mutool")) {
        ASSERT_TRUE(Mutool(m_path, Page()->GetRenderSize(), mutoolPage));
    }
    QApplication::processEvents();
    const QImage grab = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QString dir = QDir::current().filePath(QStringLiteral("test-artefacts/annotations-on-page"));
    QDir().mkpath(dir);
    grab.save(dir + QStringLiteral("/%1-window.png").arg(QString::fromLatin1(source.name)));
    const QPoint origin = PageOrigin();
    int compared = 0;
    for (const FileAnnot& a : annots) {
        SCOPED_TRACE(a.Name());
        const QRect onPage = OnPicture(a);
        const QRect onView = onPage.translated(origin);
        ASSERT_TRUE(Viewport()->rect().contains(onView)) << "the whole page is in the window";
        const QImage ours = grab.copy(onView), theirs = theirsPage.copy(onPage);
        // The readers part on a look's strokes that lie on its own box edge:
        // poppler loses those along the right and bottom edges, MuPDF draws
        // them half covered, the view draws all four at the stroke's
        // darkness (pinned by the form edges test). The pictures are
        // compared inside that outer ring of pixels.
        const QRect inside(1, 1, onPage.width() - 2, onPage.height() - 2);
        const QImage oursInside = ours.copy(inside);
        const TestSupport::Comparison c = Compare(oursInside, theirs.copy(inside));
        const TestSupport::Comparison m = mutoolPage.isNull()
                                              ? TestSupport::Comparison()
                                              : Compare(oursInside, mutoolPage.copy(onPage).copy(inside));
        if (!c.agrees && !m.agrees) {
            const QString stem = QStringLiteral("%1-%2").arg(QString::fromLatin1(source.name)).arg(compared);
            Keep(stem, ours, theirs);
            if (!mutoolPage.isNull())
                Keep(stem + QStringLiteral("-mutool"), ours, mutoolPage.copy(onPage));
        }
        EXPECT_TRUE(c.agrees || m.agrees) << "pdftoppm: " << c.Describe() << "; mutool: " << m.Describe();
        // Each shown annotation draws something of its own there (the
        // comparison alone would pass a page without it where a reader drew
        // nothing either); the hidden ones are red and not drawn.
        int ink = 0, red = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb p = ours.pixel(x, y);
                const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
                ink += qGray(p) < 200 || spread > 60;
                red += Reddish(p);
            }
        if (a.Shown())
            EXPECT_GT(ink, 20);
        else
            EXPECT_EQ(red, 0) << "a hidden, NoView or switched-off annotation is drawn";
        ++compared;
    }
    EXPECT_EQ(compared, source.annotations);
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryKindTest,
                         ::testing::Values(Source{"pdfmark", &PdfmarkFile, 13, 0},
                                           Source{"pikepdf", &PikepdfFile, 9, 3},
                                           Source{"library", &LibraryFile, 7, 0}),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

TEST_F(AnnotationsOnPageTest, WithAnnotationItemsThePictureLeavesOutWhatTheItemsDraw)
{
    const QString file = PikepdfFile();
    if (file.isEmpty())
        GTEST_SKIP() << "pikepdf missing";
    const std::vector<FileAnnot> annots = AnnotsOf(file);
    ASSERT_TRUE(OpenCopy(file));
    ASSERT_TRUE(ReadPageSize());
    TestSupport::Image with, without;
    ASSERT_TRUE(Pdftoppm(m_path, 1, 72, with, Page()->GetRenderSize()));
    ASSERT_TRUE(Pdftoppm(m_path, 1, 72, without, Page()->GetRenderSize(), {QStringLiteral("-hide-annotations")}));
    const QImage withAnnots = ToQImage(with), withoutAnnots = ToQImage(without);

    // Before: the picture holds every shown annotation.
    for (const FileAnnot& a : annots) {
        SCOPED_TRACE("before " + a.Name());
        const QRect r = OnPicture(a);
        const TestSupport::Comparison c = Compare(Page()->GetImage().copy(r), withAnnots.copy(r));
        if (!c.agrees)
            Keep(QStringLiteral("before-%1").arg(r.x()), Page()->GetImage().copy(r), withAnnots.copy(r));
        EXPECT_TRUE(c.agrees) << c.Describe();
    }

    KWB::AnnotationController* controller = m_view->CreateAnnotationController();
    ASSERT_NE(controller, nullptr);
    // The page shown is drawn again, without what the items now draw.
    EXPECT_EQ(Page()->renderState, unsigned(KWB::BasicPageItem::RenderPending));
    EXPECT_TRUE(Page()->currentJob.annotationItems);
    ASSERT_TRUE(WaitFor([&] { return controller->AreAnnotationsLoaded(1); }));
    ASSERT_TRUE(WaitSettled());
    const QImage picture = Page()->GetImage();
    Keep(QStringLiteral("with-items"), picture, withoutAnnots);
    QApplication::processEvents();
    Viewport()->grab().save(
        QDir::current().filePath(QStringLiteral("test-artefacts/annotations-on-page/with-items-window.png")));
    int items = 0, shownItems = 0;
    for (KWB::AnnotationViewItem* item : controller->GetAnnotationItemList()) {
        ++items;
        shownItems += item->isVisible();
    }
    int withModel = 0, shownWithModel = 0;
    for (const FileAnnot& a : annots) {
        SCOPED_TRACE("after " + a.Name());
        const QRect r = OnPicture(a);
        if (HasItem(a.subtype)) {
            ++withModel;
            shownWithModel += a.Shown();
            // The items draw it: the picture shows the page beneath.
            const TestSupport::Comparison c = Compare(picture.copy(r), withoutAnnots.copy(r));
            EXPECT_TRUE(c.agrees) << "drawn by the picture and by an item: " << c.Describe();
        } else {
            const TestSupport::Comparison c = Compare(picture.copy(r), withAnnots.copy(r));
            EXPECT_TRUE(c.agrees) << "no item draws it, the picture does: " << c.Describe();
        }
    }
    EXPECT_EQ(items, withModel) << "one item for each annotation of a kind with a model";
    EXPECT_EQ(shownItems, shownWithModel);
}

// The main view's picture of a changed area (a render box): the
// annotations inside the box are drawn over the new content there, the
// picture outside the box is left as it was, and with annotation items the
// kinds they draw are left out, an appearance's and an entry-drawn one's
// alike.
TEST_F(DocumentTest, TheViewsPictureOfARenderBoxHoldsTheAnnotationsInIt)
{
    const QString file = LibraryFile();
    ASSERT_FALSE(file.isEmpty());
    const auto doc = OpenPdf(file);
    ASSERT_TRUE(doc);
    const std::shared_ptr<KWB::PdfPage> page = doc->GetPdfPage(1);
    // Around the stamp (red frame, appearance) and the square (blue frame,
    // yellow inside, no appearance), in the views' coordinates.
    const QRectF box(20, -350, 100, 140);
    const QRect pixels(20, 50, 100, 140); // one pixel a point
    for (bool items : {false, true}) {
        SCOPED_TRACE(items ? "with annotation items" : "without");
        QImage image(400, 400, QImage::Format_RGB888);
        image.fill(Qt::magenta);
        {
            KWB::ScopedLock lock(doc.get());
            page->RenderForView(image, nullptr, {box}, items);
        }
        int outsideChanged = 0, red = 0, yellow = 0, magenta = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool isMagenta = c.red() > 240 && c.green() < 15 && c.blue() > 240;
                if (!pixels.adjusted(-1, -1, 1, 1).contains(x, y)) {
                    outsideChanged += !isMagenta;
                    continue;
                }
                if (!pixels.contains(x, y))
                    continue; // the box's edge pixels, partly in it
                magenta += isMagenta;
                red += c.red() > 150 && c.green() < 60 && c.blue() < 60;
                yellow += c.red() > 230 && c.green() > 230 && c.blue() < 60;
            }
        const QString dir = QDir::current().filePath(QStringLiteral("test-artefacts/annotations-on-page"));
        QDir().mkpath(dir);
        image.save(dir + QStringLiteral("/render-box-%1.png").arg(items ? "items" : "picture"));
        EXPECT_EQ(outsideChanged, 0) << "the picture outside the box is left as it was";
        EXPECT_EQ(magenta, 0) << "the box is drawn anew";
        if (items) {
            EXPECT_EQ(red, 0) << "the stamp is an item's";
            EXPECT_EQ(yellow, 0) << "the square is an item's";
        } else {
            EXPECT_GT(red, 200) << "the stamp's appearance";
            EXPECT_GT(yellow, 3000) << "the square from its entries";
        }
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
