// Combo boxes and list boxes: new fields on a page with their dictionaries
// and generated appearances; option lists set, extended, shrunk and sorted,
// with their refusals; selections kept in the document or in the core's
// pending values, /I beside a list box's /V; the display texts shown for
// the selected option and the options' lines, a list box's selected lines
// marked; widgets of other producers; rendering; and damaged fields.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/Page.h"

#include <algorithm>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
using Field = ADP::Dictionary_InteractiveForm_Field;
using Values = std::vector<Util::U16String>;

namespace {

// Page 4 with the widgets of a form:
//   10: another producer's combo box "fruit", options x, a (Apple),
//       b (Banana), /V (a), /DV (x), /MK white with a blue frame, sharing
//       its stored green appearance 11 with 12, and a private key
//   12: another producer's list box "list", MultiSelect, options r,
//       g (Green), b, /V [(r) (b)], /I [0 2], a CMYK /MK background
//   13: a parent giving the Combo flag and /V (k) to its kid 15 "child"
//   16: a list box "single" whose /V is one text string, /Rect reversed
//   17: a combo box "bad" whose /Opt is a dictionary
//   18: a list box "odd" with items of one and three texts in /Opt and /I
//       beyond the options
//   19: a list box "dups" with a repeated export value
//   20, 21: a list box whose /Parent chain loops (not in the form)
//   22: a list box below parent 23; 22's /V is the text (b), 23's an array
//   24: a combo box with a name /V below parent 25 whose /V is (x)
std::string ChoiceFile(const std::string& bigValue = "[(r)]")
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 12 0 R 13 0 R 16 0 R 17 0 R 18 0 R "
                "19 0 R 23 0 R 25 0 R 26 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 30 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 12 0 R 15 0 R 16 0 R 17 0 R "
                "18 0 R 19 0 R 22 0 R 24 0 R 26 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (fruit) "
                 "/Opt [(x) [(a) (Apple)] [(b) (Banana)]] /V (a) /DV (x) /Rect [0 0 100 20] /DA (/Helv 10 Tf 0 g) "
                 "/MK << /BG [1] /BC [0 0 1] >> /AP << /N 11 0 R /D 11 0 R >> /PrivateKey (kept) >>");
    b.Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 100 20]", "0 1 0 rg 0 0 100 80 re f");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 2097152 /T (list) /Opt [(r) [(g) (Green)] (b)] "
                 "/V [(r) (b)] /I [0 2] /Rect [0 30 100 80] /DA (/Helv 10 Tf 0 g) /MK << /BG [0 0 0 0.1] /BC [0] >> "
                 "/AP << /N 11 0 R >> >>");
    b.Object(13, "<< /FT /Ch /Ff 131072 /T (group) /V (k) /Kids [15 0 R] >>");
    b.Object(15, "<< /Type /Annot /Subtype /Widget /Parent 13 0 R /T (child) /Opt [(k) [(l) (Lemon)]] "
                 "/Rect [0 90 100 110] >>");
    b.Object(16, "<< /Type /Annot /Subtype /Widget /FT /Ch /T (single) /Opt [(p) (q)] /V (q) /DV (p) "
                 "/Rect [100 150 0 130] >>");
    b.Object(17, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (bad) /Opt << /a 1 >> "
                 "/Rect [0 160 100 180] >>");
    b.Object(18, "<< /Type /Annot /Subtype /Widget /FT /Ch /T (odd) /Opt [(a) [(b)] (c) [(d) (D) (x)]] /I [5 9] "
                 "/V (c) /Rect [0 190 100 240] >>");
    b.Object(19, "<< /Type /Annot /Subtype /Widget /FT /Ch /T (dups) /Opt [(b) (a) (b)] /Rect [0 250 100 300] >>");
    b.Object(20, "<< /Type /Annot /Subtype /Widget /Parent 21 0 R /T (loop) /Rect [200 0 300 50] >>");
    b.Object(21, "<< /FT /Ch /Parent 20 0 R /T (ring) /Kids [20 0 R] >>");
    b.Object(22, "<< /Type /Annot /Subtype /Widget /Parent 23 0 R /T (kid) /Opt [(a) (b)] /V (b) "
                 "/Rect [200 60 300 110] >>");
    b.Object(23, "<< /FT /Ch /Ff 2097152 /T (lists) /V [(a)] /Kids [22 0 R] >>");
    b.Object(24, "<< /Type /Annot /Subtype /Widget /Parent 25 0 R /T (kid) /Opt [(x) (y)] /V /y "
                 "/Rect [200 120 300 140] >>");
    b.Object(25, "<< /FT /Ch /Ff 131072 /T (combos) /V (x) /Kids [24 0 R] >>");
    b.Object(26, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 2097152 /T (big) /Opt [(r) (s)] /V " + bigValue +
                     " /Rect [200 150 300 200] >>");
    b.Object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 31 /Root 1 0 R");
    return b.data;
}

class ChoiceFieldTest : public DALCoreTest {
protected:
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    void Open(bool direct, const std::string& file = ChoiceFile())
    {
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = direct;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(file)), nullptr, options);
    }
    DAL::Page PageOf() { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4)); }
    template <typename T> std::shared_ptr<T> Wrap(unsigned field, unsigned widget)
    {
        return std::dynamic_pointer_cast<T>(
            PageOf().CreateConcreteFormField(Ref<FieldPtr>(*m_core, field), Ref<FieldPtr>(*m_core, widget)));
    }
    static std::string Appearance(const DAL::FormField& field)
    {
        ADP::Stream_XObject_FormPtr normal = field.GetWidgetDictionary()->m_AP->m_N;
        return normal->Data;
    }
    // The field's /Opt, /V, /DV or /I as written.
    std::string Entry(const DAL::FormField& field, const char* key)
    {
        const COS::ObjectPtr raw = field.GetFieldDictionary()->SaveSerialize();
        const COS::ConstObjectPtr value = raw->dictionary.Get(key);
        if (!value)
            return "none";
        // The writer's "[ 0 2 ] " as "[0 2]".
        std::string out = TypedTest::Serialize(*value);
        for (const char* spaced : {"[ ", " ]"})
            for (std::size_t at; (at = out.find(spaced)) != std::string::npos;)
                out.erase(spaced[0] == ' ' ? at : at + 1, 1);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }
    static Values Options(const DAL::ComboBox& f)
    {
        Values e, d;
        f.GetOptions(e, d);
        return e;
    }
    static Values Options(const DAL::ListBox& f)
    {
        Values e, d;
        f.GetOptions(e, d);
        return e;
    }
    static Values Selection(const DAL::ListBox& f)
    {
        Values v;
        f.GetSelection(v);
        return v;
    }
    static Values Default(const DAL::ListBox& f)
    {
        Values v;
        f.GetDefaultSelection(v);
        return v;
    }
    static std::int64_t ExtraOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.entries[0].sec;
        }
        return -1;
    }

    DAL::Core::Ptr m_core;
};

TEST_F(ChoiceFieldTest, NewFieldsOnAPageWithTheirAppearances)
{
    Open(true);
    DAL::Page page = PageOf();
    for (const char16_t* name : {u".a", u"a.b", u"b."}) {
        EXPECT_EQ(CodeOf([&] { page.AddComboBox(name, {0, 0, 100, 20}); }), ERR_WRONG_PARAM);
        EXPECT_EQ(CodeOf([&] { page.AddListBox(name, {0, 0, 100, 50}); }), ERR_WRONG_PARAM);
    }
    EXPECT_EQ(CodeOf([&] { page.AddComboBox(u"fruit", {0, 0, 100, 20}); }), ERR_WRONG_PARAM);
    EXPECT_NO_THROW(DAL::ComboBox(m_core, page.GetPageDictionary(), u"", {0, 0, 100, 20}));
    // Text needs more than the two margins of 2.
    EXPECT_EQ(CodeOf([&] { page.AddComboBox(u"flat", {0, 0, 100, 4}); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { page.AddListBox(u"thin", {0, 0, 4, 50}); }), ERR_WRONG_PARAM);
    EXPECT_NO_THROW(page.AddComboBox(u"low", {0, 0, 100, 4.5}));

    const DAL::ComboBox::Ptr combo = page.AddComboBox(u"Choice", {10, 10, 110, 30});
    const FieldPtr cf = combo->GetFieldDictionary();
    EXPECT_EQ(cf->m_FT, Field::FT_CH);
    EXPECT_EQ(Entry(*combo, "Ff"), "131072");
    EXPECT_EQ(cf->m_Q->Value, 0);
    EXPECT_EQ(cf->m_CorvAPTemplate, Field::AP_TEMPLATE_GRAY);
    EXPECT_EQ(cf->m_F, 0u);
    for (const char* key : {"Opt", "V", "DV", "H"})
        EXPECT_EQ(Entry(*combo, key), "none") << key;
    ADP::Stream_XObject_FormPtr normal = cf->m_AP->m_N;
    EXPECT_TRUE(normal.IsIndirect());
    const std::string frame = "0 0 100.000 20.000 re \nW n \n0.700 g \n0 0 100.000 20.000 re \nf \n0 G \n"
                              "0 0 100.000 20.000 re \n1 w \nS \n/Tx BMC \n";
    EXPECT_EQ(Appearance(*combo).rfind(frame, 0), 0u) << Appearance(*combo);
    EXPECT_DOUBLE_EQ(normal->bBox->UpperRightY.GetAsDouble(), 20);
    ASSERT_FALSE(normal->resources.IsEmpty());
    EXPECT_TRUE(normal->resources->m_Font.Entries.count("F1"));
    // The chosen option shows its display text, one line at size 8 with
    // the baseline 6 above the bottom.
    combo->SetOptions({u"a", u"b"}, {u"Apple", u""});
    combo->SetSelection(u"a");
    const std::string shown = Appearance(*combo);
    EXPECT_EQ(shown.rfind(frame, 0), 0u) << shown;
    EXPECT_NE(shown.find("/F1 8.000 Tf"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 0 0 1 2.000 6.000 Tm \n(Apple) Tj"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 6), " EMC \n");

    const DAL::ListBox::Ptr list = page.AddListBox(u"Colors", {0, 0, 100, 50});
    EXPECT_EQ(Entry(*list, "Ff"), "2097152");
    for (const char* key : {"Opt", "V", "DV", "I"})
        EXPECT_EQ(Entry(*list, key), "none") << key;
    EXPECT_EQ(Appearance(*list).rfind("0 G \n0 0 100.000 50.000 re \nW n \n0.700 g \n0 0 100.000 50.000 re \nf \n"
                                      "0 G \n0 0 100.000 50.000 re \n1 w \nS \n/Tx BMC \n",
                                      0),
              0u)
        << Appearance(*list);
    // The options' display texts are the lines; each selected line has its
    // bar, drawn before the text.
    list->SetOptions({u"a", u"b", u"c"}, {u"Apple", u"", u"Cherry"});
    list->SetSelection({u"a"});
    const std::string bar0 = "0.6 0.85 0.91 rg \n2.000 38.667 96.000 9.333 re \nf \n";
    const std::string bar2 = "0.6 0.85 0.91 rg \n2.000 19.467 96.000 9.333 re \nf \n";
    std::string lines = Appearance(*list);
    EXPECT_NE(lines.find(bar0), std::string::npos) << lines;
    EXPECT_EQ(lines.find("0.6 0.85 0.91 rg", lines.find(bar0) + 1), std::string::npos) << lines;
    EXPECT_LT(lines.find(bar0), lines.find("/Tx BMC"));
    for (const char* text : {"(Apple) Tj", "(b) Tj", "(Cherry) Tj"})
        EXPECT_NE(lines.find(text), std::string::npos) << text;
    list->SetSelection({u"a", u"c"});
    lines = Appearance(*list);
    EXPECT_NE(lines.find(bar0), std::string::npos) << lines;
    EXPECT_NE(lines.find(bar2), std::string::npos) << lines;
    EXPECT_EQ(Entry(*list, "I"), "[0 2]");

    // Both are fields of the form on the page.
    int found = 0;
    for (const DAL::FormField::Ptr& f : page.EnumerateFormFields())
        found += (*f == *combo) + (*f == *list);
    EXPECT_EQ(found, 2);

    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
}

// The option operations of both classes, which share their rules.
template <typename T>
void OptionOperations(ChoiceFieldTest& test, T& field, const std::function<std::string()>& opt,
                      const std::function<Values()>& exports)
{
    field.SetOptions({u"a", u"b"}, {});
    EXPECT_EQ(opt(), "[(a) (b)]");
    field.SetOptions({u"a", u"b"}, {u"Apple", u"b"});
    EXPECT_EQ(opt(), "[[(a) (Apple)] (b)]");
    // The same lists again write nothing, not even the appearance.
    ADP::Stream_XObject_FormPtr normal = field.GetWidgetDictionary()->m_AP->m_N;
    normal.MarkModified();
    normal->Data = "marker";
    field.SetOptions({u"a", u"b"}, {u"Apple", u""});
    EXPECT_EQ(normal->Data, "marker");

    struct Case {
        const char* what;
        std::function<void()> call;
        ErrorCode code;
        std::int64_t extra;
    };
    const Case refused[] = {
        {"add nothing", [&] { field.AddOptions({}, {}); }, ERR_WRONG_PARAM, 0},
        {"add with texts of another length",
         [&] {
             field.AddOptions({u"e"}, {u"x", u"y"});
         },
         ERR_WRONG_PARAM, 0},
        {"add one there",
         [&] {
             field.AddOptions({u"b", u"d"}, {});
         },
         ERR_OBJECT_ALREADY_EXISTS, 0},
        {"add one twice",
         [&] {
             field.AddOptions({u"d", u"d"}, {});
         },
         ERR_WRONG_PARAM, 0},
        {"add an empty one",
         [&] {
             field.AddOptions({u"d", u""}, {});
         },
         ERR_WRONG_PARAM, 0},
        {"remove nothing", [&] { field.RemoveOptions({}); }, ERR_WRONG_PARAM, 0},
        {"remove one missing",
         [&] {
             field.RemoveOptions({u"b", u"x"});
         },
         ERR_WRONG_PARAM, 1},
        {"remove one twice",
         [&] {
             field.RemoveOptions({u"a", u"a"});
         },
         ERR_WRONG_PARAM, 1},
        {"set lists of two lengths",
         [&] {
             field.SetOptions({u"a"}, {u"x", u"y"});
         },
         ERR_WRONG_PARAM, 0},
        {"set a repeated value",
         [&] {
             field.SetOptions({u"a", u"a"}, {});
         },
         ERR_WRONG_PARAM, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::int64_t extra = -2;
        try {
            c.call();
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), c.code);
            extra = e.entries[0].sec;
        }
        EXPECT_EQ(extra, c.extra);
        EXPECT_EQ(opt(), "[[(a) (Apple)] (b)]");
    }
    field.AddOptions({u"c"}, {u"Cherry"});
    EXPECT_EQ(exports(), (Values{u"a", u"b", u"c"}));
    field.RemoveOptions({u"b"});
    EXPECT_EQ(opt(), "[[(a) (Apple)] [(c) (Cherry)]]");
    field.SetOptions({}, {});
    EXPECT_EQ(opt(), "none");
    (void)test;
}

TEST_F(ChoiceFieldTest, OptionOperationsAndTheirRefusals)
{
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Open(direct);
        DAL::Page page = PageOf();
        const DAL::ComboBox::Ptr combo = page.AddComboBox(u"c", {0, 0, 100, 20});
        OptionOperations<DAL::ComboBox>(
            *this, *combo, [&] { return Entry(*combo, "Opt"); }, [&] { return Options(*combo); });
        const DAL::ListBox::Ptr list = page.AddListBox(u"l", {0, 30, 100, 80});
        OptionOperations<DAL::ListBox>(
            *this, *list, [&] { return Entry(*list, "Opt"); }, [&] { return Options(*list); });
    }
}

TEST_F(ChoiceFieldTest, ComboBoxSelectionsInBothModes)
{
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Open(direct);
        const DAL::ComboBox::Ptr combo = PageOf().AddComboBox(u"c", {0, 0, 100, 20});
        combo->SetOptions({u"a", u"b"}, {u"Apple", u"Banana"});
        EXPECT_EQ(CodeOf([&] { combo->SetDefaultSelection(u"z"); }), ERR_WRONG_PARAM);
        combo->SetDefaultSelection(u"a");
        EXPECT_EQ(Entry(*combo, "DV"), "(a)");
        combo->SetSelection(u"b");
        EXPECT_EQ(combo->GetSelection(), u"b");
        EXPECT_EQ(Entry(*combo, "V"), direct ? "(b)" : "none");
        // The stored appearance shows the document's selection.
        EXPECT_EQ(Appearance(*combo).find("(Banana) Tj") != std::string::npos, direct);

        // A value that is no option: refused for the document, pending
        // values are not checked; an editable box keeps what was typed.
        EXPECT_EQ(CodeOf([&] { combo->SetSelection(u"typed"); }), direct ? ERR_WRONG_PARAM : ERR_SUCCESS);
        combo->SetFlag(DAL::FormField::Edit, true);
        EXPECT_EQ(Entry(*combo, "Ff"), "393216");
        combo->SetSelection(u"typed");
        EXPECT_EQ(combo->GetSelection(), u"typed");
        // New options keep what was typed.
        combo->AddOptions({u"c"}, {});
        combo->RemoveOptions({u"c"});
        EXPECT_EQ(combo->GetSelection(), u"typed");
        if (direct) {
            EXPECT_NE(Appearance(*combo).find("(typed) Tj"), std::string::npos) << Appearance(*combo);
        }
        combo->SetSelection(u"b");
        combo->Reset();
        EXPECT_EQ(combo->GetSelection(), u"a");

        // Options that drop the selection empty it.
        combo->SetSelection(u"b");
        combo->SetOptions({u"a"}, {});
        EXPECT_EQ(combo->GetSelection(), u"");
        EXPECT_EQ(Entry(*combo, "V"), direct ? "()" : "none");
        EXPECT_EQ(combo->GetDefaultSelection(), u"a");
        combo->SetOptions({}, {});
        EXPECT_EQ(combo->GetDefaultSelection(), u"");
        EXPECT_EQ(combo->GetSelection(), u"");

        EXPECT_EQ(ExtraOf([&] { combo->GetFlag(DAL::FormField::MultiSelect); }), 40);
        EXPECT_EQ(CodeOf([&] { combo->SetFlag(DAL::FormField::Multiline, true); }), ERR_WRONG_PARAM);
    }
}

TEST_F(ChoiceFieldTest, ListBoxSelectionsInBothModes)
{
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Open(direct);
        const DAL::ListBox::Ptr list = PageOf().AddListBox(u"l", {0, 0, 100, 50});
        list->SetOptions({u"a", u"b", u"c"}, {});
        list->SetSelection({u"c", u"a"});
        EXPECT_EQ(Selection(*list), (Values{u"c", u"a"}));
        EXPECT_EQ(Entry(*list, "V"), direct ? "[(c) (a)]" : "none");
        EXPECT_EQ(Entry(*list, "I"), direct ? "[2 0]" : "none");
        EXPECT_EQ(CodeOf([&] { list->SetSelection({u"a", u""}); }), ERR_WRONG_PARAM);
        EXPECT_EQ(CodeOf([&] { list->SetSelection({u"z"}); }), direct ? ERR_WRONG_PARAM : ERR_SUCCESS);

        list->SetFlag(DAL::FormField::MultiSelect, false);
        EXPECT_TRUE(Selection(*list).size() <= 1);
        EXPECT_EQ(CodeOf([&] { list->SetSelection({u"a", u"b"}); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(CodeOf([&] { list->SetDefaultSelection({u"a", u"b"}); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        list->SetSelection({u"a"});
        EXPECT_EQ(Entry(*list, "V"), direct ? "[(a)]" : "none");
        list->SetSelection({});
        EXPECT_TRUE(Selection(*list).empty());
        if (direct) {
            EXPECT_EQ(Entry(*list, "V"), "[]");
            EXPECT_EQ(Entry(*list, "I"), "none");
        }

        // MultiSelect switched off empties selections of several values only.
        list->SetFlag(DAL::FormField::MultiSelect, true);
        list->SetSelection({u"a", u"b"});
        list->SetDefaultSelection({u"a", u"c"});
        EXPECT_EQ(Entry(*list, "DV"), "[(a) (c)]");
        list->SetFlag(DAL::FormField::MultiSelect, false);
        EXPECT_TRUE(Selection(*list).empty());
        EXPECT_TRUE(Default(*list).empty());
        list->SetSelection({u"b"});
        list->SetFlag(DAL::FormField::MultiSelect, true);
        list->SetFlag(DAL::FormField::MultiSelect, false);
        EXPECT_EQ(Selection(*list), (Values{u"b"}));

        // Options that drop selected values drop them from the selection,
        // the default and /I.
        list->SetFlag(DAL::FormField::MultiSelect, true);
        list->SetSelection({u"a", u"b", u"c"});
        list->SetDefaultSelection({u"b", u"c"});
        list->SetOptions({u"a", u"c"}, {});
        EXPECT_EQ(Selection(*list), (Values{u"a", u"c"}));
        EXPECT_EQ(Default(*list), (Values{u"c"}));
        EXPECT_EQ(Entry(*list, "I"), direct ? "[0 1]" : "none");
        list->RemoveOptions({u"c"});
        EXPECT_EQ(Selection(*list), (Values{u"a"}));
        list->Reset();
        EXPECT_TRUE(Selection(*list).empty());
        EXPECT_EQ(ExtraOf([&] { list->GetFlag(DAL::FormField::Edit); }), 30);
    }
}

TEST_F(ChoiceFieldTest, SortingKeepsEachDisplayTextWithItsValue)
{
    Open(true);
    DAL::Page page = PageOf();
    const DAL::ComboBox::Ptr combo = page.AddComboBox(u"c", {0, 0, 100, 20});
    combo->SetOptions({u"b", u"a", u"C"}, {u"Banana", u"Apple", u"Cherry"});
    combo->SetFlag(DAL::FormField::Sort, true);
    EXPECT_EQ(Entry(*combo, "Opt"), "[[(C) (Cherry)] [(a) (Apple)] [(b) (Banana)]]");
    EXPECT_EQ(Entry(*combo, "Ff"), "655360");
    combo->SetFlag(DAL::FormField::Sort, false);
    combo->SetOptions({u"b", u"ab", u"a"}, {});
    EXPECT_EQ(Entry(*combo, "Opt"), "[(b) (ab) (a)]");
    combo->SetFlag(DAL::FormField::Sort, true);
    EXPECT_EQ(Entry(*combo, "Opt"), "[(a) (ab) (b)]");

    // Another producer's repeated export values cannot be written sorted:
    // the flag and the options stay as they were.
    const DAL::ListBox::Ptr dups = Wrap<DAL::ListBox>(19, 19);
    ASSERT_TRUE(dups);
    EXPECT_EQ(CodeOf([&] { dups->SetFlag(DAL::FormField::Sort, true); }), ERR_WRONG_PARAM);
    EXPECT_FALSE(dups->GetFlag(DAL::FormField::Sort));
    EXPECT_EQ(Entry(*dups, "Opt"), "[(b) (a) (b)]");
}

TEST_F(ChoiceFieldTest, FieldsOfAnotherProducer)
{
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Open(direct);
        const DAL::ComboBox::Ptr fruit = Wrap<DAL::ComboBox>(10, 10);
        ASSERT_TRUE(fruit);
        Values exports, displays;
        fruit->GetOptions(exports, displays);
        EXPECT_EQ(exports, (Values{u"x", u"a", u"b"}));
        EXPECT_EQ(displays, (Values{u"x", u"Apple", u"Banana"}));
        EXPECT_EQ(fruit->GetSelection(), u"a");
        EXPECT_EQ(fruit->GetDefaultSelection(), u"x");
        fruit->SetSelection(u"b");
        EXPECT_EQ(fruit->GetSelection(), u"b");
        // The shared stored stream is never rewritten.
        EXPECT_EQ(Raw(*m_core, 11)->value, "0 1 0 rg 0 0 100 80 re f");
        if (direct) {
            EXPECT_NE(fruit->GetWidgetDictionary()->m_AP->m_N.GetObjNum(), 11u);
            const std::string shown = Appearance(*fruit);
            EXPECT_NE(shown.find("1 g\n"), std::string::npos) << shown;
            EXPECT_NE(shown.find("0 0 1 RG\n"), std::string::npos) << shown;
            EXPECT_NE(shown.find("/Helv 10.000 Tf"), std::string::npos) << shown;
            EXPECT_NE(shown.find("(Banana) Tj"), std::string::npos) << shown;
            EXPECT_TRUE(fruit->GetWidgetDictionary()->m_AP->m_D.IsEmpty());
        }

        const DAL::ListBox::Ptr list = Wrap<DAL::ListBox>(12, 12);
        ASSERT_TRUE(list);
        EXPECT_EQ(Selection(*list), (Values{u"r", u"b"}));
        list->SetSelection({u"g"});
        if (direct) {
            EXPECT_EQ(Entry(*list, "I"), "[1]");
            // A CMYK background is drawn, behind the bar of "Green".
            const std::string shown = Appearance(*list);
            EXPECT_NE(shown.find("0 0 0 0.1 k\n"), std::string::npos) << shown;
            EXPECT_NE(shown.find("0.6 0.85 0.91 rg"), std::string::npos) << shown;
            EXPECT_NE(shown.find("(Green) Tj"), std::string::npos) << shown;
        }

        // Inherited flags and values; a /V of another form is passed over.
        const DAL::ComboBox::Ptr child = Wrap<DAL::ComboBox>(15, 15);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetSelection(), u"k");
        EXPECT_EQ(child->GetName(), u"group.child");
        const DAL::ComboBox::Ptr named = Wrap<DAL::ComboBox>(24, 24);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->GetSelection(), u"x");
        // An array up the chain comes before the field's own text.
        const DAL::ListBox::Ptr kid = Wrap<DAL::ListBox>(22, 22);
        ASSERT_TRUE(kid);
        EXPECT_EQ(Selection(*kid), (Values{u"a"}));
        // One text string is one selected value.
        const DAL::ListBox::Ptr single = Wrap<DAL::ListBox>(16, 16);
        ASSERT_TRUE(single);
        EXPECT_EQ(Selection(*single), (Values{u"q"}));
        EXPECT_EQ(Default(*single), (Values{u"p"}));
        single->SetSelection({u"p"});
        EXPECT_EQ(Selection(*single), (Values{u"p"}));
        EXPECT_EQ(Entry(*single, "V"), direct ? "[(p)]" : "(q)");

        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        ExpectQpdfClean(out, m_temp);
        auto saved = OpenCore(out);
        EXPECT_EQ(Raw(*saved, 11)->value, "0 1 0 rg 0 0 100 80 re f");
        // Entries the classes do not model stay.
        EXPECT_TRUE(Raw(*saved, 10)->dictionary.Get("PrivateKey"));
    }
}

TEST_F(ChoiceFieldTest, DamagedFieldsEndCleanly)
{
    std::string big = "[";
    for (int i = 0; i < 10000; ++i)
        big += "(v" + std::to_string(i) + ") ";
    big += "(s)]";
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Open(direct, ChoiceFile(big));
        // /Opt that is a dictionary: no options, and new ones replace it.
        const DAL::ComboBox::Ptr bad = Wrap<DAL::ComboBox>(17, 17);
        ASSERT_TRUE(bad);
        EXPECT_TRUE(Options(*bad).empty());
        bad->SetOptions({u"a"}, {});
        EXPECT_EQ(Entry(*bad, "Opt"), "[(a)]");
        // Items of one and of three texts are no options; /I beyond them.
        const DAL::ListBox::Ptr odd = Wrap<DAL::ListBox>(18, 18);
        ASSERT_TRUE(odd);
        EXPECT_EQ(Options(*odd), (Values{u"a", u"c"}));
        EXPECT_EQ(Selection(*odd), (Values{u"c"}));
        EXPECT_EQ(CodeOf([&] { odd->RemoveOptions({u"b"}); }), ERR_WRONG_PARAM);
        odd->AllocateAP();
        odd->RegenerateAP();
        // Ten thousand selected values.
        const DAL::ListBox::Ptr many = Wrap<DAL::ListBox>(26, 26);
        ASSERT_TRUE(many);
        EXPECT_EQ(Selection(*many).size(), 10001u);
        many->SetOptions({u"r", u"s", u"t"}, {});
        EXPECT_EQ(Selection(*many), (Values{u"s"}));
        // A /Parent loop is damage, not a hang.
        const DAL::ListBox::Ptr loop = std::make_shared<DAL::ListBox>(
            m_core, PageOf().GetPageDictionary(), Ref<FieldPtr>(*m_core, 20), Ref<FieldPtr>(*m_core, 20));
        EXPECT_EQ(CodeOf([&] { Selection(*loop); }), ERR_PDF_STRUCTURE);
        // Reversed corners give the box its size.
        const DAL::ListBox::Ptr single = Wrap<DAL::ListBox>(16, 16);
        single->AllocateAP();
        single->RegenerateAP();
        ADP::Stream_XObject_FormPtr normal = single->GetWidgetDictionary()->m_AP->m_N;
        EXPECT_DOUBLE_EQ(normal->bBox->UpperRightX.GetAsDouble(), 100);
        EXPECT_DOUBLE_EQ(normal->bBox->UpperRightY.GetAsDouble(), 20);
        EXPECT_NE(normal->Data.find("0 0 100.000 20.000 re"), std::string::npos);

        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        ExpectQpdfClean(out, m_temp);
    }
}

// Rendering into a buffer of the widget's size at one pixel per unit.
class ChoiceRenderTest : public ChoiceFieldTest {
protected:
    struct Pixels {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgb;
        std::vector<int> At(int x, int yFromBottom) const
        {
            const std::size_t at = (static_cast<std::size_t>(h - 1 - yFromBottom) * w + x) * 3;
            return {rgb[at], rgb[at + 1], rgb[at + 2]};
        }
    };
    template <typename T>
    Pixels Draw(const T& field, int w, int h, DAL::FormField::Appearance appearance = DAL::FormField::AppearanceNormal)
    {
        Pixels p;
        p.w = w;
        p.h = h;
        p.rgb.assign(static_cast<std::size_t>(w) * h * 3, 0x55);
        DAL::Rendering::PixArray pixels(p.rgb.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        field.Render(appearance, pixels, 0, w, 0, h, 0, DAL::Rendering::RenderingOptions());
        return p;
    }
    static bool Near(const std::vector<int>& a, const std::vector<int>& b, int tolerance = 12)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance)
                return false;
        return true;
    }
};

TEST_F(ChoiceRenderTest, TheSelectionIsDrawnWhereverItIsKept)
{
    // A pending selection draws as the same selection written directly.
    std::vector<std::uint8_t> pendingPixels, writtenPixels, otherPixels;
    for (bool direct : {false, true}) {
        Open(direct);
        const DAL::ComboBox::Ptr combo = PageOf().AddComboBox(u"c", {0, 100, 100, 120});
        combo->SetOptions({u"a", u"b"}, {u"Apple", u"Banana"});
        combo->SetSelection(u"b");
        (direct ? writtenPixels : pendingPixels) = Draw(*combo, 100, 20).rgb;
        if (!direct) {
            // The stored appearance still shows the document's (empty) value.
            EXPECT_EQ(Appearance(*combo).find("Banana"), std::string::npos);
            combo->SetSelection(u"a");
            otherPixels = Draw(*combo, 100, 20).rgb;
        }
    }
    EXPECT_EQ(pendingPixels, writtenPixels);
    EXPECT_NE(pendingPixels, otherPixels);

    // The bars of a list box's selected lines, also when only pending.
    for (bool direct : {false, true}) {
        Open(direct);
        const DAL::ListBox::Ptr list = PageOf().AddListBox(u"l", {0, 100, 100, 150});
        list->SetOptions({u"a", u"b", u"c"}, {});
        list->SetSelection({u"c"});
        const Pixels p = Draw(*list, 100, 50);
        const std::vector<int> light = {153, 217, 232};
        // Line 2's bar spans y 19.5 to 28.8; line 0 (38.7 to 48) is gray.
        EXPECT_TRUE(Near(p.At(90, 21), light)) << p.At(90, 21)[0] << " " << p.At(90, 21)[1];
        const std::vector<int> gray = p.At(90, 44);
        EXPECT_TRUE(gray[0] == gray[1] && gray[1] == gray[2] && gray[0] > 150 && gray[0] < 210) << gray[0];
    }
}

TEST_F(ChoiceRenderTest, WidgetsOfAnotherProducer)
{
    Open(false);
    const DAL::ComboBox::Ptr fruit = Wrap<DAL::ComboBox>(10, 10);
    ASSERT_TRUE(fruit);
    // Unchanged: its stored green appearance, for the down look too.
    // Rendering writes nothing.
    const auto written = [&] {
        for (unsigned n : {10u, 11u, 12u, 16u})
            if (m_core->TypedDocument.GetObjectPtr(std::make_shared<COS::Object>(n, 0)).GetRef()->modified)
                return true;
        return false;
    };
    Pixels p = Draw(*fruit, 100, 20);
    EXPECT_TRUE(Near(p.At(50, 10), {0, 255, 0}));
    p = Draw(*fruit, 100, 20, DAL::FormField::AppearanceDown);
    EXPECT_TRUE(Near(p.At(50, 10), {0, 255, 0}));
    // With a pending value: the look of /MK, white with a blue frame.
    fruit->SetSelection(u"b");
    p = Draw(*fruit, 100, 20);
    EXPECT_TRUE(Near(p.At(50, 10), {255, 255, 255}));
    EXPECT_TRUE(p.At(0, 10)[0] < 200 && p.At(0, 10)[2] == 255) << p.At(0, 10)[0];
    // A CMYK background is drawn, not refused.
    const DAL::ListBox::Ptr list = Wrap<DAL::ListBox>(12, 12);
    list->SetSelection({u"b"});
    p = Draw(*list, 100, 50);
    EXPECT_GT(p.At(50, 2)[0], 200);
    EXPECT_LT(p.At(50, 2)[0], 250);
    // Without /AP and /MK the lines are drawn on the page's white, the
    // selected one marked.
    const DAL::ListBox::Ptr single = Wrap<DAL::ListBox>(16, 16);
    p = Draw(*single, 100, 20);
    EXPECT_EQ(p.At(95, 19), (std::vector<int>{255, 255, 255}));
    EXPECT_TRUE(Near(p.At(95, 1), {153, 217, 232}));
    EXPECT_FALSE(written());
}

TEST_F(ChoiceRenderTest, OwnWidgetsWithoutRectangle)
{
    // A pending value is drawn from the rectangle; a written one from the
    // stored stream, which needs none.
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Open(direct);
        const DAL::ComboBox::Ptr combo = PageOf().AddComboBox(u"c", {0, 100, 100, 120});
        const DAL::ListBox::Ptr list = PageOf().AddListBox(u"l", {0, 150, 100, 200});
        for (const FieldPtr& widget : {combo->GetWidgetDictionary(), list->GetWidgetDictionary()}) {
            FieldPtr w = widget;
            w.MarkModified();
            w->m_Rect = ADP::RectanglePtr();
        }
        EXPECT_EQ(CodeOf([&] { Draw(*combo, 100, 20); }), direct ? ERR_SUCCESS : ERR_OBJECT_NOT_FOUND);
        EXPECT_EQ(CodeOf([&] { Draw(*list, 100, 50); }), ERR_OBJECT_NOT_FOUND);
        EXPECT_EQ(CodeOf([&] { list->RegenerateAP(); }), ERR_OBJECT_NOT_FOUND);
    }
}

} // namespace
