#include "DOD/DAL/RadioButton.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/APStringBuilder.h"
#include "DOD/DAL/ButtonStates.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/PageAnnotationFamily.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using namespace ButtonStates;

using FlagBit = FieldFlagBit;

const FlagBit kFlags[] = {
    {FormField::NoToggleToOff, false, Field::FF_NO_TOGGLE_TO_OFF},
    {FormField::RadiosInUnison, false, Field::FF_RADIOS_IN_UNISON},
};

const FlagBit& BitOf(FormField::Flag flag)
{
    return FindFieldFlag(kFlags, flag);
}

Std::String Decimal(std::size_t n)
{
    return Std::String(std::to_string(n));
}

// The on-state name of another button of the group; empty for a damaged
// one, which then shares no state with any button.
Std::String SiblingOnName(FieldPtr widget)
{
    try {
        return RadioButton::GetOnStateName(widget);
    } catch (const Error&) {
        return Std::String();
    }
}

} // namespace

RadioButton::RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                         const RectangleDoubles& rect)
    : FormField(TypeRadioButton, std::move(core), std::move(page))
{
    if (name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    FieldPtr widget = NewWidget(*m_Core, m_Page, rect, "0");
    FieldPtr field(new Field());
    field->m_FT = Field::FT_BTN;
    field->m_Ff = ADP::IntegerPtr(new ADP::Integer(Field::FF_RADIO));
    field->m_T = ADP::TextStringPtr(new ADP::TextString(name));
    field->m_VName = ADP::NamePtr(new ADP::Name("Off"));
    field->m_DVName = ADP::NamePtr(new ADP::Name("Off"));
    field->m_Kids.push_back(widget);
    widget->m_Parent = field;
    m_Core->TypedDocument.AddNewObject(widget);
    m_Core->TypedDocument.AddNewObject(field);
    m_Field = field;
    m_Widget = widget;
    m_Core->AddFieldToAcroForm(field);
    AddWidgetToAnnots(widget);
    InitNewField();
    widget.MarkModified();
    widget->m_F = Field::F_PRINT;
    SetDA();
    SetFontName("ZaDb");
    AllocateAP();
    RegenerateAP();
}

RadioButton::RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, Ptr other, const RectangleDoubles& rect)
    : FormField(TypeRadioButton, std::move(core), std::move(page))
{
    if (!other)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    other->Validate();
    m_Field = other->m_Field;
    const bool merged = other->IsMerged();
    // The new button must fit the export values before anything changes.
    FieldPtr optHolder = OptHolder(m_Field);
    std::vector<Util::U16String> opt;
    if (!optHolder.IsEmpty()) {
        opt = OptTexts(optHolder);
        if (opt.size() != (merged ? 1 : m_Field->m_Kids.size()))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    }
    if (merged)
        other->m_Widget = SplitMerged(*m_Core, m_Field, other->m_Page);

    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    std::vector<Std::String> taken;
    for (FieldPtr widget : widgets)
        taken.push_back(SiblingOnName(widget));
    Std::String on = Decimal(m_Field->m_Kids.size());
    for (std::size_t counter = 0; std::find(taken.begin(), taken.end(), on) != taken.end(); ++counter)
        on = "a" + Decimal(counter);

    FieldPtr widget = NewWidget(*m_Core, m_Page, rect, on);
    widget->m_Parent = m_Field;
    m_Core->TypedDocument.AddNewObject(widget);
    m_Field.MarkModified();
    m_Field->m_Kids.push_back(widget);
    m_Widget = widget;
    if (!opt.empty()) {
        opt.push_back(Util::ToU16(on));
        WriteOpt(m_Field, opt);
    }
    AddWidgetToAnnots(widget);
    InitNewField();
    SetDA();
    SetFontName("ZaDb");
    AllocateAP();
    RegenerateAP();
}

RadioButton::RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : FormField(TypeRadioButton, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

RadioButton::~RadioButton() = default;

Std::String RadioButton::GetOnStateName(FieldPtr widget)
{
    if (widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Std::String on;
    if (!NormalStates(widget).IsEmpty() && !StateNames(widget).empty()) {
        on = FirstOnName(widget);
    } else {
        FieldPtr parent = widget->m_Parent;
        const std::size_t index = parent.IsEmpty() ? static_cast<std::size_t>(-1) : KidIndex(parent, widget);
        if (index == static_cast<std::size_t>(-1))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        on = Decimal(index);
    }
    if (on.empty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    return on;
}

void RadioButton::GetAllWidgets(FieldPtr field, std::vector<FieldPtr>& out)
{
    Widgets(field, out);
}

void RadioButton::SetState(State state)
{
    Validate();
    if (state == GetState())
        return;
    const bool noToggleToOff = GetFlag(NoToggleToOff);
    const bool unison = GetFlag(RadiosInUnison);
    if (state == StateUnchecked && noToggleToOff)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const Std::String on = GetOnStateName(m_Widget);
    if (!m_Core->Options.DirectFieldValues) {
        m_Core->GetFormFieldValue(m_Field).State = state == StateChecked ? on : Std::String("Off");
        return;
    }
    if (state != StateChecked && state != StateUnchecked)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(state));
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    for (FieldPtr widget : widgets) {
        if (state == StateChecked && SameObject(widget, m_Widget))
            SetAS(widget, on);
        else if (state == StateChecked && unison && SiblingOnName(widget) == on)
            SetAS(widget, on);
        else
            SetAS(widget, "Off");
    }
    m_Field.MarkModified();
    m_Field->m_VName = ADP::NamePtr(new ADP::Name(state == StateChecked ? on : Std::String("Off")));
    m_Field->m_VText = ADP::TextStringPtr();
    m_Field->m_VArray = Field::A_V::Ptr();
}

void RadioButton::SetExportedValue(const Util::U16String& value)
{
    Validate();
    if (value.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (value == GetExportedValue())
        return;
    const std::size_t n = GetNumberOfWidgets();
    const std::size_t index = IsMerged() ? 0 : GetWidgetIndex();
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    std::vector<Util::U16String> texts;
    FieldPtr holder = OptHolder(m_Field);
    if (!holder.IsEmpty()) {
        texts = OptTexts(holder);
        if (texts.size() != n)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    } else {
        for (FieldPtr widget : widgets)
            texts.push_back(Util::ToU16(GetOnStateName(widget)));
    }
    texts[index] = value;
    WriteOpt(m_Field, texts);

    // Each button's on state becomes its place in the group, so that the
    // export values, not the state names, tell the buttons apart.
    // (A button without /AP is already named by its place.)
    std::vector<Std::String> newNames(widgets.size());
    for (std::size_t m = 0; m < widgets.size(); ++m)
        newNames[m] = Decimal(m);
    RenameOnStates(*m_Core, m_Field, widgets, newNames);
}

bool RadioButton::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(BitOf(flag));
}

void RadioButton::SetFlag(Flag flag, bool on)
{
    if (GetFlag(flag) == on)
        return;
    SetFlagBit(BitOf(flag), on);
    if (flag != RadiosInUnison)
        return;
    const Std::String own = GetOnStateName(m_Widget);
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    for (FieldPtr widget : widgets) {
        if (SiblingOnName(widget) != own)
            continue;
        if (on)
            SetAS(widget, own);
        else if (!SameObject(widget, m_Widget))
            SetAS(widget, "Off");
    }
}

void RadioButton::AllocateAP()
{
    // Another producer's widget gets streams of its own when it is drawn
    // anew; its dictionaries, which other widgets may share, stay as they are.
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core || !IsMadeWithDOD())
        return;
    AllocateStates(*m_Core, m_Widget, {GetOnStateName(m_Widget), "Off"});
}

APStringBuilder RadioButton::Builder() const
{
    const RectangleDoubles r = WidgetBox();
    APStringBuilder builder;
    builder.width = static_cast<float>(r.x2 - r.x1);
    builder.height = static_cast<float>(r.y2 - r.y1);
    builder.size = std::min(builder.width, builder.height);
    const Color color = GetTextColor();
    builder.red = color.red;
    builder.green = color.green;
    builder.blue = color.blue;
    const APStringBuilder::Point centre(builder.width * 0.5f, builder.height * 0.5f);
    const float radius = static_cast<float>(static_cast<double>(builder.size) * 0.475);
    APStringBuilder::InitCirclePoints(radius, centre, builder.outerPoints);
    APStringBuilder::InitCirclePoints(radius * 0.5f, centre, builder.innerPoints);
    return builder;
}

void RadioButton::RegenerateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinAP(m_Widget->m_AP);
    const APStringBuilder builder = Builder();
    const Std::String on = GetOnStateName(m_Widget);
    if (IsMadeWithDOD()) {
        ADP::AppearanceStates::Ptr states = NormalStates(m_Widget);
        if (states.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pinStates(states);
        for (const Std::String& name : {on, Std::String("Off")}) {
            const auto at = states->Entries.find(name);
            if (at == states->Entries.end() || at->second.IsEmpty())
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        }
    }
    StoreGeneratedAppearance(AppearanceNormal, on, builder.MakeYesAP(), builder.width, builder.height);
    StoreGeneratedAppearance(AppearanceNormal, "Off", builder.MakeOffAP(), builder.width, builder.height);
}

void RadioButton::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                         std::int32_t rotation, Rendering::RenderingOptions options) const
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const bool checked = GetState() == StateChecked;
    if (!IsMadeWithDOD()) {
        // Another producer's button shows the look its producer stored for
        // the state: its cross, square or star, not this library's dot.
        const Std::String state = checked ? GetOnStateName(m_Widget) : Std::String("Off");
        ADP::Stream_XObject_FormPtr stream;
        if (appearance == AppearanceDown || appearance == AppearanceRollover)
            stream = StoredAppearance(appearance, state);
        if (stream.IsEmpty())
            stream = StoredAppearance(AppearanceNormal, state);
        if (!stream.IsEmpty()) {
            RenderCommon(stream, pixels, x1, x2, y1, y2, rotation, options);
            return;
        }
    }
    const APStringBuilder builder = Builder();
    Std::String content = checked ? builder.MakeYesAP() : builder.MakeOffAP();
    RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(RadioButton)
CORVANTA_PAGE_FORM_FIELD_GROUP_DEFINE(RadioButton)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
