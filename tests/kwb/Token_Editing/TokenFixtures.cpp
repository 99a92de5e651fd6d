/*
 * Builds the PDF pages that the token tests edit and reads results back through outside programs.
 * The page makers hand PostScript and a file name to Ghostscript() and return a path; the turned
 * page is derived from the plain one with qpdf and kept in the fixture directory for later calls.
 * The readers run qpdf, pdftotext and pdftoppm and turn their output into bytes, words with boxes
 * or an image, and ContentOps can then split the stream that QdfContent returns. Failure shows as
 * an empty or null value, so callers have to check the result before they rely on it.
 */
#include "kwb/Token_Editing/TokenFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {

// The tests address tokens by their index in drawing order, so adding or moving a drawing line
// here renumbers the tokens they fetch. The gray rectangle, the image and "Over" must also keep
// their order, because each is painted on top of the one before.
QString TokenPagePdf()
{
    return Ghostscript(QStringLiteral("tokens.pdf"), R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 12 scalefont setfont
0 setgray
72 700 moveto (Alpha) show
72 650 moveto (Beta) show
gsave 300 500 translate 30 rotate 0 0 moveto (Rotated) show grestore
1 0 0 setrgbcolor 100 100 80 60 rectfill
0 1 1 0 setcmykcolor 2 setlinewidth 300 100 80 60 rectstroke
0 0 1 setrgbcolor [6 3] 0 setdash 1 setlinewidth 100 300 moveto 300 300 lineto stroke
[] 0 setdash
0.8 setgray 390 290 120 70 rectfill
gsave 400 300 translate 100 50 scale
2 2 8 [2 0 0 -2 0 2] {<ff000000ff000000ffffffff>} false 3 colorimage
grestore
0 setgray 410 320 moveto (Over) show
showpage
)");
}

QString TokenPageRotatedPdf()
{
    const QString source = TokenPagePdf();
    if (source.isEmpty() || !HasProgram("qpdf"))
        return QString();
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("tokens-rotated.pdf"));
    if (QFileInfo::exists(path))
        return path;
    // qpdf writes under a temporary name and the rename comes only after it succeeds, so the
    // existence check above cannot take a half-written file for a finished one.
    const QString partial = path + QStringLiteral(".part");
    if (!RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+90"), source, partial}) ||
        !QFile::rename(partial, path))
        return QString();
    return path;
}

// Row 1, column 1 (run 51) lands at (20 + 11, 20 + 7.5 + 0.5) = (31, 28).
QString ManyRunsPdf()
{
    return Ghostscript(QStringLiteral("manyruns.pdf"), R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 6 scalefont setfont
0 1 99 { /row exch def
  0 1 49 { /col exch def
    20 col 11 mul add 20 row 7.5 mul add col 2 mod 0.5 mul add moveto (w) show
  } for
} for
showpage
)");
}

// BuildChar pops the font and the character code without looking at them, so A and B draw the same
// square. It is 600 units of 1/1000 wide, which at 20 points makes 12 points, and "ABA" runs from
// x = 72 to 108.
QString WrapperPagePdf()
{
    return Ghostscript(QStringLiteral("wrappers.pdf"), R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/T3 << /FontType 3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000]
  /Encoding 256 array dup 0 1 255 { /.notdef put dup } for pop dup 65 /box put dup 66 /box put
  /BuildChar { pop pop 600 0 0 0 600 600 setcachedevice 0 0 600 600 rectfill } >> definefont pop
0 setgray
/Helvetica findfont 12 scalefont setfont 72 700 moveto (Alpha) show
/Times-Roman findfont 12 scalefont setfont 72 650 moveto (Beta) show
/T3 findfont 20 scalefont setfont 72 600 moveto (ABA) show
/Helvetica findfont 12 scalefont setfont 72 550 moveto (Ab) show
1 setlinewidth
100 400 moveto 150 450 200 450 250 400 curveto 300 350 lineto stroke
100 200 moveto 200 200 lineto 200 300 lineto closepath 300 200 moveto 400 200 lineto 400 300 lineto closepath fill
showpage
)");
}

// The last point, i = 99,999, is (549.995, 410), so the zigzag stays inside the 612-point page
// width.
QString LongPathPdf()
{
    return Ghostscript(QStringLiteral("longpath.pdf"), R"(%!PS
<< /PageSize [612 792] >> setpagedevice
0.2 setlinewidth
50 400 moveto
1 1 99999 { dup 0.005 mul 50 add exch 2 mod 10 mul 400 add lineto } for
stroke
showpage
)");
}

QByteArray QdfContent(const QString& path)
{
    QTemporaryDir dir;
    const QString qdf = dir.filePath(QStringLiteral("page.qdf"));
    if (!RunProgram(QStringLiteral("qpdf"),
                    {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, qdf}))
        return QByteArray();
    QFile file(qdf);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray all = file.readAll();
    // The search starts from the comment that qpdf puts before a page's contents in QDF mode, so
    // streams of other objects earlier in the file are passed over.
    const int marker = all.indexOf("%% Contents for page 1");
    if (marker < 0)
        return QByteArray();
    const int start = all.indexOf("stream\n", marker);
    const int end = all.indexOf("endstream", start);
    if (start < 0 || end < 0)
        return QByteArray();
    // 7 is the length of "stream\n"; the bytes up to "endstream" are returned, including a line
    // break in front of it.
    return all.mid(start + 7, end - start - 7);
}

// Numbers and the latest name pile up until a word that is no number arrives; that word becomes
// the operator, takes them and clears them. "/F1 12 Tf" gives op "Tf", operands {12} and name
// "/F1", slash included. Brackets are stepped over singly, so "[6 3] 0 d" gives the operands 6, 3
// and 0.
QVector<ContentOp> ContentOps(const QByteArray& content)
{
    QVector<ContentOp> ops;
    QVector<double> operands;
    QByteArray name;
    int i = 0;
    const int n = content.size();
    while (i < n) {
        const char c = content[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else if (c == '(') { // a string, skipped whole (escapes and nesting)
            int depth = 0;
            for (; i < n; ++i) {
                // The character after a backslash is passed over, so "\)" does not close the
                // string.
                if (content[i] == '\\') {
                    ++i;
                    continue;
                }
                if (content[i] == '(')
                    ++depth;
                else if (content[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
        } else {
            int j = i;
            while (j < n && !QByteArray(" \n\r\t()[]<>/").contains(content[j]))
                ++j;
            if (j == i) { // a delimiter or a name
                const int begin = i++;
                // The condition tests the first character, so only a name reads on to the next
                // delimiter; a bracket is consumed alone.
                while (c == '/' && i < n && !QByteArray(" \n\r\t()[]<>/").contains(content[i]))
                    ++i;
                if (c == '/')
                    name = content.mid(begin, i - begin);
                continue;
            }
            const QByteArray word = content.mid(i, j - i);
            bool number = false;
            const double value = word.toDouble(&number);
            if (number) {
                operands.append(value);
            } else {
                ops.append({word, operands, name});
                operands.clear();
                name.clear();
            }
            i = j;
        }
    }
    return ops;
}

QList<Word> PdftotextWords(const QString& path)
{
    QList<Word> words;
    QByteArray out;
    // The "-" makes pdftotext write to standard output, which RunProgram collects in `out`.
    if (!RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &out))
        return words;
    // The attributes must come in exactly this order. The text is taken as it stands in the
    // markup, so entities are not decoded.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                                                 "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    auto it = word.globalMatch(QString::fromUtf8(out));
    while (it.hasNext()) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QImage Pdftoppm(const QString& path)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // At 72 dpi one pixel is one point, so a point (x, y) of an unrotated Letter page is found at
    // pixel (x, 792 - y). With -singlefile the output name gets no page number, which is why
    // "page.png" can be opened below.
    if (!RunProgram(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                     QStringLiteral("-singlefile"), QStringLiteral("-png"), path, base}))
        return QImage();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

std::unique_ptr<KWB::PDFPageContentEditor> EditorOf(KWB::PdfDocument& doc)
{
    return std::make_unique<KWB::PDFPageContentEditor>(doc.GetPdfPage(1), nullptr);
}

} // namespace KWBTest
} // namespace Corvanta
