// The whole-page operations on a mixed document: ten Ghostscript pages, odd
// ones Letter and even ones A4, each "Page N" with a drawing of its own,
// page 4 turned by /Rotate 90, a link and a text field on page 2. Actions 51
// to 55 are triggered over a real view with their dialogs answered; after
// every command, undo and redo the saved file is judged by qpdf (each page's
// content streams, resources and annotations are those of its source page,
// its boxes, /Rotate and /UserUnit as the commands made them), pdftotext
// (page order) and pdftoppm (a turned page is its source turned, a scaled
// page draws as before, everything undone renders byte-identical).
#include "KWB/OnWholePageEditing/DeletePagesDialog.h"
#include "KWB/OnWholePageEditing/MovePagesDialog.h"
#include "KWB/OnWholePageEditing/OnWholePageEditingController.h"
#include "KWB/OnWholePageEditing/ResizePagesDialog.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/OnWholePageEditing/ScalePagesDialog.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/UndoStack.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/Units.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/SpinBox.h"
#include "converter/input/PDF/Document.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/PDFCreation/ErrorBoxes.h"
#include "kwb/Widgets/KitScale.h"
#include "support/ImageCompare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTransform>

#include <functional>
#include <algorithm>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::ActionManager;

// The bar and the circle grow with n, so the ten content streams all differ and a swapped page
// shows up in the digests. Page 2, for example, gets a blue bar at x = 72 + 60 = 132 that is 100 +
// 20 = 120 wide, and a circle of radius 40 + 40 = 80. The heading must keep the form "Page N",
// because PageTexts and ConversionOrder identify pages by it, and the loop must run to 10, the
// count that SetUp and the expected states assume.
const char kPostScript[] = R"(%!PS
1 1 10 {
  /n exch def
  n 2 mod 1 eq { << /PageSize [612 792] >> } { << /PageSize [595 842] >> } ifelse setpagedevice
  /Helvetica findfont 24 scalefont setfont
  72 700 moveto (Page ) show n 3 string cvs show
  n 3 mod 0 eq { 1 0 0 } { n 3 mod 1 eq { 0 0.6 0 } { 0 0 1 } ifelse } ifelse setrgbcolor
  72 n 30 mul add 200 100 n 10 mul add 60 rectfill
  0 setgray 2 setlinewidth newpath 300 300 40 n 20 mul add 0 360 arc stroke
  n 2 eq {
    [ /_objdef {link} /type /dict /OBJ pdfmark
    [ {link} << /Type /Annot /Subtype /Link /Rect [72 650 300 680] /Border [0 0 1]
                /A << /S /URI /URI (http://example.com/) >> >> /PUT pdfmark
    [ /_objdef {field} /type /dict /OBJ pdfmark
    [ {field} << /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [72 560 300 590] /F 4
                 /P {ThisPage} /V (hello) /DA (/Helv 12 Tf 0 g) >> /PUT pdfmark
    [ {ThisPage} << /Annots [{link} {field}] >> /PUT pdfmark
    [ {Catalog} << /AcroForm << /Fields [{field}] /DA (/Helv 12 Tf 0 g) >> >> /PUT pdfmark
  } if
  showpage
} for
)";

// What qpdf says of every page: digests of its decoded content streams, of
// its resources and of its annotations (resolved in depth, without the
// back references /P and /Parent), and its (inherited) boxes, /Rotate and
// /UserUnit.
const char kPageReader[] = R"(
import base64, hashlib, json, re, subprocess, sys
out = subprocess.run(['qpdf', '--json=2', '--json-key=qpdf', '--json-key=pages', '--json-stream-data=inline',
                      '--decode-level=generalized', sys.argv[1]], capture_output=True, check=True).stdout
# qpdf copies numbers as written; a PDF real may end in its point ("106.").
d = json.loads(re.sub(rb'(?<=[0-9])\.(?=[^0-9])', b'.0', out))
objs = d['qpdf'][1]
ref = re.compile(r'^\d+ \d+ R$')
def get(r):
    return objs.get('obj:' + r, {})
def deep(v, seen):
    if isinstance(v, str) and ref.match(v):
        if v in seen:
            return 'cycle'
        o = get(v)
        if 'stream' in o:
            s = o['stream']
            return {'dict': deep({k: x for k, x in s['dict'].items() if k not in ('/Length', '/Filter', '/DecodeParms')},
                                 seen | {v}), 'data': s.get('data')}
        return deep(o.get('value'), seen | {v})
    if isinstance(v, dict):
        return {k: deep(x, seen) for k, x in sorted(v.items()) if k not in ('/P', '/Parent')}
    if isinstance(v, list):
        return [deep(x, seen) for x in v]
    return v
def inherited(page, key):
    p = page
    while p is not None:
        if key in p:
            return p[key]
        parent = p.get('/Parent')
        p = get(parent).get('value') if parent else None
    return None
def digest(v):
    return hashlib.sha256(json.dumps(v, sort_keys=True).encode()).hexdigest()[:20]
pages = []
for entry in d['pages']:
    page = get(entry['object'])['value']
    data = b''.join(base64.b64decode(get(c)['stream']['data']) for c in entry['contents'])
    value = lambda k: deep(inherited(page, k), frozenset())
    media = value('/MediaBox')
    pages.append({'contents': hashlib.sha256(data).hexdigest()[:20], 'resources': digest(value('/Resources')),
                  'annots': digest(value('/Annots')), 'rotate': (value('/Rotate') or 0) % 360,
                  'media': media, 'crop': value('/CropBox') or media, 'userunit': value('/UserUnit') or 1})
print(json.dumps(pages))
)";

// The first three strings are digests, so two pages can be compared for equality, but a mismatch
// tells which part differs and not how.
struct PageFacts {
    QString contents, resources, annots;
    // Already reduced to 0..359 by the reader script: Python's % never gives a negative result
    // here, so a /Rotate of -90 arrives as 270.
    int rotate = 0;
    QRectF media, crop; // x1 y1 x2 y2 in the four numbers
    double userUnit = 1;
};

// Stores the two corners unchanged instead of converting the second one to a size, so
// QRectF::width() and height() return x2 and y2 here. [0 0 612 792] looks the same either way, but
// [100 150 500 650] gives width() 500 for a box that is 400 wide. Anything other than an array of
// four gives a null rectangle.
QRectF Box(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()) : QRectF();
}

// Runs kPageReader over the file and turns the JSON array it prints into one PageFacts per page,
// in page order. The keys read here must match those the script writes. If the script fails the
// result is empty, which the callers catch by comparing the number of pages.
std::vector<PageFacts> ReadPages(const QString& pdf)
{
    QByteArray out;
    std::vector<PageFacts> pages;
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kPageReader), pdf}, &out)) {
        return pages;
    }
    for (const QJsonValue& v : QJsonDocument::fromJson(out).array()) {
        const QJsonObject o = v.toObject();
        PageFacts f;
        f.contents = o.value("contents").toString();
        f.resources = o.value("resources").toString();
        f.annots = o.value("annots").toString();
        f.rotate = o.value("rotate").toInt();
        f.media = Box(o.value("media"));
        f.crop = Box(o.value("crop"));
        f.userUnit = o.value("userunit").toDouble();
        pages.push_back(f);
    }
    return pages;
}

// The mixed document, made once per process (built under a temporary name
// and renamed into place whole).
QString MixedPagesPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("mixed10.pdf"));
    // An existing file is taken as it is, so a change to kPostScript has no effect while an
    // earlier mixed10.pdf is still in the fixture directory.
    if (QFile::exists(path))
        return path;
    if (!HasProgram("gs") || !HasProgram("qpdf"))
        return QString();
    // The scratch directory lies inside the fixture directory so that the final rename stays
    // within one file system. It is removed with its contents when the function returns, by which
    // time the finished PDF has been moved out.
    QTemporaryDir scratch(QDir(FixtureDir()).filePath(QStringLiteral("mixed-XXXXXX")));
    const QString ps = scratch.filePath(QStringLiteral("mixed.ps")), plain = scratch.filePath(QStringLiteral("p.pdf")),
                  turned = scratch.filePath(QStringLiteral("t.pdf"));
    QFile file(ps);
    if (!file.open(QIODevice::WriteOnly) || file.write(kPostScript) < 0)
        return QString();
    file.close();
    if (!PdfFromPostScript(ps, plain) ||
        !RunProgram(QStringLiteral("qpdf"), {plain, QStringLiteral("--rotate=+90:4"), turned}))
        return QString();
    // QFile::rename does not overwrite. If it fails because another process has put its own
    // mixed10.pdf there in the meantime, that file serves just as well; it is an error only when
    // there is still no file at the path.
    if (!QFile::rename(turned, path) && !QFile::exists(path))
        return QString();
    return path;
}

// Extracts each page on its own, so the list has one entry per page and the position of a heading
// is its page number. A page without a heading gives an empty string instead of shifting the later
// entries.
QStringList PageTexts(const QString& path)
{
    QStringList pages;
    const int count = PdfInfoPageCount(path);
    for (int n = 1; n <= count; ++n) {
        QByteArray text;
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n), path,
                    QStringLiteral("-")},
                   &text);
        const QString all = QString::fromLatin1(text).simplified();
        const int at = all.indexOf(QStringLiteral("Page "));
        // Keeps the first two words from the heading on: "Page 2 hello" becomes "Page 2", whatever
        // other text the page yields.
        pages << (at < 0 ? QString() : all.mid(at).section(QLatin1Char(' '), 0, 1));
    }
    return pages;
}

// Draws one page at 30 dpi, which makes a Letter page 255 x 330 pixels, small enough to draw many
// of them. With -singlefile pdftoppm adds no page number to the name, so the output is exactly
// `out` plus ".ppm", and a later call with the same `out` replaces it.
QString Render(const QString& pdf, int page, const QString& out)
{
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                                            QString::number(page), QStringLiteral("-l"), QString::number(page),
                                            QStringLiteral("-singlefile"), pdf, out});
    return out + QStringLiteral(".ppm");
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestSupport::Image ToImage(const QImage& source)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    TestSupport::Image image;
    image.width = unsigned(rgb.width());
    image.height = unsigned(rgb.height());
    image.channels = 3;
    // Copied line by line because QImage pads its scan lines to a multiple of four bytes: a line
    // of 255 pixels has 765 bytes of colour in 768 bytes of memory. Copying the buffer in one
    // piece would put the padding among the pixels.
    for (int y = 0; y < rgb.height(); ++y)
        image.pixels.insert(image.pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return image;
}

// One page of the state after some commands: the source page it shows and
// what the commands did to it.
struct Expected {
    // Counted from 1, like the "Page N" headings; Check subtracts 1 to index m_original.
    int source;
    int turned = 0;       // degrees added to the source's /Rotate
    bool resized = false; // to 400 x 500 points
    bool scaled = false;  // by 1.5
};

class MixedPages : public DocumentTest {
protected:
    // The controller is created last, after all the checks that can leave early. GoogleTest still
    // calls TearDown after a skip or a fatal failure here, so TearDown has to cope with a null
    // m_controller.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* program : {"qpdf", "pdftotext", "pdfinfo", "pdftoppm", "/usr/bin/python3"})
            if (!HasProgram(program))
                GTEST_SKIP() << program << " missing";
        m_fixture = MixedPagesPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        m_original = ReadPages(m_fixture);
        ASSERT_EQ(m_original.size(), 10u);
        m_controller = std::make_unique<KWB::OnWholePageEditingController>(nullptr);
        m_controller->ConnectActions();
    }
    void TearDown() override
    {
        EXPECT_EQ(m_errors.Count(), 0) << m_errors.Messages().join("\n").toStdString();
        if (m_controller) {
            // The controller lets go of the view before the view is destroyed further down, the
            // same order as in Fresh.
            m_controller->SetDocView(nullptr);
            m_controller->DisconnectActions();
        }
        m_view.reset();
        KWB::SetCommonUnit(m_oldUnit);
    }
    // Gives the next run an unedited document and a new view with an undo stack of its own. The
    // copies are numbered because QFile::copy refuses to overwrite, and the fixture itself stays
    // untouched as the reference for CompareRender and Check.
    void Fresh()
    {
        m_controller->SetDocView(nullptr);
        m_view.reset();
        const QString copy = m_dir.filePath(QStringLiteral("work%1.pdf").arg(++m_copies));
        ASSERT_TRUE(QFile::copy(m_fixture, copy));
        // Opened as the application opens it, with its conversion selection.
        m_doc = dynamic_cast<KWB::PdfDocument*>(OpenForConversion(copy).release());
        ASSERT_NE(m_doc, nullptr);
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        m_controller->SetDocView(m_view.get());
    }
    // Writes the current state under a new name and has qpdf check its structure, before Check
    // looks at the pages in detail. The counter keeps the results of successive runs apart.
    QString Save()
    {
        const QString target = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(++m_saves));
        KWB::Error error;
        m_doc->SaveTo(target, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}));
        return target;
    }
    // The "Page N" order of the conversion document's text.
    QStringList ConversionOrder()
    {
        QString text;
        KWB::Error error;
        m_doc->SelectAllPages();
        m_doc->ApplyConversionSelection(nullptr);
        {
            // The lock covers just the conversion; the selection is made and applied before it is
            // taken.
            KWB::ScopedLock lock(m_doc);
            m_doc->ConvertToTextBuffer(text, nullptr, &error);
        }
        EXPECT_TRUE(error.IsEmpty()) << KWB::Util::GetCompleteErrorDescription(error, true).toStdString();
        QStringList order;
        QRegularExpression page(QStringLiteral("Page (\\d+)"));
        for (auto it = page.globalMatch(text); it.hasNext();)
            order << QStringLiteral("Page ") + it.next().captured(1);
        return order;
    }
    // The -1 for a document that is not a PDF one can never equal an expected page count, so the
    // comparisons in the test fail instead of passing by accident.
    int ConversionPages() const
    {
        const auto vud = std::dynamic_pointer_cast<VUD::PDF::Document>(m_doc->GetVUDDocument());
        return vud ? int(vud->GetPagesNum()) : -1;
    }
    // The answerer has to exist before trigger() is called, because the dialog is opened and
    // answered inside that call. Answered() then tells a command that ran from an action that
    // never showed its dialog.
    void Trigger(unsigned action, const std::function<void(QWidget*)>& answer)
    {
        KWB::KitTest::ScopedScale scale(1.0);
        KWB::DialogTest::ModalAnswer answerer(answer);
        ActionManager::GetInstance()->GetAction(action)->trigger();
        EXPECT_TRUE(answerer.Answered()) << action;
    }
    // The saved file against the expected pages.
    void Check(const QString& saved, const std::vector<Expected>& pages)
    {
        QStringList order;
        for (const Expected& e : pages)
            order << QStringLiteral("Page %1").arg(e.source);
        EXPECT_EQ(PageTexts(saved), order);
        const std::vector<PageFacts> facts = ReadPages(saved);
        // Fatal, because the loop below indexes `facts` by the positions of `pages`; an empty list
        // from a failed ReadPages also ends here.
        ASSERT_EQ(facts.size(), pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            const Expected& e = pages[i];
            const PageFacts& was = m_original[size_t(e.source - 1)];
            const PageFacts& now = facts[i];
            SCOPED_TRACE(testing::Message() << "page " << i + 1 << " (source " << e.source << ")");
            EXPECT_EQ(now.contents, was.contents);
            EXPECT_EQ(now.resources, was.resources);
            EXPECT_EQ(now.annots, was.annots);
            // The turn is added to what the source already had: page 3 goes from 0 to 90, page 4
            // from 90 to 180.
            EXPECT_EQ(now.rotate, (was.rotate + e.turned) % 360);
            // Scaling is expected to show in /UserUnit alone. A scaled page still takes the branch
            // below that demands unchanged boxes, and its content digest must be that of the
            // source.
            EXPECT_DOUBLE_EQ(now.userUnit, e.scaled ? 1.5 : 1.0);
            if (e.resized) {
                // crop holds corners, as Box stores them, so width() is x2 and the real width is
                // x2 - x1. A box [100 150 500 650] gives 500 - 100 = 400.
                EXPECT_NEAR(now.crop.width() - now.crop.x(), 400, 0.01);
                EXPECT_NEAR(now.crop.height() - now.crop.y(), 500, 0.01);
            } else {
                EXPECT_EQ(now.media, was.media);
                EXPECT_EQ(now.crop, was.crop);
            }
        }
    }
    // Renders page `at` of `saved` and its source page of the fixture, the
    // source turned by `turned` degrees.
    TestSupport::Comparison CompareRender(const QString& saved, int at, int source, int turned)
    {
        const QImage now(Render(saved, at, m_dir.filePath(QStringLiteral("now"))));
        QImage was(Render(m_fixture, source, m_dir.filePath(QStringLiteral("was"))));
        // pdftoppm has already applied the source's own /Rotate, so only the added degrees are
        // turned here. A positive angle in QTransform turns an image clockwise, the same direction
        // as /Rotate.
        if (turned)
            was = was.transformed(QTransform().rotate(turned));
        return TestSupport::CompareImages(ToImage(now), ToImage(was));
    }

    // Declared first and therefore destroyed last, so the working copies and saved files outlive
    // the members that may still use them.
    QTemporaryDir m_dir;
    QString m_fixture;
    std::vector<PageFacts> m_original;
    // Taken out of its smart pointer in Fresh and handed to the view. The fixture itself never
    // deletes it, and Fresh replaces it together with the view.
    KWB::PdfDocument* m_doc = nullptr;
    std::unique_ptr<KWB::MainDocView> m_view;
    std::unique_ptr<KWB::OnWholePageEditingController> m_controller;
    int m_saves = 0, m_copies = 0;
    // Read when the fixture object is constructed, before any dialog can change the unit, so that
    // TearDown can put the old one back for the tests that follow.
    KWB::CommonUnit m_oldUnit = KWB::GetCommonUnit();
    KWB::PDFCreationTest::ErrorBoxes m_errors;
};

TEST_F(MixedPages, CommandsUndosAndRedosKeepEveryPagesContent)
{
    // Pairs what is done in the dialog with a model of its effect. `answer` uses page numbers from
    // 1 as they stand after the previous steps, and `apply` makes the same change to the vector,
    // counted from 0. The two must be changed together, and a changed step also shifts the page
    // numbers of the steps after it.
    struct Step {
        const char* what;
        unsigned action;
        std::function<void(QWidget*)> answer;
        // The pages after this step, from those before it.
        std::function<std::vector<Expected>(std::vector<Expected>)> apply;
    };
    const std::vector<Step> steps = {
        {"turn pages 3 and 4 by 90", 51,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::RotatePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetLastPageSpinBox()->setValue(4);
             d->GetFirstPageSpinBox()->setValue(3);
             d->GetRotateButton()->click();
         },
         [](std::vector<Expected> p) {
             p[2].turned = p[3].turned = 90;
             return p;
         }},
        {"delete pages 5 and 6", 52,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::DeletePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetLastPageSpinBox()->setValue(6);
             d->GetFirstPageSpinBox()->setValue(5);
             d->GetDeleteButton()->click();
         },
         [](std::vector<Expected> p) {
             // Pages 5 and 6 are the indices 4 and 5; the end of the range is exclusive. What
             // remains is 1 2 3 4 7 8 9 10.
             p.erase(p.begin() + 4, p.begin() + 6);
             return p;
         }},
        {"move the last two pages before page 1", 53,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::MovePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetLastPageSpinBox()->setValue(8);
             d->GetFirstPageSpinBox()->setValue(7);
             d->GetPutBeforeSpinBox()->setValue(1);
             d->GetMoveButton()->click();
         },
         [](std::vector<Expected> p) {
             // Eight pages are left, so the last two start at index 6. Making that element the
             // first turns 1 2 3 4 7 8 9 10 into 9 10 1 2 3 4 7 8, which is the order after moving
             // pages 7 and 8 before page 1.
             std::rotate(p.begin(), p.begin() + 6, p.end());
             return p;
         }},
        {"resize page 1 to 400 x 500 points", 54,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::ResizePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetFirstPageSpinBox()->setValue(1);
             d->GetLastPageSpinBox()->setValue(1);
             d->GetUnitComboBox()->setCurrentIndex(1); // points
             d->GetWidthEdit()->setText(QStringLiteral("400"));
             // Setting the text of a Qt line edit from code does not emit editingFinished, as
             // leaving the field would, so the signal is sent by hand.
             emit d->GetWidthEdit()->editingFinished();
             d->GetHeightEdit()->setText(QStringLiteral("500"));
             emit d->GetHeightEdit()->editingFinished();
             d->GetResizeButton()->click();
         },
         [](std::vector<Expected> p) {
             p[0].resized = true;
             return p;
         }},
        {"scale page 4 (the one with the link and the field) by 150 %", 55,
         [](QWidget* w) {
             auto* d = qobject_cast<KWB::ScalePagesDialog*>(w);
             ASSERT_NE(d, nullptr);
             d->GetLastPageSpinBox()->setValue(4);
             d->GetFirstPageSpinBox()->setValue(4);
             d->GetScaleSpinBox()->setValue(150);
             d->GetScaleButton()->click();
         },
         [](std::vector<Expected> p) {
             p[3].scaled = true;
             return p;
         }},
    };
    // states[k] is the document after the first k steps, with states[0] the untouched fixture. The
    // page counts are 10, 10, 8, 8, 8 and 8, so undoing or redoing the deletion is the move that
    // changes the count.
    std::vector<std::vector<Expected>> states(1);
    for (int n = 1; n <= 10; ++n)
        states[0].push_back({n});
    for (const Step& step : steps)
        states.push_back(step.apply(states.back()));
    ASSERT_EQ(states[3][3].source, 2); // the scaled page is the one with the annotations

    // A save rebases the library's history: each state is reached in a run
    // of its own (n commands, then u undos, then r redos) and saved once.
    const auto run = [&](size_t n, size_t undos, size_t redos) {
        Fresh();
        for (size_t i = 0; i < n; ++i) {
            Trigger(steps[i].action, steps[i].answer);
            EXPECT_EQ(ConversionPages(), int(states[i + 1].size()));
        }
        KWB::UndoStack* stack = m_view->GetUndoStack();
        // Each command must leave exactly one entry on the stack; otherwise the undo counts below
        // would not line up with the states.
        EXPECT_EQ(stack->Count(), int(n));
        for (size_t k = 0; k < undos; ++k) {
            stack->Undo();
            EXPECT_EQ(ConversionPages(), int(states[n - k - 1].size()));
        }
        for (size_t k = 0; k < redos; ++k) {
            stack->Redo();
            EXPECT_EQ(ConversionPages(), int(states[n - undos + k + 1].size()));
        }
        EXPECT_EQ(int(m_view->GetPageCount()), int(states[n - undos + redos].size()));
        // The conversion document converts what the crop box shows: the
        // resized page's new box leaves its heading out.
        QStringList order;
        for (const Expected& e : states[n - undos + redos])
            if (!e.resized)
                order << QStringLiteral("Page %1").arg(e.source);
        EXPECT_EQ(ConversionOrder(), order);
        return Save();
    };

    // Runs every prefix of the steps from a new document, so the first n that fails names the step
    // that broke the pages.
    for (size_t n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE(steps[n - 1].what);
        const QString saved = run(n, 0, 0);
        Check(saved, states[n]);
        if (n == 1) {
            // The turned pages render as their sources turned.
            for (int at : {3, 4}) {
                // After the first step nothing has moved yet, so position and source page are the
                // same number.
                const auto c = CompareRender(saved, at, at, 90);
                EXPECT_TRUE(c.agrees) << "page " << at << ": " << c.Describe();
            }
        }
        if (n == 5) {
            // poppler ignores /UserUnit: the scaled page draws as before.
            EXPECT_EQ(FileBytes(Render(saved, 4, m_dir.filePath(QStringLiteral("s")))),
                      FileBytes(Render(m_fixture, 2, m_dir.filePath(QStringLiteral("o")))));
        }
    }
    // With five steps done, these leave states[4], states[2] and states[0]: the scaling undone,
    // then everything back to just after the deletion, then all of it.
    for (size_t u : {1u, 3u, 5u}) {
        SCOPED_TRACE(testing::Message() << u << " undone");
        const QString saved = run(steps.size(), u, 0);
        Check(saved, states[steps.size() - u]);
        // The PDF files themselves may differ after a save, so it is the drawings of all ten pages
        // that must match the fixture byte for byte.
        if (u == steps.size()) {
            for (int page = 1; page <= 10; ++page)
                EXPECT_EQ(FileBytes(Render(saved, page, m_dir.filePath(QStringLiteral("u")))),
                          FileBytes(Render(m_fixture, page, m_dir.filePath(QStringLiteral("o")))))
                    << "page " << page;
        }
    }
    // Everything is undone before the redos start, so r redos end in states[r]: once just after
    // the deletion, once with all five steps back in place.
    for (size_t r : {2u, 5u}) {
        SCOPED_TRACE(testing::Message() << r << " redone");
        Check(run(steps.size(), steps.size(), r), states[r]);
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
