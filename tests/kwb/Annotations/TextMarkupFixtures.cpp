/*
 * Produces small PDF pages with markup, caret and note annotations, renders them with outside
 * programs and counts the pixels that differ from a render without annotations. The same text
 * program goes into the annotated and the bare page, so a difference between their renders comes
 * from the annotations. A missing or failing reader gives a null image, for which the count is
 * zero throughout, so a test has to look for the null image before it reads zeros as "nothing
 * changed". The remaining helpers work on live widgets and items: a view scale held for a scope, a
 * click on OK and the painting of one item.
 */
#include "kwb/Annotations/TextMarkupFixtures.h"

#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Util/Model/UIScale.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGraphicsItem>

#include <cmath>

#include <string>

namespace Corvanta {
namespace KWBTest {

namespace {

// Stops short of showpage on purpose: pdfmark annotations belong to the page being built, so they
// must come between this text and showpage. Both users append their own ending.
const char* const kText = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
/Helvetica findfont 12 scalefont setfont
40 344 moveto (Highlighted words on a line) show
40 314 moveto (Underlined words on a line) show
40 284 moveto (Squiggly words on a line) show
40 254 moveto (Struck-out words on a line) show
40 224 moveto (Colourless highlight here) show
)";

} // namespace

QString TextMarkupsPdf()
{
    // The order of the marks is the order of /Annots, and tests address the annotations by that
    // index, so a new mark belongs at the end. The corners in /QuadPoints run upper left, upper
    // right, lower left, lower right: 38 356, 200 356, 38 340, 200 340 frame the line of text at y
    // 344.
    return Ghostscript(QStringLiteral("textmarkups-123.pdf"), QByteArray(kText) + R"(
[ /Rect [34 340 204 356] /Subtype /Highlight /QuadPoints [38 356 200 356 38 340 200 340] /C [1 0 0] /CA 0.4 /T (Ann) /Subj (hl subject) /M (D:20240102030405Z) /Contents (highlight note) /PrivKey (keep me) /ANN pdfmark
[ /Rect [34 310 204 326] /Subtype /Underline /QuadPoints [38 326 200 326 38 310 200 310] /C [0 0.6 0] /CA 0.333 /T (Bo) /M (D:20240102030405Z) /ANN pdfmark
[ /Rect [34 280 204 296] /Subtype /Squiggly /QuadPoints [38 296 200 296 38 280 200 280] /C [0 0 1] /CA 0 /Subj (sq) /ANN pdfmark
[ /Rect [34 250 204 266] /Subtype /StrikeOut /QuadPoints [38 266 200 266 38 250 200 250] /C [1 0 1] /CA 0.5 /ANN pdfmark
[ /Rect [250 330 280 360] /Subtype /Caret /RD [1 2 3 4] /Sy /P /C [0 0 1] /T (Cy) /ANN pdfmark
[ /Rect [300 330 320 350] /Subtype /Caret /ANN pdfmark
[ /Rect [34 220 204 236] /Subtype /Highlight /QuadPoints [38 236 200 236 38 220 200 220] /ANN pdfmark
[ /Rect [300 100 324 124] /Subtype /Text /Name /Key /C [1 1 0] /Contents (<b>bold</b> & <i>not</i>) /ANN pdfmark
showpage
)");
}

QString TextMarkupsBarePdf()
{
    return Ghostscript(QStringLiteral("textmarkups-bare-123.pdf"), QByteArray(kText) + "showpage\n");
}

QString StickyNotesPdf()
{
    // The index of a name fixes its place on the page and its contents: "Help" is 3, so it lies in
    // the first row, fourth column, and holds "n3".
    static const char* const names[16] = {
        "Comment", "Key",   "Note",       "Help",       "NewParagraph", "Paragraph", "Insert",  "Check",
        "Circle",  "Cross", "CrossHairs", "RightArrow", "RightPointer", "Star",      "UpArrow", "UpLeftArrow"};
    std::string program = "%!PS\n<< /PageSize [400 400] >> setpagedevice\n";
    // Lays the notes out on a grid of 40 units, leaving 22 free between two notes of 18. For i = 5
    // the column is 1 and the row 1, so x = 60, y = 302 and the result is /Rect [60 302 78 320].
    auto rect = [](int i) {
        const int x = 20 + (i % 4) * 40;
        const int y = 342 - (i / 4) * 40;
        return "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 18) + " " +
               std::to_string(y + 18) + "]";
    };
    for (int i = 0; i < 16; ++i)
        program += "[ " + rect(i) + " /Subtype /Text /Name /" + names[i] + " /C [0 0.5 1] /Contents (n" +
                   std::to_string(i) + ") /ANN pdfmark\n";
    // Indexes 16 and 17 go on in a fifth row, at y = 342 - 4 * 40 = 182, and carry no /Contents.
    program += "[ " + rect(16) + " /Subtype /Text /Name /Bogus /C [1 0 0] /ANN pdfmark\n";
    program += "[ " + rect(17) + " /Subtype /Text /C [0 1 0] /ANN pdfmark\n";
    program += "showpage\n";
    return Ghostscript(QStringLiteral("stickynotes-123.pdf"), QByteArray::fromStdString(program));
}

QString RotatedNotePdf()
{
    // The /PUT mark writes /Rotate into the page's own dictionary. The /Rect stays in the
    // coordinates of the unturned 400 x 300 page, while a reader shows the page as 300 x 400.
    return Ghostscript(QStringLiteral("rotatednote-123.pdf"), R"(%!PS
<< /PageSize [400 300] >> setpagedevice
[ {ThisPage} << /Rotate 90 >> /PUT pdfmark
[ /Rect [100 100 118 118] /Subtype /Text /Name /Star /C [1 0.5 0] /Contents (turned) /ANN pdfmark
showpage
)");
}

QString HostileMarkupPdf(const char* kind)
{
    // Copied into a string so that == compares the characters and not the pointers. The last
    // branch serves "rdwide" and whatever else matches no name above it: its insets of 20 and 20
    // exceed the 30 units between x 10 and x 40.
    const std::string k(kind);
    std::string annot;
    if (k == "quad5")
        annot = "<< /Type /Annot /Subtype /Highlight /Rect [10 10 100 30] /QuadPoints [10 30 100 30 10] /C [1 0 0] >>";
    else if (k == "rd3")
        annot = "<< /Type /Annot /Subtype /Caret /Rect [10 10 40 40] /RD [1 2 3] >>";
    else if (k == "name10k")
        annot = "<< /Type /Annot /Subtype /Text /Rect [10 10 28 28] /Name /" + std::string(10000, 'N') + " >>";
    else if (k == "ca-1")
        annot = "<< /Type /Annot /Subtype /Underline /Rect [10 10 100 30] /QuadPoints [10 30 100 30 10 10 100 10] "
                "/C [0 0 1] /CA -1 >>";
    else
        annot = "<< /Type /Annot /Subtype /Caret /Rect [10 10 40 40] /RD [20 1 20 1] >>";
    // A blue square from 150 to 170 gives the page content of its own, clear of the annotations,
    // whose rectangles end at 100 or below.
    const std::string content = "0 0 1 rg 150 150 20 20 re f";
    // The references inside these strings count on the place in the list: 4 0 R is the fourth
    // entry, the content stream, and 5 0 R the fifth, the annotation. An entry put in between
    // shifts them. /Length is taken from the string, so the content can change freely.
    return WriteFixture(
        QStringLiteral("hostilemarkup-123-%1.pdf").arg(QLatin1String(kind)),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                  "/Annots [5 0 R] >>",
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream", annot}));
}

QImage PopplerGray(const QString& pdf, const QString& dir, const QString& name)
{
    if (!HasProgram("pdftoppm"))
        return QImage();
    // pdftoppm takes a name without extension and adds ".pgm" itself; -singlefile keeps it from
    // adding a page number, which the load below relies on.
    const QString base = QDir(dir).filePath(name);
    if (!RunProgram(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, base}))
        return QImage();
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

QImage MutoolGray(const QString& pdf, const QString& dir, const QString& name)
{
    if (!HasProgram("mutool"))
        return QImage();
    // Unlike pdftoppm, mutool gets the complete file name, and its extension selects the output
    // format.
    const QString out = QDir(dir).filePath(name + QStringLiteral(".pgm"));
    if (!RunProgram(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                                               QStringLiteral("72"), QStringLiteral("-c"), QStringLiteral("gray"),
                                               QStringLiteral("-o"), out, pdf, QStringLiteral("1")}))
        return QImage();
    return QImage(out).convertToFormat(QImage::Format_Grayscale8);
}

ChangedPixels CountChanged(const QImage& render, const QImage& bare, const QRectF& pdfRect, double pageHeight)
{
    ChangedPixels counted;
    // Covers a reader that gave no image, and keeps the loop from comparing pages of different
    // sizes.
    if (render.isNull() || render.size() != bare.size())
        return counted;
    // PDF heights grow upwards and image rows downwards. The bottom() of a QRectF is its larger y,
    // here the upper edge on the page: for (34, 340, 170 x 16) on a page of 400 it is 356, so the
    // rectangle starts at row 44 and ends at 60.
    const QRectF r(pdfRect.left(), pageHeight - pdfRect.bottom(), pdfRect.width(), pdfRect.height());
    // The pixels an edge touches count as inside: the readers' antialiasing
    // spills into the row or column next to an edge on a pixel boundary.
    const QRect inside = QRect(int(std::floor(r.left())), int(std::floor(r.top())),
                               int(std::ceil(r.right())) - int(std::floor(r.left())),
                               int(std::ceil(r.bottom())) - int(std::floor(r.top())))
                             .adjusted(-1, -1, 1, 1);
    // In the example above, inside covers x 33 to 204, the band reaches 30 to 207 and the outer
    // rectangle 21 to 216. The three are nested, so the loop has to test them from the smallest
    // outwards.
    const QRect band = inside.adjusted(-3, -3, 3, 3);
    const QRect around = inside.adjusted(-12, -12, 12, 12);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            // Near the page's edge the outer rectangle leaves the image, where pixel() has nothing
            // to read.
            if (x < 0 || y < 0 || x >= render.width() || y >= render.height())
                continue;
            if (std::abs(qGray(render.pixel(x, y)) - qGray(bare.pixel(x, y))) <= 8)
                continue;
            if (inside.contains(x, y))
                ++counted.inside;
            else if (band.contains(x, y))
                ++counted.band;
            else
                ++counted.beyond;
        }
    return counted;
}

OnePixelPerPoint::OnePixelPerPoint() : m_saved(KWB::GetContentScaleFactor())
{
    // The division below needs a positive resolution. The factor to restore was stored in the
    // initialiser list, before this call can change it.
    if (KWB::GetPhysicalDPI() <= 0)
        KWB::InitScaleValues();
    // On a screen of 96 dpi the factor becomes 0.75, and 96 * 0.75 gives 72 pixels to the inch,
    // one for each point.
    KWB::SetContentScaleFactor(72.0 / KWB::GetPhysicalDPI());
}

OnePixelPerPoint::~OnePixelPerPoint()
{
    KWB::SetContentScaleFactor(m_saved);
}

void PressOk(QDialog* dialog)
{
    // Needs a dialog that holds a QDialogButtonBox with a standard OK button; neither lookup is
    // tested for null.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

QImage PaintAlone(QGraphicsItem* item, double zoom, bool selected)
{
    // The margin of 2 makes paint that spills over the bounding rectangle visible. An item of 20 x
    // 10 at zoom 2 gives an image of 48 x 28.
    const QRectF bounds = item->boundingRect().adjusted(-2, -2, 2, 2);
    QImage image(QSize(int(std::ceil(bounds.width() * zoom)), int(std::ceil(bounds.height() * zoom))),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    // Follows the scaling, so the shift is in item units and brings the corner of the grown
    // rectangle to pixel (0, 0) at whatever zoom.
    painter.translate(-bounds.topLeft());
    QStyleOptionGraphicsItem option;
    // The selection is set on the item itself and stays so after the call; other items ignore the
    // argument.
    if (auto* annotation = dynamic_cast<KWB::AnnotationViewItem*>(item))
        annotation->SetSelected(selected);
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

} // namespace KWBTest
} // namespace Corvanta
