// Forms in the page view as other readers show them, judged by the view's
// pixels offscreen against pdftoppm's render of the same file (pikepdf
// writes every fixture): a widget draws its appearance and nothing under it
// (the page's shading, entry lines and comb cells and an ink annotation
// under text fields stay visible, before and after an edit); widgets that
// the form's /Fields does not reach are drawn and take no input; the
// Hidden and NoView flags hide a widget from the view and from input, Print
// decides what is printed; a radio group reached through a /Fields entry of
// its widgets (their parent without /Kids) has one option on after each
// click, saved with /V; one the file has all on shows all on until a click
// picks one. Lines and free text without appearance, thin strokes and the
// values a form asks the reader to draw look the same in the view, the
// thumbnail and the printed page; field pictures follow the screen's
// device pixel ratio.
#include "kwb/AcroForms/FormPageFixture.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <functional>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace FormPage {
namespace {

// Page 400 x 400; argv: kind, output path.
const char kScript[] = R"(import sys
from pikepdf import Array, Dictionary, Name, Pdf, String

kind, out = sys.argv[1], sys.argv[2]
pdf = Pdf.new()
helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                                    Encoding=Name.WinAnsiEncoding))
zadb = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.ZapfDingbats))
page = pdf.add_blank_page(page_size=(400, 400))
page.obj.Resources = Dictionary(Font=Dictionary(Helv=helv))
fields = []
annots = []


def form(w, h, ops, fonts=None):
    s = pdf.make_stream(ops)
    s.Type = Name.XObject
    s.Subtype = Name.Form
    s.BBox = Array([0, 0, w, h])
    s.Resources = Dictionary(Font=fonts if fonts is not None else Dictionary(Helv=helv))
    return s


def widget(rect, listed=True, **entries):
    w = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, Rect=Array(rect), P=page.obj, **entries))
    annots.append(w)
    if listed:
        fields.append(w)
    return w


def text(name, rect, value, flags=4, listed=True, **entries):
    w, h = rect[2] - rect[0], rect[3] - rect[1]
    ops = b"/Tx BMC EMC"
    if value:
        ops = b"/Tx BMC q BT /Helv 12 Tf 0 g 2 6 Td (" + value.encode() + b") Tj ET Q EMC"
    return widget(rect, listed, FT=Name.Tx, T=String(name), V=String(value), F=flags, DA=String("/Helv 12 Tf 0 g"),
                  MK=Dictionary(), AP=Dictionary(N=form(w, h, ops)), **entries)


content = b""
if kind == "under":
    # Yellow shading under "shaded", a dotted entry line under "lined",
    # comb cells under "comb", an ink stroke across "lined".
    content = (b"1 1 0 rg 40 340 200 24 re f "
               b"0 G 1 w [2 2] 0 d 40 300 m 240 300 l S [] 0 d "
               b"40 240 100 24 re S 60 240 m 60 264 l 80 240 m 80 264 l 100 240 m 100 264 l "
               b"120 240 m 120 264 l S")
    text("shaded", [40, 340, 240, 364], "Hello")
    text("lined", [40, 296, 240, 320], "")
    text("comb", [40, 240, 140, 264], "", Ff=1 << 24, MaxLen=5)
    annots.append(pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Ink, Rect=Array([100, 280, 180, 336]), F=4, C=Array([0, 0, 1]),
        InkList=Array([Array([105, 285, 175, 331])]), BS=Dictionary(W=3),
        AP=Dictionary(N=form(80, 56, b"0 0 1 RG 3 w 5 5 m 75 51 l S")))))
elif kind == "unlisted":
    # Four widgets, none of them reached by /Fields: a watermark without a
    # field type, a text field's value, a signature's picture, a check box.
    text("listed", [40, 340, 240, 364], "Listed")
    widget([40, 290, 240, 320], False, F=4, AP=Dictionary(N=form(200, 30, b"1 0 0 rg 0 0 200 30 re f")))
    text("loose", [40, 240, 240, 264], "Loose", listed=False)
    widget([40, 190, 240, 220], False, FT=Name.Sig, T=String("sig"), F=4,
           AP=Dictionary(N=form(200, 30, b"0 0 1 rg 0 0 200 30 re f")))
    widget([40, 140, 60, 160], False, FT=Name.Btn, T=String("box"), F=4, V=Name.Yes, AS=Name.Yes,
           AP=Dictionary(N=Dictionary(Yes=form(20, 20, b"0 g 0 0 20 20 re f"), Off=form(20, 20, b""))))
elif kind == "flags":
    # Flags 2 Hidden, 32 NoView, 4 Print: "shown" (Print), "hidden",
    # "noview" and "screen" (no Print: shown, not printed).
    text("shown", [40, 340, 240, 364], "Shown", flags=4)
    text("hidden", [40, 290, 240, 314], "Hidden", flags=2 | 4)
    text("noview", [40, 240, 240, 264], "Noview", flags=32 | 4)
    text("screen", [40, 190, 240, 214], "Screen", flags=0)
elif kind == "radio":
    # A radio group whose parent has no /Kids: /Fields lists its three
    # widgets; the second is on.
    parent = pdf.make_indirect(Dictionary(FT=Name.Btn, Ff=(1 << 15) | (1 << 14), T=String("choice"), V=Name.b))
    for i, state in enumerate(["a", "b", "c"]):
        on = form(20, 20, b"0 g 10 10 m 15 10 l 15 15 l 10 15 l f")
        off = form(20, 20, b"")
        w = widget([40 + 40 * i, 300, 60 + 40 * i, 320], True, Parent=parent, F=4,
                   AS=Name(("/" + state) if state == "b" else "/Off"),
                   MK=Dictionary(), AP=Dictionary(N=Dictionary({"/" + state: on, "/Off": off})))
elif kind == "need":
    # /NeedAppearances with empty streams: a text field, a text field
    # without /AP and a combo box; the values are for the reader to draw.
    for name, rect, extra in [("name", [40, 340, 240, 364], {}), ("city", [40, 290, 240, 314], {}),
                              ("pick", [40, 240, 240, 264], {"Ff": 1 << 17, "Opt": Array([String("Red"),
                                                                                            String("Green")])})]:
        entries = dict(FT=Name.Ch if name == "pick" else Name.Tx, T=String(name), F=4,
                       V=String({"name": "Ada", "city": "Oslo", "pick": "Green"}[name]),
                       DA=String("/Helv 12 Tf 0 g"), MK=Dictionary(), **extra)
        if name != "city":
            entries["AP"] = Dictionary(N=form(200, 24, b""))
        widget(rect, True, **entries)
elif kind == "checks":
    # Two checked boxes: "mute" draws its on look in an empty font
    # dictionary, "square" a square of its own.
    empty = pdf.make_indirect(Dictionary())
    for name, rect, on in [("mute", [40, 340, 60, 360], form(20, 20, b"q BT 0 g /ZaDb 14 Tf 4 5 Td (4) Tj ET Q",
                                                               Dictionary(ZaDb=empty))),
                           ("square", [100, 340, 120, 360], form(20, 20, b"0 g 4 4 12 12 re f"))]:
        widget(rect, True, FT=Name.Btn, T=String(name), F=4, V=Name.Yes, AS=Name.Yes, DA=String("/ZaDb 0 Tf 0 g"),
               MK=Dictionary(CA=String("4")), AP=Dictionary(N=Dictionary(Yes=on, Off=form(20, 20, b""))))
elif kind == "marks":
    # Without appearances: a red line of /BS /W 10, a blue one of /Border
    # width 4, a free text in blue 14-point Helvetica with the default
    # border, one on yellow (/C) with a border of 2 in red 12-point text.
    def annot(**entries):
        annots.append(pdf.make_indirect(Dictionary(Type=Name.Annot, F=4, **entries)))
    annot(Subtype=Name.Line, Rect=Array([30, 330, 370, 370]), C=Array([1, 0, 0]), L=Array([40, 350, 360, 350]),
          BS=Dictionary(W=10))
    annot(Subtype=Name.Line, Rect=Array([30, 290, 370, 310]), C=Array([0, 0, 1]), L=Array([40, 300, 360, 300]),
          Border=Array([0, 0, 4]))
    annot(Subtype=Name.FreeText, Rect=Array([40, 200, 240, 260]), DA=String("/Helv 14 Tf 0 0 1 rg"),
          Contents=String("Free text here and more words to wrap"))
    annot(Subtype=Name.FreeText, Rect=Array([40, 100, 240, 160]), C=Array([1, 1, 0]), BS=Dictionary(W=2),
          DA=String("/Helv 12 Tf 1 0 0 rg"), Contents=String("Yellow box"))
    text("field", [260, 100, 360, 124], "Field")
elif kind == "thin":
    # Rules of widths 1, 0.25 and 0 (the thinnest line) across the page at
    # heights that fall between device pixels, a check box whose outline
    # is one unit wide and a text field bordered by its appearance.
    content = b"0 G 1 w 20 380 m 380 380 l S 0.25 w 20 370 m 380 370 l S 0 w 20 360 m 380 360 l S"
    widget([40, 300, 60, 320], True, FT=Name.Btn, T=String("box"), F=4, V=Name.Off, AS=Name.Off,
           MK=Dictionary(), AP=Dictionary(N=Dictionary(Yes=form(20, 20, b"0 G 1 w 0.5 0.5 19 19 re S 0 g 5 5 10 10 re f"),
                                                       Off=form(20, 20, b"0 G 1 w 0.5 0.5 19 19 re S"))))
    text("bordered", [100, 296, 300, 320], "")
    annots[-1].AP.N.write(b"0 G 1 w 0.5 0.5 199 23 re S /Tx BMC EMC")
    # A square without appearance, its border one unit wide.
    annots.append(pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Square, F=4, Rect=Array([300, 200, 360, 240]),
                                               C=Array([0, 0, 0]), BS=Dictionary(W=1))))
elif kind == "allon":
    # A radio group whose three buttons the file has all on; /V names b.
    parent = pdf.make_indirect(Dictionary(FT=Name.Btn, Ff=(1 << 15) | (1 << 14), T=String("choice"), V=Name.b))
    kids = []
    for i, state in enumerate(["a", "b", "c"]):
        kids.append(widget([40 + 40 * i, 300, 60 + 40 * i, 320], False, Parent=parent, F=4, AS=Name("/" + state),
                           MK=Dictionary(), AP=Dictionary(N=Dictionary({"/" + state: form(20, 20, b"0 g 5 5 10 10 re f"),
                                                                        "/Off": form(20, 20, b"")}))))
    parent.Kids = Array(kids)
    fields.append(parent)
elif kind in ("values", "given"):
    # Stored looks that leave the value's block empty: only the block, a
    # background around it, a border around it; a text field, a combo box
    # and a list box of each (/MK as the stored look paints). Check boxes
    # whose on look names the empty font, a missing one, a font without a
    # dictionary's entries, and one that draws. "values" asks the reader
    # for appearances, "given" does not (the values are in /V only).
    looks = [(b"/Tx BMC EMC", {}),
             (b"1 1 0 rg 0 0 %d %d re f /Tx BMC EMC", {"BG": Array([1, 1, 0])}),
             (b"0 G 1 w 0.5 0.5 %d %d re S /Tx BMC EMC", {"BC": Array([0, 0, 0])})]
    options = Array([String("Alpha"), String("Bravo"), String("Delta")])
    for row, (ops, mk) in enumerate(looks):
        y = 330 - 60 * row
        for name, x, w, h, extra in [("text", 20, 120, 24, dict(FT=Name.Tx, V=String("Hello"))),
                                     ("combo", 150, 110, 24, dict(FT=Name.Ch, Ff=1 << 17, Opt=options,
                                                                  V=String("Bravo"))),
                                     ("list", 270, 110, 44, dict(FT=Name.Ch, Opt=options, V=String("Delta")))]:
            look = ops if row == 0 else ops % ((w, h) if row == 1 else (w - 1, h - 1))
            widget([x, y, x + w, y + h], T=String("%s%d" % (name, row)), F=4, DA=String("/Helv 10 Tf 0 g"),
                   MK=Dictionary(**mk), AP=Dictionary(N=form(w, h, look)), **extra)
    empty = pdf.make_indirect(Dictionary())
    for i, (name, ops, fonts) in enumerate([
            ("blank", b"q BT 0 g / 12 Tf 4 5 Td (4) Tj ET Q", Dictionary(ZaDb=zadb)),
            ("nope", b"q BT 0 g /Nope 12 Tf 4 5 Td (4) Tj ET Q", Dictionary(ZaDb=zadb)),
            ("empty", b"q BT 0 g /ZaDb 12 Tf 4 5 Td (4) Tj ET Q", Dictionary(ZaDb=empty)),
            ("drawn", b"q BT 0 g /ZaDb 12 Tf 4 5 Td (4) Tj ET Q", Dictionary(ZaDb=zadb))]):
        x = 40 + 60 * i
        widget([x, 100, x + 20, 120], FT=Name.Btn, T=String(name), F=4, V=Name.Yes, AS=Name.Yes,
               DA=String("/ZaDb 12 Tf 0 g"), MK=Dictionary(CA=String("4")),
               AP=Dictionary(N=Dictionary(Yes=form(20, 20, ops, fonts), Off=form(20, 20, b""))))
elif kind == "refs":
    # Marks without appearance, each drawn twice: on the left with its
    # entries direct, on the right with the same entries given by
    # reference (/BS, its /W, /Border, /C, /IC, /L).
    def mark(by_ref, **entries):
        if by_ref:
            entries = {k: (v if k in ("Subtype", "Rect", "DA", "Contents") else pdf.make_indirect(v))
                       for k, v in entries.items()}
        annots.append(pdf.make_indirect(Dictionary(Type=Name.Annot, F=4, **entries)))
    for side in (0, 1):
        dx = 200 * side
        ref = side == 1
        mark(ref, Subtype=Name.Line, Rect=Array([10 + dx, 355, 190 + dx, 385]), C=Array([1, 0, 0]),
             L=Array([20 + dx, 370, 180 + dx, 370]), BS=Dictionary(W=(pdf.make_indirect(6) if ref else 6)))
        mark(ref, Subtype=Name.Line, Rect=Array([10 + dx, 315, 190 + dx, 345]), C=Array([0, 0, 1]),
             L=Array([20 + dx, 330, 180 + dx, 330]), Border=Array([0, 0, 4]))
        mark(ref, Subtype=Name.Square, Rect=Array([20 + dx, 220, 180 + dx, 290]), C=Array([1, 0, 0]),
             IC=Array([1, 1, 0]), BS=Dictionary(W=5))
        mark(ref, Subtype=Name.FreeText, Rect=Array([20 + dx, 120, 180 + dx, 190]), C=Array([1, 1, 0]),
             Border=Array([0, 0, 3]), DA=String("/Helv 12 Tf 0 0 1 rg"), Contents=String("Free"))
elif kind == "edges":
    # Looks that stroke their own box's edges: multi-line text fields
    # framed on the box's edge and just inside it, and free text whose
    # appearances /Matrix turns by a quarter, a half and three quarters.
    for name, rect, frame in [("edge", [40, 300, 240, 360], b"0 0 200 60 re"),
                              ("inside", [40, 220, 240, 280], b"0.5 0.5 199 59 re")]:
        w = widget(rect, FT=Name.Tx, T=String(name), F=4, Ff=1 << 12, V=String("One"), DA=String("/Helv 10 Tf 0 g"),
                   MK=Dictionary(BC=Array([0, 0, 0])),
                   AP=Dictionary(N=form(200, 60, b"0 G 1 w " + frame + b" S /Tx BMC q BT /Helv 10 Tf 0 g 4 46 Td "
                                                  b"(One) Tj ET Q EMC")))
    for i, (matrix, rect) in enumerate([([0, 1, -1, 0, 0, 0], [40, 60, 80, 140]),
                                        ([-1, 0, 0, -1, 0, 0], [120, 80, 200, 120]),
                                        ([0, -1, 1, 0, 0, 0], [240, 60, 280, 140])]):
        s = form(80, 40, b"0 0 1 RG 1 w 0 0 80 40 re S")
        s.Matrix = Array(matrix)
        annots.append(pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.FreeText, F=4, Rect=Array(rect),
                                                   DA=String("/Helv 10 Tf 0 0 1 rg"), Contents=String(""),
                                                   AP=Dictionary(N=s))))
page.obj.Contents = pdf.make_stream(content)
page.obj.Annots = Array(annots)
pdf.Root.AcroForm = Dictionary(Fields=Array(fields), DA=String("/Helv 0 Tf 0 g"),
                               DR=Dictionary(Font=Dictionary(Helv=helv, ZaDb=zadb)))
if kind in ("need", "values"):
    pdf.Root.AcroForm.NeedAppearances = True
pdf.save(out)
)";

QString FormViewPdf(const char* kind)
{
    const QString script = WriteFixture(QStringLiteral("form-view.py"), QByteArray(kScript));
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("form-view-%1.pdf").arg(QLatin1String(kind)));
    if (QFileInfo::exists(path))
        return path;
    if (script.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ||
        !RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pikepdf")}))
        return QString();
    const QString partial = path + QStringLiteral(".part");
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {script, QLatin1String(kind), partial}) ||
        !QFile::rename(partial, path))
        return QString();
    return path;
}

constexpr double kSide = 400; // the fixtures' page, points

class FormViewTest : public FormPageTest {
protected:
    void SetUp() override
    {
        // The screen's pixel ratio, as the program reads it at start.
        KWB::InitScaleValues();
        FormPageTest::SetUp();
    }
    virtual const char* Kind() const = 0;
    QString Source() override { return FormViewPdf(Kind()); }
    bool m_shown = false;
    int m_grabs = 0;

    // The view's pixels of the page once its picture is in, and pdftoppm's
    // render of `path` at the same size.
    QImage Shown(int dpi = 72)
    {
        if (!m_shown) {
            ShowWithViewport(*m_view, QSize(700, 700));
            // One pixel a point at 72 dpi, as pdftoppm draws at that
            // resolution.
            m_view->SetZoomDouble(dpi / 72.0 / (KWB::PixelsPerInch() / 72.0));
            m_view->GetGraphicsView()->centerOn(m_page);
            m_shown = true;
        }
        QElapsedTimer timer;
        timer.start();
        m_page = m_view->GetPageItem(1);
        const auto settled = [&] {
            return m_page->renderState == KWB::BasicPageItem::Rendered &&
                   m_page->GetImage().size() == m_page->GetRenderSize() && m_doc->GetRenderer()->IsIdle();
        };
        while (!settled() && timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_TRUE(settled());
        QApplication::processEvents();
        QGraphicsView* view = m_view->GetGraphicsView();
        const QRect page = view->mapFromScene(m_page->mapRectToScene(m_page->boundingRect())).boundingRect();
        QImage all = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The screen's own pixels: a grab at a device pixel ratio of 2 holds
        // twice as many each way.
        const qreal ratio = all.devicePixelRatio();
        all.setDevicePixelRatio(1);
        const QRect shown = page.adjusted(0, 0, -1, -1);
        const QImage image = all.copy(QRect(QPoint(qRound(shown.left() * ratio), qRound(shown.top() * ratio)),
                                            QSize(qRound(shown.width() * ratio), qRound(shown.height() * ratio))));
        QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms"));
        image.save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms/form-view-%1-%2.png")
                       .arg(QLatin1String(Kind()))
                       .arg(++m_grabs));
        return image;
    }
    QImage Reference(const QString& path, QSize size, int dpi = 72) const
    {
        TestSupport::Image out;
        if (!Pdftoppm(path, 1, dpi, out, size))
            return QImage();
        QImage image(int(out.width), int(out.height), QImage::Format_RGB888);
        for (unsigned y = 0; y < out.height; ++y)
            std::memcpy(image.scanLine(int(y)), out.pixels.data() + std::size_t(y) * out.width * 3, out.width * 3);
        image = image.convertToFormat(QImage::Format_RGB32);
        image.save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms/form-view-%1-pdftoppm.png")
                       .arg(QLatin1String(Kind())));
        return image;
    }
    // The pixels of a page image inside a box of the page (points, y up).
    static QRect Pixels(const QImage& image, const QRectF& box)
    {
        const double sx = image.width() / kSide, sy = image.height() / kSide;
        return QRect(QPoint(qRound(box.left() * sx), qRound((kSide - box.bottom()) * sy)),
                     QPoint(qRound(box.right() * sx) - 1, qRound((kSide - box.top()) * sy) - 1));
    }
    static int Count(const QImage& image, const QRectF& box, const std::function<bool(const QColor&)>& test)
    {
        const QRect r = Pixels(image, box).intersected(image.rect());
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += test(image.pixelColor(x, y));
        return count;
    }
    static bool Dark(const QColor& c) { return c.lightness() < 100; }
    // The ink inside a box: what each pixel lacks of white, summed; kept
    // by antialiasing that spreads a line over two pixels.
    static double Ink(const QImage& image, const QRectF& box)
    {
        const QRect r = Pixels(image, box).intersected(image.rect());
        double ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += (255 - image.pixelColor(x, y).lightness()) / 255.0;
        return ink;
    }
    // The page as the thumbnails and printing draw it, `side` pixels
    // square (the page's picture and the annotations over it, as the
    // renderer asks for a thumbnail; the page drawn for paper).
    QImage Thumbnail(int side) const
    {
        const auto pdfPage = m_doc->GetPdfPage(1);
        QImage image(side, side, QImage::Format_RGB888);
        if (!pdfPage || image.isNull())
            return QImage();
        pdfPage->Render(image, nullptr, {}, false);
        pdfPage->RenderAnnotations(image, nullptr);
        return Saved(image.convertToFormat(QImage::Format_RGB32), "thumbnail");
    }
    QImage Printed(int side) const
    {
        const auto pdfPage = m_doc->GetPdfPage(1);
        QImage image(side, side, QImage::Format_RGB888);
        if (!pdfPage || image.isNull())
            return QImage();
        pdfPage->Render(image, nullptr, {}, true);
        return Saved(image.convertToFormat(QImage::Format_RGB32), "printed");
    }
    // The view's picture `ours` with the thumbnail and the printed page of
    // its size.
    struct Picture {
        const char* name;
        QImage image;
    };
    std::vector<Picture> Pictures(const QImage& ours) const
    {
        return {{"view", ours}, {"thumbnail", Thumbnail(ours.width())}, {"printed", Printed(ours.width())}};
    }
    // A saved file's radio group as pikepdf reads it: the first widget's
    // parent's /V, then each widget's /AS.
    static QString RadioStates(const QString& saved)
    {
        QByteArray out;
        const bool ran = RunProgram(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import sys, pikepdf\n"
                                                    "pdf = pikepdf.open(sys.argv[1])\n"
                                                    "ws = [a for a in pdf.pages[0].Annots if a.Subtype == '/Widget']\n"
                                                    "print(str(ws[0].Parent.V), *[str(w.AS) for w in ws])\n"),
                                     saved},
                                    &out);
        return ran ? QString::fromLatin1(out).trimmed() : QStringLiteral("<pikepdf failed>");
    }
    QImage Saved(const QImage& image, const char* what) const
    {
        QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms"));
        image.save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms/form-view-%1-%2.png")
                       .arg(QLatin1String(Kind()), QLatin1String(what)));
        return image;
    }
    static bool Yellow(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; }
    static bool Red(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
    static bool Blue(const QColor& c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }
};

class FormUnderFieldsTest : public FormViewTest {
protected:
    const char* Kind() const override { return "under"; }
};

TEST_F(FormUnderFieldsTest, PageUnderTextFieldsStaysVisible)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    ASSERT_TRUE(Item("shaded") && Item("lined") && Item("comb"));
    const QImage ours = Shown();
    const QImage theirs = Reference(Source(), ours.size());
    ASSERT_FALSE(theirs.isNull());
    struct Case {
        const char* name;
        QRectF box;
        std::function<bool(const QColor&)> test;
    };
    // Shading and the ink stroke over a field, by their pixels; the entry
    // line and the comb cells by their ink (the page's renderer spreads a
    // line of one pixel over two where pdftoppm snaps it to one).
    const Case cases[] = {
        {"shading", QRectF(40, 340, 200, 24), Yellow},
        {"ink", QRectF(40, 296, 200, 24), Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int expected = Count(theirs, c.box, c.test);
        EXPECT_GT(expected, 20);
        EXPECT_NEAR(Count(ours, c.box, c.test), expected, expected * 0.15 + 4);
    }
    for (const QRectF& box : {QRectF(40, 296, 60, 10), QRectF(40, 240, 100, 24)}) {
        SCOPED_TRACE(box.top());
        const double expected = Ink(theirs, box);
        EXPECT_GT(expected, 20);
        EXPECT_NEAR(Ink(ours, box), expected, expected * 0.25);
    }
    // The value is drawn over the shading.
    EXPECT_GT(Count(ours, QRectF(40, 340, 200, 24), Dark), 20);

    // A value typed into the shaded field is drawn from /MK (which gives no
    // background) over the shading as well.
    Click(Item("shaded"));
    Type(QStringLiteral("More"));
    Key(Qt::Key_Tab);
    QApplication::processEvents();
    const QImage edited = Shown();
    const int shading = Count(theirs, QRectF(40, 340, 200, 24), Yellow);
    EXPECT_GT(Count(edited, QRectF(40, 340, 200, 24), Yellow), shading * 0.8);
}

class FormUnlistedWidgetsTest : public FormViewTest {
protected:
    const char* Kind() const override { return "unlisted"; }
};

TEST_F(FormUnlistedWidgetsTest, WidgetsOutsideFieldsAreDrawnAndTakeNoInput)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    // Only the listed field is a field of the form.
    int items = 0;
    for (ProxyFormFieldItem* item : m_controller->GetFormFieldItems())
        items += item != nullptr;
    EXPECT_EQ(items, 1);
    ASSERT_TRUE(Item("listed"));
    EXPECT_FALSE(Item("loose"));
    EXPECT_TRUE(m_checks.isEmpty());
    const QImage ours = Shown();
    const QImage theirs = Reference(Source(), ours.size());
    ASSERT_FALSE(theirs.isNull());
    struct Case {
        const char* name;
        QRectF box;
        std::function<bool(const QColor&)> test;
    };
    const Case cases[] = {
        {"listed value", QRectF(40, 340, 200, 24), Dark}, {"watermark", QRectF(40, 290, 200, 30), Red},
        {"loose value", QRectF(40, 240, 200, 24), Dark},  {"signature", QRectF(40, 190, 200, 30), Blue},
        {"check box", QRectF(40, 140, 20, 20), Dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int expected = Count(theirs, c.box, c.test);
        EXPECT_GT(expected, 20);
        EXPECT_NEAR(Count(ours, c.box, c.test), expected, expected * 0.15 + 4);
    }
    // A click on the loose field's value opens no editor anywhere.
    QGraphicsView* view = m_view->GetGraphicsView();
    const QRectF page = m_page->mapRectToScene(m_page->boundingRect());
    const QPointF loose(page.left() + 140 / kSide * page.width(), page.top() + (kSide - 252) / kSide * page.height());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(loose));
    EXPECT_FALSE(Item("listed")->hasFocus());
    EXPECT_EQ(Scene()->focusItem(), nullptr);
}

class FormFlagsTest : public FormViewTest {
protected:
    const char* Kind() const override { return "flags"; }
};

TEST_F(FormFlagsTest, HiddenAndNoViewAreNotShownNorFilledPrintDecidesPrinting)
{
    struct Case {
        const char* name;
        QRectF box;
        bool shown, printed;
    };
    const Case cases[] = {
        {"shown", QRectF(40, 340, 200, 24), true, true},
        {"hidden", QRectF(40, 290, 200, 24), false, false},
        {"noview", QRectF(40, 240, 200, 24), false, true},
        {"screen", QRectF(40, 190, 200, 24), true, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Item(c.name)) << c.name;
        EXPECT_EQ(Item(c.name)->isVisible(), c.shown) << c.name;
    }
    const QImage ours = Shown();
    // The printed page: the page's render for printing.
    const auto pdfPage = m_doc->GetPdfPage(1);
    ASSERT_TRUE(pdfPage);
    QImage printed(400, 400, QImage::Format_RGB888);
    pdfPage->Render(printed, nullptr, {}, true);
    const QImage paper = printed.convertToFormat(QImage::Format_RGB32);
    paper.save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/acroforms/form-view-flags-printed.png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Count(ours, c.box, Dark) > 20, c.shown);
        EXPECT_EQ(Count(paper, c.box, Dark) > 20, c.printed);
    }
    // A click on a hidden field opens no editor; Tab from the first field
    // passes over the hidden ones to "screen".
    for (const char* name : {"hidden", "noview"}) {
        Click(Item(name));
        EXPECT_FALSE(Item(name)->hasFocus()) << name;
    }
    Click(Item("shown"));
    ASSERT_TRUE(Item("shown")->hasFocus());
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Item("screen")->hasFocus());
    for (const char* name : {"hidden", "noview"})
        EXPECT_FALSE(Item(name)->hasFocus()) << name;
    // Typing reaches no hidden field: the saved values are the file's.
    Type(QStringLiteral("x"));
    const QpdfForm saved(SaveView());
    EXPECT_EQ(FieldValue(saved, "hidden"), QStringLiteral("Hidden"));
    EXPECT_EQ(FieldValue(saved, "noview"), QStringLiteral("Noview"));
}

class FormLooseRadioTest : public FormViewTest {
protected:
    const char* Kind() const override { return "radio"; }
};

TEST_F(FormLooseRadioTest, OneButtonOnAfterEachClickAndTheValueSaved)
{
    const QList<RadioButtonFormFieldItem*> group = m_radios.value(QStringLiteral("choice"));
    ASSERT_EQ(group.size(), 3);
    const auto states = [&] {
        QList<bool> on;
        for (RadioButtonFormFieldItem* item : group)
            on << item->GetRadiobuttonFormField()->IsChecked();
        return on;
    };
    // The dots the view shows, button by button.
    const auto dots = [&] {
        const QImage image = Shown();
        QList<bool> on;
        for (int i = 0; i < 3; ++i)
            on << (Count(image, QRectF(40 + 40 * i, 300, 20, 20), Dark) > 4);
        return on;
    };
    EXPECT_EQ(states(), (QList<bool>{false, true, false}));
    EXPECT_EQ(dots(), (QList<bool>{false, true, false}));
    struct Step {
        int click;
        QList<bool> on;
    };
    for (const Step& step :
         {Step{0, {true, false, false}}, Step{2, {false, false, true}}, Step{2, {false, false, true}},
          Step{1, {false, true, false}}, Step{2, {false, false, true}}}) {
        SCOPED_TRACE(step.click);
        Click(group[step.click]);
        EXPECT_EQ(states(), step.on);
        EXPECT_EQ(dots(), step.on);
    }
    // Read back by pikepdf: the parent's /V and each button's /AS.
    const QString saved = SaveView();
    const QString out = RadioStates(saved);
    EXPECT_EQ(out, QStringLiteral("/c /Off /Off /c"));
    // And by this library, opened again.
    const auto reopened = OpenPdf(saved);
    ASSERT_TRUE(reopened);
    QList<bool> on;
    for (const AcroFormPtr& model : reopened->GetPdfPage(1)->GetFormFields())
        if (const auto radio = std::dynamic_pointer_cast<RadioButtonAcroForm>(model))
            on << radio->IsChecked();
    EXPECT_EQ(on, (QList<bool>{false, false, true}));
}

class FormNeedAppearancesTest : public FormViewTest {
protected:
    const char* Kind() const override { return "need"; }
};

TEST_F(FormNeedAppearancesTest, ValuesOfEmptyStreamsAreDrawn)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QImage ours = Shown();
    const QImage theirs = Reference(Source(), ours.size());
    ASSERT_FALSE(theirs.isNull());
    // An empty stream, no /AP, a combo box's empty stream: in the view,
    // the thumbnail and the printed page alike.
    const std::vector<Picture> pictures = Pictures(ours);
    for (const auto& picture : pictures)
        for (const QRectF& box : {QRectF(40, 340, 200, 24), QRectF(40, 290, 200, 24), QRectF(40, 240, 200, 24)}) {
            SCOPED_TRACE(picture.name);
            SCOPED_TRACE(box.top());
            ASSERT_EQ(picture.image.size(), theirs.size());
            const int expected = Count(theirs, box, Dark);
            EXPECT_GT(expected, 20);
            EXPECT_NEAR(Count(picture.image, box, Dark), expected, expected * 0.3 + 4);
        }
}

class FormCheckLooksTest : public FormViewTest {
protected:
    const char* Kind() const override { return "checks"; }
};

TEST_F(FormCheckLooksTest, AnOnLookThatCannotDrawShowsTheCheck)
{
    ASSERT_EQ(m_checks.value(QStringLiteral("mute")).size(), 1);
    ASSERT_EQ(m_checks.value(QStringLiteral("square")).size(), 1);
    const QImage ours = Shown();
    // The check drawn in place of the empty font's mark; the square as the
    // file draws it.
    EXPECT_GT(Count(ours, QRectF(40, 340, 20, 20), Dark), 15);
    EXPECT_NEAR(Count(ours, QRectF(100, 340, 20, 20), Dark), 144, 30);
}

class FormMarksTest : public FormViewTest {
protected:
    const char* Kind() const override { return "marks"; }
};

// Lines and free text without appearances, in the view, the thumbnail and
// the printed page, against pdftoppm at 96 dpi: the lines as wide as /BS /W
// and /Border say, the free text's box, fill, border and text.
TEST_F(FormMarksTest, LinesAndFreeTextWithoutAppearanceAreDrawnAsPdftoppmDrawsThem)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QImage ours = Shown(96);
    const QImage theirs = Reference(Source(), ours.size(), 96);
    ASSERT_FALSE(theirs.isNull());
    const auto blueText = [](const QColor& c) { return c.blue() > 150 && c.red() < 120 && c.green() < 120; };
    const auto redText = [](const QColor& c) { return c.red() > 150 && c.green() < 120 && c.blue() < 120; };
    struct Case {
        const char* name;
        QRectF box;
        std::function<bool(const QColor&)> test;
        double share; // of pdftoppm's count
    };
    const Case cases[] = {
        {"line of /BS /W 10", QRectF(30, 340, 340, 20), Red, 0.1},
        {"line of /Border 4", QRectF(30, 294, 340, 12), Blue, 0.15},
        // The free text's border and words (another face may set them).
        {"free text", QRectF(40, 200, 200, 60), blueText, 0.35},
        {"its words, at the top", QRectF(42, 225, 196, 33), blueText, 0.35},
        {"nothing low in the box", QRectF(44, 202, 192, 16), blueText, 0},
        {"yellow fill", QRectF(40, 100, 200, 60), Yellow, 0.1},
        {"red border and words", QRectF(40, 100, 200, 60), redText, 0.3},
    };
    const std::vector<Picture> pictures = Pictures(ours);
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_EQ(picture.image.size(), theirs.size());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const int expected = Count(theirs, c.box, c.test);
            if (c.share > 0) {
                EXPECT_GT(expected, 20);
            }
            EXPECT_NEAR(Count(picture.image, c.box, c.test), expected, expected * c.share + 4);
        }
    }
}

class FormThinStrokesTest : public FormViewTest {
protected:
    const char* Kind() const override { return "thin"; }
    // Down one column of pixels through a box: how many pixels are dark
    // and how many grey (neither dark nor white).
    struct Column {
        int dark = 0, grey = 0;
    };
    static Column Down(const QImage& image, double x, const QRectF& box)
    {
        const QRect r = Pixels(image, box).intersected(image.rect());
        const int column = qRound(x * image.width() / kSide);
        Column out;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int l = image.pixelColor(column, y).lightness();
            out.dark += l < 100;
            out.grey += l >= 100 && l < 235;
        }
        return out;
    }
};

// Rules, a check box's outline, a field's border and a square's border
// without appearance, of one unit or less, are one or two dark pixels
// across, as pdftoppm draws them at 96 dpi, not grey spread over two
// pixels; in the view, the thumbnail and the printed page.
TEST_F(FormThinStrokesTest, ThinStrokesAreSharpAndDarkAsPdftoppmDrawsThem)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    ASSERT_EQ(m_checks.value(QStringLiteral("box")).size(), 1);
    ASSERT_TRUE(Item("bordered"));
    const QImage ours = Shown(96);
    const QImage theirs = Reference(Source(), ours.size(), 96);
    ASSERT_FALSE(theirs.isNull());
    struct Case {
        const char* name;
        double x;
        QRectF box; // around the stroke across the column
    };
    const Case cases[] = {
        {"rule of width 1", 200, QRectF(20, 376, 360, 8)},       {"rule of width 0.25", 200, QRectF(20, 366, 360, 8)},
        {"rule of width 0", 200, QRectF(20, 356, 360, 8)},       {"check box's top edge", 50, QRectF(40, 316, 20, 8)},
        {"check box's bottom edge", 50, QRectF(40, 296, 20, 8)}, {"field's top edge", 200, QRectF(100, 316, 200, 8)},
        {"field's bottom edge", 200, QRectF(100, 292, 200, 8)},  {"square's top edge", 330, QRectF(300, 235, 60, 8)},
        {"square's bottom edge", 330, QRectF(300, 197, 60, 8)},
    };
    const std::vector<Picture> pictures = Pictures(ours);
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_EQ(picture.image.size(), theirs.size());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Column expected = Down(theirs, c.x, c.box), got = Down(picture.image, c.x, c.box);
            EXPECT_GE(expected.dark, 1);
            EXPECT_GE(got.dark, 1);
            EXPECT_LE(got.dark, 2);
            EXPECT_LE(got.grey, 1);
        }
    }
}

class FormAllOnRadioTest : public FormViewTest {
protected:
    const char* Kind() const override { return "allon"; }
};

// A group whose buttons the file has all on shows them all on, as pdftoppm
// draws them; a click on any (the one /V names too) leaves that one on.
TEST_F(FormAllOnRadioTest, AllShownOnUntilOneIsPickedThenOneOn)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QList<RadioButtonFormFieldItem*> group = m_radios.value(QStringLiteral("choice"));
    ASSERT_EQ(group.size(), 3);
    const auto dots = [&] {
        const QImage image = Shown(96);
        QList<bool> on;
        for (int i = 0; i < 3; ++i)
            on << (Count(image, QRectF(40 + 40 * i, 300, 20, 20), Dark) > 20);
        return on;
    };
    const QImage theirs = Reference(Source(), Shown(96).size(), 96);
    ASSERT_FALSE(theirs.isNull());
    QList<bool> drawn;
    for (int i = 0; i < 3; ++i)
        drawn << (Count(theirs, QRectF(40 + 40 * i, 300, 20, 20), Dark) > 20);
    EXPECT_EQ(drawn, (QList<bool>{true, true, true}));
    EXPECT_EQ(dots(), drawn);
    // The button /V names, then another.
    for (const int click : {1, 0}) {
        SCOPED_TRACE(click);
        Click(group[click]);
        QList<bool> one{false, false, false};
        one[click] = true;
        QList<bool> on;
        for (RadioButtonFormFieldItem* item : group)
            on << item->GetRadiobuttonFormField()->IsChecked();
        EXPECT_EQ(on, one);
        EXPECT_EQ(dots(), one);
    }
    const QString saved = SaveView();
    const QString out = RadioStates(saved);
    EXPECT_EQ(out, QStringLiteral("/a /a /Off /Off"));
}

// Field pictures on a screen of device pixel ratio 2 (QT_SCALE_FACTOR 2,
// in a test program of its own): drawn at the screen's pixels, placed on
// their widgets, and the thin border as sharp as pdftoppm draws it at
// 192 dpi.
class FormHiDpiTest : public FormThinStrokesTest {};

TEST_F(FormHiDpiTest, FieldPicturesAreDrawnAtTheScreensPixels)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    if (qgetenv("CORVANTA_FORM_HIDPI_RUN") != "1") {
        // The ratio is read once at start: a test program of its own.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CORVANTA_FORM_HIDPI_RUN"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FormHiDpiTest.FieldPicturesAreDrawnAtTheScreensPixels")});
        ASSERT_TRUE(child.waitForFinished(240000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    ASSERT_EQ(KWB::GetDevicePixelRatio(), 2.0);
    ProxyFormFieldItem* field = Item("bordered");
    ASSERT_TRUE(field);
    const QImage ours = Shown(96);
    // The grab holds the screen's pixels: twice the page's logical size.
    const QImage theirs = Reference(Source(), ours.size(), 192);
    ASSERT_FALSE(theirs.isNull());
    EXPECT_NEAR(ours.width(), 2 * 400 * 96 / 72, 4);
    const QImage picture = field->GetBackground()->Picture(AcroFormField::Normal);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    // 200 units wide at 96 dpi, twice over.
    EXPECT_NEAR(picture.width(), 2 * 200 * 96 / 72.0, 2);
    struct Case {
        const char* name;
        double x;
        QRectF box;
    };
    const Case cases[] = {
        {"field's top edge", 200, QRectF(100, 316, 200, 8)},
        {"field's bottom edge", 200, QRectF(100, 292, 200, 8)},
        {"field's left edge", 0, QRectF()},
        {"check box's top edge", 50, QRectF(40, 316, 20, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.box.isEmpty()) {
            // The left edge in its place: the dark columns of a row through
            // the field where pdftoppm has them.
            const int row = Pixels(ours, QRectF(100, 308, 1, 1)).top();
            const int left = Pixels(ours, QRectF(96, 308, 8, 1)).left(),
                      right = Pixels(ours, QRectF(96, 308, 8, 1)).right();
            QList<int> mine, peer;
            for (int x = left; x <= right; ++x) {
                if (ours.pixelColor(x, row).lightness() < 100)
                    mine << x;
                if (theirs.pixelColor(x, row).lightness() < 100)
                    peer << x;
            }
            ASSERT_FALSE(peer.isEmpty());
            ASSERT_FALSE(mine.isEmpty());
            EXPECT_LE(std::abs(mine.first() - peer.first()), 1);
            continue;
        }
        const Column expected = Down(theirs, c.x, c.box), got = Down(ours, c.x, c.box);
        EXPECT_GE(expected.dark, 1);
        EXPECT_GE(got.dark, 1);
        EXPECT_LE(got.dark, expected.dark + 1);
        EXPECT_LE(got.grey, 1);
    }
}

// Stored looks that leave the value's block empty, in a form that asks the
// reader for appearances and in one that does not (the values only in /V):
// each value is drawn as pdftoppm draws it when asked, and what the look
// paints around the block (a background, a border) stays as stored. Check
// boxes whose on look cannot draw its mark show a check as pdftoppm's.
class FormValueLooksTest : public FormViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    const char* Kind() const override { return GetParam(); }
};

TEST_P(FormValueLooksTest, ValuesInEmptyBlocksAreDrawnAndTheStoredBoxStays)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QImage ours = Shown(96);
    // The values as pdftoppm draws them when asked; the stored looks as
    // it draws them when not.
    const QImage asked = Reference(FormViewPdf("values"), ours.size(), 96);
    const QImage stored = Reference(FormViewPdf("given"), ours.size(), 96);
    ASSERT_FALSE(asked.isNull());
    ASSERT_FALSE(stored.isNull());
    const auto notWhite = [](const QColor& c) { return c.lightness() < 235; };
    struct Case {
        std::string name;
        QRectF box;
        std::function<bool(const QColor&)> test;
        const QImage* reference;
        double share;
    };
    std::vector<Case> cases;
    const char* looks[] = {"block only", "background and block", "border and block"};
    for (int row = 0; row < 3; ++row) {
        const double y = 330 - 60 * row;
        const std::string look = looks[row];
        // The values inside the border.
        cases.push_back({look + ": text", QRectF(22, y + 2, 116, 20), Dark, &asked, 0.3});
        cases.push_back({look + ": combo box", QRectF(152, y + 2, 106, 20), Dark, &asked, 0.3});
        cases.push_back({look + ": list's options", QRectF(272, y + 20, 106, 22), Dark, &asked, 0.3});
        // Readers mark the selection each in a colour and height of its own.
        cases.push_back({look + ": list's selection", QRectF(272, y + 4, 106, 14), notWhite, &asked, 0.45});
        if (row == 1)
            cases.push_back({look + ": background", QRectF(20, y, 120, 24), Yellow, &stored, 0.1});
        if (row == 2) {
            // The frame, each side of the box (pdftoppm draws it one or two
            // pixels wide).
            const std::pair<const char*, QRectF> sides[] = {{"bottom", QRectF(22, y, 116, 2)},
                                                            {"top", QRectF(22, y + 22, 116, 2)},
                                                            {"left", QRectF(20, y + 2, 2, 20)},
                                                            {"right", QRectF(138, y + 2, 2, 20)}};
            for (const auto& side : sides)
                cases.push_back({look + ": border's " + side.first, side.second, Dark, &stored, 0.55});
        }
    }
    for (int i = 0; i < 4; ++i) {
        const char* names[] = {"check in the empty font name", "check in a missing font",
                               "check in an empty font dictionary", "check in its font"};
        cases.push_back({names[i], QRectF(40 + 60 * i, 100, 20, 20), Dark, &asked, 0.3});
    }
    const std::vector<Picture> pictures = Pictures(ours);
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_EQ(picture.image.size(), asked.size());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const int expected = Count(*c.reference, c.box, c.test);
            EXPECT_GT(expected, 15);
            EXPECT_NEAR(Count(picture.image, c.box, c.test), expected, expected * c.share + 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AskedAndGiven, FormValueLooksTest, ::testing::Values("values", "given"));

class FormMarksByReferenceTest : public FormViewTest {
protected:
    const char* Kind() const override { return "refs"; }
};

// Lines, squares and free text without appearance drawn from entries given
// by reference (right) as from the same entries given directly (left), as
// pdftoppm draws both; in the view, the thumbnail and the printed page.
TEST_F(FormMarksByReferenceTest, EntriesByReferenceDrawAsDirectOnes)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QImage ours = Shown(96);
    const QImage theirs = Reference(Source(), ours.size(), 96);
    ASSERT_FALSE(theirs.isNull());
    struct Case {
        const char* name;
        QRectF box; // the left one; the right one 200 units over
        std::function<bool(const QColor&)> test;
    };
    const Case cases[] = {
        {"line of /BS /W 6", QRectF(15, 360, 170, 20), Red},
        {"line of /Border 4", QRectF(15, 320, 170, 20), Blue},
        {"square's border of /BS /W 5", QRectF(15, 215, 170, 80), Red},
        {"square's fill of /IC", QRectF(15, 215, 170, 80), Yellow},
        {"free text's border of /Border 3", QRectF(15, 115, 170, 80), Blue},
        {"free text's fill of /C", QRectF(15, 115, 170, 80), Yellow},
    };
    const std::vector<Picture> pictures = Pictures(ours);
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_EQ(picture.image.size(), theirs.size());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QRectF right = c.box.translated(200, 0);
            const int direct = Count(picture.image, c.box, c.test), byReference = Count(picture.image, right, c.test);
            const int expected = Count(theirs, right, c.test);
            EXPECT_GT(expected, 50);
            EXPECT_NEAR(Count(theirs, c.box, c.test), expected, expected * 0.02 + 4);
            EXPECT_NEAR(byReference, direct, direct * 0.02 + 4);
            EXPECT_NEAR(byReference, expected, expected * 0.15 + 4);
        }
    }
}

class FormEdgesTest : public FormViewTest {
protected:
    const char* Kind() const override { return "edges"; }
};

// Looks that stroke their own box's edges keep all four: multi-line fields
// framed on and just inside the box, free text turned by its appearance's
// /Matrix; each edge a sharp line of one or two pixels along its whole
// length, in the view, the thumbnail and the printed page (pdftoppm itself
// loses an edge on the box's edge at some scales: its pixels are no
// measure here).
TEST_F(FormEdgesTest, StrokesOnTheBoxEdgeAreDrawnOnAllFourSides)
{
    ASSERT_TRUE(Item("edge"));
    ASSERT_TRUE(Item("inside"));
    const QImage ours = Shown(96);
    const auto inked = [](const QColor& c) { return c.lightness() < 160; };
    const auto grey = [](const QColor& c) { return c.lightness() >= 160 && c.lightness() < 235; };
    struct Box {
        const char* name;
        QRectF rect;
    };
    const Box boxes[] = {
        {"field framed on its edge", QRectF(40, 300, 200, 60)},
        {"field framed inside", QRectF(40, 220, 200, 60)},
        {"free text turned a quarter", QRectF(40, 60, 40, 80)},
        {"free text turned a half", QRectF(120, 80, 80, 40)},
        {"free text turned three quarters", QRectF(240, 60, 40, 80)},
    };
    const std::vector<Picture> pictures = Pictures(ours);
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const double scale = picture.image.width() / kSide;
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.name);
            const QRectF r = b.rect;
            // A band three units wide across each edge, short of the
            // corners, `length` units long.
            const struct {
                const char* side;
                QRectF band;
                double length;
            } edges[] = {
                {"left", QRectF(r.left() - 1.5, r.top() + 4, 3, r.height() - 8), r.height() - 8},
                {"right", QRectF(r.right() - 1.5, r.top() + 4, 3, r.height() - 8), r.height() - 8},
                {"bottom", QRectF(r.left() + 4, r.top() - 1.5, r.width() - 8, 3), r.width() - 8},
                {"top", QRectF(r.left() + 4, r.bottom() - 1.5, r.width() - 8, 3), r.width() - 8},
            };
            for (const auto& edge : edges) {
                SCOPED_TRACE(edge.side);
                const double pixels = edge.length * scale;
                const int got = Count(picture.image, edge.band, inked);
                EXPECT_GE(got, pixels * 0.9);
                EXPECT_LE(got, pixels * 2.2);
                // Sharp: not spread in grey beside the line.
                EXPECT_LE(Count(picture.image, edge.band, grey), pixels * 0.15 + 2);
            }
        }
    }
}

} // namespace
} // namespace FormPage
} // namespace KWBTest
} // namespace Corvanta
