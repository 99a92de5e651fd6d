// A form filled in folivex's real main window, offscreen: the document is
// opened through the main controller (which puts it in the conversion mode
// as for any opened PDF), every field is reached with clicks and keys sent to
// the document view's viewport, the file is saved with Control+S, and the
// saved file is read by qpdf, pypdf, pdftk and pdftoppm.
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/ComboBoxFormFieldItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/AcroForms/TextEditFormFieldItem.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/MainTabBar.h"
#include "KWB/Widgets/SpinBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

namespace Corvanta {
namespace KWBTest {
namespace {

class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

// Two pages of 500 x 500. Page 1: text "name", multi-line "notes", comb
// "code" (6 cells), check box "agree", radios "color" Red and Green, an
// editable combo box "pick", a multiple-choice list "many", a read-only
// text "fixed" and a push button "go" whose action opens a web address.
// Page 2: the radio "color" Blue and a text "city". Check boxes and radios
// carry appearance states; the text fields none.
const char kForm[] = R"(%!PS
<< /PageSize [500 500] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {zadb} /type /dict /OBJ pdfmark
[{zadb} << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >> /PUT pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 setgray 3 setlinewidth
  4 4 moveto 16 16 lineto 4 16 moveto 16 4 lineto stroke 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 setlinewidth 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {dot} /BBox [0 0 20 20] /BP pdfmark 0 setgray 5 5 10 10 rectfill 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {color} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {w1} /Rect [20 440 220 460] /Subtype /Widget /FT /Tx /T (name) /F 4 /DA (/Helv 12 Tf 0 g)
  /MK << /BC [0] >> /ANN pdfmark
[/_objdef {w2} /Rect [20 360 220 430] /Subtype /Widget /FT /Tx /Ff 4096 /T (notes) /F 4 /DA (/Helv 10 Tf 0 g)
  /ANN pdfmark
[/_objdef {w3} /Rect [20 320 200 340] /Subtype /Widget /FT /Tx /Ff 16777216 /MaxLen 6 /T (code) /F 4
  /DA (/Helv 12 Tf 0 g) /ANN pdfmark
[/_objdef {w4} /Rect [250 440 270 460] /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r1} /Rect [250 400 270 420] /Subtype /Widget /Parent {color} /AS /Off /F 4
  /AP << /N << /Red {dot} /Off {off} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [280 400 300 420] /Subtype /Widget /Parent {color} /AS /Off /F 4
  /AP << /N << /Green {dot} /Off {off} >> >> /ANN pdfmark
[/_objdef {w5} /Rect [250 320 400 340] /Subtype /Widget /FT /Ch /Ff 393216 /T (pick) /F 4
  /Opt [(one) (two) (three)] /V (one) /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {w6} /Rect [250 200 400 300] /Subtype /Widget /FT /Ch /Ff 2097152 /T (many) /F 4
  /Opt [(red) (green) (blue)] /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {w7} /Rect [20 280 200 300] /Subtype /Widget /FT /Tx /Ff 1 /T (fixed) /V (locked) /F 4
  /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {w8} /Rect [20 200 120 230] /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /F 4
  /DA (/Helv 10 Tf 0 g) /MK << /BG [0.8] /BC [0] /CA (Go) >>
  /A << /S /URI /URI (http://example.com/form) >> /ANN pdfmark
showpage
[/_objdef {r3} /Rect [250 400 270 420] /Subtype /Widget /Parent {color} /AS /Off /F 4
  /AP << /N << /Blue {dot} /Off {off} >> >> /ANN pdfmark
[/_objdef {w9} /Rect [20 440 220 460] /Subtype /Widget /FT /Tx /T (city) /F 4 /DA (/Helv 12 Tf 0 g)
  /ANN pdfmark
[{color} << /FT /Btn /Ff 49152 /T (color) /V /Off /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
[{form} << /Fields [{w1} {w2} {w3} {w4} {color} {w5} {w6} {w7} {w8} {w9}]
  /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} /ZaDb {zadb} >> >> >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)";

// One page of 500 x 500: a drop-down "pick" on its third option whose /I
// names it too, as another producer writes it (the field a parent of its
// widget), a check box "agree" and a radio group "color" of two buttons,
// all off, beside an editable combo box holding a typed value, a list of
// two choices and a multi-line text; the form asks for appearances.
const char kChoiceForm[] = R"(%!PS
<< /PageSize [500 500] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 setgray 3 setlinewidth
  4 4 moveto 16 16 lineto 4 16 moveto 16 4 lineto stroke 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 setlinewidth 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {dot} /BBox [0 0 20 20] /BP pdfmark 0 setgray 5 5 10 10 rectfill 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {color} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {pick} /type /dict /OBJ pdfmark
[/_objdef {w1} /Rect [20 440 220 460] /Subtype /Widget /Parent {pick} /F 4 /ANN pdfmark
[{pick} << /FT /Ch /Ff 131072 /T (pick) /Opt [(Lorem) (Ipsum) (Dolor) (Sit)] /V (Dolor) /I [2]
  /DA (/Helv 10 Tf 0 g) /Kids [{w1}] >> /PUT pdfmark
[/_objdef {w2} /Rect [250 440 270 460] /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r1} /Rect [250 400 270 420] /Subtype /Widget /Parent {color} /AS /Off /F 4
  /AP << /N << /Red {dot} /Off {off} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [280 400 300 420] /Subtype /Widget /Parent {color} /AS /Off /F 4
  /AP << /N << /Green {dot} /Off {off} >> >> /ANN pdfmark
[/_objdef {w3} /Rect [20 360 220 380] /Subtype /Widget /FT /Ch /Ff 393216 /T (typed) /F 4
  /Opt [(one) (two)] /V (own) /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {w4} /Rect [20 260 220 340] /Subtype /Widget /FT /Ch /Ff 2097152 /T (many) /F 4
  /Opt [(red) (green) (blue)] /V [(red) (blue)] /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {w5} /Rect [250 260 450 340] /Subtype /Widget /FT /Tx /Ff 4096 /T (notes) /F 4 /V (two\nlines)
  /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[{color} << /FT /Btn /Ff 49152 /T (color) /V /Off /Kids [{r1} {r2}] >> /PUT pdfmark
[{form} << /Fields [{pick} {w2} {color} {w3} {w4} {w5}] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >>
  /NeedAppearances true >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)";

// One page of 500 x 500: a text field "shared" with two widgets, a check
// box "twice" with two widgets that share their on state, and, without any
// appearance, a radio group "bare" of three widgets and a check box "plain".
const char kWidgetsForm[] = R"(%!PS
<< /PageSize [500 500] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 setgray 3 setlinewidth
  4 4 moveto 16 16 lineto 4 16 moveto 16 4 lineto stroke 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 setlinewidth 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {shared} /type /dict /OBJ pdfmark
[/_objdef {twice} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {s1} /Rect [20 440 260 460] /Subtype /Widget /Parent {shared} /F 4 /ANN pdfmark
[/_objdef {s2} /Rect [20 300 260 320] /Subtype /Widget /Parent {shared} /F 4 /ANN pdfmark
[/_objdef {c1} /Rect [300 440 320 460] /Subtype /Widget /Parent {twice} /AS /Off /F 4
  /AP << /N << /On {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {c2} /Rect [300 300 320 320] /Subtype /Widget /Parent {twice} /AS /Off /F 4
  /AP << /N << /On {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {bare} /type /dict /OBJ pdfmark
[/_objdef {b1} /Rect [20 200 40 220] /Subtype /Widget /Parent {bare} /F 4 /ANN pdfmark
[/_objdef {b2} /Rect [60 200 80 220] /Subtype /Widget /Parent {bare} /F 4 /ANN pdfmark
[/_objdef {b3} /Rect [100 200 120 220] /Subtype /Widget /Parent {bare} /F 4 /ANN pdfmark
[/_objdef {plain} /Rect [300 200 320 220] /Subtype /Widget /FT /Btn /T (plain) /V /Off /F 4 /ANN pdfmark
[{shared} << /FT /Tx /T (shared) /DA (/Helv 12 Tf 0 g) /Kids [{s1} {s2}] >> /PUT pdfmark
[{twice} << /FT /Btn /T (twice) /V /Off /Kids [{c1} {c2}] >> /PUT pdfmark
[{bare} << /FT /Btn /Ff 49152 /T (bare) /V /Off /Kids [{b1} {b2} {b3}] >> /PUT pdfmark
[{form} << /Fields [{shared} {twice} {bare} {plain}] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >> >>
  /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)";

// One page of 300 x 300 whose form has no default resources, as
// Ghostscript's pdfmark forms often come: a text field "name" holding
// "value", a radio group "radio" of two buttons with their own looks (One
// selected), a combo box "combo" showing "x" and a push button "push"
// captioned "Push"; only the radio buttons have appearances.
const char kBareForm[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 2 2 16 16 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 2 2 16 16 rectstroke [/EP pdfmark
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {tx} /Rect [10 250 150 270] /Subtype /Widget /FT /Tx /T (name) /V (value) /F 4 /DA (/Helv 12 Tf 0 g)
  /ANN pdfmark
[/_objdef {r1} /Rect [10 200 30 220] /Subtype /Widget /Parent {radio} /F 4 /AS /One
  /AP << /N << /One {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [40 200 60 220] /Subtype /Widget /Parent {radio} /F 4 /AS /Off
  /AP << /N << /Two {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {co} /Rect [10 150 150 170] /Subtype /Widget /FT /Ch /Ff 131072 /T (combo) /V (x) /Opt [(x) (y)] /F 4
  /DA (/Helv 12 Tf 0 g) /ANN pdfmark
[/_objdef {pb} /Rect [10 100 110 120] /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /F 4 /DA (/Helv 12 Tf 0 g)
  /MK << /CA (Push) >> /ANN pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /V /One /Kids [{r1} {r2}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{tx} {radio} {co} {pb}] /DA (/Helv 0 Tf 0 g) >> >> /PUT pdfmark
showpage
)";

// One page of 300 x 300 whose /Fields lists, besides the text fields
// "name" and "after", a radio group "pick" without /Kids and its two
// buttons (each naming it as /Parent, with looks of their own, One
// selected), and a text field "pair" beside its only widget: other readers
// take each button as a field under the group and the widget as its
// field's; the group itself (no kids, no widget) holds nothing to fill.
const char kOddFieldsForm[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 2 2 16 16 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 2 2 16 16 rectstroke [/EP pdfmark
[/_objdef {pick} /type /dict /OBJ pdfmark
[/_objdef {pair} /type /dict /OBJ pdfmark
[/_objdef {tx} /Rect [10 250 150 270] /Subtype /Widget /FT /Tx /T (name) /F 4 /DA (/Helv 12 Tf 0 g) /ANN pdfmark
[/_objdef {p1} /Rect [10 200 30 220] /Subtype /Widget /Parent {pick} /F 4 /AS /One
  /AP << /N << /One {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {p2} /Rect [40 200 60 220] /Subtype /Widget /Parent {pick} /F 4 /AS /Off
  /AP << /N << /Two {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {pw} /Rect [10 150 150 170] /Subtype /Widget /Parent {pair} /F 4 /ANN pdfmark
[/_objdef {af} /Rect [10 100 150 120] /Subtype /Widget /FT /Tx /T (after) /F 4 /DA (/Helv 12 Tf 0 g) /ANN pdfmark
[{pick} << /FT /Btn /Ff 49152 /T (pick) /V /One >> /PUT pdfmark
[{pair} << /FT /Tx /T (pair) /DA (/Helv 12 Tf 0 g) /Kids [{pw}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{tx} {pick} {p1} {p2} {pw} {pair} {af}] /DA (/Helv 0 Tf 0 g) >> >> /PUT pdfmark
showpage
)";

// pypdf's fields of a file: name to value as text ("" for none, a list
// joined by "|").
QMap<QString, QString> PypdfFields(const QString& path)
{
    const char script[] = R"(import json, sys
from pypdf import PdfReader
out = {}
for name, field in (PdfReader(sys.argv[1]).get_fields() or {}).items():
    v = field.get('/V')
    if v is None:
        out[name] = ''
    elif isinstance(v, list):
        out[name] = '|'.join(str(x) for x in v)
    else:
        out[name] = str(v)
print(json.dumps(out))
)";
    QByteArray output;
    QMap<QString, QString> fields;
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path},
                    &output)) {
        ADD_FAILURE() << "pypdf failed: " << output.constData();
        return fields;
    }
    const QJsonObject json = QJsonDocument::fromJson(output.trimmed().split('\n').last()).object();
    for (auto it = json.begin(); it != json.end(); ++it)
        fields.insert(it.key(), it.value().toString());
    return fields;
}

// pdftk's dump of the fields: name to its values joined by "|".
QMap<QString, QString> PdftkFields(const QString& path)
{
    QByteArray output;
    QMap<QString, QString> fields;
    if (!RunProgram(QStringLiteral("pdftk"), {path, QStringLiteral("dump_data_fields_utf8")}, &output)) {
        ADD_FAILURE() << "pdftk failed: " << output.constData();
        return fields;
    }
    QString name;
    QStringList values;
    const auto flush = [&] {
        if (!name.isEmpty())
            fields.insert(name, values.join(QLatin1Char('|')));
        name.clear();
        values.clear();
    };
    // A multi-line value goes on over the lines up to the next key.
    bool inValue = false;
    for (const QByteArray& raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line == QLatin1String("---")) {
            flush();
            inValue = false;
        } else if (line.startsWith(QLatin1String("FieldName: "))) {
            name = line.mid(11);
            inValue = false;
        } else if (line.startsWith(QLatin1String("FieldValue: "))) {
            values << line.mid(12);
            inValue = true;
        } else if (line.startsWith(QLatin1String("Field"))) {
            inValue = false;
        } else if (inValue && !values.isEmpty()) {
            values.last() += QLatin1Char('\n') + line;
        }
    }
    flush();
    return fields;
}

// pdftoppm's (or mutool's) render of page `page` at 72 dpi in gray.
QImage Render72(const QString& path, int page, const QString& dir, bool mutool = false)
{
    const QString base = QDir(dir).filePath(QStringLiteral("r%1-%2").arg(page).arg(QFileInfo(path).baseName()));
    if (mutool) {
        const QString png = base + QStringLiteral("-mutool.png");
        if (!RunProgram(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-r"), QStringLiteral("72"),
                                                   QStringLiteral("-o"), png, path, QString::number(page)}))
            return QImage();
        return QImage(png).convertToFormat(QImage::Format_Grayscale8);
    }
    if (!RunProgram(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QStringLiteral("-png"),
                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), path, base}))
        return QImage();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The pixels inside a /Rect (PDF units, page height `height`) that differ.
int ChangedPixels(const QImage& a, const QImage& b, const QRectF& rect, double height)
{
    int changed = 0;
    for (int y = int(height - rect.bottom()) + 1; y < int(height - rect.top()) - 1; ++y)
        for (int x = int(rect.left()) + 1; x < int(rect.right()) - 1; ++x)
            if (x < a.width() && y < a.height() && x < b.width() && y < b.height() &&
                qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40)
                ++changed;
    return changed;
}

// The widgets of a file in page order, by pypdf: the field's full name,
// the page, the /Rect and the top of the page's media box.
struct WidgetBox {
    QString name;
    int page = 0;
    QRectF rect; // x1 y1 as the rectangle's left and top, then its size
    double top = 0;
};
QList<WidgetBox> Widgets(const QString& path)
{
    const char script[] = R"(import json, sys
from pypdf import PdfReader
out = []
for i, page in enumerate(PdfReader(sys.argv[1]).pages):
    for a in page.get('/Annots') or []:
        a = a.get_object()
        if a.get('/Subtype') != '/Widget':
            continue
        names, f = [], a
        while f is not None:
            if '/T' in f:
                names.insert(0, str(f['/T']))
            f = f.get('/Parent')
            f = f.get_object() if f is not None else None
        r = [float(v) for v in a['/Rect']]
        out.append({'name': '.'.join(names), 'page': i + 1, 'rect': [min(r[0], r[2]), min(r[1], r[3]),
                    abs(r[2] - r[0]), abs(r[3] - r[1])], 'top': float(page.mediabox.top)})
print(json.dumps(out))
)";
    QByteArray output;
    QList<WidgetBox> widgets;
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path},
                    &output)) {
        ADD_FAILURE() << "pypdf failed: " << output.constData();
        return widgets;
    }
    for (const QJsonValue& v : QJsonDocument::fromJson(output.trimmed().split('\n').last()).array()) {
        const QJsonObject o = v.toObject();
        const QJsonArray r = o.value(QStringLiteral("rect")).toArray();
        widgets.append(WidgetBox{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("page")).toInt(),
                                 QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble()),
                                 o.value(QStringLiteral("top")).toDouble()});
    }
    return widgets;
}

// Writer's PDF export of an HTML form (text fields, a check box, two radio
// buttons, a drop-down; Writer lays them out on two pages); empty without
// LibreOffice.
QString LibreOfficeForm()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("lo-form.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("soffice"))
        return QString();
    const QString work =
        QDir(FixtureDir()).filePath(QStringLiteral("lo-form-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(work))
        return QString();
    const QString html = QDir(work).filePath(QStringLiteral("form.html"));
    QFile file(html);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<html><body><form>\n"
               "<p>Name <input type=\"text\" name=\"fullname\" size=\"30\"></p>\n"
               "<p>Agree <input type=\"checkbox\" name=\"agree\" value=\"yes\"></p>\n"
               "<p>Size <input type=\"radio\" name=\"size\" value=\"S\"> S "
               "<input type=\"radio\" name=\"size\" value=\"L\"> L</p>\n"
               "<p>Town <select name=\"town\"><option>Oslo</option><option>Rome</option></select></p>\n"
               "<p>Note <input type=\"text\" name=\"note\" size=\"40\"></p>\n"
               "</form></body></html>\n");
    file.close();
    if (!RunSoffice(QDir(work).filePath(QStringLiteral("profile")),
                    {QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), work, html}))
        return QString();
    if (!QFile::rename(QDir(work).filePath(QStringLiteral("form.pdf")), path))
        return QString();
    return path;
}

class FormFillingWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* program : {"gs", "qpdf", "pdftk", "pdftoppm", "mutool"})
            if (!HasProgram(program))
                GTEST_SKIP() << program << " missing";
        QByteArray out;
        if (!RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pypdf")},
                        &out))
            GTEST_SKIP() << "python3-pypdf missing";
        ASSERT_TRUE(m_dir.isValid());
    }

    // Opens a copy of `source` in the main window and waits for the first
    // page's fields.
    bool OpenForm(const QString& source)
    {
        m_unfilled = m_dir.filePath(QStringLiteral("unfilled.pdf"));
        m_path = m_dir.filePath(QStringLiteral("form.pdf"));
        if (!QFile::copy(source, m_unfilled) || !QFile::copy(source, m_path))
            return false;
        if (!OpenInShownWindow(m_path))
            return false;
        m_view = Tabs()->GetDocView(0);
        return m_view && WaitFor([this] { return !Items(1).isEmpty(); });
    }

    QList<KWB::ProxyFormFieldItem*> Items(quint32 pageNo) const
    {
        QList<KWB::ProxyFormFieldItem*> items;
        KWB::MainDocViewPageItem* page = m_view ? m_view->GetPageItem(pageNo) : nullptr;
        if (KWB::FormFieldsControler* controller = page ? page->GetFormFieldsControler() : nullptr)
            for (KWB::ProxyFormFieldItem* item : controller->GetFormFieldItems())
                if (item)
                    items << item;
        return items;
    }
    // The nth item of field `name` on page `pageNo`, or on any page in page
    // order for 0.
    KWB::ProxyFormFieldItem* Field(quint32 pageNo, const QString& name, int nth = 0) const
    {
        const quint32 first = pageNo ? pageNo : 1;
        const quint32 last = pageNo ? pageNo : m_view->GetPageCount();
        for (quint32 p = first; p <= last; ++p)
            for (KWB::ProxyFormFieldItem* item : Items(p))
                if (NameOf(item) == name && nth-- == 0)
                    return item;
        QStringList names;
        for (quint32 p = first; p <= last; ++p)
            for (KWB::ProxyFormFieldItem* item : Items(p))
                names << NameOf(item);
        ADD_FAILURE() << "no field " << name.toStdString() << " on page " << pageNo << " of "
                      << names.join(QLatin1Char(',')).toStdString();
        return nullptr;
    }
    // A field's name; the buttons of a radio group or check box by their
    // field's full name (their widgets may have no name of their own).
    static QString NameOf(KWB::ProxyFormFieldItem* item)
    {
        if (auto* radio = qobject_cast<KWB::RadioButtonFormFieldItem*>(item))
            return radio->GetGroupName();
        if (auto* check = qobject_cast<KWB::CheckBoxFormFieldItem*>(item))
            return check->GetGroupName();
        return item->GetName();
    }
    QWidget* Viewport() const { return m_view->GetGraphicsView()->viewport(); }
    // Scrolls the view, where needed, until the whole item is inside the
    // viewport; the item's box in viewport pixels.
    QRect ShowItem(KWB::ProxyFormFieldItem* item)
    {
        QGraphicsView* view = m_view->GetGraphicsView();
        const auto shown = [&] { return view->mapFromScene(item->sceneBoundingRect()).boundingRect(); };
        if (!Viewport()->rect().contains(shown())) {
            auto* page = qobject_cast<KWB::MainDocViewPageItem*>(item->GetControler()->GetPageItem());
            // The top of the field a little below the top of the view.
            const QRectF user = page->MapToUserSpace(item->mapRectToItem(page, item->boundingRect()));
            m_view->GoTo(page->GetPageNo(), QPointF(0, std::max(user.top(), user.bottom()) + 20));
            QApplication::processEvents();
        }
        return shown();
    }
    // Brings the item into the viewport and clicks into it at `at` (0..1
    // of its width and height), as the user would.
    void ClickAt(KWB::ProxyFormFieldItem* item, QPointF at = QPointF(0.5, 0.5), Qt::KeyboardModifiers mods = {})
    {
        ASSERT_NE(item, nullptr);
        ShowItem(item);
        QGraphicsView* view = m_view->GetGraphicsView();
        const QRectF box = item->boundingRect();
        const QPoint point = view->mapFromScene(
            item->mapToScene(QPointF(box.left() + box.width() * at.x(), box.top() + box.height() * at.y())));
        ASSERT_TRUE(Viewport()->rect().contains(point)) << item->GetName().toStdString();
        QTest::mouseClick(Viewport(), Qt::LeftButton, mods, point);
        QApplication::processEvents();
    }
    QWidget* KeyTarget() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : Viewport();
    }
    // Keys as the window system sends them; a letter beyond ASCII comes as
    // its text with no key code of its own.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(KeyTarget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(KeyTarget(), key, mods); }
    void SaveWithControlS()
    {
        QTest::keyClick(KeyTarget(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }

    struct Value {
        const char* name;
        QString value; // pypdf's text; a name with its slash
    };
    // How a widget's /Rect at 72 dpi compares with the unfilled file's:
    // ChangedForMutool where pdftoppm cannot show the change (it is asked
    // to rebuild the look and fails) and mutool does.
    enum Change { Same, Changed, ChangedForMutool };
    struct Look {
        const char* name;
        int nth; // the widget of the field in page order; -1 all
        Change change;
    };
    // Save is enabled by the filling alone (no undo step); Control+S saves
    // in place; the saved file passes qpdf, pypdf and pdftk read `values`,
    // and at 72 dpi every widget's /Rect differs from the unfilled file's
    // in pdftoppm except those `looks` says otherwise of.
    void SaveAndCheck(const QList<Value>& values, const QList<Look>& looks)
    {
        EXPECT_TRUE(A(1)->isEnabled()) << "filling leaves Save disabled";
        EXPECT_FALSE(A(12)->isEnabled()) << "filling made an undo step";
        SaveWithControlS();
        EXPECT_FALSE(A(1)->isEnabled()) << "Save still enabled after saving";

        QByteArray out;
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_path}, &out)) << out.constData();
        const QMap<QString, QString> pypdf = PypdfFields(m_path);
        const QMap<QString, QString> pdftk = PdftkFields(m_path);
        for (const Value& v : values) {
            const QString name = QString::fromUtf8(v.name);
            EXPECT_EQ(pypdf.value(name).toStdString(), v.value.toStdString()) << "pypdf " << v.name;
            const QString tk = v.value.startsWith(QLatin1Char('/')) ? v.value.mid(1) : v.value;
            EXPECT_EQ(pdftk.value(name).toStdString(), tk.toStdString()) << "pdftk " << v.name;
        }

        const QList<WidgetBox> widgets = Widgets(m_path);
        ASSERT_FALSE(widgets.isEmpty());
        QMap<int, QImage> before, after;
        QMap<QString, int> seen;
        for (const WidgetBox& w : widgets) {
            const int nth = seen[w.name]++;
            Change change = Changed;
            for (const Look& look : looks)
                if (w.name == QString::fromUtf8(look.name) && (look.nth < 0 || look.nth == nth))
                    change = look.change;
            const bool mutool = change == ChangedForMutool;
            const int key = mutool ? -w.page : w.page;
            if (!before.contains(key)) {
                before.insert(key, Render72(m_unfilled, w.page, m_dir.path(), mutool));
                after.insert(key, Render72(m_path, w.page, m_dir.path(), mutool));
                ASSERT_FALSE(before.value(key).isNull());
                ASSERT_FALSE(after.value(key).isNull());
            }
            const int pixels = ChangedPixels(before.value(key), after.value(key), w.rect, w.top);
            if (change != Same)
                EXPECT_GT(pixels, 3) << w.name.toStdString() << " widget " << nth << " looks as before";
            else
                EXPECT_LE(pixels, 3) << w.name.toStdString() << " widget " << nth << " changed";
        }
    }

    // Every field item as the view draws it agrees with the widget in
    // pdftoppm's or mutool's render of `path` at the view's scale (readers
    // differ: poppler draws no border where /MK gives only a colour, mutool
    // does). The combo box's drop-down button is widget chrome, left out.
    void ExpectViewDrawsWhatReadersDraw(const QString& path, const char* when)
    {
        // No field has the focus or the pointer.
        if (QGraphicsScene* scene = m_view->GetGraphicsView()->scene())
            scene->setFocusItem(nullptr);
        QTest::mouseMove(Viewport(), QPoint(1, 1));
        QApplication::processEvents();
        QMap<quint32, QVector<TestSupport::Image>> references;
        int compared = 0;
        for (quint32 p = 1; p <= m_view->GetPageCount(); ++p)
            for (KWB::ProxyFormFieldItem* item : Items(p)) {
                if (!item->isVisible())
                    continue;
                const std::string what =
                    std::string(when) + " page " + std::to_string(p) + " " + NameOf(item).toStdString();
                SCOPED_TRACE(what);
                ShowItem(item);
                KWB::MainDocViewPageItem* page = m_view->GetPageItem(p);
                ASSERT_TRUE(WaitFor([&] { return page->GetImage().size() == page->GetRenderSize(); }));
                QApplication::processEvents();
                if (!references.contains(p)) {
                    references[p].resize(2);
                    ASSERT_TRUE(Pdftoppm(path, int(p), 72, references[p][0], page->GetRenderSize()));
                    ASSERT_TRUE(Mutool(path, p, page->GetRenderSize(), references[p][1]));
                }
                // The item's box in the viewport, and the same box on the
                // readers' pages, to whole pixels around it.
                QGraphicsView* view = m_view->GetGraphicsView();
                const QRectF box = view->viewportTransform().mapRect(item->sceneBoundingRect());
                const QPointF origin = view->viewportTransform().map(page->mapToScene(page->boundingRect().topLeft()));
                QRect around(QPoint(int(std::floor(box.left())), int(std::floor(box.top()))),
                             QPoint(int(std::ceil(box.right())) - 1, int(std::ceil(box.bottom())) - 1));
                if (qobject_cast<KWB::ComboBoxFormFieldItem*>(item))
                    around.setRight(around.right() - around.height());
                const QPoint onPage(int(std::floor(box.left() - origin.x())), int(std::floor(box.top() - origin.y())));
                const QImage grab = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
                const QImage ours = grab.copy(around);
                // Everything the view draws, a reader draws too, and the
                // view draws everything that one of them draws (ink: text,
                // marks, frames), and the rest in the colours of one.
                double extra = 1, missing = 1, colours = 1;
                std::string described;
                QImage theirs[2];
                for (int r = 0; r < 2; ++r) {
                    const TestSupport::Image& ref = references[p][r];
                    const QImage whole(ref.pixels.data(), int(ref.width), int(ref.height), int(ref.width * 3),
                                       QImage::Format_RGB888);
                    theirs[r] = whole.copy(QRect(onPage, around.size()));
                    const double more = UnmatchedShare(ours, theirs[r], true);
                    const double less = UnmatchedShare(theirs[r], ours, true);
                    const double colour =
                        std::max(UnmatchedShare(ours, theirs[r], false), UnmatchedShare(theirs[r], ours, false));
                    extra = std::min(extra, more);
                    missing = std::min(missing, less);
                    colours = std::min(colours, colour);
                    described += std::string(r ? "; mutool" : "pdftoppm") + ": ink only in the view " +
                                 std::to_string(more * 100) + "%, only in the reader " + std::to_string(less * 100) +
                                 "%, other colours " + std::to_string(colour * 100) + "%";
                }
                const bool agrees = extra <= 0.2 && missing <= 0.2 && colours <= 0.1;
                if (!agrees) {
                    QDir().mkpath(QStringLiteral("test-artefacts/form-window"));
                    const QString stem = QStringLiteral("test-artefacts/form-window/%1-%2-%3")
                                             .arg(QString::fromLatin1(when), NameOf(item))
                                             .arg(compared);
                    ours.save(stem + QStringLiteral("-view.png"));
                    theirs[0].save(stem + QStringLiteral("-pdftoppm.png"));
                    theirs[1].save(stem + QStringLiteral("-mutool.png"));
                }
                EXPECT_TRUE(agrees) << described;
                ++compared;
            }
        EXPECT_GT(compared, 0) << when;
    }
    // The share of a's ink (dark pixels: text, marks, frames) that b has no
    // ink or grey for two pixels away or nearer, or, with `ink` false, of
    // a's pixels away from ink (backgrounds) that no pixel of b one pixel
    // away matches (each channel within 64): two renderers may put an edge
    // or a glyph a pixel or two apart, and draw a line of 1.4 pixels one or
    // two pixels wide, black or grey.
    static double UnmatchedShare(const QImage& a, const QImage& b, bool ink)
    {
        if (a.size() != b.size() || a.isNull())
            return 1;
        const auto dark = [](QRgb p) { return qGray(p) < 128; };
        // Whether some pixel of `image` within `reach` of (x, y) passes.
        const auto near = [](const QImage& image, int x, int y, int reach, auto&& test) {
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (image.rect().contains(x + dx, y + dy) && test(image.pixel(x + dx, y + dy)))
                        return true;
            return false;
        };
        int unmatched = 0, counted = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb pa = a.pixel(x, y);
                if (ink) {
                    if (!dark(pa))
                        continue;
                    ++counted;
                    unmatched += !near(b, x, y, 2, [](QRgb pb) { return qGray(pb) < 200; });
                    continue;
                }
                if (near(a, x, y, 2, dark) || near(b, x, y, 2, dark))
                    continue;
                ++counted;
                unmatched += !near(b, x, y, 1, [pa](QRgb pb) {
                    return qAbs(qRed(pa) - qRed(pb)) <= 64 && qAbs(qGreen(pa) - qGreen(pb)) <= 64 &&
                           qAbs(qBlue(pa) - qBlue(pb)) <= 64;
                });
            }
        // A few stray pixels are no drawing.
        return counted > 4 ? double(unmatched) / counted : 0;
    }
    // mutool's render of page `page` at `size`.
    static bool Mutool(const QString& path, quint32 page, QSize size, TestSupport::Image& out)
    {
        QTemporaryDir dir;
        const QString png = QDir(dir.path()).filePath(QStringLiteral("page.png"));
        QByteArray log;
        if (!RunProgram(QStringLiteral("mutool"),
                        {QStringLiteral("draw"), QStringLiteral("-w"), QString::number(size.width()),
                         QStringLiteral("-h"), QString::number(size.height()), QStringLiteral("-o"), png, path,
                         QString::number(page)},
                        &log)) {
            ADD_FAILURE() << log.constData();
            return false;
        }
        QImage image = QImage(png).convertToFormat(QImage::Format_RGB888);
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        out = ToTestImage(image);
        return !image.isNull();
    }

    QTemporaryDir m_dir;
    QString m_unfilled, m_path;
    KWB::MainDocView* m_view = nullptr;
};

TEST_F(FormFillingWindowTest, EveryKindIsFilledWithClicksAndKeysAndEveryReaderSeesIt)
{
    const QString source = Ghostscript(QStringLiteral("window-form.pdf"), kForm);
    ASSERT_FALSE(source.isEmpty());
    UrlRecorder urls;
    ASSERT_TRUE(OpenForm(source));
    EXPECT_FALSE(A(1)->isEnabled()) << "Save before anything was filled";
    ExpectViewDrawsWhatReadersDraw(m_unfilled, "unfilled");

    // Text, multi-line, comb: click, type, Tab.
    // Tab and Shift+Tab move through the page's fields in their order.
    ClickAt(Field(1, QStringLiteral("name")));
    Type(QStringLiteral("Ada Lovelace"));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Field(1, QStringLiteral("notes"))->hasFocus());
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(Field(1, QStringLiteral("name"))->hasFocus());
    Key(Qt::Key_Tab);
    ASSERT_TRUE(Field(1, QStringLiteral("notes"))->hasFocus());
    Type(QStringLiteral("first line"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("second"));
    ClickAt(Field(1, QStringLiteral("code")));
    Type(QStringLiteral("AB12CD99")); // two beyond the six cells
    // The focused comb takes no more than its cells: nothing typed is
    // dropped later.
    if (auto* code = qobject_cast<KWB::TextEditFormFieldItem*>(Field(1, QStringLiteral("code"))))
        EXPECT_EQ(code->GetText(), QStringLiteral("AB12CD"));
    else
        ADD_FAILURE() << "no text item for the comb";
    Key(Qt::Key_Tab);
    // Check box and radio; the radio on page 2 comes after.
    ClickAt(Field(1, QStringLiteral("agree")));
    ClickAt(Field(1, QStringLiteral("color"), 1)); // Green
    // Editable combo: a typed value.
    ClickAt(Field(1, QStringLiteral("pick")), QPointF(0.3, 0.5));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("custom"));
    Key(Qt::Key_Tab);
    // Multiple choice: red and blue.
    KWB::ProxyFormFieldItem* many = Field(1, QStringLiteral("many"));
    ASSERT_NE(many, nullptr);
    auto* list = qobject_cast<QListWidget*>(many->widget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    for (int row : {0, 2}) {
        const QRect rect = list->visualItemRect(list->item(row));
        const QPointF inList = list->viewport()->mapTo(list, rect.center());
        ClickAt(many, QPointF(inList.x() / many->size().width(), inList.y() / many->size().height()),
                row ? Qt::ControlModifier : Qt::NoModifier);
    }
    // Read-only: a click and keys change nothing.
    ClickAt(Field(1, QStringLiteral("fixed")));
    Type(QStringLiteral("zz"));
    // The push button runs no action.
    ClickAt(Field(1, QStringLiteral("go")));
    EXPECT_TRUE(urls.urls.isEmpty()) << urls.urls.value(0).toString().toStdString();
    // Page 2: the third radio takes over from the second; a text field.
    ClickAt(Field(2, QStringLiteral("color")));
    ClickAt(Field(2, QStringLiteral("city")));
    Type(QStringLiteral("Paris"));
    Key(Qt::Key_Tab);

    SaveAndCheck(
        {
            {"name", QStringLiteral("Ada Lovelace")},
            {"notes", QStringLiteral("first line\nsecond")},
            {"code", QStringLiteral("AB12CD")},
            {"agree", QStringLiteral("/Yes")},
            {"color", QStringLiteral("/Blue")},
            {"pick", QStringLiteral("custom")},
            {"many", QStringLiteral("red|blue")},
            {"fixed", QStringLiteral("locked")},
            {"city", QStringLiteral("Paris")},
        },
        {{"color", 0, Same}, {"color", 1, Same}, {"fixed", -1, Same}, {"go", -1, Same}});
    ExpectViewDrawsWhatReadersDraw(m_path, "filled");
}

// Values filled in make no undo step, so the history can be undone to where
// it began while they are still to be saved: the tab, Save and the close
// question still call the document modified, and Save writes the values
// without the undone edit.
TEST_F(FormFillingWindowTest, ValuesFilledInOutliveUndoingEveryEdit)
{
    const QString source = Ghostscript(QStringLiteral("window-form.pdf"), kForm);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(OpenForm(source));
    // The name the tab shows, with its star when modified.
    const auto shown = [this] { return Tabs()->GetTabBar()->GetLabel(0)->text(); };
    ClickAt(Field(1, QStringLiteral("name")));
    Type(QStringLiteral("Grace"));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(shown().startsWith(QLatin1Char('*'))) << shown().toStdString();

    // One page edit with undo, undone: the history is back at its start.
    {
        KWB::DialogTest::ModalAnswer answer([](QWidget* w) {
            auto* dialog = qobject_cast<KWB::RotatePagesDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->GetLastPageSpinBox()->setValue(2);
            dialog->GetFirstPageSpinBox()->setValue(2);
            dialog->GetRotateButton()->click();
        });
        ASSERT_TRUE(A(51)->isEnabled());
        A(51)->trigger();
        ASSERT_TRUE(answer.Answered());
    }
    ASSERT_TRUE(A(12)->isEnabled());
    A(12)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(A(12)->isEnabled());
    EXPECT_TRUE(m_view->IsDocumentModified());
    EXPECT_TRUE(A(1)->isEnabled()) << "undoing every edit disabled Save over values still to be saved";
    EXPECT_TRUE(shown().startsWith(QLatin1Char('*')))
        << "the tab calls the document unmodified: " << shown().toStdString();

    // Closing asks; Cancel keeps the tab.
    {
        Boxes boxes;
        boxes.SetPolicy([](QWidget* box) {
            Boxes::Answer(box, KWB::KWBCancel);
            return qobject_cast<KWB::QuestionMessageDialog*>(box) != nullptr;
        });
        EXPECT_FALSE(Tabs()->CloseTab(0));
        EXPECT_EQ(boxes.Count(QStringLiteral("question: ")), 1);
    }
    ASSERT_EQ(Tabs()->count(), 1);
    A(1)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(A(1)->isEnabled());
    EXPECT_FALSE(shown().startsWith(QLatin1Char('*')));
    EXPECT_EQ(PypdfFields(m_path).value(QStringLiteral("name")), QStringLiteral("Grace"));
    PdfInfoPage page;
    ASSERT_TRUE(PdfInfo(m_path, 2, page));
    EXPECT_EQ(page.rotation, 0);
}

// A drop-down whose /I names its option by position: another option chosen
// with keys and saved leaves /V and /I naming the same option, as pypdf
// reads them.
TEST_F(FormFillingWindowTest, AChoiceChosenByKeysIsSavedInVAndI)
{
    const QString source = Ghostscript(QStringLiteral("choice-form.pdf"), kChoiceForm);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(OpenForm(source));
    KWB::ProxyFormFieldItem* pick = Field(1, QStringLiteral("pick"));
    ASSERT_NE(pick, nullptr);
    ClickAt(pick, QPointF(0.3, 0.5));
    // The list the click opened is closed; Down moves to the next option.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
    QWidget* combo = pick->widget();
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    SaveWithControlS();
    // The field dictionary itself (pypdf's field list leaves /I out).
    const char script[] = "import sys\n"
                          "from pypdf import PdfReader\n"
                          "root = PdfReader(sys.argv[1]).trailer['/Root']\n"
                          "f = [f.get_object() for f in root['/AcroForm']['/Fields']\n"
                          "     if f.get_object().get('/T') == 'pick'][0]\n"
                          "i = f.get('/I')\n"
                          "print(f.get('/V'), '-' if i is None else ' '.join(str(n) for n in i.get_object()))\n";
    QByteArray out;
    ASSERT_TRUE(RunProgram(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), QString::fromLatin1(script), m_path}, &out))
        << out.constData();
    const QString read = QString::fromUtf8(out).trimmed().split(QLatin1Char('\n')).last();
    // The option after "Dolor", with its index or no /I at all.
    const std::string got = read.toStdString();
    EXPECT_TRUE(got == "Sit 3" || got == "Sit -") << got;
}

// A form saved after a click on a check box or a radio button stays saved:
// opening another file leaves its tab without the star and its document
// unmodified.
TEST_F(FormFillingWindowTest, ASavedFormStaysCleanWhenAnotherFileOpens)
{
    const QString source = Ghostscript(QStringLiteral("choice-form.pdf"), kChoiceForm);
    ASSERT_FALSE(source.isEmpty());
    const QString other = m_dir.filePath(QStringLiteral("other.pdf"));
    ASSERT_TRUE(QFile::copy(source, other));
    for (const char* name : {"agree", "color"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenForm(source));
        const auto shown = [this] { return Tabs()->GetTabBar()->GetLabel(0)->text(); };
        ClickAt(Field(1, QString::fromLatin1(name)));
        EXPECT_TRUE(shown().startsWith(QLatin1Char('*'))) << shown().toStdString();
        SaveWithControlS();
        EXPECT_FALSE(shown().startsWith(QLatin1Char('*'))) << shown().toStdString();
        ASSERT_TRUE(Open(other));
        ASSERT_EQ(Tabs()->count(), 2);
        QApplication::processEvents();
        EXPECT_FALSE(shown().startsWith(QLatin1Char('*'))) << "after another file opened: " << shown().toStdString();
        EXPECT_FALSE(m_view->IsDocumentModified());
        // Both closed without a question.
        Boxes boxes;
        while (Tabs()->count() > 0)
            ASSERT_TRUE(Tabs()->CloseTab(0));
        EXPECT_EQ(boxes.Count(QStringLiteral("question: ")), 0);
        m_view = nullptr;
        QFile::remove(m_path);
        QFile::remove(m_unfilled);
    }
}

// An encrypted form (RC4 and AES-128, qpdf's) opened with its user
// password, filled and saved in place, with one page edit: the file stays
// encrypted with both passwords, qpdf finds no damage, and the values and
// the edit are there once qpdf decrypts it.
TEST_F(FormFillingWindowTest, AnEncryptedFormIsFilledAndStaysEncrypted)
{
    const QString source = Ghostscript(QStringLiteral("window-form.pdf"), kForm);
    ASSERT_FALSE(source.isEmpty());
    for (const char* method : {"rc4", "aes128"}) {
        SCOPED_TRACE(method);
        const bool aes = QByteArray(method) == "aes128";
        m_path = m_dir.filePath(QStringLiteral("locked-%1.pdf").arg(QLatin1String(method)));
        QStringList args;
        if (!aes)
            args << QStringLiteral("--allow-weak-crypto");
        args << QStringLiteral("--encrypt") << QStringLiteral("secret") << QStringLiteral("owner")
             << QStringLiteral("128") << (aes ? QStringLiteral("--use-aes=y") : QStringLiteral("--use-aes=n"))
             << QStringLiteral("--") << source << m_path;
        ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"), args));
        Window()->resize(1000, 900);
        Window()->show();
        QApplication::setActiveWindow(Window());
        ASSERT_TRUE(Open(QStringList{m_path}, QStringLiteral("secret")));
        ASSERT_EQ(Tabs()->count(), 1);
        m_view = Tabs()->GetDocView(0);
        ASSERT_TRUE(WaitFor([this] { return !Items(1).isEmpty(); }));
        ClickAt(Field(1, QStringLiteral("name")));
        Type(QStringLiteral("Encrypted Ada"));
        Key(Qt::Key_Tab);
        ClickAt(Field(1, QStringLiteral("agree")));
        {
            KWB::DialogTest::ModalAnswer answer([](QWidget* w) {
                auto* dialog = qobject_cast<KWB::RotatePagesDialog*>(w);
                ASSERT_NE(dialog, nullptr);
                dialog->GetLastPageSpinBox()->setValue(2);
                dialog->GetFirstPageSpinBox()->setValue(2);
                dialog->GetRotateButton()->click();
            });
            A(51)->trigger();
            ASSERT_TRUE(answer.Answered());
        }
        A(1)->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(m_view->IsDocumentModified());
        for (const char* password : {"secret", "owner"}) {
            QByteArray shown;
            ASSERT_TRUE(RunProgram(
                QStringLiteral("qpdf"),
                {QStringLiteral("--show-encryption"), QStringLiteral("--password=") + QLatin1String(password), m_path},
                &shown))
                << shown.constData();
            EXPECT_TRUE(shown.contains(aes ? "AESv2" : "R = 3")) << shown.constData();
            QByteArray check;
            EXPECT_TRUE(RunProgram(
                QStringLiteral("qpdf"),
                {QStringLiteral("--check"), QStringLiteral("--password=") + QLatin1String(password), m_path}, &check))
                << check.constData();
        }
        QByteArray wrong;
        EXPECT_FALSE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_path}, &wrong))
            << "opens without a password";
        const QString plain = m_dir.filePath(QStringLiteral("plain-%1.pdf").arg(QLatin1String(method)));
        ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"),
                               {QStringLiteral("--decrypt"), QStringLiteral("--password=secret"), m_path, plain}));
        const QMap<QString, QString> fields = PypdfFields(plain);
        EXPECT_EQ(fields.value(QStringLiteral("name")), QStringLiteral("Encrypted Ada"));
        EXPECT_EQ(fields.value(QStringLiteral("agree")), QStringLiteral("/Yes"));
        PdfInfoPage page;
        ASSERT_TRUE(PdfInfo(plain, 2, page));
        EXPECT_EQ(page.rotation, 90);
        Boxes boxes;
        EXPECT_TRUE(Tabs()->CloseTab(0));
        EXPECT_EQ(boxes.Count(QStringLiteral("question: ")), 0);
        m_view = nullptr;
    }
}

// A LibreOffice export of a document with form controls (made from an HTML
// form, which Writer imports as controls).
TEST_F(FormFillingWindowTest, LibreOfficeExportIsFilledAndSaved)
{
    const QString source = LibreOfficeForm();
    if (source.isEmpty())
        GTEST_SKIP() << "LibreOffice missing or failed";
    UrlRecorder urls;
    ASSERT_TRUE(OpenForm(source));
    // Writer puts the controls of this document on two pages.
    ClickAt(Field(0, QStringLiteral("fullname")));
    Type(QStringLiteral("Grace Hopper"));
    Key(Qt::Key_Tab);
    ClickAt(Field(0, QStringLiteral("agree")));
    // The radio buttons repeat their group's /FT: one group of two.
    KWB::ProxyFormFieldItem* large = Field(0, QStringLiteral("size"), 1);
    ASSERT_NE(large, nullptr);
    auto* radio = qobject_cast<KWB::RadioButtonFormFieldItem*>(large);
    ASSERT_NE(radio, nullptr);
    QVector<std::shared_ptr<KWB::RadioButtonAcroForm>> group;
    radio->GetRadiobuttonFormField()->GetFieldsSameGroup(group);
    EXPECT_EQ(group.size(), 1);
    ClickAt(Field(0, QStringLiteral("size"), 0));
    ClickAt(large); // L takes over from S
    // The drop-down: opened by a click, the next entry chosen by keys.
    ClickAt(Field(0, QStringLiteral("town")), QPointF(0.3, 0.5));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ClickAt(Field(0, QStringLiteral("note")));
    Type(QStringLiteral("written here"));
    Key(Qt::Key_Tab);
    SaveAndCheck(
        {
            {"fullname", QStringLiteral("Grace Hopper")},
            {"agree", QStringLiteral("/yes")},
            {"size", QStringLiteral("/L")},
            {"town", QStringLiteral("Rome")},
            {"note", QStringLiteral("written here")},
        },
        // poppler rebuilds LibreOffice's radio buttons from a /DA without a
        // font and draws none selected, not even in LibreOffice's own file
        {{"size", 0, Same}, {"size", 1, ChangedForMutool}});
    ExpectViewDrawsWhatReadersDraw(m_path, "LibreOffice");
}

// One text field shown by two widgets, a check box by two, filled with a
// value beyond Latin-1: every widget shows it, every reader reads it.
TEST_F(FormFillingWindowTest, FieldOfSeveralWidgetsAndANonLatinValue)
{
    const QString source = Ghostscript(QStringLiteral("window-form-widgets.pdf"), kWidgetsForm);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(OpenForm(source));
    ClickAt(Field(1, QStringLiteral("shared"), 1));
    Type(QStringLiteral("Zoë Ωμέγα Привет"));
    Key(Qt::Key_Tab);
    // The other widget shows the new text; going through it keeps it.
    ClickAt(Field(1, QStringLiteral("shared"), 0));
    Key(Qt::Key_Tab);
    ClickAt(Field(1, QStringLiteral("twice")));
    // Buttons without appearance states: the third radio button and the
    // box are saved on with looks drawn for them, and no value names a
    // state that no widget shows.
    ClickAt(Field(1, QStringLiteral("bare"), 2));
    ClickAt(Field(1, QStringLiteral("plain")));
    SaveAndCheck({{"shared", QStringLiteral("Zoë Ωμέγα Привет")},
                  {"twice", QStringLiteral("/On")},
                  {"bare", QStringLiteral("/2")},
                  {"plain", QStringLiteral("/Yes")}},
                 {{"bare", 0, Same}, {"bare", 1, Same}});
    ExpectViewDrawsWhatReadersDraw(m_path, "several-widgets");
    // The field the other widget stands for holds the value too.
    auto* other = qobject_cast<KWB::TextEditFormFieldItem*>(Field(1, QStringLiteral("shared"), 0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::static_pointer_cast<KWB::TextAcroForm>(other->GetModel())->GetText(),
              QStringLiteral("Zoë Ωμέγα Привет"));
}

// A form without default resources: its values are drawn as the readers
// draw them before and after filling, not left out.
TEST_F(FormFillingWindowTest, FormWithoutDefaultResourcesShowsItsValues)
{
    const QString source = Ghostscript(QStringLiteral("window-form-bare.pdf"), kBareForm);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(OpenForm(source));
    ExpectViewDrawsWhatReadersDraw(m_unfilled, "bare-unfilled");
    ClickAt(Field(1, QStringLiteral("name")));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("typed"));
    Key(Qt::Key_Tab);
    ClickAt(Field(1, QStringLiteral("radio"), 1));
    SaveAndCheck({{"name", QStringLiteral("typed")}, {"radio", QStringLiteral("/Two")}, {"combo", QStringLiteral("x")}},
                 {{"combo", -1, Same}, {"push", -1, Same}});
    ExpectViewDrawsWhatReadersDraw(m_path, "bare-filled");
}

// A form whose /Fields lists a group without kids and the widgets of its
// fields beside them: every widget is a field to fill, each once, and what
// is filled is saved as every reader reads it.
TEST_F(FormFillingWindowTest, OddFieldListEntriesLeaveEveryWidgetFillable)
{
    const QString source = Ghostscript(QStringLiteral("window-form-odd.pdf"), kOddFieldsForm);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(OpenForm(source));
    QStringList names;
    for (KWB::ProxyFormFieldItem* item : Items(1))
        names << NameOf(item);
    names.sort();
    EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), "after,name,pair,pick,pick");
    ClickAt(Field(1, QStringLiteral("name")));
    Type(QStringLiteral("first"));
    ClickAt(Field(1, QStringLiteral("pair")));
    Type(QStringLiteral("second"));
    ClickAt(Field(1, QStringLiteral("after")));
    Type(QStringLiteral("third"));
    Key(Qt::Key_Tab);
    ClickAt(Field(1, QStringLiteral("pick"), 1));
    // pdftk reads this form's odd list its own way (it gives the group's
    // states to "pair" before and after filling): "pair" is judged by pypdf.
    // The group's first button, on before, is off after the click on the
    // second.
    SaveAndCheck({{"name", QStringLiteral("first")}, {"after", QStringLiteral("third")}}, {});
    EXPECT_EQ(PypdfFields(m_path).value(QStringLiteral("pair")).toStdString(), "second");
    EXPECT_EQ(PypdfFields(m_path).value(QStringLiteral("pick")).toStdString(), "/Two");
    ExpectViewDrawsWhatReadersDraw(m_path, "odd-filled");
}

// A field that still has the focus when the user saves or closes: what was
// typed, chosen or picked is what the saved file holds, whatever the kind of
// field, saved with Control+S (enabled by the typing itself) or through the
// question that closing with Control+W asks.
struct FocusedCase {
    const char* name;
    const char* field;
    bool close;        // Control+W and Yes; else Control+S
    const char* value; // as pypdf reads it
};

void PrintTo(const FocusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class FocusedFieldTest : public FormFillingWindowTest, public ::testing::WithParamInterface<FocusedCase> {
protected:
    void Enter(const QString& field)
    {
        KWB::ProxyFormFieldItem* item = Field(1, field);
        ASSERT_NE(item, nullptr);
        if (field == QLatin1String("notes")) {
            ClickAt(item);
            Type(QStringLiteral("one"));
            Key(Qt::Key_Return);
            Type(QStringLiteral("two"));
        } else if (field == QLatin1String("pick")) {
            ClickAt(item, QPointF(0.3, 0.5));
            Key(Qt::Key_A, Qt::ControlModifier);
            Type(QStringLiteral("typed"));
        } else if (field == QLatin1String("many")) {
            auto* list = qobject_cast<QListWidget*>(item->widget());
            ASSERT_NE(list, nullptr);
            const QRect rect = list->visualItemRect(list->item(1));
            const QPointF inList = list->viewport()->mapTo(list, rect.center());
            ClickAt(item, QPointF(inList.x() / item->size().width(), inList.y() / item->size().height()));
        } else {
            ClickAt(item);
            Type(QStringLiteral("Still focused"));
        }
    }
};

TEST_P(FocusedFieldTest, WhatTheFocusedFieldHoldsIsSaved)
{
    const FocusedCase& c = GetParam();
    const QString source = Ghostscript(QStringLiteral("window-form.pdf"), kForm);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(OpenForm(source));
    const QString field = QString::fromLatin1(c.field);
    Enter(field);
    ASSERT_TRUE(Field(1, field)->hasFocus()) << "the field lost the focus before the save";
    if (c.close) {
        Questions questions(KWB::KWBYes);
        QTest::keyClick(KeyTarget(), Qt::Key_W, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(questions.texts.size(), 1) << "closing asked nothing";
        EXPECT_TRUE(WaitFor([this] { return Tabs()->count() == 0; }));
    } else {
        EXPECT_TRUE(A(1)->isEnabled()) << "Save disabled while the field holds a change";
        SaveWithControlS();
        EXPECT_FALSE(A(1)->isEnabled()) << "Save still enabled after saving";
    }
    const QMap<QString, QString> pypdf = PypdfFields(m_path);
    EXPECT_EQ(pypdf.value(field).toStdString(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Fields, FocusedFieldTest,
                         ::testing::Values(FocusedCase{"TextSaved", "name", false, "Still focused"},
                                           FocusedCase{"TextClosed", "name", true, "Still focused"},
                                           FocusedCase{"MultiLineSaved", "notes", false, "one\ntwo"},
                                           FocusedCase{"MultiLineClosed", "notes", true, "one\ntwo"},
                                           FocusedCase{"EditableComboSaved", "pick", false, "typed"},
                                           FocusedCase{"EditableComboClosed", "pick", true, "typed"},
                                           FocusedCase{"ListSaved", "many", false, "green"},
                                           FocusedCase{"ListClosed", "many", true, "green"}),
                         [](const ::testing::TestParamInfo<FocusedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace KWBTest
} // namespace Corvanta

#include "FormFillingWindowTest.moc"
