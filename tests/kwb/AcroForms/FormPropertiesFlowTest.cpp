// The properties flow on a real document view offscreen: a double click on
// a field's outline in form design opens the dialog of the field's type,
// its controls are changed and it is closed by "Close", Escape or the
// window's close control; the one command it makes is judged in the file
// the document saves (qpdf --check, qpdf --json, pdftoppm of the page),
// then undone and redone. Also the required toggle, the spreads over radio
// and check-box groups, a rename moving a radio button between groups, and
// hostile values.
#include "kwb/AcroForms/FormPageFixture.h"
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/AcroForms/AppearanceFormEditingTab.h"
#include "KWB/AcroForms/BorderRectangle.h"
#include "KWB/AcroForms/ButtonFormFieldTabs.h"
#include "KWB/AcroForms/ChoiceFormFieldOptionTabs.h"
#include "KWB/AcroForms/FormFieldOptionTabs.h"
#include "KWB/AcroForms/FormFieldPropertyEditingCommands.h"
#include "KWB/AcroForms/FormPropertiesEditingDialog.h"
#include "KWB/AcroForms/GeneralFormEditingTab.h"
#include "KWB/UndoStack.h"
#include "support/ImageCompare.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QWindow>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;
using KWB::OptionsDialogTest::ErrorBoxes;
using KWB::OptionsDialogTest::ModalOf;

// Two pages: text fields (plain, password, one with an appearance of its
// own and no template key), a combo box with /Opt pairs, a list box with
// two values selected, a push button with captions, a radio field "choice"
// of three buttons below the field "group", lone radio buttons "solo" and
// "pair", a combo box "mixed" whose /Opt mixes a text, a pair and a number,
// and the check box "Agree" with two widgets on page 1 and one on page 2.
const char kProgram[] = R"(%!PS
<< /PageSize [500 500] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 5 5 10 10 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {own} /BBox [0 0 160 20] /BP pdfmark 0 1 0 setrgbcolor 0 0 160 20 rectfill [/EP pdfmark
[/_objdef {group} /type /dict /OBJ pdfmark
[/_objdef {choice} /type /dict /OBJ pdfmark
[/_objdef {agree} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
0.9 setgray 0 0 500 500 rectfill 0 setgray
[/_objdef {t1} /Rect [20 460 180 480] /Subtype /Widget /FT /Tx /T (name) /TU (Name tip) /V (Ann) /F 4
  /CorvAPTemplate /Gray /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t2} /Rect [20 430 180 450] /Subtype /Widget /FT /Tx /Ff 8192 /T (pw) /F 4 /CorvAPTemplate /Gray
  /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {t3} /Rect [20 400 180 420] /Subtype /Widget /FT /Tx /T (stamp) /V (own) /F 4
  /DA (/Helv 10 Tf 0 g) /AP << /N {own} >> /ANN pdfmark
[/_objdef {co} /Rect [220 460 360 480] /Subtype /Widget /FT /Ch /Ff 131072 /T (combo) /F 4 /CorvAPTemplate /Gray
  /Opt [[(1) (one)] [(2) (two)]] /V (1) /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {li} /Rect [220 360 360 440] /Subtype /Widget /FT /Ch /Ff 2097152 /T (list) /F 4 /CorvAPTemplate /Gray
  /Opt [(x) (y) [(3) (zed)]] /V [(x) (3)] /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {pb} /Rect [20 300 120 330] /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /F 4 /CorvAPTemplate /Gray
  /DA (/Helv 10 Tf 0 g) /MK << /BG [0.8] /BC [0] /CA (Go) /AC (Going) >> /ANN pdfmark
[/_objdef {r1} /Rect [220 300 240 320] /Subtype /Widget /Parent {choice} /AS /A /F 4
  /AP << /N << /A {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [250 300 270 320] /Subtype /Widget /Parent {choice} /AS /Off /F 4
  /AP << /N << /B {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r3} /Rect [280 300 300 320] /Subtype /Widget /Parent {choice} /AS /Off /F 4
  /AP << /N << /C {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {solo} /Rect [320 300 340 320] /Subtype /Widget /FT /Btn /Ff 49152 /T (solo) /V /Off /AS /Off /F 4
  /AP << /N << /S {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {pair} /Rect [350 300 370 320] /Subtype /Widget /FT /Btn /Ff 49152 /T (pair) /V /Off /AS /Off /F 4
  /AP << /N << /P {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {mx} /Rect [380 460 480 480] /Subtype /Widget /FT /Ch /Ff 131072 /T (mixed) /F 4 /CorvAPTemplate /Gray
  /Opt [(a) [(1) (one)] 5] /V (a) /DA (/Helv 10 Tf 0 g) /ANN pdfmark
[/_objdef {a1} /Rect [220 250 240 270] /Subtype /Widget /Parent {agree} /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {a2} /Rect [250 250 270 270] /Subtype /Widget /Parent {agree} /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
showpage
0.9 setgray 0 0 500 500 rectfill 0 setgray
[/_objdef {a3} /Rect [220 250 240 270] /Subtype /Widget /Parent {agree} /AS /Off /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> /ANN pdfmark
[{choice} << /FT /Btn /Ff 49152 /T (choice) /Parent {group} /V /A /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
[{group} << /T (group) /Kids [{choice}] >> /PUT pdfmark
[{agree} << /FT /Btn /T (Agree) /V /Off /Kids [{a1} {a2} {a3}] >> /PUT pdfmark
[{form} << /Fields [{t1} {t2} {t3} {co} {li} {pb} {group} {solo} {pair} {mx} {agree}]
  /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >> >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)";

enum class CloseBy { Button, Escape, Window };

void CloseDialog(FormPropertiesEditingDialog* dialog, CloseBy how)
{
    switch (how) {
    case CloseBy::Button:
        dialog->GetCloseButton()->click();
        break;
    case CloseBy::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case CloseBy::Window:
        if (QWindow* window = dialog->windowHandle())
            window->close();
        break;
    }
}

class FormPropertiesFlowTest : public FormPageTest {
protected:
    QString Source() override
    {
        return HasProgram("qpdf") && HasProgram("pdftoppm")
                   ? Ghostscript(QStringLiteral("form-properties-flow.pdf"), kProgram)
                   : QString();
    }
    void SetUp() override
    {
        FormPageTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        BuildItems(2);
        m_main = m_view->GetMainFormFieldControler();
        ASSERT_NE(m_main, nullptr);
        EnterDesign();
        for (quint32 pageNo : {1u, 2u}) {
            FormFieldsControler* controller = m_view->GetPageItem(pageNo)->GetFormFieldsControler();
            // The double click reaches the view's controller as in the
            // application, once.
            QObject::connect(controller, &FormFieldsControler::ShowPropertiesDialogSignal, m_main,
                             &MainFormFieldsControler::ShowPropertiesDialog, Qt::UniqueConnection);
        }
        m_original = Save(QStringLiteral("original.pdf"));
        m_boxes = std::make_unique<ErrorBoxes>();
    }
    void TearDown() override
    {
        if (m_boxes) {
            EXPECT_EQ(m_boxes->Count(), 0) << m_boxes->Texts().join(" / ").toStdString();
        }
        m_boxes.reset();
        FormPageTest::TearDown();
    }

    ProxyFormFieldItem* Named(const QString& name, quint32 pageNo = 1, int nth = 0) const
    {
        int seen = 0;
        for (ProxyFormFieldItem* item : m_view->GetPageItem(pageNo)->GetFormFieldsControler()->GetFormFieldItems())
            if (item && item->GetName() == name && seen++ == nth)
                return item;
        return nullptr;
    }
    QPoint ViewAt(ProxyFormFieldItem* item) const
    {
        FormFieldsPrediction* outline = item->GetPrediction();
        return m_view->GetGraphicsView()->mapFromScene(outline->mapToScene(outline->rect().center()));
    }
    // Selects the field by a click on its outline and opens its properties
    // by a double click; `work` runs in the shown dialog, which is then
    // closed `how`. True when the dialog was shown.
    bool Edit(ProxyFormFieldItem* item, const std::function<void(FormPropertiesEditingDialog*)>& work,
              CloseBy how = CloseBy::Button)
    {
        QWidget* viewport = m_view->GetGraphicsView()->viewport();
        const QPoint at = ViewAt(item);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        ModalOf<FormPropertiesEditingDialog> answer([&](FormPropertiesEditingDialog* dialog) {
            work(dialog);
            CloseDialog(dialog, how);
        });
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        return answer.Answered();
    }
    QString Save(const QString& name)
    {
        const QString target = m_dir.filePath(name);
        QFile::remove(target);
        KWB::Error error;
        m_doc->SaveTo(target, &error);
        EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
        QByteArray out;
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &out))
            << out.constData();
        return target;
    }
    // The field's and its widget's dictionaries of `path` (the n-th widget
    // of the field `name`).
    static QJsonObject FieldOf(const QString& path, const QString& name, int nth = 0)
    {
        const QpdfForm q(path);
        const QList<QJsonObject> entries = q.Entries(name);
        if (entries.size() <= nth)
            return QJsonObject();
        QJsonObject both = q.Field(entries.at(nth));
        const QJsonObject widget = q.Widget(entries.at(nth));
        if (widget != both) // a kid widget: its own entries too
            for (auto it = widget.begin(); it != widget.end(); ++it)
                both.insert(QStringLiteral("widget") + it.key(), it.value());
        return both;
    }
    int Commands() const { return m_view->GetUndoStack()->Count(); }

    MainFormFieldsControler* m_main = nullptr;
    QString m_original;
    std::unique_ptr<ErrorBoxes> m_boxes; // no error box is expected unless a test takes this away
};

std::string Json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// The keys of `after` whose values differ from `before`'s, the appearance
// streams left aside.
QStringList ChangedKeys(const QJsonObject& before, const QJsonObject& after)
{
    QStringList keys;
    QStringList all = before.keys() + after.keys();
    all.removeDuplicates();
    for (const QString& key : all)
        if (key != QLatin1String("/AP") && key != QLatin1String("widget/AP") && before.value(key) != after.value(key))
            keys << key;
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Pixels of the two renders that differ outside `rect` (points, PDF
// coordinates of a 500-point page at 72 dpi), with a margin of 2 pixels.
int ChangedOutside(const TestSupport::Image& a, const TestSupport::Image& b, const QRectF& rect)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    const QRect inside = QRectF(rect.left(), 500 - rect.bottom(), rect.width(), rect.height())
                             .toAlignedRect()
                             .adjusted(-2, -2, 2, 2);
    int changed = 0;
    QRect where;
    for (unsigned y = 0; y < a.height; ++y)
        for (unsigned x = 0; x < a.width; ++x) {
            if (inside.contains(int(x), int(y)))
                continue;
            for (unsigned c = 0; c < a.channels; ++c)
                if (a.At(x, y, c) != b.At(x, y, c)) {
                    ++changed;
                    where |= QRect(int(x), int(y), 1, 1);
                    break;
                }
        }
    if (changed)
        ADD_FAILURE() << "changed outside the widget within " << where.x() << "," << where.y() << " "
                      << where.width() << "x" << where.height();
    return changed;
}

// One edit per row: the field, the widget's rectangle (PDF left, bottom,
// width, height), how the dialog closes, the edit, the entries that change
// and what they hold.
struct EditRow {
    const char* what;
    const char* field;
    QRectF widget;
    CloseBy close;
    std::function<void(FormPropertiesEditingDialog*)> edit;
    QStringList keys;
    std::function<void(const QJsonObject&)> check;
};

QString TextOf(const QJsonObject& o, const char* key)
{
    return JsonText(o.value(QLatin1String(key)));
}

const QRectF kName(20, 460, 160, 20), kPw(20, 430, 160, 20), kCombo(220, 460, 140, 20), kList(220, 360, 140, 80),
    kPush(20, 300, 100, 30);

const EditRow kEditRows[] = {
    {"ToolTip", "name", kName, CloseBy::Button,
     [](auto* d) { d->GetGeneralTab()->GetToolTipEdit()->setText("New tip"); }, {"/TU"},
     [](const QJsonObject& o) { EXPECT_EQ(TextOf(o, "/TU"), QString("New tip")); }},
    {"RequiredReadOnly", "name", kName, CloseBy::Escape,
     [](auto* d) {
         d->GetGeneralTab()->GetPropertiesBox()->GetRequiredBox()->setChecked(true);
         d->GetGeneralTab()->GetPropertiesBox()->GetReadOnlyBox()->setChecked(true);
     },
     {"/Ff"}, [](const QJsonObject& o) { EXPECT_EQ(o.value("/Ff").toInt() & 3, 3); }},
    {"Hidden", "name", kName, CloseBy::Window,
     [](auto* d) { d->GetGeneralTab()->GetPropertiesBox()->GetVisibilityBox()->setCurrentIndex(1); }, {"/F"},
     [](const QJsonObject& o) { EXPECT_EQ(o.value("/F").toInt(), 5); }}, // Invisible added to Print
    {"TextSize", "name", kName, CloseBy::Button,
     [](auto* d) { d->GetAppearanceTab()->GetTextGroupBox()->GetSizeBox()->setEditText("14"); }, {"/DA"},
     [](const QJsonObject& o) { EXPECT_TRUE(TextOf(o, "/DA").contains(" 14 Tf")) << TextOf(o, "/DA").toStdString(); }},
    {"TextColor", "name", kName, CloseBy::Button,
     [](auto* d) {
         ModalOf<QColorDialog> pick([](QColorDialog* c) {
             c->setCurrentColor(QColor(255, 0, 0));
             c->accept();
         });
         ColorButton* button = d->GetAppearanceTab()->GetTextGroupBox()->GetColorButton();
         QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
         EXPECT_TRUE(pick.Answered());
     },
     {"/DA"}, [](const QJsonObject& o) { EXPECT_TRUE(TextOf(o, "/DA").contains("1 0 0 rg")) << TextOf(o, "/DA").toStdString(); }},
    {"MultilineValue", "name", kName, CloseBy::Escape,
     [](auto* d) {
         d->GetTextTab()->GetMultilineBox()->setChecked(true);
         d->GetTextTab()->GetDefaultValueEditor()->setPlainText("Bea");
     },
     {"/Ff", "/V"},
     [](const QJsonObject& o) {
         EXPECT_NE(o.value("/Ff").toInt() & 4096, 0);
         EXPECT_EQ(TextOf(o, "/V"), QString("Bea"));
     }},
    {"PasswordOff", "pw", kPw, CloseBy::Button, [](auto* d) { d->GetTextTab()->GetPasswordBox()->setChecked(false); },
     {"/Ff"}, [](const QJsonObject& o) { EXPECT_EQ(o.value("/Ff").toInt() & 8192, 0); }},
    {"Captions", "push", kPush, CloseBy::Window,
     [](auto* d) { d->GetButtonOptionTab()->GetCaptionBox()->GetNormalCaptionEdit()->setText("Send"); }, {"/MK"},
     [](const QJsonObject& o) {
         EXPECT_EQ(JsonText(o.value("/MK").toObject().value("/CA")), QString("Send"));
         EXPECT_EQ(JsonText(o.value("/MK").toObject().value("/AC")), QString("Going"));
     }},
    {"ComboOptions", "combo", kCombo, CloseBy::Button,
     [](auto* d) {
         DropDownFormFieldOptionTab* page = d->GetDropDownTab();
         page->GetList()->setCurrentRow(1); // "two", the new default
         page->GetExportValueEdit()->setText("II");
         page->ExportedValueEditingFinish("II"); // as when the field loses the focus
     },
     {"/Opt", "/V"},
     [](const QJsonObject& o) {
         const QJsonArray opt = o.value("/Opt").toArray();
         ASSERT_EQ(opt.size(), 2);
         EXPECT_EQ(JsonText(opt.at(1).toArray().at(0)), QString("II"));
         EXPECT_EQ(JsonText(opt.at(1).toArray().at(1)), QString("two"));
         EXPECT_EQ(TextOf(o, "/V"), QString("II"));
     }},
    {"CheckBoxToolTip", "Agree", QRectF(220, 250, 20, 20), CloseBy::Window,
     [](auto* d) { d->GetGeneralTab()->GetToolTipEdit()->setText("Agreed"); }, {"/TU"},
     [](const QJsonObject& o) { EXPECT_EQ(TextOf(o, "/TU"), QString("Agreed")); }},
    {"RadioNoToggleOff", "group.choice", QRectF(220, 300, 20, 20), CloseBy::Escape,
     [](auto* d) { d->GetRadioTab()->GetNoToggleOffBox()->setChecked(false); }, {"/Ff"},
     [](const QJsonObject& o) { EXPECT_EQ(o.value("/Ff").toInt(), 32768); }},
    {"ListSelection", "list", kList, CloseBy::Escape,
     [](auto* d) {
         PropertyListWidget* l = d->GetListBoxTab()->GetList();
         l->clearSelection();
         l->item(1)->setSelected(true);
     },
     {"/DV"}, // the list's default selection; its value stays
     [](const QJsonObject& o) {
         const QJsonValue v = o.value("/DV");
         EXPECT_EQ(JsonText(v.isArray() ? v.toArray().at(0) : v), QString("y"));
     }},
};

class FormPropertiesRoundTripTest : public FormPropertiesFlowTest,
                                    public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// The edit, undone (the file as it was) or undone and redone (the change,
// nothing else, and the page unchanged outside the widget). A save starts
// the library's history anew, so each state is saved once, at the end.
TEST_P(FormPropertiesRoundTripTest, TheFileHoldsTheChangeAndUndoGivesItBack)
{
    const EditRow& row = kEditRows[std::get<0>(GetParam())];
    const bool redone = std::get<1>(GetParam());
    ProxyFormFieldItem* item = Named(QString::fromLatin1(row.field).section('.', -1)); // items show partial names
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(Edit(item, row.edit, row.close));
    ASSERT_EQ(Commands(), 1);
    m_view->GetUndoStack()->Undo();
    if (redone)
        m_view->GetUndoStack()->Redo();
    const QString saved = Save(QStringLiteral("saved.pdf"));
    const QJsonObject before = FieldOf(m_original, row.field);
    const QJsonObject after = FieldOf(saved, row.field);
    if (!redone) {
        // A saved value comes with an appearance drawn for it.
        EXPECT_EQ(ChangedKeys(before, after), QStringList()) << Json(before) << "\n" << Json(after);
        const QJsonArray now = QpdfForm(saved).json.value("acroform").toObject().value("fields").toArray();
        const QJsonArray then = QpdfForm(m_original).json.value("acroform").toObject().value("fields").toArray();
        ASSERT_EQ(now.size(), then.size());
        for (int i = 0; i < now.size(); ++i)
            EXPECT_EQ(Json(now.at(i).toObject()), Json(then.at(i).toObject()));
        return;
    }
    EXPECT_EQ(ChangedKeys(before, after), row.keys)
        << QJsonDocument(before).toJson(QJsonDocument::Compact).toStdString() << "\n"
        << QJsonDocument(after).toJson(QJsonDocument::Compact).toStdString();
    row.check(after);
    // The other fields are as they were.
    const QJsonArray fieldsBefore = QpdfForm(m_original).json.value("acroform").toObject().value("fields").toArray();
    const QJsonArray fieldsAfter = QpdfForm(saved).json.value("acroform").toObject().value("fields").toArray();
    ASSERT_EQ(fieldsAfter.size(), fieldsBefore.size());
    for (int i = 0; i < fieldsBefore.size(); ++i)
        if (fieldsBefore.at(i).toObject().value("fullname").toString() != QLatin1String(row.field)) {
            EXPECT_EQ(fieldsAfter.at(i), fieldsBefore.at(i)) << i;
        }
    // The stored appearances only (the form's /NeedAppearances would let
    // the reader draw every field its own way).
    const QString originalShown = WithoutNeedAppearances(m_original, m_dir.filePath("original-shown.pdf"));
    const QString savedShown = WithoutNeedAppearances(saved, m_dir.filePath("saved-shown.pdf"));
    ASSERT_FALSE(originalShown.isEmpty());
    ASSERT_FALSE(savedShown.isEmpty());
    TestSupport::Image original, page;
    ASSERT_TRUE(Pdftoppm(originalShown, 1, 72, original));
    ASSERT_TRUE(Pdftoppm(savedShown, 1, 72, page));
    EXPECT_EQ(ChangedOutside(original, page, row.widget), 0);
}

std::string RowName(const testing::TestParamInfo<std::tuple<int, bool>>& info)
{
    return std::string(kEditRows[std::get<0>(info.param)].what) + (std::get<1>(info.param) ? "Redone" : "Undone");
}

INSTANTIATE_TEST_SUITE_P(Edits, FormPropertiesRoundTripTest,
                         testing::Combine(testing::Range(0, int(sizeof(kEditRows) / sizeof(kEditRows[0]))),
                                          testing::Bool()),
                         RowName);

TEST_F(FormPropertiesFlowTest, AnUntouchedDialogMakesNoCommandHoweverItCloses)
{
    for (CloseBy how : {CloseBy::Button, CloseBy::Escape, CloseBy::Window})
        for (const char* field : {"name", "stamp", "combo", "list", "push"}) {
            SCOPED_TRACE(field);
            ASSERT_TRUE(Edit(Named(field), [](auto*) {}, how));
            EXPECT_EQ(Commands(), 0);
        }
    ASSERT_TRUE(Edit(Named("choice"), [](auto*) {}));
    ASSERT_TRUE(Edit(Named("Agree"), [](auto*) {}));
    EXPECT_EQ(Commands(), 0);
    // The field with an appearance of its own shows "Custom" and its
    // options disabled.
    ASSERT_TRUE(Edit(Named("stamp"), [](FormPropertiesEditingDialog* d) {
        EXPECT_EQ(d->GetAppearanceTab()->GetTemplatesGroupBox()->GetTemplatesBox()->currentText(), QString("Custom"));
        EXPECT_FALSE(d->GetTextTab()->isEnabled());
    }));
}

TEST_F(FormPropertiesFlowTest, SetAsRequiredTogglesWithUndo)
{
    ProxyFormFieldItem* item = Named("name");
    const int index = m_controller->GetFormFieldItems().indexOf(item);
    QTest::mouseClick(m_view->GetGraphicsView()->viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(item));
    auto required = [&] { return m_doc->GetPdfPage(1)->GetFormField(index)->GetFlag(AcroFormField::Required); };
    m_main->SetFormFieldAsRequired(false); // the argument does not enter
    EXPECT_TRUE(item->IsRequired());
    EXPECT_TRUE(required());
    m_main->SetFormFieldAsRequired(true);
    EXPECT_FALSE(item->IsRequired());
    EXPECT_FALSE(required());
    EXPECT_EQ(Commands(), 2);
    m_view->GetUndoStack()->Undo();
    EXPECT_TRUE(item->IsRequired());
    EXPECT_NE(FieldOf(Save("undone.pdf"), "name").value("/Ff").toInt() & 2, 0);
}

TEST_F(FormPropertiesFlowTest, GroupEditsShowOnEveryItemOfTheGroup)
{
    // A tool tip given to one radio button below a parent field shows on
    // all three.
    QList<ProxyFormFieldItem*> radios{Named("choice", 1, 0), Named("choice", 1, 1), Named("choice", 1, 2)};
    ASSERT_FALSE(radios.contains(nullptr));
    ASSERT_TRUE(Edit(radios.at(1), [](auto* d) { d->GetGeneralTab()->GetToolTipEdit()->setText("Pick one"); }));
    for (ProxyFormFieldItem* radio : radios)
        EXPECT_EQ(radio->GetBorderRectangle()->toolTip(), QString("Pick one"));
    m_view->GetUndoStack()->Undo();
    for (ProxyFormFieldItem* radio : radios)
        EXPECT_NE(radio->GetBorderRectangle()->toolTip(), QString("Pick one"));
    m_view->GetUndoStack()->Redo();
    for (ProxyFormFieldItem* radio : radios)
        EXPECT_EQ(radio->GetBorderRectangle()->toolTip(), QString("Pick one"));

    // Required on one "Agree" marks the items of both pages.
    QList<ProxyFormFieldItem*> agree{Named("Agree", 1, 0), Named("Agree", 1, 1), Named("Agree", 2, 0)};
    ASSERT_FALSE(agree.contains(nullptr));
    ASSERT_TRUE(Edit(agree.at(0), [](auto* d) {
        d->GetGeneralTab()->GetPropertiesBox()->GetRequiredBox()->setChecked(true);
    }));
    for (ProxyFormFieldItem* box : agree)
        EXPECT_TRUE(box->IsRequired());
    m_view->GetUndoStack()->Undo();
    for (ProxyFormFieldItem* box : agree)
        EXPECT_FALSE(box->IsRequired());
    m_view->GetUndoStack()->Redo();
    for (ProxyFormFieldItem* box : agree)
        EXPECT_TRUE(box->IsRequired());

    // A radio flag renews the pictures of the whole group (new images).
    QList<qint64> keys;
    for (ProxyFormFieldItem* radio : radios)
        keys << qobject_cast<RadioButtonFormFieldItem*>(radio)->GetPictures().value(0).cacheKey();
    ASSERT_TRUE(Edit(radios.at(0), [](auto* d) { d->GetRadioTab()->GetNoToggleOffBox()->setChecked(false); }));
    for (int i = 0; i < radios.size(); ++i) {
        const QImage now = qobject_cast<RadioButtonFormFieldItem*>(radios.at(i))->GetPictures().value(0);
        EXPECT_FALSE(now.isNull());
        EXPECT_NE(now.cacheKey(), keys.at(i)) << i;
    }
    const QString saved = Save("groups.pdf");
    EXPECT_EQ(JsonText(FieldOf(saved, "group.choice").value("/TU")), QString("Pick one"));
    EXPECT_EQ(FieldOf(saved, "group.choice").value("/Ff").toInt() & 16384, 0);
    EXPECT_NE(FieldOf(saved, "Agree").value("/Ff").toInt() & 2, 0);
}

TEST_F(FormPropertiesFlowTest, ARenamedRadioButtonJoinsTheGroupOfItsNewName)
{
    // Radio buttons are grouped by their field's full name.
    ProxyFormFieldItem* solo = Named("solo");
    ASSERT_NE(solo, nullptr);
    ASSERT_NE(m_main->GetRadioButtonGroup("solo"), nullptr);
    ASSERT_EQ(m_main->GetRadioButtonGroup("pair")->GetItems().size(), 1);
    ASSERT_EQ(m_main->GetRadioButtonGroup("group.choice")->GetItems().size(), 3);
    ASSERT_TRUE(Edit(solo, [](auto* d) { d->GetGeneralTab()->GetNameEdit()->setText("pair"); }));
    EXPECT_EQ(m_main->GetRadioButtonGroup("solo"), nullptr); // emptied and deleted
    ASSERT_NE(m_main->GetRadioButtonGroup("pair"), nullptr);
    EXPECT_EQ(m_main->GetRadioButtonGroup("pair")->GetItems().size(), 2);
    EXPECT_EQ(solo->GetName(), QString("pair"));
    m_view->GetUndoStack()->Undo();
    ASSERT_NE(m_main->GetRadioButtonGroup("solo"), nullptr);
    EXPECT_EQ(m_main->GetRadioButtonGroup("solo")->GetItems(),
              QList<RadioButtonFormFieldItem*>{qobject_cast<RadioButtonFormFieldItem*>(solo)});
    EXPECT_EQ(m_main->GetRadioButtonGroup("pair")->GetItems().size(), 1);
    m_view->GetUndoStack()->Redo();
    EXPECT_EQ(m_main->GetRadioButtonGroup("solo"), nullptr);
    EXPECT_EQ(m_main->GetRadioButtonGroup("pair")->GetItems().size(), 2);
    EXPECT_EQ(QpdfForm(Save("renamed.pdf")).Entries("pair").size(), 2);
}

TEST_F(FormPropertiesFlowTest, HostileValuesEndInAnErrorBoxOrACleanResult)
{
    m_boxes.reset();
    // A name of 32,000 characters and control characters in a tool tip are
    // the user's text: written as such or refused, never a crash.
    const QString longName(32000, QLatin1Char('n'));
    const QString control = QStringLiteral("a\x01\x1f\tb\nc");
    {
        ErrorBoxes boxes;
        ASSERT_TRUE(Edit(Named("name"), [&](FormPropertiesEditingDialog* d) {
            d->GetGeneralTab()->GetNameEdit()->setText(longName);
            d->GetGeneralTab()->GetToolTipEdit()->setText(control);
        }));
        const QJsonObject field = FieldOf(Save("hostile.pdf"), longName);
        if (boxes.Count() == 0) {
            EXPECT_EQ(Commands(), 1);
            EXPECT_EQ(JsonText(field.value("/TU")), control);
        } else {
            EXPECT_EQ(Commands(), 0);
        }
    }
    // Options that mix texts, pairs and a number: the dialog shows the
    // texts the library reads (the number is no option), and an untouched
    // one changes nothing.
    const int before = Commands();
    ASSERT_TRUE(Edit(Named("mixed"), [](FormPropertiesEditingDialog* d) {
        EXPECT_EQ(d->GetDropDownTab()->AllItems(), (QStringList{"a", "one"}));
    }));
    EXPECT_EQ(Commands(), before);
    // Items and exported values of different lengths are refused by the
    // field: an error box, no undo step, the file as it was.
    const int undos = Commands();
    {
        ErrorBoxes boxes;
        QMap<QString, QVariant> bad{{"ComboBoxItems", QStringList{"a", "b"}},
                                    {"ComboBoxExportedValues", QStringList{"1"}}};
        m_main->ChangeFormProperties(1, m_view->GetPageItem(1)->GetFormFieldsControler()->GetFormFieldItems().indexOf(
                                            Named("combo")),
                                     FF_COMBO_BOX, bad);
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(Commands(), undos);
    EXPECT_EQ(FieldOf(Save("refused.pdf"), "combo"), FieldOf(m_original, "combo"));
    // A field index the page lacks: an error box, no step.
    {
        ErrorBoxes boxes;
        m_main->ChangeFormProperties(1, 999, FF_TEXT, {{"ToolTip", QString("x")}});
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(Commands(), undos);
    // 5,000 items given to the list box.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("item %1").arg(i);
    {
        ErrorBoxes boxes;
        m_main->ChangeFormProperties(1, m_view->GetPageItem(1)->GetFormFieldsControler()->GetFormFieldItems().indexOf(
                                            Named("list")),
                                     FF_LIST_BOX, {{"ListBoxItems", many}, {"ListBoxExportedValues", many}});
        EXPECT_EQ(boxes.Count(), 0);
    }
    EXPECT_EQ(FieldOf(Save("many.pdf"), "list").value("/Opt").toArray().size(), 5000);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
