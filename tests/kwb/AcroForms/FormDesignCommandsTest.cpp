// Form design through the view's own controllers: the geometry commands on
// a selection made by clicks on the outlines (saved, undone and redone,
// judged by qpdf), failing first runs, placing new fields with default
// names, the action states and the routing of the form-field actions, the
// filling commands and the font-size fit.
#include "kwb/AcroForms/FormModelSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/AlignFormFieldsToLeftEdgeCommand.h"
#include "KWB/AcroForms/CheckBoxChangeStateCommand.h"
#include "KWB/AcroForms/DeleteFormFieldsCommand.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormFieldsPanel.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/AcroForms/RenameFormFieldDialog.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/AcroForms/TextChangeContentCommand.h"
#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/OnWholePageEditing/WholePageCommands.h"
#include "KWB/Model/Renderer.h"
#include "KWB/ToolBox/SubToolBox.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/Menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Page 1: five text fields, the radio buttons "Group7" (three widgets) and
// the check box "Agree" (two widgets); page 2: a list box, a combo box, a
// widget of a field type no reader knows, a push button and a text field
// under the parent "parent"; page 3 without fields. The form lists the fields in page
// order, so that field numbers follow /Annots.
const char kDesignForm[] = R"(%!PS
<< /PageSize [500 500] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 5 5 10 10 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {group7} /type /dict /OBJ pdfmark
[/_objdef {agree} /type /dict /OBJ pdfmark
[/_objdef {parent} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {t1} /Rect [20 440 180 470] /Subtype /Widget /FT /Tx /T (alpha) /V (a) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t2} /Rect [20 400 180 430] /Subtype /Widget /FT /Tx /T (beta) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t3} /Rect [20 360 200 390] /Subtype /Widget /FT /Tx /T (gamma) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t4} /Rect [20 320 160 350] /Subtype /Widget /FT /Tx /T (delta) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t5} /Rect [20 280 180 310] /Subtype /Widget /FT /Tx /T (epsilon) /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {r1} /Rect [250 440 270 460] /Subtype /Widget /Parent {group7} /AS /Off /F 4
  /AP << /N << /A {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [290 420 310 440] /Subtype /Widget /Parent {group7} /AS /Off /F 4
  /AP << /N << /B {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r3} /Rect [330 400 350 420] /Subtype /Widget /Parent {group7} /AS /Off /F 4
  /AP << /N << /C {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {a1} /Rect [250 300 270 320] /Subtype /Widget /Parent {agree} /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {a2} /Rect [300 300 320 320] /Subtype /Widget /Parent {agree} /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
showpage
[/_objdef {li} /Rect [20 300 200 400] /Subtype /Widget /FT /Ch /T (choices) /Opt [(x) (y)] /F 4
  /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {co} /Rect [20 250 200 270] /Subtype /Widget /FT /Ch /Ff 131072 /T (pick) /Opt [(a) (b)] /V (a) /F 4
  /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {odd} /Rect [220 300 400 330] /Subtype /Widget /FT /Xyz /T (odd) /F 4 /ANN pdfmark
[/_objdef {pb} /Rect [20 200 120 230] /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /F 4
  /DA (/Helv 10 Tf 0 g) /MK << /CA (Go) >> /ANN pdfmark
[/_objdef {ch} /Rect [220 250 400 270] /Subtype /Widget /Parent {parent} /T (child) /F 4 /ANN pdfmark
showpage
showpage
[{group7} << /FT /Btn /Ff 49152 /T (Group7) /V /Off /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
[{agree} << /FT /Btn /T (Agree) /V /Off /Kids [{a1} {a2}] >> /PUT pdfmark
[{parent} << /FT /Tx /T (parent) /DA (/Helv 10 Tf 0 g) /Kids [{ch}] >> /PUT pdfmark
[{form} << /Fields [{t1} {t2} {t3} {t4} {t5} {group7} {agree} {li} {co} {odd} {pb} {parent}]
  /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >> >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
)";

// A widget rectangle as the PDF writes it.
struct Box {
    // Corners in PDF user space, where y grows upwards. In kPage1 and in the boxes SavedRects()
    // returns, llx is not above urx and lly not above ury, so W() and H() are not negative there.
    double llx, lly, urx, ury;
    double W() const { return urx - llx; }
    double H() const { return ury - lly; }
    double Cx() const { return (llx + urx) / 2; }
    double Cy() const { return (lly + ury) / 2; }
    // Moves opposite edges by the same amount, so the size stays. Commands that change the size
    // are modelled by setting a single edge instead.
    void ShiftBy(double dx, double dy) { llx += dx, urx += dx, lly += dy, ury += dy; }
};

// The rectangles of page 1 as kDesignForm writes them, in /Annots order, so that an index here is
// also a field number: 0 to 4 are the text fields, 5 to 7 the widgets of "Group7", 8 and 9 those
// of "Agree". A change to the fixture has to be repeated here.
const QList<Box> kPage1 = {{20, 440, 180, 470},  {20, 400, 180, 430},  {20, 360, 200, 390},  {20, 320, 160, 350},
                           {20, 280, 180, 310},  {250, 440, 270, 460}, {290, 420, 310, 440}, {330, 400, 350, 420},
                           {250, 300, 270, 320}, {300, 300, 320, 320}};

// Six pages; page k holds k text fields named "pk-1" to "pk-k", so that a
// page is known by its number of fields.
QByteArray SixPagesForm()
{
    QByteArray ps = "%!PS\n<< /PageSize [300 300] >> setpagedevice\n";
    // Gathers the label of each widget while the pages are written. The form object needs the full
    // list for /Fields and is therefore written after the last page.
    QByteArray fields;
    for (int page = 1; page <= 6; ++page) {
        for (int k = 1; k <= page; ++k) {
            const QByteArray name = "p" + QByteArray::number(page) + "-" + QByteArray::number(k);
            // Fields are 30 high and 40 apart, so they never overlap: field 1 reaches from y 240
            // to 270, and field 6 from 40 to 70, still on the page of 300.
            const int y = 280 - 40 * k;
            ps += "[/_objdef {" + name + "} /Rect [20 " + QByteArray::number(y) + " 120 " + QByteArray::number(y + 30) +
                  "] /Subtype /Widget /FT /Tx /T (" + name + ") /F 4 /DA (/Helv 10 Tf 0 g) /ANN pdfmark\n";
            fields += "{" + name + "} ";
        }
        ps += "showpage\n";
    }
    ps += "[/_objdef {form} /type /dict /OBJ pdfmark\n[{form} << /Fields [" + fields +
          "] /DA (/Helv 0 Tf 0 g) >> /PUT pdfmark\n[{Catalog} << /AcroForm {form} >> /PUT pdfmark\n";
    return ps;
}

// The /Rect of every widget of page `n`, in /Annots order.
QList<Box> SavedRects(const QString& path, int n)
{
    const QJsonObject json = QpdfJson(path, {QStringLiteral("pages"), QStringLiteral("qpdf")});
    // `n` counts pages from 1, the JSON array from 0.
    const QString pageRef =
        json.value(QStringLiteral("pages")).toArray().at(n - 1).toObject().value(QStringLiteral("object")).toString();
    QJsonValue annots = QpdfObject(json, pageRef).value(QStringLiteral("/Annots"));
    // /Annots can be an array in the page or a reference to one. qpdf writes a reference as a
    // string such as "12 0 R"; the array then sits under "obj:12 0 R" in the second element of
    // "qpdf", in its "value".
    if (annots.isString())
        annots = json.value(QStringLiteral("qpdf"))
                     .toArray()
                     .at(1)
                     .toObject()
                     .value(QStringLiteral("obj:") + annots.toString())
                     .toObject()
                     .value(QStringLiteral("value"));
    QList<Box> boxes;
    for (const QJsonValue& ref : annots.toArray()) {
        const QJsonArray r = QpdfObject(json, ref.toString()).value(QStringLiteral("/Rect")).toArray();
        // Rectangles may be written with either corner first.
        const double x1 = r.at(0).toDouble(), y1 = r.at(1).toDouble(), x2 = r.at(2).toDouble(), y2 = r.at(3).toDouble();
        boxes << Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    return boxes;
}

::testing::AssertionResult SameBoxes(const QList<Box>& actual, const QList<Box>& expected, double tolerance)
{
    // The sizes are compared first, which keeps expected.at(i) in range below. Two empty lists
    // count as equal.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " widgets, expected " << expected.size();
    for (int i = 0; i < actual.size(); ++i) {
        const Box& a = actual.at(i);
        const Box& e = expected.at(i);
        // A difference exactly as large as the tolerance still passes, so a tolerance of 0 demands
        // identical numbers.
        if (std::abs(a.llx - e.llx) > tolerance || std::abs(a.lly - e.lly) > tolerance ||
            std::abs(a.urx - e.urx) > tolerance || std::abs(a.ury - e.ury) > tolerance)
            return ::testing::AssertionFailure()
                   << "widget " << i << ": [" << a.llx << " " << a.lly << " " << a.urx << " " << a.ury
                   << "], expected [" << e.llx << " " << e.lly << " " << e.urx << " " << e.ury << "]";
    }
    return ::testing::AssertionSuccess();
}

// The registry of the form-field actions, bound to a mode manager in the
// form design mode, for the test's life; one made before is left alone.
class RegistryScope {
public:
    RegistryScope()
    {
        // The registry is one instance for the whole process. When one exists already, this scope
        // neither changes its mode nor destroys it at the end.
        if (!ActionManager::GetExistingInstance()) {
            m_modes = std::make_unique<ModeManager>();
            ActionManager::GetInstance(m_modes.get());
            m_owned = true;
        }
        if (m_modes)
            m_modes->SetInteractionMode(DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAcroForms);
    }
    ~RegistryScope()
    {
        // This runs before the members are destroyed, so the registry goes while the mode manager
        // it was bound to is still alive.
        if (m_owned)
            ActionManager::Destroy();
    }
    Action* Get(unsigned int id) const { return ActionManager::GetInstance()->GetAction(id); }

private:
    std::unique_ptr<ModeManager> m_modes;
    bool m_owned = false;
};

// Each test starts with a fresh copy of the fixture open in form design and with the action
// registry in place. The tests then act through mouse events, registry actions or controller
// slots, and compare three readings of the rectangles: ModelRects() from the document,
// ShownRects() from the outlines and SavedRects() from a saved file.
class FormDesignCommandsTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // A skip in the base class only ends the base's SetUp(), so it has to be looked for here
        // before going on.
        if (IsSkipped())
            return;
        m_fixture = Ghostscript(QStringLiteral("form-design-odd-type.pdf"), kDesignForm);
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        // The registry is made before the view and TearDown() drops it after the view, so it
        // exists as long as the view does.
        m_registry = std::make_unique<RegistryScope>();
        m_view = OpenView(QStringLiteral("design.pdf"));
        ASSERT_NE(m_view, nullptr);
        m_doc = qobject_cast<PdfDocument*>(m_view->GetDoc());
        m_main = m_view->GetMainFormFieldControler();
        ASSERT_NE(m_main, nullptr);
        // Page items count from 1, whereas GetFormsControlerAtPosition() counts from 0.
        m_page = m_view->GetPageItem(1);
        ASSERT_NE(m_page, nullptr);
        m_controller = m_page->GetFormFieldsControler();
        ASSERT_NE(m_controller, nullptr);
    }
    void TearDown() override
    {
        m_view.reset();
        m_registry.reset();
    }

    // The fixture opened in a main view offscreen in form design, its
    // items built by the view's controller.
    std::unique_ptr<MainDocView> OpenView(const QString& name, const QString& source = QString())
    {
        // The view works on its own copy, so the fixture stays as generated. QFile::copy() does
        // not overwrite, so a name used before in this directory makes the function return null.
        const QString copy = m_dir.filePath(name);
        if (!QFile::copy(source.isEmpty() ? m_fixture : source, copy))
            return nullptr;
        PdfDocument* doc = PdfDocument::CreateNew(copy, QString(), QString(), nullptr);
        if (!doc)
            return nullptr;
        doc->InitializeForConversion();
        auto view = std::make_unique<MainDocView>(doc);
        // The spy is attached before the view is shown, so a signal sent while showing is not
        // missed. The wait happens only if none has come yet and ends after five seconds without
        // failing.
        std::unique_ptr<QSignalSpy> rendered;
        if (Renderer* renderer = doc->GetRenderer())
            rendered = std::make_unique<QSignalSpy>(renderer, &Renderer::FormFieldsAreRenderedSignal);
        ShowWithViewport(*view, QSize(600, 600));
        if (rendered && rendered->isEmpty())
            rendered->wait(5000);
        // Form design is switched on after the first rendering of the fields has been waited for,
        // not while it may still be running.
        doc->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAcroForms);
        // Keyboard focus needs an active window, and no window system sets one offscreen, so it is
        // made active by hand.
        view->activateWindow();
        QApplication::setActiveWindow(view.get());
        return view;
    }

    // A fresh view of a fresh copy in place of the current one.
    bool Reopen()
    {
        // The old view goes before the new one opens. All the raw pointers taken from it are then
        // fetched again, because a test that kept one would work on the closed view.
        m_view.reset();
        m_view = OpenView(QStringLiteral("design%1.pdf").arg(++m_opened));
        if (!m_view)
            return false;
        m_doc = qobject_cast<PdfDocument*>(m_view->GetDoc());
        m_main = m_view->GetMainFormFieldControler();
        m_page = m_view->GetPageItem(1);
        m_controller = m_page ? m_page->GetFormFieldsControler() : nullptr;
        // Reports failure by its result instead of an ASSERT, which would only end this method.
        // Callers wrap the call in ASSERT_TRUE to stop the test.
        return m_doc && m_main && m_controller;
    }
    // Page 1's widget rectangles as the document's own models read them.
    QList<Box> ModelRects() const
    {
        QList<Box> boxes;
        for (const AcroFormPtr& field : m_doc->GetPdfPage(1)->GetFormFields()) {
            // A field without a model gives an empty rectangle and is not skipped, so the index in
            // the list remains the field number.
            const QRectF r = field ? field->GetGeometry() : QRectF();
            // The model's y axis points down with the PDF's values negated, so top and bottom
            // change both place and sign. A rectangle with top -380 and bottom -355 becomes ury
            // 380 and lly 355.
            boxes << Box{r.left(), -r.bottom(), r.right(), -r.top()};
        }
        return boxes;
    }
    QWidget* Viewport() const { return m_view->GetGraphicsView()->viewport(); }
    QPoint ViewAt(MainDocViewPageItem* page, QPointF at) const
    {
        return m_view->GetGraphicsView()->mapFromScene(page->mapToScene(at));
    }
    // A number beyond the list gives null instead of reading out of range.
    FormFieldsPrediction* Outline(quint32 n) const { return m_controller->GetOutlines().value(int(n), nullptr); }
    void Click(quint32 n, Qt::KeyboardModifiers modifiers)
    {
        FormFieldsPrediction* outline = Outline(n);
        // An ASSERT in this helper ends the helper only. The test goes on, and its own checks of
        // the selection have to notice the missing click.
        ASSERT_NE(outline, nullptr);
        // Scrolls before the point is mapped: the viewport position of the outline changes with
        // scrolling, and a click outside the viewport would hit nothing.
        m_view->GetGraphicsView()->ensureVisible(m_page->mapToScene(outline->rect()).boundingRect());
        QTest::mouseClick(Viewport(), Qt::LeftButton, modifiers, ViewAt(m_page, outline->rect().center()));
    }
    void Drag(MainDocViewPageItem* page, QPointF from, QPointF to)
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(page, from));
        // Moves in four equal steps, as a drag is followed through its move events. For a drag by
        // (30, 15) the first step is at (7.5, 3.75) and the last at the full distance.
        for (int step = 1; step <= 4; ++step) {
            // The event names no button as its cause but the left one as held down, which is how a
            // move during a drag looks.
            QMouseEvent move(QEvent::MouseMove, ViewAt(page, from + (to - from) * step / 4), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Viewport(), &move);
        }
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(page, to));
    }
    // Selects fields 5, 2 and 7 in that order (7 has the focus).
    void SelectFiveTwoSeven()
    {
        // The plain click starts a new selection and the Control clicks add to it. The order
        // matters: the last field clicked has the focus and is the one the others are aligned to.
        Click(5, Qt::NoModifier);
        Click(2, Qt::ControlModifier);
        Click(7, Qt::ControlModifier);
    }
    // The outlines' rectangles as PDF rectangles (the view's own idea of
    // the fields).
    QList<Box> ShownRects() const
    {
        QList<Box> boxes;
        // Fields without an outline are left out here, so an index matches the field number only
        // as long as every field has one.
        for (FormFieldsPrediction* outline : m_controller->GetOutlines()) {
            if (!outline)
                continue;
            const QRectF r = m_page->MapToUserSpace(outline->rect());
            boxes << Box{r.left(), -r.bottom(), r.right(), -r.top()};
        }
        return boxes;
    }
    QString SaveView()
    {
        // Each save gets a number of its own, so an earlier saved file of the same test can still
        // be read afterwards.
        const QString target = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(++m_saves));
        KWB::Error error;
        m_doc->SaveTo(target, &error);
        EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
        QByteArray out;
        // qpdf checks the file's structure at every save, so a damaged file fails even in tests
        // that only look at rectangles.
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &out)) << out.constData();
        return target;
    }

    QString m_fixture;
    std::unique_ptr<RegistryScope> m_registry;
    std::unique_ptr<MainDocView> m_view;
    PdfDocument* m_doc = nullptr;
    MainFormFieldsControler* m_main = nullptr;
    MainDocViewPageItem* m_page = nullptr;
    FormFieldsControler* m_controller = nullptr;
    int m_opened = 0;
};

TEST_F(FormDesignCommandsTest, TheViewBuildsTheItemsOfEveryPage)
{
    // Page 3 has no fields but still gets a controller; positions in the main controller therefore
    // match page positions without gaps.
    EXPECT_EQ(m_main->GetNumberOfFormsControlers(), 3);
    // Widgets are counted and not fields: five text fields, three radio buttons and two check
    // boxes.
    EXPECT_EQ(m_controller->GetNumberOfFormFields(), 10u);
    EXPECT_EQ(m_main->GetFormsControlerAtPosition(0), m_controller);
    FormFieldsControler* second = m_main->GetFormsControlerAtPosition(1);
    ASSERT_NE(second, nullptr);
    // The widget of unknown type is counted and left inert; the fields
    // after it in the form and on the page are built all the same.
    ASSERT_EQ(second->GetNumberOfFormFields(), 5u);
    // The items are packed. The count of 5 includes the widget of unknown type, but it gets no
    // item, so index 2 is already the push button behind it and index 4 is empty.
    for (quint32 n = 0; n < 4; ++n)
        EXPECT_NE(second->GetFormItem(n), nullptr) << n;
    EXPECT_EQ(second->GetFormItem(4), nullptr);
    EXPECT_EQ(second->GetFormItem(2)->GetName(), QStringLiteral("go"));
    EXPECT_EQ(m_main->GetFormsControlerAtPosition(2)->GetNumberOfFormFields(), 0u);
    EXPECT_NE(m_main->GetRadioButtonGroup(QStringLiteral("Group7")), nullptr);
    EXPECT_NE(m_main->GetCheckBoxGroup(QStringLiteral("Agree")), nullptr);
    // The outlines stand where the document has the widgets.
    EXPECT_TRUE(SameBoxes(ShownRects(), kPage1, 0.001));
    QStringList names;
    m_main->GetAllFormsFieldsNames(names);
    // The list holds the widget's own partial name "child", although the field sits under
    // "parent".
    EXPECT_TRUE(names.contains(QStringLiteral("child"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("go"))); // the last page with fields is visited too
}

TEST_F(FormDesignCommandsTest, GeometryCommandsWriteTheRectanglesAndUndoRestoresThemExactly)
{
    // Field 7 is clicked last and so is the reference: its edges, centre and size set the values
    // for the others.
    const Box focus = kPage1.at(7);
    const QList<int> chosen = {2, 5, 7};
    // Starts from the untouched page and changes only the three chosen boxes, so the comparison
    // also fails if a command moves a field that was not selected.
    auto each = [&](const std::function<void(Box&)>& change) {
        QList<Box> boxes = kPage1;
        for (int n : chosen)
            change(boxes[n]);
        return boxes;
    };
    // The selection's box in PDF space, and the page's centre.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    // Fields 2, 5 and 7 together span x 20 to 350 and y 360 to 460, with the centre at (185, 410).
    // On the page of 500 by 500 this gives dx = 65 and dy = -160. All three move by the same
    // amount and keep their places relative to each other.
    for (int n : chosen) {
        minX = std::min(minX, kPage1.at(n).llx), maxX = std::max(maxX, kPage1.at(n).urx);
        minY = std::min(minY, kPage1.at(n).lly), maxY = std::max(maxY, kPage1.at(n).ury);
    }
    const double dx = 250 - (minX + maxX) / 2, dy = 250 - (minY + maxY) / 2;
    struct Case {
        const char* what;
        unsigned int action; // the command that reaches the slot
        std::function<void()> slot;
        QList<Box> expected;
    };
    // The expected boxes are worked out here from the PDF rectangles alone. Aligning left moves
    // field 2 from x 20 to 330 and keeps its width of 180. Same width keeps the left edge, so
    // field 2 becomes 20 to 40. Same height keeps the top edge, so its lower edge rises from 360
    // to 370.
    const std::vector<Case> cases = {
        {"align left", AlignLeftEdgesAction, [&] { m_main->AlignFormFieldsToLeftEdge(); },
         each([&](Box& b) { b.ShiftBy(focus.llx - b.llx, 0); })},
        {"align right", AlignRightEdgesAction, [&] { m_main->AlignFormFieldsToRightEdge(); },
         each([&](Box& b) { b.ShiftBy(focus.urx - b.urx, 0); })},
        {"align top", AlignTopEdgesAction, [&] { m_main->AlignFormFieldsToTopEdge(); },
         each([&](Box& b) { b.ShiftBy(0, focus.ury - b.ury); })},
        {"align bottom", AlignBottomEdgesAction, [&] { m_main->AlignFormFieldsToBottomEdge(); },
         each([&](Box& b) { b.ShiftBy(0, focus.lly - b.lly); })},
        {"align horizontally", AlignHorizontallyAction, [&] { m_main->AlignFormFieldsHorizontally(); },
         each([&](Box& b) { b.ShiftBy(0, focus.Cy() - b.Cy()); })},
        {"align vertically", AlignVerticallyAction, [&] { m_main->AlignFormFieldsVertically(); },
         each([&](Box& b) { b.ShiftBy(focus.Cx() - b.Cx(), 0); })},
        {"centre horizontally", CenterHorizontallyAction, [&] { m_main->CenterFormFieldsHorizontally(); },
         each([&](Box& b) { b.ShiftBy(dx, 0); })},
        {"centre vertically", CenterVerticallyAction, [&] { m_main->CenterFormFieldsVertically(); },
         each([&](Box& b) { b.ShiftBy(0, dy); })},
        {"centre both", CenterBothAction, [&] { m_main->CenterFormFieldsHorizontallyAndVertically(); },
         each([&](Box& b) { b.ShiftBy(dx, dy); })},
        // Centres x 110 (2), 260 (5), 340 (7): the middle one goes to 225.
        {"distribute horizontally", DistributeHorizontallyAction, [&] { m_main->DistributeFormFieldsHorizontally(); },
         [&] {
             QList<Box> boxes = kPage1;
             // The outer fields 2 and 7 stay, and field 5 goes to the middle of their centres,
             // (110 + 340) / 2 = 225, a move of -35.
             boxes[5].ShiftBy(225 - boxes[5].Cx(), 0);
             return boxes;
         }()},
        // Centres y 450 (5), 410 (7), 375 (2) from the top: 7 goes to 412.5.
        {"distribute vertically", DistributeVerticallyAction, [&] { m_main->DistributeFormFieldsVertically(); },
         [&] {
             QList<Box> boxes = kPage1;
             // Here field 7 is the middle one: halfway between 375 and 450 is 412.5, so it rises
             // by 2.5.
             boxes[7].ShiftBy(0, 412.5 - boxes[7].Cy());
             return boxes;
         }()},
        {"same width", SameWidthAction, [&] { m_main->SetFormFieldsToSameWidth(); },
         each([&](Box& b) { b.urx = b.llx + focus.W(); })},
        {"same height", SameHeightAction, [&] { m_main->SetFormFieldsToSameHeight(); },
         each([&](Box& b) { b.lly = b.ury - focus.H(); })},
        {"same size", SameSizeAction, [&] { m_main->SetFormFieldToSameSize(); }, each([&](Box& b) {
             // Both changes together keep the upper left corner: field 2 becomes [20 370 40 390].
             b.urx = b.llx + focus.W();
             b.lly = b.ury - focus.H();
         })},
    };
    // A save drops the library's history, so each case runs twice on fresh
    // views: edit, undo, redo, then save; and edit, undo, then save. In
    // between the document is read back through its own models. The first
    // run edits through the registry's command, as the menus and the tool
    // panel do; the second calls the slot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool undoLast : {false, true}) {
            ASSERT_TRUE(Reopen());
            UndoStack* stack = m_view->GetUndoStack();
            SelectFiveTwoSeven();
            // The list keeps the order of the clicks and is not sorted by field number.
            ASSERT_EQ(m_controller->GetSelectedFields(), (QList<quint32>{5, 2, 7}));
            ASSERT_EQ(m_controller->GetFocusedOutline(), Outline(7));
            if (!undoLast) {
                // An action reaches the view only after this call. The direct slot call in the
                // second run needs no connection.
                m_main->ConnectAllFormFieldActions();
                Action* command = m_registry->Get(c.action);
                ASSERT_NE(command, nullptr);
                // Triggering a disabled action does nothing, so a wrong state would otherwise show
                // only as a missing step further down.
                ASSERT_TRUE(command->isEnabled());
                command->trigger();
            } else {
                c.slot();
            }
            ASSERT_EQ(stack->Count(), 1); // one step per edit
            EXPECT_TRUE(SameBoxes(ModelRects(), c.expected, 0.001));
            EXPECT_TRUE(SameBoxes(ShownRects(), c.expected, 0.001));
            stack->Undo();
            // The models must get their old values back almost to the last digit. The outlines are
            // allowed 0.001, since their positions are converted from pixels.
            EXPECT_TRUE(SameBoxes(ModelRects(), kPage1, 1e-9));
            EXPECT_TRUE(SameBoxes(ShownRects(), kPage1, 0.001));
            // Undo and redo keep the selection and the focus.
            EXPECT_EQ(m_controller->GetSelectedFields(), (QList<quint32>{5, 2, 7}));
            if (!undoLast) {
                stack->Redo();
                EXPECT_TRUE(SameBoxes(ModelRects(), c.expected, 0.001));
                EXPECT_TRUE(SameBoxes(ShownRects(), c.expected, 0.001));
            }
            // After an undo the saved numbers must equal the original ones exactly. Values the
            // command computed may differ by 0.001.
            EXPECT_TRUE(SameBoxes(SavedRects(SaveView(), 1), undoLast ? kPage1 : c.expected, undoLast ? 0 : 0.001));
        }
    }
}

TEST_F(FormDesignCommandsTest, DragResizeAndDeleteAreOneStepEach)
{
    UndoStack* stack = m_view->GetUndoStack();
    // The same three fields as in the geometry test, so that the drag is checked to carry the
    // whole selection and to leave the other seven alone.
    auto each = [&](const std::function<void(Box&)>& change) {
        QList<Box> boxes = kPage1;
        for (int n : {2, 5, 7})
            change(boxes[n]);
        return boxes;
    };
    // A drag of the selection: one move by the drag over the pixels per
    // unit, y negated.
    SelectFiveTwoSeven();
    // The drag is measured in item pixels with y downwards, the boxes in PDF units with y upwards.
    // So (30, 15) pixels become 30 / ppuX to the right and 15 / ppuY down, which is negative in
    // the PDF.
    const double ppuX = m_page->GetPixelsPerUnitX(), ppuY = m_page->GetPixelsPerUnitY();
    // The drag starts on field 2, which is selected but does not have the focus; grabbing one
    // selected field moves them all.
    const QPointF start = Outline(2)->rect().center();
    Drag(m_page, start, start + QPointF(30, 15));
    ASSERT_EQ(stack->Count(), 1);
    const QList<Box> moved = each([&](Box& b) { b.ShiftBy(30 / ppuX, -15 / ppuY); });
    EXPECT_TRUE(SameBoxes(ModelRects(), moved, 0.01));
    EXPECT_TRUE(SameBoxes(ShownRects(), moved, 0.01));
    stack->Undo();
    EXPECT_TRUE(SameBoxes(ModelRects(), kPage1, 1e-9));
    EXPECT_TRUE(SameBoxes(ShownRects(), kPage1, 0.001));

    // A resize request gives field 2 the whole new rectangle.
    m_main->FormFieldHasToResize(1, 2, QRectF(30, -380, 100, 25));
    ASSERT_EQ(stack->Count(), 1); // the undone move is gone
    QList<Box> resized = kPage1;
    // The request gives x 30, top -380, width 100 and height 25 with y negated, so the bottom is
    // at -355 and the box reaches from y 355 to 380.
    resized[2] = Box{30, 355, 130, 380};
    EXPECT_TRUE(SameBoxes(ModelRects(), resized, 0.001));
    EXPECT_TRUE(SameBoxes(ShownRects(), resized, 0.001));
    stack->Undo();
    EXPECT_TRUE(SameBoxes(ShownRects(), kPage1, 0.001));

    // Deleting 5, 2, 7 selected in that order removes exactly those.
    SelectFiveTwoSeven();
    m_main->FormFieldsHaveToBeDeleted();
    QList<Box> rest = kPage1;
    // Removes from the highest index down. Taking out 2 first would shift the others, and 5 and 7
    // would then hit the wrong boxes.
    rest.removeAt(7), rest.removeAt(5), rest.removeAt(2);
    EXPECT_TRUE(SameBoxes(ModelRects(), rest, 1e-9));
    EXPECT_TRUE(SameBoxes(ShownRects(), rest, 0.001));
    EXPECT_EQ(m_controller->GetNumberOfFormFields(), 7u);
    EXPECT_TRUE(m_controller->GetSelectedFields().isEmpty());
    // The outlines left over are numbered anew from 0 to 6 without gaps, as the next command finds
    // its fields by these numbers.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(Outline(quint32(n))->GetOrderNumber(), quint32(n));
    stack->Undo();
    EXPECT_TRUE(SameBoxes(ModelRects(), kPage1, 1e-9));
    EXPECT_TRUE(SameBoxes(ShownRects(), kPage1, 0.001));
    // Fields 5 and 7 belong to the group, so undo has to enter them there again besides putting
    // them back on the page.
    EXPECT_EQ(m_main->GetRadioButtonGroup(QStringLiteral("Group7"))->GetItems().size(), 3);
    stack->Redo();
    EXPECT_TRUE(SameBoxes(ShownRects(), rest, 0.001));
    // The tolerance is 0 because deleting must not touch the rectangles of the fields that stay.
    EXPECT_TRUE(SameBoxes(SavedRects(SaveView(), 1), rest, 0));
}

// A command that fails when first run must behave as if it had never been started: no undo step,
// an unchanged file, and the same items and outlines as before.
TEST_F(FormDesignCommandsTest, AFailedFirstRunLeavesNoStepTheFileAndTheItems)
{
    UndoStack* stack = m_view->GetUndoStack();
    const QList<Box> shown = ShownRects();
    struct Case {
        const char* what;
        // The command is built only when its case runs, so it starts from the state the previous
        // case left, which must be the original one.
        std::function<UndoCommand*()> make;
    };
    const Case cases[] = {
        {"a field number beyond the page's",
         [&] {
             // The page has fields 0 to 9, so 0 is valid and 99 is not. The valid field must not
             // stay moved when the other one fails.
             return new AlignFormFieldsToLeftEdgeCommand(1, 10, {0, 99}, m_doc, m_main);
         }},
        // Field 0 goes first; the library refuses 99 and field 0 comes back.
        {"a removal the library refuses",
         [&] {
             return new DeleteFormFieldsCommand(1, {0, 99}, m_doc, m_main);
         }},
        {"a page beyond the document", [&] { return new DeleteFormFieldsCommand(9, {0}, m_doc, m_main); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error box the base shows, found among the top-level widgets.
        QString message;
        // The error box runs its own event loop inside ExecuteCommand(), so nothing after that
        // call runs until the box is closed. A timer keeps firing within that loop and closes it.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&message] {
            // The box does not exist yet when the timer starts, so each tick looks for it again.
            // Its text is copied before closing.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<ErrorMessageDialog*>(widget); box && box->isVisible()) {
                    message = box->GetMessageLabel()->text();
                    box->close();
                }
        });
        closer.start(20);
        EXPECT_FALSE(m_view->ExecuteCommand(c.make()));
        EXPECT_FALSE(message.isEmpty()); // the error is shown
        EXPECT_EQ(stack->Count(), 0);
        // Saves after each failure and compares with tolerance 0, so a half-done change left in
        // the document would show here.
        EXPECT_TRUE(SameBoxes(SavedRects(SaveView(), 1), kPage1, 0));
        EXPECT_EQ(m_controller->GetNumberOfFormFields(), 10u);
        EXPECT_TRUE(SameBoxes(ShownRects(), shown, 0));
    }
}

TEST_F(FormDesignCommandsTest, ClicksAndDragsPlaceNewFieldsWithDefaultNames)
{
    UndoStack* stack = m_view->GetUndoStack();
    // The cases work in item pixels and the models in PDF units; these factors convert between the
    // two.
    const double ppuX = m_page->GetPixelsPerUnitX(), ppuY = m_page->GetPixelsPerUnitY();
    const QRectF page = m_page->boundingRect();
    struct Case {
        const char* what;
        std::function<void()> start;
        QPointF from, to; // `to` equal to `from` for a click
        QRectF expected;  // item pixels
        const char* name;
        const char* type;
    };
    const QPointF in = page.topLeft() + QPointF(100, 300);
    // The press is 20 pixels from the right edge, but a new check box is 50 wide. It is therefore
    // shifted to begin 50 pixels before the edge.
    const QPointF nearRight(page.right() - 20, page.top() + 40);
    // Ten pixels above the bottom edge do not hold a button 50 high, so its top moves up to 50
    // pixels before the edge while x stays.
    const QPointF nearBottom(page.left() + 40, page.bottom() - 10);
    // The fields are placed one after another on the same page, so the order of the cases counts:
    // all types share one row of numbers, which gives 1 to 5 here. The list box drag runs from x
    // 120 to -40 and is cut at the page edge to 0 to 120.
    const std::vector<Case> cases = {
        {"click", [&] { m_main->StartAddingNewTextField(); }, in, in, QRectF(in, QSizeF(200, 100)), "Text1", "Tx"},
        {"click near the right edge moves left", [&] { m_main->StartAddingNewCheckBox(); }, nearRight, nearRight,
         QRectF(QPointF(page.right() - 50, nearRight.y()), QSizeF(50, 50)), "Check Box2", "Btn"},
        {"click near the bottom edge moves up", [&] { m_main->StartAddingNewPushButton(); }, nearBottom, nearBottom,
         QRectF(QPointF(nearBottom.x(), page.bottom() - 50), QSizeF(100, 50)), "Button3", "Btn"},
        {"drag right to left and beyond the page is normalised and cut", [&] { m_main->StartAddingNewListBox(); },
         QPointF(page.left() + 120, page.top() + 200), QPointF(page.left() - 40, page.top() + 150),
         QRectF(QPointF(page.left(), page.top() + 150), QPointF(page.left() + 120, page.top() + 200)), "List Box4",
         "Ch"},
        {"a drag of no width places as a click", [&] { m_main->StartAddingNewDropDown(); },
         QPointF(page.left() + 250, page.top() + 100), QPointF(page.left() + 250, page.top() + 140),
         QRectF(QPointF(page.left() + 250, page.top() + 100), QSizeF(200, 75)), "Dropdown5", "Ch"},
    };
    int steps = 0;
    QList<Box> expectedBoxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        // Starting only arms the operation and shows its layer. The click or the end of the drag
        // places the field and must switch both off again.
        EXPECT_TRUE(m_main->IsActiveAddFormOperation());
        EXPECT_TRUE(m_main->GetAddFormsOperationLayer()->isVisible());
        if (c.from == c.to)
            QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(m_page, c.from));
        else
            Drag(m_page, c.from, c.to);
        EXPECT_FALSE(m_main->IsActiveAddFormOperation());
        EXPECT_FALSE(m_main->GetAddFormsOperationLayer()->isVisible());
        ASSERT_EQ(stack->Count(), ++steps);
        // A new field is added behind the existing ones, so it has the highest number.
        const quint32 last = m_controller->GetNumberOfFormFields() - 1;
        ASSERT_NE(m_controller->GetFormItem(last), nullptr);
        EXPECT_EQ(m_controller->GetFormItem(last)->GetName(), QString::fromLatin1(c.name));
        // The new field alone is selected and has the focus.
        EXPECT_EQ(m_controller->GetSelectedFields(), QList<quint32>{last});
        const QList<Box> boxes = ModelRects();
        ASSERT_EQ(boxes.size(), int(last) + 1);
        const Box& b = boxes.last();
        const QRectF r = c.expected;
        EXPECT_NEAR(b.llx, r.left() / ppuX, 1 / ppuX); // a press lands on a whole pixel
        EXPECT_NEAR(b.urx, r.right() / ppuX, 1 / ppuX);
        // Item y is 0 at the PDF's origin and negative above it, so the upper edge of the pixel
        // rectangle becomes ury once the sign is turned.
        EXPECT_NEAR(b.ury, -r.top() / ppuY, 1 / ppuY);
        EXPECT_NEAR(b.lly, -r.bottom() / ppuY, 1 / ppuY);
        // Keeps the placed rectangle as the model read it. The saved file is compared with this
        // value within 0.001, which is finer than the pixel allowed against the mouse position.
        expectedBoxes << b;
    }
    // Undo takes the last one away; redo brings it back unselected.
    stack->Undo();
    EXPECT_EQ(m_controller->GetNumberOfFormFields(), 14u);
    stack->Redo();
    EXPECT_EQ(m_controller->GetNumberOfFormFields(), 15u);
    EXPECT_EQ(m_controller->GetFormItem(14)->GetName(), QStringLiteral("Dropdown5"));
    // Escape while nothing is pending does nothing; during placing it ends
    // it.
    m_main->CancelingAddOperation();
    m_main->StartAddingNewRadioButton();
    m_main->CancelingAddOperation();
    EXPECT_FALSE(m_main->IsActiveAddFormOperation());
    // Cancelling leaves no undo step behind, neither with nor without a pending operation.
    EXPECT_EQ(stack->Count(), steps);
    // A new radio button starts its own group under its default name.
    m_main->StartAddingNewRadioButton();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(m_page, page.topLeft() + QPointF(400, 400)));
    // Numbers 1 to 5 are taken by the fields just placed and 7 by the fixture's "Group7", so 6 is
    // the first free one.
    EXPECT_NE(m_main->GetRadioButtonGroup(QStringLiteral("Group6")), nullptr);
    stack->Undo();
    // The group was made only for this button, so undo must remove the group as well as the item.
    EXPECT_EQ(m_main->GetRadioButtonGroup(QStringLiteral("Group6")), nullptr);

    // The saved file holds each new field with its name, type and rectangle.
    const QString saved = SaveView();
    const QpdfForm q(saved);
    const QList<Box> savedBoxes = SavedRects(saved, 1);
    ASSERT_EQ(savedBoxes.size(), 15);
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QList<QJsonObject> entries = q.Entries(QString::fromLatin1(cases[i].name));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(JsonText(q.Field(entries.first()).value(QStringLiteral("/FT"))), QString::fromLatin1(cases[i].type));
        // The ten widgets of the fixture come first in /Annots, so the new field of case i is at
        // 10 + i.
        EXPECT_TRUE(SameBoxes({savedBoxes.at(10 + i)}, {expectedBoxes.at(i)}, 0.001));
        EXPECT_TRUE(q.Widget(entries.first()).value(QStringLiteral("/AP")).isObject());
    }

    // pdftoppm shows each new widget's own appearance in its rectangle. The
    // form's /NeedAppearances, set with the first new field, lets poppler
    // draw an appearance of its own instead, built from /MK and the value
    // (both empty for a new field): the picture is taken of a copy with the
    // flag false.
    const QString shown = WithoutNeedAppearances(saved, m_dir.filePath(QStringLiteral("appearances.pdf")));
    ASSERT_FALSE(shown.isEmpty());
    TestSupport::Image picture;
    ASSERT_TRUE(Pdftoppm(shown, 1, 72, picture));
    // At 72 dots per inch one pixel is one PDF unit, so the page of 500 units is 500 pixels high
    // and the row of a point is 500 minus its y.
    ASSERT_EQ(picture.height, 500u);
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Box& b = savedBoxes.at(10 + i);
        int inked = 0, all = 0;
        // Leaves out about a pixel along each edge, where rounding and smoothing blur the border.
        // A pixel counts as inked below 230, and more than half of the inside must be.
        for (int y = int(std::ceil(500 - b.ury)) + 1; y < int(500 - b.lly) - 1; ++y)
            for (int x = int(std::ceil(b.llx)) + 1; x < int(b.urx) - 1; ++x, ++all)
                inked += picture.At(unsigned(x), unsigned(y), 0) < 230;
        EXPECT_GT(inked, all / 2) << inked << " of " << all;
    }
}

TEST_F(FormDesignCommandsTest, ActionStatesFollowTheSelectionAndMenusHoldTheirEntries)
{
    // One flag for each group of actions, with one or two actions looked at for each flag.
    struct State {
        bool add, properties, required, align, center, size, distribute, remove;
    };
    auto expect = [&](const State& s) {
        // An action that is missing from the registry counts as disabled, so it fails wherever an
        // enabled one is expected.
        auto on = [&](unsigned int id) { return m_registry->Get(id) && m_registry->Get(id)->isEnabled(); };
        EXPECT_EQ(on(110), s.add);
        EXPECT_EQ(on(115), s.add);
        EXPECT_EQ(on(117), s.properties);
        EXPECT_EQ(on(119), s.required);
        EXPECT_EQ(on(120), s.align);
        EXPECT_EQ(on(125), s.align);
        EXPECT_EQ(on(128), s.center);
        EXPECT_EQ(on(131), s.size);
        EXPECT_EQ(on(126), s.distribute);
        EXPECT_EQ(on(134), s.remove);
    };
    {
        SCOPED_TRACE("no active page");
        expect({true, false, false, false, false, false, false, false});
    }
    // One field is enough for its properties, the required flag and deletion. Aligning, centring
    // and resizing wait for a second field, and distributing for a third, as it needs one between
    // two others.
    Click(5, Qt::NoModifier);
    {
        SCOPED_TRACE("one field");
        expect({true, true, true, false, false, false, false, true});
    }
    Click(2, Qt::ControlModifier);
    {
        SCOPED_TRACE("two fields");
        expect({true, true, true, true, true, true, false, true});
    }
    Click(7, Qt::ControlModifier);
    {
        SCOPED_TRACE("three fields");
        expect({true, true, true, true, true, true, true, true});
    }
    // A press on another page makes it the active one (as the page's mouse
    // handler asks) and clears the first page's selection.
    MainDocViewPageItem* second = m_view->GetPageItem(2);
    // Only one page is active at a time. Activating the second page clears the selection on the
    // first, and the action states then follow the newly active page, where nothing is selected.
    m_main->ManageActiveFormFieldControler(second->GetFormFieldsControler());
    EXPECT_TRUE(m_controller->GetSelectedFields().isEmpty());
    EXPECT_FALSE(m_controller->IsCurrentActive());
    EXPECT_EQ(m_main->GetActiveFormFieldControler(), second->GetFormFieldsControler());
    {
        SCOPED_TRACE("empty selection on the second page");
        expect({true, false, false, false, false, false, false, false});
    }

    QStringList page;
    for (QAction* a : m_main->GetPageContextMenu()->actions())
        page << a->text();
    EXPECT_EQ(page, (QStringList{"Add Text Field", "Add Check Box", "Add Radio Button", "Add List Box", "Add Drop Down",
                                 "Add Push Button"}));
    QStringList field;
    // Separators are listed as "-", so that their places are checked along with the entries.
    for (QAction* a : m_main->GetFormFieldContextMenu()->actions())
        field << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(field, (QStringList{"Properties...", "-", "Set as Required Field", "Add New Field", "-",
                                  "Align, Distribute or Center", "Set Fields to Same Size"}));
    QStringList align;
    // Index 5 counts the two separators before it; a new entry higher up in the menu moves this
    // submenu.
    for (QAction* a : m_main->GetFormFieldContextMenu()->actions().at(5)->menu()->actions())
        align << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(align, (QStringList{"Align Left", "Align Right", "Align Top", "Align Bottom", "Align Vertically",
                                  "Align Horizontally", "-", "Distribute Vertically", "Distribute Horizontally", "-",
                                  "Center Vertically", "Center Horizontally", "Center Both"}));
}

TEST_F(FormDesignCommandsTest, EachActionReachesTheConnectedViewOnly)
{
    // Two views share the one registry. An action must act in the view connected last and not in
    // both.
    std::unique_ptr<MainDocView> other = OpenView(QStringLiteral("other.pdf"));
    ASSERT_NE(other, nullptr);
    MainFormFieldsControler* second = other->GetMainFormFieldControler();
    Action* addText = m_registry->Get(110);
    ASSERT_NE(addText, nullptr);
    // Enabled by hand, because the test is about where a trigger arrives and not about the state,
    // which follows the selection.
    addText->setEnabled(true);
    // The old view is disconnected before the new one is connected, so there is no moment at which
    // a trigger would reach both.
    auto switchTo = [&](MainFormFieldsControler* from, MainFormFieldsControler* to) {
        if (from)
            from->DisconnectAllFormFieldActions();
        to->ConnectAllFormFieldActions();
    };
    // A, B, A: each trigger starts placing in the connected view alone.
    switchTo(nullptr, m_main);
    switchTo(m_main, second);
    switchTo(second, m_main);
    m_main->ConnectAllFormFieldActions(); // connecting twice stays one connection
    addText->trigger();
    EXPECT_TRUE(m_main->IsActiveAddFormOperation());
    EXPECT_FALSE(second->IsActiveAddFormOperation());
    Action* escape = m_registry->Get(136);
    ASSERT_NE(escape, nullptr);
    escape->setEnabled(true);
    escape->trigger();
    // Placing is ended through the cancel action before switching, so the check after the second
    // trigger starts from a view with nothing pending.
    EXPECT_FALSE(m_main->IsActiveAddFormOperation());
    switchTo(m_main, second);
    addText->trigger();
    EXPECT_FALSE(m_main->IsActiveAddFormOperation());
    EXPECT_TRUE(second->IsActiveAddFormOperation());
    // `other` is destroyed when this test ends while the registry lives on until TearDown(), so
    // its connections are taken off first.
    second->DisconnectAllFormFieldActions();
}

// The commands that are not geometry, each triggered through the registry
// as the menus, the context menus and the tool panel trigger them.
TEST_F(FormDesignCommandsTest, EveryOtherFormDesignCommandReachesWhatItDoes)
{
    m_main->ConnectAllFormFieldActions();
    const struct {
        unsigned int action;
        FormFieldsTypes type;
    } tools[] = {{AddTextFieldAction, FF_TEXT},           {AddCheckBoxAction, FF_CHECK_BOX},
                 {AddRadioButtonAction, FF_RADIO_BUTTON}, {AddListBoxAction, FF_LIST_BOX},
                 {AddDropDownAction, FF_COMBO_BOX},       {AddPushButtonAction, FF_PUSH_BUTTON}};
    // Every tool is cancelled before the next one starts; the pending type that is read therefore
    // comes from this trigger.
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.action);
        Action* add = m_registry->Get(tool.action);
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(add->isEnabled());
        add->trigger();
        EXPECT_TRUE(m_main->IsActiveAddFormOperation());
        EXPECT_EQ(m_main->GetPendingFieldType(), tool.type);
        Action* cancel = m_registry->Get(CancelAddingFormFieldAction);
        ASSERT_NE(cancel, nullptr);
        cancel->setEnabled(true);
        cancel->trigger();
        EXPECT_FALSE(m_main->IsActiveAddFormOperation());
    }

    // Both required-field commands flip the focus field's flag, one step
    // each.
    UndoStack* stack = m_view->GetUndoStack();
    Click(2, Qt::NoModifier);
    ProxyFormFieldItem* focus = m_controller->GetInFocusFormFieldItem();
    ASSERT_NE(focus, nullptr);
    // The flag's first value is kept because the two commands flip it back and forth: the menu
    // command turns it to the opposite and the other one returns it.
    const bool required = focus->IsRequired();
    int steps = stack->Count();
    for (unsigned int id : {SetFieldRequiredMenuAction, SetFieldRequiredAction}) {
        SCOPED_TRACE(id);
        Action* flip = m_registry->Get(id);
        ASSERT_NE(flip, nullptr);
        flip->setEnabled(true);
        flip->trigger();
        EXPECT_EQ(stack->Count(), ++steps);
        // The focus item is asked for again after each command instead of trusting the earlier
        // pointer.
        focus = m_controller->GetInFocusFormFieldItem();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->IsRequired(), id == SetFieldRequiredMenuAction ? !required : required);
    }

    // "Properties" opens the dialog of the focus field.
    Action* properties = m_registry->Get(FormFieldPropertiesAction);
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isEnabled());
    bool shown = false;
    // Queued before the trigger, since the dialog blocks inside trigger(). The call runs in the
    // dialog's own event loop, notes that it was shown and rejects it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                shown = true;
                dialog->reject();
            }
    });
    properties->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(stack->Count(), steps); // rejected: nothing changed

    // "Delete Form Elements" deletes the selection in one step.
    const quint32 before = m_controller->GetNumberOfFormFields();
    Action* remove = m_registry->Get(DeleteFormFieldsAction);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(stack->Count(), steps + 1);
    // Only field 2 is selected at this point, so exactly one field goes.
    EXPECT_EQ(m_controller->GetNumberOfFormFields(), before - 1);
    m_main->DisconnectAllFormFieldActions();
    // Disconnected, the commands reach nothing.
    Action* add = m_registry->Get(AddTextFieldAction);
    // Enabled first, so that it is the missing connection and not a disabled action that keeps the
    // trigger from starting anything.
    add->setEnabled(true);
    add->trigger();
    EXPECT_FALSE(m_main->IsActiveAddFormOperation());
}

TEST_F(FormDesignCommandsTest, PlacingAt200PercentGivesPageUnits)
{
    m_view->SetZoomDouble(2.0);
    QApplication::processEvents();
    // The zoom is a scale on the page item. Item coordinates and the pixels per unit stay the
    // same, so the expected boxes follow the same formula as without zoom.
    ASSERT_DOUBLE_EQ(m_page->scale(), 2.0);
    UndoStack* stack = m_view->GetUndoStack();
    const double ppuX = m_page->GetPixelsPerUnitX(), ppuY = m_page->GetPixelsPerUnitY();
    const QRectF page = m_page->boundingRect();
    struct Case {
        const char* what;
        std::function<void()> start;
        QPointF from, to; // item coordinates; `to` equal to `from` for a click
        QRectF expected;  // item coordinates
    };
    const QPointF in = page.topLeft() + QPointF(60, 250);
    const Case cases[] = {
        {"a click takes the default size", [&] { m_main->StartAddingNewTextField(); }, in, in,
         QRectF(in, QSizeF(200, 100))},
        {"a drag takes its rectangle", [&] { m_main->StartAddingNewCheckBox(); }, page.topLeft() + QPointF(300, 40),
         page.topLeft() + QPointF(340, 90),
         QRectF(page.topLeft() + QPointF(300, 40), page.topLeft() + QPointF(340, 90))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At double size the page may not fit into the viewport, so the place is scrolled into
        // sight before any mouse position is worked out.
        m_view->GetGraphicsView()->ensureVisible(m_page->mapToScene(c.expected).boundingRect(), 0, 0);
        c.start();
        if (c.from == c.to)
            QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(m_page, c.from));
        else
            Drag(m_page, c.from, c.to);
        // The position of the case in the array plus one: each case must have added exactly one
        // step.
        ASSERT_EQ(stack->Count(), int(&c - cases) + 1);
        const Box b = ModelRects().last();
        // A press lands on a whole pixel of the view: half an item unit.
        const double slack = 0.5 / m_page->scale();
        EXPECT_NEAR(b.llx, c.expected.left() / ppuX, slack / ppuX);
        EXPECT_NEAR(b.urx, c.expected.right() / ppuX, slack / ppuX);
        EXPECT_NEAR(b.ury, -c.expected.top() / ppuY, slack / ppuY);
        EXPECT_NEAR(b.lly, -c.expected.bottom() / ppuY, slack / ppuY);
        // The outline stands on the new widget.
        EXPECT_TRUE(SameBoxes({ShownRects().last()}, {b}, 0.001));
    }
}

TEST_F(FormDesignCommandsTest, PageDeletionsMovesAndUndoCarryTheControllers)
{
    // Since page k has k fields named after it, the field count and the first name tell which
    // original page stands at a position.
    const QString six = Ghostscript(QStringLiteral("form-design-six-pages.pdf"), SixPagesForm());
    ASSERT_FALSE(six.isEmpty());
    m_view.reset();
    m_view = OpenView(QStringLiteral("six.pdf"), six);
    ASSERT_NE(m_view, nullptr);
    // Only the document and the main controller are fetched again. m_page and m_controller still
    // come from the closed view, and this test must not use them.
    m_doc = qobject_cast<PdfDocument*>(m_view->GetDoc());
    m_main = m_view->GetMainFormFieldControler();
    UndoStack* stack = m_view->GetUndoStack();
    // Each page's controller sits at its page's position, belongs to the
    // page's item and shows that page's fields; `pages` lists the original
    // page numbers in their current order.
    auto expectPages = [&](const QList<int>& pages) {
        // The sizes are asserted before the loop, as it uses pages.at(i) and the page items by
        // index. The ASSERT leaves this lambda only, and the test goes on.
        ASSERT_EQ(m_view->GetPageCount(), quint32(pages.size()));
        ASSERT_EQ(m_main->GetNumberOfFormsControlers(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            FormFieldsControler* controller = m_main->GetFormsControlerAtPosition(uint(i));
            ASSERT_NE(controller, nullptr);
            EXPECT_EQ(controller, m_view->GetPageItem(quint32(i + 1))->GetFormFieldsControler());
            ASSERT_EQ(controller->GetNumberOfFormFields(), quint32(pages.at(i)));
            ASSERT_NE(controller->GetFormItem(0), nullptr);
            // For original page 3 the first field must be "p3-1", wherever that page now stands.
            EXPECT_EQ(controller->GetFormItem(0)->GetName(), QStringLiteral("p%1-1").arg(pages.at(i)));
            EXPECT_EQ(m_doc->GetPdfPage(quint32(i + 1))->GetNumberOfFormFields(), quint32(pages.at(i)));
        }
    };
    expectPages({1, 2, 3, 4, 5, 6});
    // Keeps the pointer to show that the controller itself moves along with its page and is not
    // replaced by a new one.
    FormFieldsControler* sixth = m_main->GetFormsControlerAtPosition(5);

    // Deleting pages 3 to 5 leaves page 6's controller at position 2; undo
    // adds the pages back with controllers of their own.
    ASSERT_TRUE(m_view->ExecuteCommand(new DeletePagesCommand(m_view.get(), nullptr, m_doc, 3, 5)));
    expectPages({1, 2, 6});
    EXPECT_EQ(m_main->GetFormsControlerAtPosition(2), sixth);
    stack->Undo();
    expectPages({1, 2, 3, 4, 5, 6});
    stack->Redo();
    expectPages({1, 2, 6});
    stack->Undo();
    expectPages({1, 2, 3, 4, 5, 6});

    // Moves forward and back, each done and undone (the four flag
    // combinations the view passes on).
    const struct {
        // Moving forward, the block ends at the target: pages 1 and 2 with target 4 give 3, 4, 1,
        // 2, 5, 6. Moving back, it begins there: pages 5 and 6 with target 2 give 1, 5, 6, 2, 3,
        // 4.
        quint32 first, last, target;
        QList<int> after;
    } moves[] = {
        {1, 2, 4, {3, 4, 1, 2, 5, 6}},
        {5, 6, 2, {1, 5, 6, 2, 3, 4}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.first);
        ASSERT_TRUE(
            m_view->ExecuteCommand(new MovePagesCommand(m_view.get(), nullptr, m_doc, m.first, m.last, m.target)));
        expectPages(m.after);
        // Each move is undone, redone and undone again, so the next move starts from the original
        // order.
        stack->Undo();
        expectPages({1, 2, 3, 4, 5, 6});
        stack->Redo();
        expectPages(m.after);
        stack->Undo();
    }
    // A field added on a moved page lands on that page.
    ASSERT_TRUE(m_view->ExecuteCommand(new MovePagesCommand(m_view.get(), nullptr, m_doc, 1, 1, 3)));
    const QList<int> moved = {2, 3, 1, 4, 5, 6};
    expectPages(moved);
    // After the move, original page 1 with its single field stands third, so one added field must
    // make two there.
    MainDocViewPageItem* third = m_view->GetPageItem(3);
    // As the page's mouse handler does on a press there.
    m_main->StartAddingNewTextField();
    // The target page has to be made active first, because AddNewFormField() is given a point but
    // no page.
    m_main->ManageActiveFormFieldControler(third->GetFormFieldsControler());
    m_main->AddNewFormField(third->boundingRect().topLeft() + QPointF(20, 150));
    EXPECT_EQ(third->GetFormFieldsControler()->GetNumberOfFormFields(), 2u);
    EXPECT_EQ(m_doc->GetPdfPage(3)->GetNumberOfFormFields(), 2u);
    // The page's own field keeps number 0, which shows that the new one was added behind it on the
    // right page.
    const auto first = std::dynamic_pointer_cast<TextAcroForm>(m_doc->GetPdfPage(3)->GetFormField(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPartialName(), QStringLiteral("p1-1"));
}

// Changing the state of a check box or the text of a field in form design gives an undo step each
// but leaves the saved values as they were.
TEST_F(FormDesignCommandsTest, FillingCommandsWriteNothingAndMakeOneStep)
{
    UndoStack* stack = m_view->GetUndoStack();
    const QpdfForm original(m_fixture);
    // Field 8 is the first widget of "Agree", and field 0 in the next command is "alpha".
    EXPECT_TRUE(m_view->ExecuteCommand(new CheckBoxChangeStateCommand(1, 8, m_doc, m_main)));
    EXPECT_TRUE(m_view->ExecuteCommand(new TextChangeContentCommand(1, 0, u"changed", m_doc, m_main)));
    EXPECT_EQ(stack->Count(), 2);
    // The last command is undone and run again before the save, so that these paths are shown to
    // write nothing either.
    stack->Undo();
    stack->Redo();
    const QString saved = SaveView();
    const QpdfForm after(saved);
    for (const char* name : {"alpha", "Agree"})
        EXPECT_EQ(JsonText(after.Field(after.Entries(QString::fromLatin1(name)).first()).value("/V")),
                  JsonText(original.Field(original.Entries(QString::fromLatin1(name)).first()).value("/V")))
            << name;
    EXPECT_TRUE(SameBoxes(SavedRects(saved, 1), kPage1, 0));
}

TEST_F(FormDesignCommandsTest, TheToolPanelsButtonsTriggerTheirActions)
{
    // Fixes the interface scale, so that the positions compared below do not depend on the screen
    // the test runs on.
    KitTest::ScopedScale scale(1.0);
    m_main->ConnectAllFormFieldActions();
    FormFieldsPanel panel(nullptr);
    panel.resize(240, 900);
    panel.show();
    QApplication::processEvents();
    // A map with several values for a key, because one action may have more than one button in the
    // panel.
    QMultiMap<Action*, ActionPixmapButton*> byAction;
    for (ActionPixmapButton* button : panel.findChildren<ActionPixmapButton*>())
        byAction.insert(button->GetAction(), button);
    struct Row {
        unsigned int action;
        const char* text;
    };
    // The order of the rows is the order on the panel from top to bottom and not that of the
    // action numbers.
    const Row top[] = {{110, "Add Edit Box"},    {111, "Add Check Box"},       {112, "Add Radio Button"},
                       {115, "Add Push Button"}, {114, "Add Drop Down"},       {113, "Add List Box"},
                       {117, "Properties"},      {134, "Delete Form Elements"}};
    int lastY = -1;
    for (const Row& row : top) {
        SCOPED_TRACE(row.text);
        Action* action = m_registry->Get(row.action);
        ASSERT_NE(action, nullptr);
        ActionPixmapButton* button = byAction.value(action, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.text));
        // Mapped to the panel, since buttons in nested layouts report positions relative to their
        // own parents, which cannot be compared.
        const int y = button->mapTo(&panel, QPoint(0, 0)).y();
        EXPECT_GT(y, lastY); // top to bottom in the table's order
        EXPECT_GT(button->height(), 0);
        lastY = y;
    }
    const QList<SubToolBox*> boxes = panel.findChildren<SubToolBox*>();
    ASSERT_EQ(boxes.size(), 4);
    // lastY is still the position of the last single button, so all four boxes have to lie below
    // the whole list.
    for (SubToolBox* box : boxes)
        EXPECT_GT(box->mapTo(&panel, QPoint(0, 0)).y(), lastY);
    // The fourteen sub-tool commands each have their button.
    for (unsigned int id = 120; id <= 133; ++id)
        EXPECT_NE(byAction.value(m_registry->Get(id), nullptr), nullptr) << id;

    // "Add Edit Box" starts placing a text field; a disabled one does
    // nothing.
    ActionPixmapButton* edit = byAction.value(m_registry->Get(110));
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(m_main->IsActiveAddFormOperation());
    EXPECT_EQ(m_main->GetPendingFieldType(), FF_TEXT);
    m_main->CancelingAddOperation();
    ActionPixmapButton* remove = byAction.value(m_registry->Get(134));
    EXPECT_FALSE(remove->isEnabled()); // nothing selected
    // A disabled button ignores the click, so no delete command runs and the undo stack stays
    // empty.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(m_view->GetUndoStack()->Count(), 0);
    m_main->DisconnectAllFormFieldActions();

    // The sub-panel: each edge button beside its own label.
    AlignFormFieldsSubPanel sub;
    // The grid holds pairs, a button at an even column and its label in the column to the right.
    // Checking both finds labels swapped between two edges.
    auto* grid = qobject_cast<QGridLayout*>(sub.layout());
    ASSERT_NE(grid, nullptr);
    const struct {
        int row, column;
        unsigned int action;
        const char* label;
    } cells[] = {{0, 0, 120, "Left"}, {0, 2, 121, "Right"}, {1, 0, 122, "Top"}, {1, 2, 123, "Bottom"}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.label);
        auto* button = qobject_cast<ActionPixmapButton*>(grid->itemAtPosition(cell.row, cell.column)->widget());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetAction(), m_registry->Get(cell.action));
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(cell.row, cell.column + 1)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(cell.label));
    }
}

// A suffix is the run of plain digits at the end of a name, read as a number. Registered suffixes
// are skipped when a default name is made, whatever the field type.
TEST(FormDesignNamesTest, DefaultNamesTakeTheFirstNumberNoNameEndsIn)
{
    struct Case {
        const char* what;
        const char* name;
        QList<quint32> registered;
    };
    // Names that register nothing either do not end in plain digits or end in a number too large:
    // 2147483648 is one more than a 32-bit int holds. Leading zeros are dropped, so "Field007"
    // takes 7.
    const Case cases[] = {
        {"no number", "alpha", {}},
        {"leading zeros", "Field007", {7}},
        {"digits only", "123", {123}},
        {"an Arabic-Indic digit registers nothing", "x\u0663", {}},
        {"thirty digits register nothing", "n123456789012345678901234567890", {}},
        {"beyond an int registers nothing", "n2147483648", {}},
        {"a digit inside the name is no suffix", "a1b", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new controller, as the registered numbers add up in it.
        MainFormFieldsControler main;
        main.EnumerateNameSufixes(QString::fromUtf8(c.name));
        EXPECT_EQ(main.GetUsedNameSuffixes(), c.registered);
        // Registering a name does not move the counter; it is still at 1 when the first default
        // name is asked for.
        EXPECT_EQ(main.GetNameCounter(), 1u);
    }
    // Suffixes 2 and 5: the new fields get 1, 3, 4, 6, whatever their type.
    MainFormFieldsControler main;
    main.EnumerateNameSufixes(QStringLiteral("Text2"));
    main.EnumerateNameSufixes(QStringLiteral("Button5"));
    QStringList made;
    for (FormFieldsTypes type : {FF_TEXT, FF_CHECK_BOX, FF_LIST_BOX, FF_COMBO_BOX}) {
        // Generating only proposes a name. Without registering it in the next line, the same
        // number would be offered again.
        made << main.GenerateDefaultFormName(type);
        main.EnumerateNameSufixes(made.last()); // as building its item does
    }
    EXPECT_EQ(made, (QStringList{"Text1", "Check Box3", "List Box4", "Dropdown6"}));
    EXPECT_EQ(main.GenerateDefaultFormName(FF_NONE), QString());
    // A name never built is offered again; "007" keeps 7 taken.
    main.EnumerateNameSufixes(QStringLiteral("Field007"));
    // The numbers 1 to 6 are in use, and "Field007" takes 7, so 8 is next. The push button gets 8
    // as well, because "Group8" was never registered.
    EXPECT_EQ(main.GenerateDefaultFormName(FF_RADIO_BUTTON), QStringLiteral("Group8"));
    EXPECT_EQ(main.GenerateDefaultFormName(FF_PUSH_BUTTON), QStringLiteral("Button8"));
}

TEST(FormDesignFontSizeTest, TheWidestLineFitsTheRectangle)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    const QString line = QStringLiteral("Wide enough text");
    const int wide = FormFieldsControler::CalculateFontSize(QRectF(0, 0, 400, 200), line, font);
    const int narrow = FormFieldsControler::CalculateFontSize(QRectF(0, 0, 100, 200), line, font);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(narrow, 0);
    // At the result the line fits, one point more it does not.
    for (int size : {wide, narrow}) {
        // Each size is tested against the width it was computed for: 400 for the wide rectangle,
        // 100 for the narrow one.
        const double width = size == wide ? 400 : 100;
        QFont at = font;
        at.setPointSize(size);
        const QRect fits = QFontMetrics(at).boundingRect(line);
        // QRect::right() is the last pixel inside, so one is added to get the full width. The line
        // must stay strictly below the rectangle's width; a line exactly as wide counts as too
        // large.
        EXPECT_LT(fits.right() - fits.left() + 1, width);
        at.setPointSize(size + 1);
        const QRect over = QFontMetrics(at).boundingRect(line);
        EXPECT_GE(over.right() - over.left() + 1, width);
    }
    // Only "/n" separates lines: the longer piece decides.
    EXPECT_EQ(FormFieldsControler::CalculateFontSize(QRectF(0, 0, 100, 200), QStringLiteral("ab/n") + line, font),
              narrow);
    // A real line feed does not split the text. Both copies are measured as one line about twice
    // as long, which forces a smaller size.
    EXPECT_LT(FormFieldsControler::CalculateFontSize(QRectF(0, 0, 100, 200), line + QStringLiteral("\n") + line, font),
              narrow);
    // The height limits as well; nothing fits into a sliver.
    EXPECT_LT(FormFieldsControler::CalculateFontSize(QRectF(0, 0, 400, 12), line, font), wide);
    // Zero is the answer when not even the smallest size fits, so a caller must be ready for a
    // result that is no usable font size.
    EXPECT_EQ(FormFieldsControler::CalculateFontSize(QRectF(0, 0, 1, 1), line, font), 0);
    // Room beyond 199 points gives 199.
    EXPECT_EQ(FormFieldsControler::CalculateFontSize(QRectF(0, 0, 1e6, 1e6), QStringLiteral("i"), font), 199);
}

TEST(FormRenamePanelTest, ThePanelTellsWhatTheUserChanged)
{
    RenameFormFieldDialog panel;
    // The values set here are the starting point that IsRenamed() and IsRequirementChanged()
    // compare with, so setting them is no change in itself.
    panel.SetName(QStringLiteral("Text1"));
    panel.SetRequired(true);
    EXPECT_FALSE(panel.IsRenamed());
    EXPECT_EQ(panel.GetName(), QStringLiteral("Text1"));
    EXPECT_TRUE(panel.GetRequiredBox()->isChecked());
    EXPECT_FALSE(panel.ChangeMade());
    EXPECT_EQ(panel.size(), QSize(220, 90));
    // Typing replaces the selected name; a change of case is a rename.
    panel.show();
    // Also selects the whole name, which is why the typed text replaces it instead of being added.
    panel.SetEditingFocus();
    QTest::keyClicks(panel.GetNameEdit(), QStringLiteral("text1"));
    EXPECT_EQ(panel.GetName(), QStringLiteral("text1"));
    EXPECT_FALSE(panel.GetNameEdit()->hasSelectedText());
    EXPECT_TRUE(panel.IsRenamed());
    EXPECT_TRUE(panel.ChangeMade());
    panel.GetNameEdit()->clear();
    EXPECT_TRUE(panel.IsRenamed()); // an empty name is not refused
    // Setting the name again makes it the new starting point. The empty text from before no longer
    // counts, and the checks below see the box alone.
    panel.SetName(QStringLiteral("Text1"));
    QTest::mouseClick(panel.GetRequiredBox(), Qt::LeftButton);
    EXPECT_TRUE(panel.IsRequirementChanged());
    EXPECT_TRUE(panel.ChangeMade());
    // The second click returns to the starting state. What counts is the difference from that
    // state and not whether the box was clicked.
    QTest::mouseClick(panel.GetRequiredBox(), Qt::LeftButton);
    EXPECT_FALSE(panel.IsRequirementChanged());
    EXPECT_FALSE(panel.ChangeMade());
    // The link looks like one and a click on it changes nothing.
    EXPECT_TRUE(panel.GetLink()->text().contains(QStringLiteral("<U>All Properties</U>")));
    QTest::mouseClick(panel.GetLink(), Qt::LeftButton);
    EXPECT_FALSE(panel.ChangeMade());
    EXPECT_TRUE(panel.isVisible());
    // The panel paints itself yellow.
    const QImage face = panel.grab().toImage();
    // Reads a pixel just inside the corner, away from the controls, so that it shows the panel's
    // own ground.
    EXPECT_EQ(face.pixelColor(2, 2), QColor(Qt::yellow));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
