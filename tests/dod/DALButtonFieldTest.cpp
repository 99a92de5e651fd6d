// Check boxes and radio buttons: on-state names read from each widget's
// own appearance, states in the document or pending, export values that
// keep the chosen state, groups made on pages, the flags of radio groups,
// damaged buttons, and a save checked by qpdf and read back.

#include "DALCoreTestSupport.h"
#include "QpdfJson.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/APStringBuilder.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/RadioButton.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
using CB = DAL::CheckBox;
using RB = DAL::RadioButton;

namespace {

// 10: a check box whose kids 11 and 12 are named /A and /B, /V /B.
// 13: a merged check box with /On, showing it, without /V.
// 20: a radio group of 21 /Left, 22 /Middle, 23 /Right, /V /Middle, with /Opt.
// 24: a radio kid whose /N holds only "Off"; 25: one without /AP that its
// parent does not list.
std::string ButtonFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 13 0 R 20 0 R] /DA (/Helv 0 Tf 0 g) >> "
                ">>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
                "/Annots [11 0 R 12 0 R 13 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R] >>");
    b.Object(10, "<< /FT /Btn /T (cb) /V /B /Kids [11 0 R 12 0 R] >>");
    b.Object(11, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [0 0 10 10] /AS /Off "
                 "/AP << /N << /A 30 0 R /Off 30 0 R >> >> >>");
    // Here /Off stands before the on state, while the other widgets have it after, so the name
    // must be found by skipping /Off and not by taking the first entry.
    b.Object(12, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [20 0 30 10] /AS /B "
                 "/AP << /N << /Off 30 0 R /B 30 0 R >> >> >>");
    // Field and widget are one object, which is why the tests pass 13 for both.
    b.Object(13, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (merged) /Rect [40 0 50 10] /AS /On "
                 "/MK << >> /AP << /N << /On 30 0 R /Off 30 0 R >> >> >>");
    // /Opt has three entries for four kids. The export value test depends on this mismatch and
    // later drops the fourth kid to mend it.
    b.Object(20, "<< /FT /Btn /Ff 32768 /T (rg) /V /Middle /Opt [(l) (m) (r)] /Kids [21 0 R 22 0 R 23 0 R 24 0 R] >>");
    b.Object(21, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [0 50 10 60] /AS /Off "
                 "/AP << /N << /Left 30 0 R /Off 30 0 R >> >> >>");
    b.Object(22, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [20 50 30 60] /AS /Middle "
                 "/AP << /N << /Middle 30 0 R /Off 30 0 R >> >> >>");
    b.Object(23, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [40 50 50 60] /AS /Off "
                 "/AP << /N << /Right 30 0 R /Off 30 0 R >> >> >>");
    b.Object(24,
             "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [60 50 70 60] /AP << /N << /Off 30 0 R >> >> >>");
    b.Object(25, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [80 50 90 60] >>");
    b.Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.ClassicXRef("/Size 31 /Root 1 0 R");
    return b.data;
}

// qpdf's reading of a saved file: each widget's /AS and its field's /V.
struct QpdfStates {
    // Both maps are keyed by the widget's object number, so every widget of a field repeats that
    // field's value. The names keep their leading slash, as in "/Off".
    std::map<unsigned, std::string> as, value;
};

// Each test opens one core, gets its buttons through page 4, and then compares what the buttons
// report with the entries in the document itself or in a saved file.
class ButtonFieldTest : public DALCoreTest {
protected:
    // Saves the core and reads the file back through qpdf; `widgets` is how
    // many widgets qpdf must list.
    QpdfStates SaveAndReadStates(std::size_t widgets, std::string* bytes = nullptr)
    {
        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        // Hands the saved bytes to a caller that wants to look at raw objects beyond what qpdf
        // reports.
        if (bytes)
            *bytes = out;
        const std::string path = m_temp.Path() + "pending.pdf";
        WriteFile(path, out);
        const TestTools::Result r =
            TestTools::Run({"qpdf", "--json", "--json-key=acroform", path}, TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.status, 0) << r.output;
        QpdfStates states;
        const Qpdf::Json json = Qpdf::JsonReader(r.output).Read();
        const Qpdf::Json* form = json.Find("acroform");
        const Qpdf::Json* fields = form ? form->Find("fields") : nullptr;
        if (fields)
            for (const Qpdf::Json& field : fields->items) {
                const Qpdf::Json* annotation = field.Find("annotation");
                const Qpdf::Json* object = annotation ? annotation->Find("object") : nullptr;
                const Qpdf::Json* as = annotation ? annotation->Find("appearancestate") : nullptr;
                const Qpdf::Json* value = field.Find("value");
                // An entry lacking any of the three is passed over here and then missed by the
                // count at the end.
                if (!object || !as || !value)
                    continue;
                // The text is a reference such as "11 0 R"; stoul stops at the first space and
                // gives 11.
                const unsigned n = unsigned(std::stoul(object->text));
                states.as[n] = as->text;
                states.value[n] = value->text;
            }
        // Without this count, a widget dropped from qpdf's list would go unnoticed unless a test
        // happened to ask for it.
        EXPECT_EQ(states.as.size(), widgets);
        return states;
    }
    void TearDown() override
    {
        // Releases the core before the base class cleans up; left to the member's destructor, it
        // would go only afterwards.
        m_core.reset();
        DALCoreTest::TearDown();
    }
    // With direct set, a new state is written into the document at once; otherwise it waits in the
    // core until the save. The core of an earlier call is replaced, so buttons must be wrapped
    // again after each Open.
    void Open(bool direct, const std::string& bytes = ButtonFile())
    {
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = direct;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(bytes)), nullptr, options);
    }
    // Every file built here has its page as object 4, and the tests that reopen a saved file count
    // on that number being kept.
    DAL::Page PageOf() { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4)); }
    // Gives null when the page makes a button of another class than T, so a bare truth test on the
    // result checks the class as well.
    template <typename T> std::shared_ptr<T> Wrap(unsigned field, unsigned widget)
    {
        return std::dynamic_pointer_cast<T>(
            PageOf().CreateConcreteFormField(Ref<FieldPtr>(*m_core, field), Ref<FieldPtr>(*m_core, widget)));
    }
    // AS and V read the document's entries directly, not through a button. A pending state
    // therefore does not show in them, and comparing them with GetState tells the two modes apart.
    std::string AS(unsigned widget) { return Ref<FieldPtr>(*m_core, widget)->m_AS->Value; }
    std::string V(unsigned field) { return Ref<FieldPtr>(*m_core, field)->m_VName->Value; }

    DAL::Core::Ptr m_core;
};

TEST_F(ButtonFieldTest, OnStateNamesComeFromEachWidget)
{
    Open(true);
    // Widgets 24 and 25 have no on state. Read as a check box they fall back to "Yes"; read as a
    // radio button they are an error, marked here by an empty name.
    struct Case {
        unsigned widget;
        std::string checkBox; // empty: an error
        std::string radio;
    } const cases[] = {
        {11, "A", "A"}, {12, "B", "B"}, {13, "On", "On"}, {21, "Left", "Left"}, {24, "Yes", ""}, {25, "Yes", ""},
    };
    for (const Case& c : cases) {
        const FieldPtr widget = Ref<FieldPtr>(*m_core, c.widget);
        EXPECT_EQ(CB::GetOnStateName(widget), c.checkBox) << c.widget;
        if (c.radio.empty())
            EXPECT_EQ(CodeOf([&] { RB::GetOnStateName(widget); }), ERR_PDF_STRUCTURE) << c.widget;
        else
            EXPECT_EQ(RB::GetOnStateName(widget), c.radio) << c.widget;
    }
    EXPECT_EQ(CodeOf([&] { CB::GetOnStateName(FieldPtr()); }), ERR_WRONG_PARAM);
    // The page binds each button to its class.
    EXPECT_TRUE(Wrap<CB>(10, 11));
    EXPECT_TRUE(Wrap<CB>(13, 13));
    EXPECT_TRUE(Wrap<RB>(20, 22));
}

TEST_F(ButtonFieldTest, StatesInTheDocumentOrPending)
{
    // GetState must answer alike in both modes. Only the entries in the document differ: written
    // at once when direct, untouched while pending.
    for (bool direct : {true, false}) {
        Open(direct);
        const CB::Ptr a = Wrap<CB>(10, 11), b = Wrap<CB>(10, 12), merged = Wrap<CB>(13, 13);
        EXPECT_EQ(a->GetState(), CB::StateUnchecked);
        EXPECT_EQ(b->GetState(), CB::StateChecked);
        // No /V: the widget's /AS decides.
        EXPECT_EQ(merged->GetState(), CB::StateChecked);
        // The field has a single value, so checking a also turns b off. When direct, /V goes from
        // B to A; when pending, /V stays B and the widgets keep /Off and /B.
        a->SetState(CB::StateChecked);
        EXPECT_EQ(a->GetState(), CB::StateChecked) << direct;
        EXPECT_EQ(b->GetState(), CB::StateUnchecked) << direct;
        // Each widget shows its own on state, or Off.
        EXPECT_EQ(AS(11), direct ? "A" : "Off");
        EXPECT_EQ(AS(12), direct ? "Off" : "B");
        EXPECT_EQ(V(10), direct ? "A" : "B");
        merged->SetState(CB::StateUnchecked);
        EXPECT_EQ(merged->GetState(), CB::StateUnchecked);
        // 7 is no member of the enumeration and is refused in either mode.
        EXPECT_EQ(CodeOf([&] { a->SetState(static_cast<CB::State>(7)); }), ERR_WRONG_PARAM);

        const RB::Ptr left = Wrap<RB>(20, 21), middle = Wrap<RB>(20, 22);
        EXPECT_EQ(middle->GetState(), RB::StateChecked);
        // Choosing one radio button releases the one chosen before, here Middle, without a call on
        // it.
        left->SetState(RB::StateChecked);
        EXPECT_EQ(left->GetState(), RB::StateChecked);
        EXPECT_EQ(middle->GetState(), RB::StateUnchecked);
        EXPECT_EQ(AS(21), direct ? "Left" : "Off");
        EXPECT_EQ(AS(22), direct ? "Off" : "Middle");
        EXPECT_EQ(V(20), direct ? "Left" : "Middle");
    }
}

TEST_F(ButtonFieldTest, DefaultsAndReset)
{
    Open(true);
    const CB::Ptr a = Wrap<CB>(10, 11);
    // Without a /DV entry the default counts as unchecked.
    EXPECT_EQ(a->GetDefaultState(), CB::StateUnchecked);
    // The default is stored on the field under the widget's own on-state name, so Reset can bring
    // back this widget and not its sibling: the value goes from B to A.
    a->SetDefaultState(CB::StateChecked);
    EXPECT_EQ(Ref<FieldPtr>(*m_core, 10)->m_DVName->Value, "A");
    a->Reset();
    EXPECT_EQ(a->GetState(), CB::StateChecked);
    const RB::Ptr right = Wrap<RB>(20, 23);
    right->SetDefaultState(RB::StateChecked);
    right->Reset();
    EXPECT_EQ(V(20), "Right");
}

TEST_F(ButtonFieldTest, ExportValuesKeepTheChosenState)
{
    for (bool direct : {true, false}) {
        Open(direct);
        const CB::Ptr a = Wrap<CB>(10, 11), b = Wrap<CB>(10, 12);
        // The field has no /Opt yet, so the export value is the on-state name itself.
        EXPECT_EQ(a->GetExportedValue(), u"A");
        // Set through b, the export value is read back through a too, and both widgets now share
        // the on state "0". The chosen state follows the renaming, /V and b's /AS going from B to
        // 0, even when states are kept pending.
        b->SetExportedValue(u"yes please");
        EXPECT_EQ(a->GetExportedValue(), u"yes please");
        EXPECT_EQ(CB::GetOnStateName(Ref<FieldPtr>(*m_core, 11)), "0");
        EXPECT_EQ(CB::GetOnStateName(Ref<FieldPtr>(*m_core, 12)), "0");
        EXPECT_EQ(V(10), "0");
        EXPECT_EQ(AS(12), "0");
        EXPECT_EQ(b->GetState(), CB::StateChecked) << direct;
        // An empty export value is refused.
        EXPECT_EQ(CodeOf([&] { b->SetExportedValue(u""); }), ERR_WRONG_PARAM);

        const RB::Ptr left = Wrap<RB>(20, 21), middle = Wrap<RB>(20, 22);
        // The damaged kid 24 has no state to move: the group's /Opt of three
        // does not fit its four kids.
        EXPECT_EQ(CodeOf([&] { middle->GetExportedValue(); }), ERR_PDF_STRUCTURE);
        FieldPtr group = Ref<FieldPtr>(*m_core, 20);
        group.MarkModified();
        // Drops kid 24, which leaves three kids for the three /Opt entries, so the second button
        // reads the second entry, "m".
        group->m_Kids.resize(3);
        EXPECT_EQ(middle->GetExportedValue(), u"m");
        // In pending mode another button is chosen first, so the renaming below meets a pending
        // choice that disagrees with the document's value.
        if (!direct)
            left->SetState(RB::StateChecked);
        // The on states are renamed to the widgets' places: Left to 0, Middle to 1, Right to 2.
        // Only the middle button's export value changes; left still gives "l".
        middle->SetExportedValue(u"centre");
        EXPECT_EQ(middle->GetExportedValue(), u"centre");
        EXPECT_EQ(left->GetExportedValue(), u"l");
        EXPECT_EQ(RB::GetOnStateName(Ref<FieldPtr>(*m_core, 21)), "0");
        EXPECT_EQ(RB::GetOnStateName(Ref<FieldPtr>(*m_core, 22)), "1");
        EXPECT_EQ(RB::GetOnStateName(Ref<FieldPtr>(*m_core, 23)), "2");
        EXPECT_EQ(V(20), "1");
        EXPECT_EQ(AS(22), "1");
        // The document says "1" in both modes, but a pending choice outranks it: left, chosen
        // under its old name, must still count as checked after the renaming.
        EXPECT_EQ(middle->GetState(), direct ? RB::StateChecked : RB::StateUnchecked);
        EXPECT_EQ(left->GetState(), direct ? RB::StateUnchecked : RB::StateChecked);
    }
}

TEST_F(ButtonFieldTest, RadioFlags)
{
    Open(true);
    const RB::Ptr left = Wrap<RB>(20, 21), middle = Wrap<RB>(20, 22);
    // The flag belongs to the group, so setting it through one button shows through the others.
    middle->SetFlag(DAL::FormField::NoToggleToOff, true);
    EXPECT_TRUE(left->GetFlag(DAL::FormField::NoToggleToOff));
    // With the flag set, the chosen button cannot be turned off on its own; once the flag is
    // cleared, the same call succeeds and leaves /V and /AS at Off.
    EXPECT_EQ(CodeOf([&] { middle->SetState(RB::StateUnchecked); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    left->SetState(RB::StateUnchecked); // already off: nothing to refuse
    middle->SetFlag(DAL::FormField::NoToggleToOff, false);
    middle->SetState(RB::StateUnchecked);
    EXPECT_EQ(V(20), "Off");
    EXPECT_EQ(AS(22), "Off");
    // A flag that does not apply to buttons is an error, not simply false.
    EXPECT_EQ(CodeOf([&] { left->GetFlag(DAL::FormField::Multiline); }), ERR_WRONG_PARAM);

    // Two buttons sharing a state go on together.
    FieldPtr right = Ref<FieldPtr>(*m_core, 23);
    right.MarkModified();
    // Widget 23 takes over the state name of 21. The look is copied to the new name before the old
    // entry is erased.
    right->m_AP->m_NStates->Entries["Left"] = right->m_AP->m_NStates->Entries["Right"];
    right->m_AP->m_NStates->Entries.erase("Right");
    // Setting the flag through left turns on every widget that has left's state, 21 and 23.
    // Clearing it leaves only left's own widget on.
    left->SetFlag(DAL::FormField::RadiosInUnison, true);
    EXPECT_EQ(AS(21), "Left");
    EXPECT_EQ(AS(23), "Left");
    EXPECT_EQ(V(20), "Off"); // the flag leaves the value alone
    left->SetFlag(DAL::FormField::RadiosInUnison, false);
    EXPECT_EQ(AS(21), "Left");
    EXPECT_EQ(AS(23), "Off");
}

TEST_F(ButtonFieldTest, GroupsMadeOnPagesSaveAndReadBack)
{
    // Opened in pending mode, so the choices made below reach the file only through the save.
    Open(false);
    DAL::Page page = PageOf();
    // A dot separates the parts of a full field name in PDF, so it cannot be part of one field's
    // own name.
    EXPECT_EQ(CodeOf([&] { page.AddRadioButton(u"a.b", {0, 0, 10, 10}); }), ERR_WRONG_PARAM);
    const RB::Ptr first = page.AddRadioButton(u"choice", {100, 200, 120, 210});
    // Passing an existing button adds a widget to that button's group. The third is added by way
    // of the second and still lands in the same group, with its place, 2, as its on state.
    const RB::Ptr second = page.AddRadioButton(first, {130, 200, 150, 210});
    const RB::Ptr third = page.AddRadioButton(second, {160, 200, 180, 210});
    EXPECT_EQ(RB::GetOnStateName(first->GetWidgetDictionary()), "0");
    EXPECT_EQ(RB::GetOnStateName(second->GetWidgetDictionary()), "1");
    EXPECT_EQ(RB::GetOnStateName(third->GetWidgetDictionary()), "2");
    // A new group at [100 200 120 210], text black: the 20 x 10 dot and circle.
    {
        ADP::Stream_XObject_FormPtr on = first->GetWidgetDictionary()->m_AP->m_NStates->Entries["0"];
        // The radius is 0.475 of the shorter side: 0.475 x 10 = 4.75, and from the centre (10, 5)
        // the outline starts at x = 5.25. The dot has half that radius, 2.375, and starts at
        // 7.625, written as 7.62. Searching with rfind from position 0 matches only at the start
        // of the stream.
        EXPECT_EQ(on->Data.rfind("0 0 20.00 10.00 re W n q 0 G 5.25 5.00 m", 0), 0u) << on->Data;
        EXPECT_NE(on->Data.find(" rg 7.62 5.00 m"), std::string::npos) << on->Data;
        EXPECT_DOUBLE_EQ(on->bBox->UpperRightX.GetAsDouble(), 20);
    }
    std::vector<RB::Ptr> others;
    // The group is returned without the button that was asked, in the order of the widgets.
    second->GetFieldsSameGroup(others);
    ASSERT_EQ(others.size(), 2u);
    // The buttons in the list are compared by what they stand for, since they may be other wrapper
    // objects than those held here.
    EXPECT_TRUE(*others[0] == *first);
    EXPECT_TRUE(*others[1] == *third);
    second->SetState(RB::StateChecked);

    const CB::Ptr box = page.AddCheckBox(u"agree", {10, 100, 22, 112});
    const CB::Ptr more = page.AddCheckBox(box, {30, 100, 42, 112});
    EXPECT_EQ(box->GetNumberOfWidgets(), 2u);
    {
        ADP::Stream_XObject_FormPtr on = box->GetWidgetDictionary()->m_AP->m_NStates->Entries["Yes"];
        ADP::Stream_XObject_FormPtr off = box->GetWidgetDictionary()->m_AP->m_NStates->Entries["Off"];
        const std::string frame = "0 0 12.000 12.000 re \n";
        // The frame is the 12 x 12 rectangle, once for the clip, once for the gray fill and once
        // for the stroke; the mark follows in its own marked content.
        EXPECT_EQ(on->Data.rfind(frame + "W n \n0.700 g \n" + frame + "f 0 G \n" + frame + "1 w \nS \n/Tx BMC \n", 0),
                  0u)
            << on->Data;
        EXPECT_NE(on->Data.find("/ZaDb"), std::string::npos) << on->Data;
        // The off look has no mark, so it is compared whole; the on look is compared by its
        // beginning and by the name of its font.
        EXPECT_EQ(off->Data,
                  "0 G \n" + frame + "W n \n0.700 g \n" + frame + "f \n0 G \n0 0 \n12.000 12.000 re \n1 w \nS \n");
    }
    EXPECT_EQ(CB::GetOnStateName(more->GetWidgetDictionary()), "Yes");
    // Both widgets have the on state "Yes", so checking one checks the other.
    more->SetState(CB::StateChecked);
    EXPECT_EQ(box->GetState(), CB::StateChecked);

    // A dark gray box of 20 x 15: the check is 0.9 x 0.9 of the shorter side.
    {
        FieldPtr widget = more->GetWidgetDictionary();
        more->SetCoordinates({10, 10, 30, 25});
        widget.MarkModified();
        widget->m_CorvAPTemplate = ADP::Dictionary_InteractiveForm_Field::AP_TEMPLATE_DARK_GRAY;
        // Regenerated only after both the size and the template are set, as the look is built from
        // the two.
        more->RegenerateAP();
        ADP::Stream_XObject_FormPtr on = widget->m_AP->m_NStates->Entries["Yes"];
        EXPECT_EQ(on->Data.rfind("0 0 20.000 15.000 re \nW n \n0.600 g \n", 0), 0u) << on->Data;
        // 0.9 x 0.9 x 15 = 12.15, where 15 is the height, the shorter side of the 20 x 15 box.
        EXPECT_NE(on->Data.find("12.15"), std::string::npos) << on->Data;
        EXPECT_DOUBLE_EQ(on->bBox->UpperRightY.GetAsDouble(), 15);
    }

    // A merged check box joined by another widget is split.
    const CB::Ptr merged = Wrap<CB>(13, 13);
    // The wrapper merged was made before the split and has to follow it: its widget is now an
    // object apart from the field, at place 0, and still checked. The new widget takes over the on
    // state "On".
    const CB::Ptr joined = page.AddCheckBox(merged, {60, 0, 70, 10});
    EXPECT_NE(merged->GetWidgetDictionary().GetRef(), merged->GetFieldDictionary().GetRef());
    EXPECT_EQ(merged->GetWidgetIndex(), 0u);
    EXPECT_EQ(joined->GetWidgetIndex(), 1u);
    EXPECT_EQ(CB::GetOnStateName(joined->GetWidgetDictionary()), "On");
    EXPECT_EQ(merged->GetState(), CB::StateChecked);

    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
    // The object numbers are noted before the core is released, as they are what finds the same
    // buttons in the reopened file.
    const unsigned group = first->GetFieldDictionary().GetObjNum();
    const unsigned w2 = second->GetWidgetDictionary().GetObjNum(), w1 = first->GetWidgetDictionary().GetObjNum();
    m_core.reset();
    // A fresh core knows no pending states, so the choice of the second button must come from the
    // file.
    Open(true, out);
    const RB::Ptr again = Wrap<RB>(group, w2);
    EXPECT_EQ(again->GetState(), RB::StateChecked);
    EXPECT_EQ(Wrap<RB>(group, w1)->GetState(), RB::StateUnchecked);
    EXPECT_EQ(AS(w2), "1");
    EXPECT_EQ(AS(w1), "Off");
}

// Check boxes whose clicks wait in the core until the save:
// 10, one widget 11; 20, the kids 100 to 199, all on as /Yes and sharing
// their streams; 40, kids 41 /A, 42 /B, 43 /A. Every /V /Off. The kids
// repeat inheritable entries (/DA, /Q), as many producers write them.
std::string PendingBoxesFile()
{
    PdfBuilder b;
    std::string annots = "11 0 R 41 0 R 42 0 R 43 0 R ", kids;
    // Lays the boxes out 20 to a row in steps of 12 units: number 100 gets [0 60 10 70] and number
    // 199 gets [228 108 238 118].
    for (unsigned n = 100; n < 200; ++n) {
        const std::string ref = std::to_string(n) + " 0 R ";
        annots += ref;
        kids += ref;
        b.Object(n, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [" + std::to_string(n % 20 * 12) + " " +
                        std::to_string(n / 20 * 12) + " " + std::to_string(n % 20 * 12 + 10) + " " +
                        std::to_string(n / 20 * 12 + 10) +
                        "] /AS /Off /MK << /CA (4) >> "
                        "/DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes 30 0 R /Off 31 0 R >> >> >>");
    }
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 20 0 R 40 0 R] /DA (/Helv 0 Tf 0 g) >> "
                ">>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + annots + "] >>");
    b.Object(10, "<< /FT /Btn /T (one) /V /Off /Kids [11 0 R] >>");
    b.Object(11, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [0 250 10 260] /AS /Off /DA (/ZaDb 0 Tf 0 g) "
                 "/AP << /N << /Yes 30 0 R /Off 31 0 R >> >> >>");
    b.Object(20, "<< /FT /Btn /T (many) /V /Off /Kids [" + kids + "] >>");
    b.Object(40, "<< /FT /Btn /T (mixed) /V /Off /Kids [41 0 R 42 0 R 43 0 R] >>");
    // Boxes 41 and 43 share the state /A and 42 alone has /B, so that a click on one of them shows
    // either two widgets or one.
    for (unsigned n : {41u, 42u, 43u})
        b.Object(n, "<< /Type /Annot /Subtype /Widget /Parent 40 0 R /Rect [" + std::to_string((n - 41) * 20) +
                        " 280 " + std::to_string((n - 41) * 20 + 10) + " 290] /AS /Off /Q 1 /AP << /N << /" +
                        (n == 42 ? "B" : "A") + " 30 0 R /Off 31 0 R >> >> >>");
    b.Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "");
    // The size is one more than the highest object number, 199.
    b.ClassicXRef("/Size 200 /Root 1 0 R");
    return b.data;
}

TEST_F(ButtonFieldTest, PendingClicksSaveTheFieldValueAndEveryWidgetsState)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    // The file has 1 + 100 + 3 = 104 widgets, and each save must list all of them, not only those
    // of the clicked field.
    const auto saved = [this]() { return SaveAndReadStates(104u); };
    struct Case {
        unsigned field, widget;
        std::string on;
        std::vector<unsigned> widgets, shown; // the field's widgets; those showing `on`
    };
    std::vector<unsigned> many;
    for (unsigned n = 100; n < 200; ++n)
        many.push_back(n);
    // A click shows every widget whose on state has the clicked widget's name: all 100 in field
    // 20, 41 together with 43 in field 40, but 42 by itself.
    const Case cases[] = {
        {10, 11, "/Yes", {11}, {11}},
        {20, 150, "/Yes", many, many},
        {40, 42, "/B", {41, 42, 43}, {42}},
        {40, 43, "/A", {41, 42, 43}, {41, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        // Each case starts from a fresh file, so no click is carried over from the one before.
        Open(false, PendingBoxesFile());
        // The box as the page lists it: the widget's own field is its parent.
        DAL::Page page = PageOf();
        CB::Ptr box;
        // The box is looked up by its widget's number among the page's fields, which also tests
        // the pairing of widget and field that the page makes by itself.
        for (std::uint32_t i = 0; i < page.GetNumberOfFormFields() && !box; ++i) {
            CB::Ptr candidate = std::dynamic_pointer_cast<CB>(page.GetFormField(i));
            if (candidate && candidate->GetWidgetDictionary().GetObjNum() == c.widget)
                box = candidate;
        }
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetFieldDictionary().GetObjNum(), c.field);
        box->SetState(CB::StateChecked);
        // This save is where the pending click is written out: the value to the field and a
        // matching /AS to each of its widgets.
        QpdfStates states = saved();
        for (unsigned w : c.widgets) {
            const bool on = std::find(c.shown.begin(), c.shown.end(), w) != c.shown.end();
            EXPECT_EQ(states.value[w], c.on) << w;
            EXPECT_EQ(states.as[w], on ? c.on : "/Off") << w;
        }
        // Unchecked again, after the save: every widget and the value off.
        box->SetState(CB::StateUnchecked);
        states = saved();
        for (unsigned w : c.widgets) {
            EXPECT_EQ(states.value[w], "/Off") << w;
            EXPECT_EQ(states.as[w], "/Off") << w;
        }
        m_core.reset();
    }
}

// Buttons as other producers leave them: 50, a radio group whose widgets
// 51 /S and 52 /L repeat its /FT without a /T (LibreOffice); 60, a radio
// group whose widgets 61, 62, 63 have no appearance at all; 70, a check box
// whose widget 71 has none either; 80, a check box whose widget 81 has only
// an /Off look. Every /V /Off.
std::string StatelessButtonsFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [50 0 R 60 0 R 70 0 R 80 0 R] "
                "/DA (/Helv 0 Tf 0 g) >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
                "/Annots [51 0 R 52 0 R 61 0 R 62 0 R 63 0 R 71 0 R 81 0 R] >>");
    b.Object(50, "<< /FT /Btn /Ff 49152 /T (size) /V /Off /DV /Off /Kids [51 0 R 52 0 R] >>");
    b.Object(51, "<< /Type /Annot /Subtype /Widget /FT /Btn /Parent 50 0 R /P 4 0 R /Rect [0 0 10 10] /F 4 /AS /Off "
                 "/MK << /CA (l) >> /AP << /N << /S 30 0 R /Off 31 0 R >> >> >>");
    b.Object(52, "<< /Type /Annot /Subtype /Widget /FT /Btn /Parent 50 0 R /P 4 0 R /Rect [20 0 30 10] /F 4 /AS /Off "
                 "/MK << /CA (l) >> /AP << /N << /L 30 0 R /Off 31 0 R >> >> >>");
    b.Object(60, "<< /FT /Btn /Ff 49152 /T (bare) /V /Off /Kids [61 0 R 62 0 R 63 0 R] >>");
    // Three boxes of 20 x 20 side by side, 30 units apart: 61 at x = 0, 62 at 30, 63 at 60.
    for (unsigned n : {61u, 62u, 63u})
        b.Object(n, "<< /Type /Annot /Subtype /Widget /Parent 60 0 R /P 4 0 R /Rect [" + std::to_string((n - 61) * 30) +
                        " 100 " + std::to_string((n - 61) * 30 + 20) + " 120] /F 4 >>");
    b.Object(70, "<< /FT /Btn /T (plain) /V /Off /Kids [71 0 R] >>");
    b.Object(71, "<< /Type /Annot /Subtype /Widget /Parent 70 0 R /P 4 0 R /Rect [0 200 20 220] /F 4 >>");
    b.Object(80, "<< /FT /Btn /T (offonly) /V /Off /Kids [81 0 R] >>");
    // The only look is /Off, so unlike widget 71, which has no looks at all, this one names its
    // states but has none for on.
    b.Object(81, "<< /Type /Annot /Subtype /Widget /Parent 80 0 R /P 4 0 R /Rect [50 200 70 220] /F 4 /AS /Off "
                 "/AP << /N << /Off 31 0 R >> >> >>");
    b.Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "");
    b.ClassicXRef("/Size 90 /Root 1 0 R");
    return b.data;
}

TEST_F(ButtonFieldTest, ASavedValueNamesAStateAWidgetShows)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    struct Case {
        unsigned field, widget;
        std::string on;
        std::vector<unsigned> widgets, shown; // the field's widgets; those showing `on`
        bool drawn;                           // the shown widget's looks are drawn at the save
    };
    // Widgets with looks keep their own names, /S and /L. Those without get the place within the
    // group for radio buttons, 63 being the third and so /2, and /Yes for a check box.
    const Case cases[] = {
        // One group of two widgets, the value on the group.
        {50, 52, "/L", {51, 52}, {52}, false},
        {50, 51, "/S", {51, 52}, {51}, false},
        // Widgets without appearance states are named by their place and
        // get the looks the view draws for them.
        {60, 63, "/2", {61, 62, 63}, {63}, true},
        {60, 61, "/0", {61, 62, 63}, {61}, true},
        {70, 71, "/Yes", {71}, {71}, true},
    };
    for (bool direct : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.widget) + (direct ? " direct" : " pending"));
            Open(direct, StatelessButtonsFile());
            DAL::Page page = PageOf();
            DAL::FormField::Ptr button;
            for (std::uint32_t i = 0; i < page.GetNumberOfFormFields() && !button; ++i)
                if (page.GetFormField(i)->GetWidgetDictionary().GetObjNum() == c.widget)
                    button = page.GetFormField(i);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->GetFieldDictionary().GetObjNum(), c.field);
            if (const auto radio = std::dynamic_pointer_cast<RB>(button)) {
                std::vector<RB::Ptr> group;
                radio->GetFieldsSameGroup(group);
                // The group is returned without the button itself, hence the 1.
                EXPECT_EQ(group.size() + 1, c.widgets.size());
                radio->SetState(RB::StateChecked);
            } else {
                ASSERT_TRUE(std::dynamic_pointer_cast<CB>(button));
                std::dynamic_pointer_cast<CB>(button)->SetState(CB::StateChecked);
            }
            std::string bytes;
            // Seven widgets in all: two, three, one and one for the four fields.
            QpdfStates states = SaveAndReadStates(7u, &bytes);
            // The saved bytes are opened apart from m_core, so the raw objects looked at are those
            // in the file.
            auto saved = OpenCore(bytes);
            for (unsigned w : c.widgets) {
                const bool on = std::find(c.shown.begin(), c.shown.end(), w) != c.shown.end();
                EXPECT_EQ(states.value[w], c.on) << w;
                EXPECT_EQ(states.as[w], on ? c.on : "/Off") << w;
                // The state /AS names is among the widget's looks.
                const COS::ObjectPtr ap = Follow(*saved, Raw(*saved, w)->dictionary.Get("AP"));
                const COS::ObjectPtr normal = ap ? Follow(*saved, ap->dictionary.Get("N")) : nullptr;
                if (!on) {
                    // Widgets 61 to 63 had no /AP and must still have none when not chosen; 51 and
                    // 52 had one and must keep it. In both cases a missing /AP goes with drawn
                    // being true.
                    EXPECT_EQ(!ap, c.drawn) << w << ": a widget not shown on is left as it was";
                    continue;
                }
                ASSERT_TRUE(normal && normal->type == COS::OBJ_DICTIONARY) << w;
                // The expected name carries a slash, "/L", while the dictionary's keys do not, so
                // the first character is cut off.
                EXPECT_TRUE(normal->dictionary.Get(c.on.substr(1))) << w;
                EXPECT_TRUE(normal->dictionary.Get("Off")) << w;
                // A drawn look must be a stream with content; an empty one would give a button
                // that is on but looks blank.
                if (c.drawn) {
                    const COS::ObjectPtr look = Follow(*saved, normal->dictionary.Get(c.on.substr(1)));
                    ASSERT_TRUE(look && look->type == COS::OBJ_STREAM) << w;
                    EXPECT_FALSE(look->value.empty()) << w;
                }
            }
            // The box whose only widget has no on look refuses the check:
            // its value stays /Off.
            CB::Ptr refused = Wrap<CB>(80, 81);
            ASSERT_TRUE(refused);
            // The refusal comes at the click and in both modes, so no state that the widget cannot
            // show ever waits for the save.
            EXPECT_EQ(CodeOf([&] { refused->SetState(CB::StateChecked); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
            EXPECT_EQ(refused->GetState(), CB::StateUnchecked);
            // Saved once more after the refusal, to show that the failed click left nothing
            // pending.
            QpdfStates after = SaveAndReadStates(7u);
            EXPECT_EQ(after.value[81], "/Off");
            EXPECT_EQ(after.as[81], "/Off");
            m_core.reset();
        }
}

} // namespace

namespace {

TEST(APStringBuilderTest, RadioStatesOfABox)
{
    // Fills the builder for a box of w x h: the outer circle has 0.475 of the shorter side as its
    // radius and the dot half of that, both centred. A 20 x 10 box gives 4.75 and 2.375 around
    // (10, 5).
    const auto fill = [](float w, float h) {
        DAL::APStringBuilder b;
        b.width = w;
        b.height = h;
        b.size = std::min(w, h);
        const float r = static_cast<float>(static_cast<double>(b.size) * 0.475);
        DAL::APStringBuilder::InitCirclePoints(r, {w * 0.5f, h * 0.5f}, b.outerPoints);
        DAL::APStringBuilder::InitCirclePoints(r * 0.5f, {w * 0.5f, h * 0.5f}, b.innerPoints);
        return b;
    };
    // Four curves make the circle and the last one ends at the starting point, 5.25 5.00. Both
    // states begin with this outline; the on state adds the filled dot, the off state only
    // restores the graphics state.
    const std::string outline = "0 0 20.00 10.00 re W n q 0 G 5.25 5.00 m 5.25 7.62 7.38 9.75 10.00 9.75 c 12.62 "
                                "9.75 14.75 7.62 14.75 5.00 c 14.75 2.38 12.62 0.25 10.00 0.25 c 7.38 0.25 5.25 "
                                "2.38 5.25 5.00 c S ";
    const DAL::APStringBuilder box = fill(20, 10);
    EXPECT_EQ(box.MakeYesAP(), outline + "0.00 0.00 0.00 rg 7.62 5.00 m 7.62 6.31 8.69 7.38 10.00 7.38 c 11.31 7.38 "
                                         "12.38 6.31 12.38 5.00 c 12.38 3.69 11.31 2.62 10.00 2.62 c 8.69 2.62 "
                                         "7.62 3.69 7.62 5.00 c f Q");
    EXPECT_EQ(box.MakeOffAP(), outline + "Q");
    // A 12 x 12 box has the radius 0.475 x 12 = 5.7, so the circle starts at 6 - 5.7 = 0.30 and
    // reaches up to 11.70.
    EXPECT_EQ(fill(12, 12).MakeOffAP().rfind("0 0 12.00 12.00 re W n q 0 G 0.30 6.00 m 0.30 9.15 2.85 11.70 6.00 "
                                             "11.70 c",
                                             0),
              0u);
    DAL::APStringBuilder shortList;
    // The outline needs 12 different points, since the thirteenth it draws is the first again.
    // Eleven are one too few and must be refused, not read past the end.
    shortList.outerPoints.resize(11);
    EXPECT_EQ(CodeOf([&] { shortList.MakeOffAP(); }), ERR_WRONG_PARAM);
    std::vector<DAL::APStringBuilder::Point> kept{{1, 2}};
    // The points are appended to what the list already holds: one kept and twelve new give 13. A
    // list used again must therefore be cleared first.
    DAL::APStringBuilder::InitCirclePoints(1, {0, 0}, kept);
    ASSERT_EQ(kept.size(), 13u);
    EXPECT_EQ(kept[0], DAL::APStringBuilder::Point(1, 2));
}

} // namespace
