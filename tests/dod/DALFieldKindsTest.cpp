// What every form-field kind does the same way, through the code the kinds
// share, shown for each kind in one table: a new field's name refused with
// a period and nothing added, its partial and full name and their rename
// rules; the flags every kind answers (ReadOnly and Required in /Ff,
// Invisible and Locked in the widget's /F) and a flag of another kind
// refused; the dictionary of a new one-widget field (combo box, list box,
// text, push button) read back after a save. And for check boxes and radio
// buttons their widget count and index, sibling widgets, export values,
// states and default states, over one table of both kinds, and how one
// more widget of a field follows the field's /Opt.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PushButton.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/DAL/Text.h"
#include "DOD/Util/StringConv.h"

#include <functional>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
using Field = ADP::Dictionary_InteractiveForm_Field;
using DAL::FormField;

namespace {

// Page 4 with an empty form, and the buttons of the state table:
//   10: a check box "cb" of kids 11 /A and 12 /B, /V /B, /DV /A
//   20: a radio group "rg" of kids 21 /Left, 22 /Middle, 23 /Right, /V
//       /Middle, /Opt [(l) (m) (r)], no /DV
//   24: a radio kid of 20 without /AP that 20 does not list (it has no on
//       state)
std::string KindsFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 20 0 R] /DA (/Helv 0 Tf 0 g) "
                "/DR << /Font << /Helv 30 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
                "/Annots [11 0 R 12 0 R 21 0 R 22 0 R 23 0 R 24 0 R] >>");
    b.Object(10, "<< /FT /Btn /T (cb) /V /B /DV /A /Kids [11 0 R 12 0 R] >>");
    b.Object(11, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [0 0 10 10] /AS /Off "
                 "/AP << /N << /A 31 0 R /Off 31 0 R >> >> >>");
    b.Object(12, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [20 0 30 10] /AS /B "
                 "/AP << /N << /Off 31 0 R /B 31 0 R >> >> >>");
    b.Object(20, "<< /FT /Btn /Ff 32768 /T (rg) /V /Middle /Opt [(l) (m) (r)] /Kids [21 0 R 22 0 R 23 0 R] >>");
    b.Object(21, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [0 50 10 60] /AS /Off "
                 "/AP << /N << /Left 31 0 R /Off 31 0 R >> >> >>");
    b.Object(22, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [20 50 30 60] /AS /Middle "
                 "/AP << /N << /Middle 31 0 R /Off 31 0 R >> >> >>");
    b.Object(23, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [40 50 50 60] /AS /Off "
                 "/AP << /N << /Right 31 0 R /Off 31 0 R >> >> >>");
    b.Object(24, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [60 50 70 60] >>");
    b.Object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.ClassicXRef("/Size 32 /Root 1 0 R");
    return b.data;
}

// One kind: how a page makes one, its flags (GetFlag and SetFlag are each
// kind's own), what a new one is, and a flag it does not have.
struct Kind {
    const char* label;
    std::function<FormField::Ptr(DAL::Page&, const Util::U16String&, const DAL::RectangleDoubles&)> add;
    std::function<bool(FormField&, FormField::Flag)> getFlag;
    std::function<void(FormField&, FormField::Flag, bool)> setFlag;
    FormField::Type type;
    bool merged;            // one dictionary for field and widget
    Field::FT ft;           // of a merged new field
    std::uint32_t ff;       // of a merged new field
    bool down;              // a new merged field's /AP has /D
    FormField::Flag absent; // a flag of another kind
};

template <typename T>
Kind KindOf(const char* label, FormField::Type type, bool merged, Field::FT ft, std::uint32_t ff, bool down,
            FormField::Flag absent,
            std::shared_ptr<T> (DAL::Page::*add)(const Util::U16String&, const DAL::RectangleDoubles&))
{
    Kind k{label, {}, {}, {}, type, merged, ft, ff, down, absent};
    k.add = [add](DAL::Page& page, const Util::U16String& name, const DAL::RectangleDoubles& rect) {
        return FormField::Ptr((page.*add)(name, rect));
    };
    k.getFlag = [](FormField& f, FormField::Flag flag) { return dynamic_cast<T&>(f).GetFlag(flag); };
    k.setFlag = [](FormField& f, FormField::Flag flag, bool on) { dynamic_cast<T&>(f).SetFlag(flag, on); };
    return k;
}

std::vector<Kind> Kinds()
{
    using P = DAL::Page;
    return {
        KindOf<DAL::CheckBox>("check box", FormField::TypeCheckBox, false, Field::FT_BTN, 0, false, FormField::Password,
                              &P::AddCheckBox),
        KindOf<DAL::RadioButton>("radio button", FormField::TypeRadioButton, false, Field::FT_BTN, 0, false,
                                 FormField::Sort, &P::AddRadioButton),
        KindOf<DAL::ComboBox>("combo box", FormField::TypeComboBox, true, Field::FT_CH, Field::FF_COMBO, false,
                              FormField::MultiSelect, &P::AddComboBox),
        KindOf<DAL::ListBox>("list box", FormField::TypeListBox, true, Field::FT_CH, Field::FF_MULTI_SELECT, false,
                             FormField::Edit, &P::AddListBox),
        KindOf<DAL::Text>("text", FormField::TypeText, true, Field::FT_TX, 0, false, FormField::RadiosInUnison,
                          &P::AddText),
        KindOf<DAL::PushButton>("push button", FormField::TypePushButton, true, Field::FT_BTN, Field::FF_PUSHBUTTON,
                                true, FormField::DoNotSpellCheck, &P::AddPushButton),
    };
}

class FieldKindsTest : public DALCoreTest {
protected:
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    void Open(bool direct, const std::string& bytes)
    {
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = direct;
        m_core = std::make_shared<DAL::Core>(Over(NewFile(bytes)), nullptr, options);
    }
    DAL::Page PageOf() { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4)); }
    FieldPtr F(unsigned n) { return Ref<FieldPtr>(*m_core, n); }
    std::size_t FormFields()
    {
        ADP::Dictionary_InteractiveFormPtr form = m_core->Catalog->m_AcroForm;
        return form.IsEmpty() ? 0 : form->m_Fields.size();
    }

    DAL::Core::Ptr m_core;
};

TEST_F(FieldKindsTest, NamesAndCommonFlagsAreTheSameForEveryKind)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.label);
        Open(true, KindsFile());
        DAL::Page page = PageOf();
        const std::size_t before = FormFields();
        const std::uint32_t annots = page.GetNumberOfFormFields();
        EXPECT_EQ(CodeOf([&] { kind.add(page, u"a.b", {100, 100, 160, 120}); }), ERR_WRONG_PARAM);
        EXPECT_EQ(FormFields(), before);
        EXPECT_EQ(page.GetNumberOfFormFields(), annots);

        const FormField::Ptr f = kind.add(page, u"first", {100, 100, 160, 120});
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetFieldType(), kind.type);
        EXPECT_EQ(FormFields(), before + 1);
        EXPECT_EQ(f->GetPartialName(), u"first");
        EXPECT_EQ(f->GetName(), u"first");
        for (const char16_t* refused : {u"", u"x.y", u"."})
            EXPECT_EQ(CodeOf([&] { f->SetPartialName(refused); }), ERR_WRONG_PARAM)
                << Util::ToU8(std::u16string(refused));
        EXPECT_EQ(f->GetPartialName(), u"first");
        f->SetPartialName(u"second");
        EXPECT_EQ(f->GetPartialName(), u"second");
        EXPECT_EQ(f->GetName(), u"second");
        // Below a parent the full name joins the partial names.
        FieldPtr parent(new Field());
        parent->m_T = ADP::TextStringPtr(new ADP::TextString(u"group"));
        m_core->TypedDocument.AddNewObject(parent);
        FieldPtr own = f->GetFieldDictionary();
        own.MarkModified();
        own->m_Parent = parent;
        EXPECT_EQ(f->GetName(), u"group.second");
        EXPECT_EQ(f->GetPartialName(), u"second");

        struct Bit {
            FormField::Flag flag;
            bool widget;
            std::uint32_t bit;
        } const bits[] = {
            {FormField::ReadOnly, false, Field::FF_READ_ONLY},
            {FormField::Required, false, Field::FF_REQUIRED},
            {FormField::Invisible, true, Field::F_INVISIBLE},
            {FormField::Locked, true, Field::F_LOCKED},
        };
        for (const Bit& b : bits) {
            SCOPED_TRACE(static_cast<int>(b.flag));
            EXPECT_FALSE(kind.getFlag(*f, b.flag));
            kind.setFlag(*f, b.flag, true);
            EXPECT_TRUE(kind.getFlag(*f, b.flag));
            const std::uint32_t ff = static_cast<std::uint32_t>(FormField::GetInheritedFlags(f->GetFieldDictionary()));
            const std::uint32_t annotFlags = f->GetWidgetDictionary()->m_F;
            EXPECT_EQ((b.widget ? annotFlags : ff) & b.bit, b.bit);
            EXPECT_EQ((b.widget ? ff : annotFlags) & b.bit, 0u);
            kind.setFlag(*f, b.flag, false);
            EXPECT_FALSE(kind.getFlag(*f, b.flag));
            EXPECT_EQ(f->GetWidgetDictionary()->m_F & (b.widget ? b.bit : 0u), 0u);
        }
        const auto extraOf = [](const std::function<void()>& call) -> std::int64_t {
            try {
                call();
            } catch (const Error& e) {
                return e.Code() == ERR_WRONG_PARAM ? e.entries[0].sec : -2;
            }
            return -1;
        };
        EXPECT_EQ(extraOf([&] { kind.getFlag(*f, kind.absent); }), static_cast<std::int64_t>(kind.absent));
        EXPECT_EQ(extraOf([&] { kind.setFlag(*f, kind.absent, true); }), static_cast<std::int64_t>(kind.absent));
    }
}

TEST_F(FieldKindsTest, NewOneWidgetFieldsAreMadeAlikeAndReadBack)
{
    for (const Kind& kind : Kinds()) {
        if (!kind.merged)
            continue;
        SCOPED_TRACE(kind.label);
        Open(true, KindsFile());
        DAL::Page page = PageOf();
        const FormField::Ptr f = kind.add(page, u"made", {100, 100, 160, 120});
        const FieldPtr field = f->GetFieldDictionary();
        EXPECT_TRUE(DAL::SameObject(field, f->GetWidgetDictionary()));
        EXPECT_TRUE(field.IsIndirect());
        EXPECT_EQ(field->m_FT, kind.ft);
        EXPECT_EQ(field->m_Ff->Value, static_cast<long long>(kind.ff));
        EXPECT_EQ(field->m_T->Value, u"made");
        EXPECT_EQ(field->m_CorvAPTemplate, Field::AP_TEMPLATE_GRAY);
        EXPECT_DOUBLE_EQ(field->m_Rect->LowerLeftX.GetAsDouble(), 100);
        EXPECT_DOUBLE_EQ(field->m_Rect->UpperRightY.GetAsDouble(), 120);
        EXPECT_TRUE(DAL::SameObject(field->m_P, page.GetPageDictionary()));
        ASSERT_FALSE(field->m_AP.IsEmpty());
        const ADP::Stream_XObject_FormPtr normal = field->m_AP->m_N;
        EXPECT_TRUE(normal.IsIndirect());
        EXPECT_EQ(ADP::Stream_XObject_FormPtr(field->m_AP->m_D).IsEmpty(), !kind.down);
        // In the form and on the page.
        bool onPage = false;
        for (const FormField::Ptr& other : page.EnumerateFormFields())
            onPage |= *other == *f;
        EXPECT_TRUE(onPage);

        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        ExpectQpdfClean(out, m_temp);
        Open(true, out);
        bool found = false;
        for (const FormField::Ptr& other : PageOf().EnumerateFormFields()) {
            if (other->GetPartialName() != u"made")
                continue;
            found = true;
            EXPECT_EQ(other->GetFieldType(), kind.type);
            EXPECT_TRUE(DAL::SameObject(other->GetFieldDictionary(), other->GetWidgetDictionary()));
            EXPECT_FALSE(kind.getFlag(*other, FormField::ReadOnly));
        }
        EXPECT_TRUE(found);
    }
}

// The check box and the radio group of the file, through the state
// plumbing both kinds share.
struct ButtonKind {
    const char* label;
    unsigned field;
    std::vector<unsigned> widgets;
    std::function<FormField::Ptr(DAL::Core::Ptr, ADP::Dictionary_PagePtr, FieldPtr, FieldPtr)> make;
    std::function<std::size_t(FormField&)> index;
    std::function<std::size_t(FormField&)> count;
    std::function<std::vector<FormField::Ptr>(FormField&)> siblings;
    std::function<Util::U16String(FormField&)> exported;
    std::function<bool(FormField&)> checked;
    std::function<bool(FormField&)> defaultChecked;
    std::function<void(FormField&, bool)> setDefault;
    std::function<void(FormField&)> reset;
    std::vector<Util::U16String> exports; // each widget's
    unsigned checkedWidget;               // of /V
    std::string defaultName;              // /DV of the file, empty for none
};

template <typename T>
ButtonKind ButtonKindOf(const char* label, unsigned field, std::vector<unsigned> widgets,
                        std::vector<Util::U16String> exports, unsigned checkedWidget, std::string defaultName)
{
    ButtonKind k;
    k.label = label;
    k.field = field;
    k.widgets = std::move(widgets);
    k.make = [](DAL::Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr f, FieldPtr w) {
        return FormField::Ptr(std::make_shared<T>(core, page, f, w));
    };
    k.index = [](FormField& f) { return dynamic_cast<T&>(f).GetWidgetIndex(); };
    k.count = [](FormField& f) { return dynamic_cast<T&>(f).GetNumberOfWidgets(); };
    k.siblings = [](FormField& f) {
        std::vector<typename T::Ptr> same;
        dynamic_cast<T&>(f).GetFieldsSameGroup(same);
        return std::vector<FormField::Ptr>(same.begin(), same.end());
    };
    k.exported = [](FormField& f) { return dynamic_cast<T&>(f).GetExportedValue(); };
    k.checked = [](FormField& f) { return dynamic_cast<T&>(f).GetState() == T::StateChecked; };
    k.defaultChecked = [](FormField& f) { return dynamic_cast<T&>(f).GetDefaultState() == T::StateChecked; };
    k.setDefault = [](FormField& f, bool on) {
        dynamic_cast<T&>(f).SetDefaultState(on ? T::StateChecked : T::StateUnchecked);
    };
    k.reset = [](FormField& f) { dynamic_cast<T&>(f).Reset(); };
    k.exports = std::move(exports);
    k.checkedWidget = checkedWidget;
    k.defaultName = std::move(defaultName);
    return k;
}

TEST_F(FieldKindsTest, ButtonStatePlumbingIsTheSameForCheckBoxesAndRadioButtons)
{
    const ButtonKind kinds[] = {
        ButtonKindOf<DAL::CheckBox>("check box", 10, {11, 12}, {u"A", u"B"}, 12, "A"),
        ButtonKindOf<DAL::RadioButton>("radio button", 20, {21, 22, 23}, {u"l", u"m", u"r"}, 22, ""),
    };
    for (bool direct : {true, false}) {
        for (const ButtonKind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.label) + (direct ? " direct" : " pending"));
            Open(direct, KindsFile());
            const ADP::Dictionary_PagePtr page = PageOf().GetPageDictionary();
            std::vector<FormField::Ptr> buttons;
            for (unsigned w : kind.widgets)
                buttons.push_back(kind.make(m_core, page, F(kind.field), F(w)));
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                FormField& b = *buttons[i];
                EXPECT_EQ(kind.index(b), i);
                EXPECT_EQ(kind.count(b), kind.widgets.size());
                const std::vector<FormField::Ptr> others = kind.siblings(b);
                ASSERT_EQ(others.size(), kind.widgets.size() - 1);
                for (const FormField::Ptr& other : others) {
                    EXPECT_FALSE(DAL::SameObject(other->GetWidgetDictionary(), b.GetWidgetDictionary()));
                    EXPECT_TRUE(DAL::SameObject(other->GetFieldDictionary(), F(kind.field)));
                    EXPECT_TRUE(DAL::SameObject(other->GetPageDictionary(), page));
                }
                EXPECT_EQ(kind.exported(b), kind.exports[i]);
                EXPECT_EQ(kind.checked(b), kind.widgets[i] == kind.checkedWidget);
                EXPECT_EQ(kind.defaultChecked(b),
                          !kind.defaultName.empty() && kind.defaultName == Util::ToU8(kind.exports[i]));
            }
            // The last widget becomes the default and a reset selects it.
            FormField& last = *buttons.back();
            kind.setDefault(last, true);
            EXPECT_TRUE(kind.defaultChecked(last));
            const FieldPtr field = F(kind.field);
            ASSERT_FALSE(field->m_DVName.IsEmpty());
            EXPECT_TRUE(field->m_DVText.IsEmpty());
            kind.reset(last);
            EXPECT_TRUE(kind.checked(last));
            for (std::size_t i = 0; i + 1 < buttons.size(); ++i)
                EXPECT_FALSE(kind.checked(*buttons[i])) << i;
            kind.setDefault(last, false);
            EXPECT_EQ(field->m_DVName->Value, "Off");
            EXPECT_FALSE(kind.defaultChecked(last));
        }
    }
}

TEST_F(FieldKindsTest, ARadioButtonWithoutAnOnStateHasNoDefaultOnlyWhenAsked)
{
    // Without /DV the group's default is no button, and the button's
    // missing on state is not looked for; its export value is.
    Open(true, KindsFile());
    const auto lost = std::make_shared<DAL::RadioButton>(m_core, PageOf().GetPageDictionary(), F(20), F(24));
    EXPECT_EQ(lost->GetDefaultState(), DAL::RadioButton::StateUnchecked);
    EXPECT_EQ(CodeOf([&] { lost->GetState(); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { lost->GetExportedValue(); }), ERR_INCONSISTENCY);
    // With a /DV the on state is needed.
    FieldPtr group = F(20);
    group.MarkModified();
    group->m_DVName = ADP::NamePtr(new ADP::Name("Left"));
    EXPECT_EQ(CodeOf([&] { lost->GetDefaultState(); }), ERR_PDF_STRUCTURE);
}

// Page 4 with button fields of one kid each, for one more widget:
//   40/41: check box, /Opt [(yes)]        42/43: check box, /Opt [()]
//   44/45: check box, /Opt [(a) (b)]      46/47: check box, no /Opt
//   50/51: radio group, /Opt [(p)]        52/53: radio group, no /Opt
//   54/55: radio group, /Opt [(p) (q)]
std::string OptFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [40 0 R 42 0 R 44 0 R 46 0 R 50 0 R 52 0 R "
                "54 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 30 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
                "/Annots [41 0 R 43 0 R 45 0 R 47 0 R 51 0 R 53 0 R 55 0 R] >>");
    const struct {
        unsigned field;
        const char* entries;
        const char* on;
    } fields[] = {
        {40, "/Opt [(yes)]", "Y"},         {42, "/Opt [()]", "Y"}, {44, "/Opt [(a) (b)]", "Y"},           {46, "", "Y"},
        {50, "/Ff 32768 /Opt [(p)]", "0"}, {52, "/Ff 32768", "0"}, {54, "/Ff 32768 /Opt [(p) (q)]", "0"},
    };
    for (const auto& f : fields) {
        const std::string kid = std::to_string(f.field + 1);
        b.Object(f.field,
                 "<< /FT /Btn /T (f" + std::to_string(f.field) + ") " + f.entries + " /Kids [" + kid + " 0 R] >>");
        b.Object(f.field + 1, "<< /Type /Annot /Subtype /Widget /Parent " + std::to_string(f.field) +
                                  " 0 R /Rect [0 0 10 10] /AS /Off /AP << /N << /" + f.on +
                                  " 31 0 R /Off 31 0 R >> >> >>");
    }
    b.Object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.ClassicXRef("/Size 56 /Root 1 0 R");
    return b.data;
}

TEST_F(FieldKindsTest, OneMoreWidgetFollowsTheFieldsExportValues)
{
    // The export values of the field after one more widget, or the error
    // with nothing changed: a check box's widgets all export the first
    // widget's value, a radio button's new button exports its own on state.
    const struct {
        const char* label;
        unsigned field;
        bool radio;
        ErrorCode error;
        std::vector<Util::U16String> opt; // after, or unchanged on error
    } cases[] = {
        {"check box with an export value", 40, false, ERR_SUCCESS, {u"yes", u"yes"}},
        {"check box exporting nothing", 42, false, ERR_SUCCESS, {u""}},
        {"check box with /Opt of another size", 44, false, ERR_PDF_STRUCTURE, {u"a", u"b"}},
        {"check box without /Opt", 46, false, ERR_SUCCESS, {}},
        {"radio group with /Opt", 50, true, ERR_SUCCESS, {u"p", u"1"}},
        {"radio group without /Opt", 52, true, ERR_SUCCESS, {}},
        {"radio group with /Opt of another size", 54, true, ERR_PDF_STRUCTURE, {u"p", u"q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(true, OptFile());
        DAL::Page page = PageOf();
        const std::uint32_t widgets = page.GetNumberOfFormFields();
        const DAL::RectangleDoubles rect{20, 20, 30, 30};
        const ErrorCode code = CodeOf([&] {
            if (c.radio)
                page.AddRadioButton(
                    std::make_shared<DAL::RadioButton>(m_core, page.GetPageDictionary(), F(c.field), F(c.field + 1)),
                    rect);
            else
                page.AddCheckBox(
                    std::make_shared<DAL::CheckBox>(m_core, page.GetPageDictionary(), F(c.field), F(c.field + 1)),
                    rect);
        });
        EXPECT_EQ(code, c.error);
        FieldPtr field = F(c.field);
        const std::size_t added = c.error == ERR_SUCCESS ? 1 : 0;
        EXPECT_EQ(field->m_Kids.size(), 1 + added);
        EXPECT_EQ(page.GetNumberOfFormFields(), widgets + added);
        std::vector<Util::U16String> exports, displays;
        FormField::ConvertToStdVector(field->m_Opt, exports, displays);
        EXPECT_EQ(exports, c.opt);
    }
}

} // namespace
