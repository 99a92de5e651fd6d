/*
 * Each reader script is a string constant handed to PythonReader, which runs it on the given paths
 * and returns what it printed as one QString. ReadText and OgrinfoText give the same kind of
 * result from the raw file and from ogrinfo. All of these helpers turn a failure into an empty
 * string, so a test that expects a text to be absent should also check for one that must be
 * present.
 */
#pragma once
// Independent readers of the conversion outputs: each prints the texts (or,
// for images, the sizes) it finds. The Python ones run under /usr/bin/python3
// with the Debian readers (python3-docx, python3-openpyxl, python3-odf,
// python3-ezdxf, python3-pil).

#include "kwb/Conversion/ConversionSupport.h"

#include <QFile>
#include <QString>

namespace Corvanta {
namespace KWBTest {

// Body paragraphs come first and table cells after them, so the output does not follow document
// order. A merged cell is printed once for each grid column it spans.
inline const char* const kDocxReader = "import sys, docx\n"
                                       "d = docx.Document(sys.argv[1])\n"
                                       "for p in d.paragraphs: print(p.text)\n"
                                       "for t in d.tables:\n"
                                       "    for r in t.rows:\n"
                                       "        for c in r.cells: print(c.text)\n";
// Empty cells are dropped before joining, so a row of A, empty, C prints "A C" and the column
// positions are lost.
inline const char* const kXlsxReader = "import sys, openpyxl\n"
                                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                       "for ws in wb.worksheets:\n"
                                       "    for row in ws.iter_rows(values_only=True):\n"
                                       "        print(' '.join(str(v) for v in row if v is not None))\n";
// Only text:p elements are read, at any depth including table cells; headings (text:h) are not
// printed.
inline const char* const kOdfReader = "import sys\n"
                                      "from odf.opendocument import load\n"
                                      "from odf import text, teletype\n"
                                      "d = load(sys.argv[1])\n"
                                      "for p in d.getElementsByType(text.P): print(teletype.extractText(p))\n";
// MTEXT carries inline formatting codes, which plain_text() strips. Text inside block definitions
// is not part of this query.
inline const char* const kDxfReader = "import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "for e in d.modelspace().query('TEXT MTEXT'):\n"
                                      "    print(e.dxf.text if e.dxftype() == 'TEXT' else e.plain_text())\n";
// Each run of character data gets its own line, so a phrase split by inline tags does not appear
// in one piece.
inline const char* const kHtmlReader = "import sys\n"
                                       "from html.parser import HTMLParser\n"
                                       "class P(HTMLParser):\n"
                                       "    def handle_data(self, d): print(d)\n"
                                       "P().feed(open(sys.argv[1], encoding='utf-8', errors='replace').read())\n";
// Per file: width, height, mode, frames and the duration of the first frame
// in milliseconds.
inline const char* const kImageReader = "import sys\n"
                                        "from PIL import Image\n"
                                        "for p in sys.argv[1:]:\n"
                                        "    im = Image.open(p)\n"
                                        "    print(im.size[0], im.size[1], im.mode, getattr(im, 'n_frames', 1), "
                                        "im.info.get('duration', 0))\n";

inline QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The scripts for documents read only sys.argv[1]; kImageReader alone goes through the whole list.
inline QString PythonReader(const char* script, const QStringList& paths)
{
    QByteArray out;
    return Python(QLatin1String(script), paths, &out) ? QString::fromUtf8(out) : QString();
}

inline QString PythonReader(const char* script, const QString& path)
{
    // The explicit list selects the other overload; passing path itself would call this function
    // again.
    return PythonReader(script, QStringList{path});
}

inline QString OgrinfoText(const QString& path)
{
    QByteArray out;
    return RunProgram(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), path}, &out)
               ? QString::fromUtf8(out)
               : QString();
}

} // namespace KWBTest
} // namespace Corvanta
