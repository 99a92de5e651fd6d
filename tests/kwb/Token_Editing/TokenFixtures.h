#pragma once
// The pages the token tests edit, made by Ghostscript once per process (an
// empty path without it), and the outside readers that judge the results.

#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Token_Editing/PDFPageContentEditor.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWBTest {

// A Letter page of 12-point Helvetica runs and paths, in content order:
// text 0 "Alpha" at (72, 700), 1 "Beta" at (72, 650) (a quote operator),
// 2 "Rotated" at (300, 500) turned by 30 degrees, 3 "Over" at (410, 320);
// vector 0 a red filled rectangle (100, 100, 80 x 60), 1 a CMYK red
// (0 1 1 0) rectangle stroked 2 wide at (300, 100, 80 x 60), 2 a blue line
// dashed [6 3] from (100, 300) to (300, 300), 3 a gray filled rectangle
// (390, 290, 120 x 70); image 0 a 2 x 2 RGB image placed by
// [100 0 0 50 400 300]. The text "Over" lies on the image, which lies on
// the gray rectangle.
QString TokenPagePdf();
// The same page turned by qpdf --rotate=+90.
QString TokenPageRotatedPdf();
// 5,000 runs "w" of 6-point Helvetica in 100 rows of 50, run 50 r + c at
// (20 + 11 c, 20 + 7.5 r), every odd run half a point higher (so that each
// run is one text-showing operator).
QString ManyRunsPdf();

// A Letter page for the wrappers, in content order: text 0 "Alpha" in
// 12-point Helvetica at (72, 700), 1 "Beta" in Times-Roman at (72, 650),
// 2 "ABA" in a Type 3 font of filled squares (20 points) at (72, 600), 3
// "Ab" in Helvetica at (72, 550), all of one text object; vector 0 a curved
// stroke (open: a curve from (100, 400) through the control points
// (150, 450) and (200, 450) to (250, 400), then a line to (300, 350)), 1 a
// filled path of two triangles, subpath 0 closed by h ((100, 200),
// (200, 200), (200, 300)), subpath 1 open ((300, 200), (400, 200),
// (400, 300)). Ghostscript writes the paths under "0.1 0 0 0.1 0 0 cm":
// their operands are ten times these numbers.
QString WrapperPagePdf();
// One stroked path of 100,000 points: (50, 400), then the points
// (50 + 0.005 i, 400 + 10 (i mod 2)) for i = 1 ... 99,999.
QString LongPathPdf();

struct Word {
    QString text;
    QRectF box; // pdftotext's xMin, yMin, xMax, yMax (y down from the page's top)
};
// pdftotext -bbox's words of page 1.
QList<Word> PdftotextWords(const QString& path);
// pdftoppm's 72-dpi RGB render of page 1 (null when it fails).
QImage Pdftoppm(const QString& path);

// The content stream of page 1 as `qpdf --qdf --object-streams=disable`
// writes it (empty when qpdf fails).
QByteArray QdfContent(const QString& path);
// The operators of a content stream with their numeric operands and the
// last name among their operands, in order (strings and arrays skipped).
struct ContentOp {
    QByteArray op;
    QVector<double> operands;
    QByteArray name;
};
QVector<ContentOp> ContentOps(const QByteArray& content);

// The page's content editor over page 1 of `doc`.
std::unique_ptr<KWB::PDFPageContentEditor> EditorOf(KWB::PdfDocument& doc);

using TokenPageTest = GhostscriptFixtureTest<TokenPagePdf>;
using WrapperPageTest = GhostscriptFixtureTest<WrapperPagePdf>;

} // namespace KWBTest
} // namespace Corvanta
