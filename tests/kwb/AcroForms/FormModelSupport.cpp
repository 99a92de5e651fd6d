/*
 * Produces the PDF files the form tests open and offers two independent ways to read a file back:
 * the library's models and qpdf's JSON. One input comes from Ghostscript and the other is written
 * object by object, so neither depends on the code under test. ModelsNamed collects a page's
 * models by name, while QpdfForm keeps one JSON document in which an entry found by name leads on
 * to the widget and field dictionaries. JsonText turns the strings found there into text that can
 * be compared with a getter's result. Two helpers rewrite a file through qpdf's tools and compare
 * renders with stored images.
 */
#include "kwb/AcroForms/FormModelSupport.h"

#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/Wrappers/PdfPage.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {

namespace {

// The parent fields and the form are declared as empty dictionaries first, so that widgets can
// name them as /Parent, and are filled by /PUT once the widgets they list in /Kids exist. The form
// is an object of its own, which makes the catalog's /AcroForm a reference; the tests' lookup of
// the default /DA follows it as one. Changing a name, value or flag here changes what the model
// tests expect.
const char kProgram[] = R"(%!PS
<< /PageSize [500 500] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {cross} /BBox [0 0 20 20] /BP pdfmark 1 0 0 setrgbcolor 2 setlinewidth
  3 3 moveto 17 17 lineto 3 17 moveto 17 3 lineto stroke [/EP pdfmark
[/_objdef {square} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 5 5 10 10 rectfill [/EP pdfmark
[/_objdef {off20} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {person} /type /dict /OBJ pdfmark
[/_objdef {trio} /type /dict /OBJ pdfmark
[/_objdef {sticky} /type /dict /OBJ pdfmark
[/_objdef {unison} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {t1} /Rect [20 460 180 480] /Subtype /Widget /FT /Tx /T (plain) /TU (Plain tip) /V (hello) /F 4
  /DA (/Helv 10 Tf 0 0 1 rg) /ANN pdfmark
[/_objdef {t2} /Rect [20 400 180 450] /Subtype /Widget /FT /Tx /Ff 4096 /T (notes) /V (line one) /F 4
  /DA (/Helv 9 Tf 0 g) /ANN pdfmark
[/_objdef {t3} /Rect [20 370 180 390] /Subtype /Widget /FT /Tx /Ff 8192 /T (secret) /F 4
  /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t4} /Rect [20 340 180 360] /Subtype /Widget /FT /Tx /MaxLen 5 /T (short) /F 4
  /DA (/Helv 12 Tf 0 g) /ANN pdfmark
[/_objdef {t5} /Rect [20 310 180 330] /Subtype /Widget /Parent {person} /T (first) /F 4 /ANN pdfmark
[/_objdef {c1} /Rect [220 460 240 480] /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /F 4
  /AP << /N << /On {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {c2} /Rect [220 430 240 450] /Subtype /Widget /Parent {trio} /AS /Off /F 4
  /AP << /N << /A {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {c3} /Rect [250 430 270 450] /Subtype /Widget /Parent {trio} /AS /B /F 4
  /AP << /N << /B {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {c4} /Rect [280 430 300 450] /Subtype /Widget /Parent {trio} /AS /Off /F 4
  /AP << /N << /C {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {s1} /Rect [220 390 240 410] /Subtype /Widget /Parent {sticky} /AS /X /F 4
  /AP << /N << /X {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {s2} /Rect [250 390 270 410] /Subtype /Widget /Parent {sticky} /AS /Off /F 4
  /AP << /N << /Y {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {u1} /Rect [220 350 240 370] /Subtype /Widget /Parent {unison} /AS /Off /F 4
  /AP << /N << /Same {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {u2} /Rect [250 350 270 370] /Subtype /Widget /Parent {unison} /AS /Off /F 4
  /AP << /N << /Same {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {u3} /Rect [280 350 300 370] /Subtype /Widget /Parent {unison} /AS /Off /F 4
  /AP << /N << /Other {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {co} /Rect [220 300 360 320] /Subtype /Widget /FT /Ch /Ff 393216 /T (combo) /TU (Pick one)
  /Opt [(a) [(2) (b)]] /V (a) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {li} /Rect [220 200 360 280] /Subtype /Widget /FT /Ch /Ff 2097152 /T (list)
  /Opt [(x) (y) [(3) (zed)]] /V [(x)] /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {pb} /Rect [20 200 120 230] /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /F 4
  /DA (/Helv 10 Tf 0 g) /MK << /BG [0.8] /BC [0] /CA (Go) /AC (Going) >> /ANN pdfmark
[{person} << /FT /Tx /T (person) /DA (/Helv 10 Tf 0 g) /Kids [{t5}] >> /PUT pdfmark
[{trio} << /FT /Btn /T (trio) /V /B /Kids [{c2} {c3} {c4}] >> /PUT pdfmark
[{sticky} << /FT /Btn /Ff 49152 /T (sticky) /V /X /Kids [{s1} {s2}] >> /PUT pdfmark
[{unison} << /FT /Btn /Ff 33587200 /T (unison) /V /Off /Kids [{u1} {u2} {u3}] >> /PUT pdfmark
[{form} << /Fields [{t1} {t2} {t3} {t4} {person} {c1} {trio} {sticky} {unison} {co} {li} {pb}]
  /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >> >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)";

// The name is asked of each concrete model type in turn, so a new kind of field needs a branch
// here before ModelsNamed can find it. A model of another kind yields a null string, which equals
// no non-empty name.
QString NameOf(const KWB::AcroFormPtr& model)
{
    using namespace KWB;
    if (auto m = std::dynamic_pointer_cast<TextAcroForm>(model))
        return m->GetName();
    if (auto m = std::dynamic_pointer_cast<CheckBoxAcroForm>(model))
        return m->GetName();
    if (auto m = std::dynamic_pointer_cast<RadioButtonAcroForm>(model))
        return m->GetName();
    if (auto m = std::dynamic_pointer_cast<ComboBoxAcroForm>(model))
        return m->GetName();
    if (auto m = std::dynamic_pointer_cast<ListBoxAcroForm>(model))
        return m->GetName();
    if (auto m = std::dynamic_pointer_cast<PushButtonAcroForm>(model))
        return m->GetName();
    return QString();
}

} // namespace

QString FormModelsPdf()
{
    return Ghostscript(QStringLiteral("form-models.pdf"), kProgram);
}

QString HostileFormsPdf()
{
    // The option list is built as text, "[(o0) (o1) ... ]", and pasted into the list box
    // dictionary below.
    std::string many = "[";
    for (int i = 0; i < 100000; ++i)
        many += "(o" + std::to_string(i) + ") ";
    many += "]";
    const std::string widget = "/Type /Annot /Subtype /Widget /P 3 0 R /F 4 /DA (/Helv 10 Tf 0 g) ";
    // The position in this vector is the object number, counted from 1: the catalog is 1, "loop"
    // is 5 and the font is 14. An object inserted in the middle shifts the later ones, so the
    // references in /Fields, /Annots and /Font would have to follow. Object 6 is the other half of
    // the /Parent loop and no annotation itself.
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R] "
        "/DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 14 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
        "/Annots [5 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R] >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< " + widget + "/FT /Tx /T (loop) /Parent 6 0 R /Rect [10 10 110 30] >>",
        "<< /T (up) /Parent 5 0 R /Kids [5 0 R] >>",
        "<< " + widget + "/FT /Tx /T (strings) /Rect [(a) (b) (c) (d)] >>",
        "<< " + widget + "/FT /Tx /T (huge) /V (big) /Rect [0 0 1e9 1e9] >>",
        "<< " + widget + "/FT /Ch /T (many) /Rect [10 40 110 100] /Opt " + many + " >>",
        "<< " + widget + "/FT /Tx /T (dictv) /Rect [10 110 110 130] /V << /A 1 >> >>",
        "<< " + widget + "/FT /Btn /T (allflags) /Rect [120 10 140 30] /Ff -1 >>",
        "<< " + widget + "/FT /Tx /T (norect) /V (x) >>",
        "<< " + widget + "/FT /Btn /Ff 65536 /T (bare) /Rect [120 40 200 60] >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    return WriteFixture(QStringLiteral("form-hostile.pdf"), BuildPdf(objects));
}

QList<KWB::AcroFormPtr> ModelsNamed(KWB::PdfPage& page, const QString& name)
{
    QList<KWB::AcroFormPtr> found;
    const quint32 count = page.GetNumberOfFormFields();
    for (quint32 i = 0; i < count; ++i) {
        // The try block is inside the loop so that a field which throws is passed over and the
        // fields after it are still examined.
        try {
            const KWB::AcroFormPtr model = page.GetFormField(i);
            if (model && NameOf(model) == name)
                found << model;
        } catch (const KWB::Error&) {
            // a field that cannot be read (a /Parent loop) is no match
        }
    }
    return found;
}

// Runs qpdf once and keeps the result; the lookups below read this copy, so a file changed
// afterwards needs a new QpdfForm.
QpdfForm::QpdfForm(const QString& path) : json(QpdfJson(path, {QStringLiteral("acroform"), QStringLiteral("qpdf")})) {}

QList<QJsonObject> QpdfForm::Entries(const QString& name) const
{
    // A missing key turns into an empty object or array on the way down, so a file without a form
    // gives an empty list and no error.
    QList<QJsonObject> entries;
    for (const QJsonValue& v :
         json.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray())
        if (v.toObject().value(QStringLiteral("fullname")).toString() == name)
            entries << v.toObject();
    return entries;
}

QJsonObject QpdfForm::Widget(const QJsonObject& entry) const
{
    // The acroform entry holds a reference to the annotation, not its contents; the dictionary
    // itself comes from the "qpdf" part of the same JSON.
    return Object(entry.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("object")).toString());
}

QJsonObject QpdfForm::Field(const QJsonObject& entry) const
{
    const QJsonObject widget = Widget(entry);
    // A /T marks a widget merged with its field, as in "plain". The widgets of "trio" have none,
    // so their parent is the field. "person.first" has both /T and /Parent and is returned itself,
    // without the /FT and /DA it inherits.
    if (widget.contains(QStringLiteral("/T")))
        return widget;
    return Object(entry.value(QStringLiteral("parent")).toString());
}

namespace {

// PDFDocEncoding: Latin-1 but for 0x80 to 0xA0.
QString FromPdfDocEncoding(const QByteArray& bytes)
{
    // Indexed by byte - 0x80: the 33 entries cover 0x80 to 0xA0, both ends included.
    static const ushort kHigh[33] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                     0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                     0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                     0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD, 0x20AC};
    QString out;
    for (const char c : bytes) {
        // Plain char may be signed, in which case a byte from 0x80 up would be negative and miss
        // the range test; the cast prevents that.
        const uchar b = uchar(c);
        out += b >= 0x80 && b <= 0xA0 ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace

QString JsonText(const QJsonValue& value)
{
    // The prefix decides the reading. "u:" is tested before the slash, so the text "u:/x" keeps
    // its slash and gives "/x", while the name "/On" gives "On". An object reference or a number
    // matches no branch and gives an empty string.
    const QString text = value.toString();
    if (text.startsWith(QLatin1String("u:")))
        return text.mid(2);
    if (text.startsWith(QLatin1String("b:"))) {
        const QByteArray bytes = QByteArray::fromHex(text.mid(2).toLatin1());
        // Bytes that start with FE FF are UTF-16BE, the others PDFDocEncoding. "b:feff00410042"
        // has the pairs 00 41 and 00 42 after the mark and gives "AB".
        if (!bytes.startsWith("\xfe\xff"))
            return FromPdfDocEncoding(bytes);
        QString out;
        // Starts after the two mark bytes; the i + 1 bound leaves out an odd last byte instead of
        // reading past the end.
        for (int i = 2; i + 1 < bytes.size(); i += 2)
            out += QChar(ushort((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        return out;
    }
    if (text.startsWith(QLatin1Char('/')))
        return text.mid(1);
    return QString();
}

QString WithoutNeedAppearances(const QString& path, const QString& target)
{
    QByteArray qdf;
    const QString expanded = target + QStringLiteral(".qdf");
    // The expanded form without object streams keeps the dictionaries as plain text, which the
    // byte replacement below depends on.
    if (!RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path,
                                             expanded}))
        return QString();
    QFile in(expanded);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = in.readAll();
    // "false" is one byte longer than "true", so each replacement shifts the offsets after it. A
    // file without the key passes through this step unchanged and is still returned as a copy.
    bytes.replace("/NeedAppearances true", "/NeedAppearances false");
    QFile out(target + QStringLiteral(".edited"));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    // Closing flushes the edited bytes to disk before fix-qdf opens the file by name.
    out.close();
    // fix-qdf recalculates the cross-reference table and stream lengths for the edited text and
    // prints the result, which is caught in qdf and written to the target.
    if (!RunProgram(QStringLiteral("fix-qdf"), {target + QStringLiteral(".edited")}, &qdf))
        return QString();
    QFile fixed(target);
    if (!fixed.open(QIODevice::WriteOnly) || fixed.write(qdf) != qdf.size())
        return QString();
    return target;
}

void ExpectFormGolden(const QImage& image, const QString& name)
{
    const QString outDir = QStringLiteral(CORVANTA_BINARY_DIR "/kwb-form-items");
    QDir().mkpath(outDir);
    // The render is saved before the golden image is loaded, so it is there to look at even when
    // the golden is missing. The name is the file name in both folders, so two calls with one name
    // overwrite each other's render.
    image.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    const QString goldenPath = QStringLiteral(CORVANTA_TEST_DATA "/kwb/FormItems/") + name + QStringLiteral(".png");
    QImage golden;
    // ASSERT leaves this function alone, not the calling test: a loop over several states goes on
    // with the next one.
    ASSERT_TRUE(golden.load(goldenPath)) << goldenPath.toStdString();
    const TestSupport::Comparison c =
        TestSupport::CompareImages(ToTestImage(image), ToTestImage(golden), 32, 0.002, 0.001);
    EXPECT_TRUE(c.sameSize) << name.toStdString();
    EXPECT_TRUE(c.agrees) << name.toStdString() << ": " << c.differing << " pixels differ; see "
                          << outDir.toStdString();
}

} // namespace KWBTest
} // namespace Corvanta
