#include "kwb/Token_Editing/TokenFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {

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
    const QString partial = path + QStringLiteral(".part");
    if (!RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+90"), source, partial}) ||
        !QFile::rename(partial, path))
        return QString();
    return path;
}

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

QList<Word> PdftotextWords(const QString& path)
{
    QList<Word> words;
    QByteArray out;
    if (!RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &out))
        return words;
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
