/*
 * Builds the small PDF pages the tests open in two ways: object lists put together by hand through
 * PageWith and BuildPdf, and PostScript programs run through Ghostscript. Hand-built pages share a
 * skeleton of four objects, so a fixture's own objects start at number 5 and the references
 * written into its strings count on that. Both ways end in a named file in the fixture folder,
 * whose path is returned. ReadPage goes the other way and takes a file apart through qpdf's JSON,
 * so that a test can compare what was written.
 */
#include "kwb/Wrappers/PageFixtures.h"

#include "kwb/Wrappers/DocumentSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {

namespace {

// The dictionary stays open here: PageWith appends the extra entries and the closing brackets. 2 0
// R and 4 0 R hold only while PageWith lists the page tree second and the content fourth.
const char kPage[] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R ";
const std::string kDrawing = "0 0 1 rg 50 50 20 20 re f";

// A catalog (with `catalogExtra`), the page tree, page 3 with `pageExtra`
// and its content 4, then `more` as objects 5 on.
QByteArray PageWith(const std::string& catalogExtra, const std::string& pageExtra, const std::vector<std::string>& more)
{
    // An object's number is its place in this list counted from 1, so inserting or reordering
    // entries would break the references in every fixture. /Length counts the drawing alone, 25
    // bytes, without the newline before endstream.
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        std::string(kPage) + pageExtra + " >>",
        "<< /Length " + std::to_string(kDrawing.size()) + " >>\nstream\n" + kDrawing + "\nendstream"};
    objects.insert(objects.end(), more.begin(), more.end());
    return BuildPdf(objects);
}

} // namespace

// For "form.pdf" the program goes to form.pdf.ps, the output to form.pdf.part and the finished
// file to form.pdf.
QString Ghostscript(const QString& name, const QByteArray& program)
{
    const QString path = QDir(FixtureDir()).filePath(name);
    // This function gives a file its final name only after a successful conversion, so an existing
    // one is taken as complete. It is returned even before Ghostscript is looked for.
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs"))
        return QString();
    const QString source = WriteFixture(name + QStringLiteral(".ps"), program);
    const QString partial = path + QStringLiteral(".part");
    // The conditions run left to right and stop at the first failure, so a failed conversion never
    // gets the final name and a later call tries again.
    if (source.isEmpty() || !PdfFromPostScript(source, partial) || !QFile::rename(partial, path))
        return QString();
    return path;
}

// annotRefs and annots grow together, so one index serves both and follows the order of /Annots.
SavedPage ReadPage(const QString& path)
{
    SavedPage page;
    const QJsonObject json = QpdfJson(path, {QStringLiteral("qpdf")});
    const QJsonObject pages = QpdfObject(json, QpdfCatalog(json).value(QStringLiteral("/Pages")).toString());
    // Only the first entry of the root /Kids is read, which suits a flat page tree. Without any
    // entry the reference is an empty string.
    page.ref = pages.value(QStringLiteral("/Kids")).toArray().at(0).toString();
    // An entry that is not a reference string still takes its place, with an empty reference.
    // /Annots that is missing or not an array gives empty lists.
    for (const QJsonValue& ref : QpdfObject(json, page.ref).value(QStringLiteral("/Annots")).toArray()) {
        page.annotRefs << ref.toString();
        page.annots << QpdfObject(json, ref.toString());
    }
    return page;
}

QString BlankPagePdf()
{
    return WriteFixture(QStringLiteral("blankpage.pdf"), PageWith("", "", {}));
}

QString NotePagePdf()
{
    // List position and object number part ways here: position 2 is the reply, object 8, and
    // position 3 is the widget, object 7. The same widget is the form's only field.
    return WriteFixture(
        QStringLiteral("notepage.pdf"),
        PageWith("/AcroForm << /Fields [7 0 R] >>", "/Annots [5 0 R 6 0 R 8 0 R 7 0 R 9 0 R]",
                 {"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R /Contents (note) /Popup 6 0 R >>",
                  "<< /Type /Annot /Subtype /Popup /Rect [40 10 140 60] /P 3 0 R /Parent 5 0 R >>",
                  "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /Rect [10 100 110 120] /P 3 0 R >>",
                  "<< /Type /Annot /Subtype /Text /Rect [10 40 30 60] /P 3 0 R /Contents (reply) /IRT 5 0 R >>",
                  "<< /Type /Annot /Subtype /Link /Rect [200 200 280 220] /Border [0 0 0] >>"}));
}

QString NoteOnlyPdf()
{
    // Without the widget and the link, the reply becomes object 7, and the catalog has no
    // /AcroForm.
    return WriteFixture(
        QStringLiteral("noteonly.pdf"),
        PageWith("", "/Annots [5 0 R 6 0 R 7 0 R]",
                 {"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R /Contents (note) /Popup 6 0 R >>",
                  "<< /Type /Annot /Subtype /Popup /Rect [40 10 140 60] /P 3 0 R /Parent 5 0 R >>",
                  "<< /Type /Annot /Subtype /Text /Rect [10 40 30 60] /P 3 0 R /Contents (reply) /IRT 5 0 R >>"}));
}

QString FormPdf()
{
    // The names are all declared before the first /PUT, so the dictionaries can refer to each
    // other in either direction. The radio field has no widget of its own: /Fields lists it once
    // while /Annots lists r1 and r2, which makes seven fields but eight widgets. Its /Ff 49152 is
    // 32768 + 16384, and the 32768 bit marks a radio button. The {ThisPage} entry has to come
    // before showpage, which ends the page.
    return Ghostscript(QStringLiteral("form.pdf"), R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 2 2 16 16 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 2 2 16 16 rectstroke [/EP pdfmark
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {r1} /type /dict /OBJ pdfmark
[/_objdef {r2} /type /dict /OBJ pdfmark
[/_objdef {tx} /type /dict /OBJ pdfmark
[/_objdef {cb} /type /dict /OBJ pdfmark
[/_objdef {pb} /type /dict /OBJ pdfmark
[/_objdef {co} /type /dict /OBJ pdfmark
[/_objdef {lb} /type /dict /OBJ pdfmark
[/_objdef {sf} /type /dict /OBJ pdfmark
[{tx} << /Type /Annot /Subtype /Widget /Rect [10 250 110 270] /FT /Tx /T (name) /V (value) /F 4
  /DA (/Helv 10 Tf 0 g) >> /PUT pdfmark
[{cb} << /Type /Annot /Subtype /Widget /Rect [10 220 30 240] /FT /Btn /T (check) /V /Yes /AS /Yes /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> >> /PUT pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /V /One /Kids [{r1} {r2}] >> /PUT pdfmark
[{r1} << /Type /Annot /Subtype /Widget /Parent {radio} /Rect [10 190 30 210] /F 4 /AS /One
  /AP << /N << /One {on} /Off {off} >> >> >> /PUT pdfmark
[{r2} << /Type /Annot /Subtype /Widget /Parent {radio} /Rect [40 190 60 210] /F 4 /AS /Off
  /AP << /N << /Two {on} /Off {off} >> >> >> /PUT pdfmark
[{pb} << /Type /Annot /Subtype /Widget /Rect [10 160 110 180] /FT /Btn /Ff 65536 /T (push) /F 4
  /MK << /CA (Push) >> >> /PUT pdfmark
[{co} << /Type /Annot /Subtype /Widget /Rect [10 130 110 150] /FT /Ch /Ff 131072 /T (combo) /V (x)
  /Opt [(x) (y)] /F 4 >> /PUT pdfmark
[{lb} << /Type /Annot /Subtype /Widget /Rect [10 70 110 120] /FT /Ch /T (list) /V (a) /Opt [(a) (b)]
  /F 4 >> /PUT pdfmark
[{sf} << /Type /Annot /Subtype /Widget /Rect [150 10 250 40] /FT /Sig /T (signature) /F 4 >> /PUT pdfmark
[{ThisPage} << /Annots [{tx} {cb} {r1} {r2} {pb} {co} {lb} {sf}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{tx} {cb} {radio} {pb} {co} {lb} {sf}] /NeedAppearances true
  /DA (/Helv 0 Tf 0 g) >> >> /PUT pdfmark
showpage
)");
}

QString TextPdf()
{
    return Ghostscript(QStringLiteral("threelines.pdf"), R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 12 scalefont setfont
72 700 moveto (First line of text) show
72 650 moveto (Second line) show
200 600 moveto (Third) show
showpage
)");
}

// The last return is the default, so "noft" and any string not compared above it give the same
// page. A null pointer is not allowed, since a std::string is made from it.
QString HostilePdf(const char* kind)
{
    const std::string k = kind;
    // The good note, 5 0 R, stands at position 3, behind null, a number and a string. 99 0 R
    // points nowhere because the objects end at 5.
    if (k == "annots")
        return WriteFixture(QStringLiteral("hostile-annots.pdf"),
                            PageWith("",
                                     "/Annots [null 5 (text) 5 0 R << /Subtype /Text /Rect [0 0 5 5] >> 99 0 R /Name]",
                                     {"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R >>"}));
    if (k == "irt")
        return WriteFixture(QStringLiteral("hostile-irt.pdf"),
                            PageWith("", "/Annots [5 0 R 6 0 R]",
                                     {"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R /IRT 6 0 R >>",
                                      "<< /Type /Annot /Subtype /Text /Rect [40 10 60 30] /P 3 0 R /IRT 5 0 R >>"}));
    // The path down from the field is 5 to 6, then to 7 and back to 5. A walk over /Kids without a
    // check for visited fields would not end.
    if (k == "kids")
        return WriteFixture(
            QStringLiteral("hostile-kids.pdf"),
            PageWith("/AcroForm << /Fields [5 0 R] >>", "/Annots [7 0 R]",
                     {"<< /FT /Tx /T (top) /Kids [6 0 R] >>", "<< /T (middle) /Parent 5 0 R /Kids [7 0 R 5 0 R] >>",
                      "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [10 10 110 30] /P 3 0 R >>"}));
    return WriteFixture(QStringLiteral("hostile-noft.pdf"),
                        PageWith("/AcroForm << /Fields [5 0 R] >>", "/Annots [5 0 R]",
                                 {"<< /Type /Annot /Subtype /Widget /T (noft) /Rect [10 10 110 30] /P 3 0 R >>"}));
}

} // namespace KWBTest
} // namespace Corvanta
