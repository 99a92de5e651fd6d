#include "DOD/DAL/RadioButton.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/APStringBuilder.h"
#include "DOD/DAL/AcroForm.h"
#include "DOD/DAL/ButtonStates.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/PageAnnotationFamily.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/MachineFailure.h"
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
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return Std::String();
    }
}

// The buttons of a group that /Fields lists one by one under a parent
// whose /Kids does not list them (a parent without /Kids): readers take
// each for a field of its own, and the parent, whose value they inherit,
// for the group. Empty for a button of any other group.
std::vector<FieldPtr> LooseGroup(const Core& core, const FieldPtr& field, const FieldPtr& widget, FieldPtr& parent)
{
    std::vector<FieldPtr> group;
    if (!SameObject(field, widget))
        return group;
    {
        ADP::Memory::AutoLockPtr pin(widget);
        if (!widget->m_T.IsEmpty())
            return group;
        parent = widget->m_Parent;
    }
    if (parent.IsEmpty() || KidIndex(parent, widget) != static_cast<std::size_t>(-1))
        return group;
    TerminalFormFields terminal;
    core.EnumTerminalFormFields(terminal);
    for (const auto& entry : terminal) {
        if (entry.second != FFDT_MERGED)
            continue;
        ADP::Memory::AutoLockPtr pin(entry.first);
        const FieldPtr up = entry.first->m_Parent;
        if (entry.first->m_T.IsEmpty() && !up.IsEmpty() && SameObject(up, parent))
            group.push_back(entry.first);
    }
    return group;
}

} // namespace

RadioButton::RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                         const RectangleDoubles& rect)
    : ButtonField(TypeRadioButton, std::move(core), std::move(page))
{
    if (name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    FieldPtr widget = NewField(name, rect, "0", Field::FF_RADIO);
    widget.MarkModified();
    widget->m_F = Field::F_PRINT;
    DrawNewWidget();
}

RadioButton::RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, Ptr other, const RectangleDoubles& rect)
    : ButtonField(TypeRadioButton, std::move(core), std::move(page))
{
    std::vector<Util::U16String> opt = JoinFieldOf(other, CORVANTA_HERE);

    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    std::vector<Std::String> taken;
    for (FieldPtr widget : widgets)
        taken.push_back(SiblingOnName(widget));
    Std::String on = Decimal(m_Field->m_Kids.size());
    for (std::size_t counter = 0; std::find(taken.begin(), taken.end(), on) != taken.end(); ++counter)
        on = "a" + Decimal(counter);

    if (!opt.empty())
        opt.push_back(Util::ToU16(on));
    AddKid(rect, on, opt);
    DrawNewWidget();
}

RadioButton::RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : ButtonField(TypeRadioButton, std::move(core), std::move(page), std::move(field), std::move(widget))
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

void RadioButton::SetState(State state)
{
    Validate();
    if (state == GetState() && !(state == StateChecked && OthersShowOn()))
        return;
    const bool noToggleToOff = GetFlag(NoToggleToOff);
    const bool unison = GetFlag(RadiosInUnison);
    if (state == StateUnchecked && noToggleToOff)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const Std::String on = GetOnStateName(m_Widget);
    if (state != StateChecked && state != StateUnchecked && m_Core->Options.DirectFieldValues)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(state));
    FieldPtr parent;
    const std::vector<FieldPtr> loose = LooseGroup(*m_Core, m_Field, m_Widget, parent);
    if (!loose.empty()) {
        // Each button of the group shows its own state; the parent holds the
        // group's value.
        const bool checked = state == StateChecked;
        const Std::String value = checked ? on : Std::String("Off");
        for (const FieldPtr& button : loose) {
            const bool shows = checked && (SameObject(button, m_Widget) || (unison && SiblingOnName(button) == on));
            if (!m_Core->Options.DirectFieldValues) {
                m_Core->GetFormFieldValue(button).State = shows ? on : Std::String("Off");
                continue;
            }
            RadioButton other(m_Core, m_Page, button, button);
            other.ShowValue({button}, shows ? on : Std::String("Off"), [shows](const FieldPtr&) { return shows; });
        }
        if (!m_Core->Options.DirectFieldValues) {
            m_Core->GetFormFieldValue(parent).State = value;
        } else {
            parent.MarkModified();
            parent->m_VName = ADP::NamePtr(new ADP::Name(value));
        }
        return;
    }
    if (!m_Core->Options.DirectFieldValues) {
        m_Core->GetFormFieldValue(m_Field).State = state == StateChecked ? on : Std::String("Off");
        return;
    }
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    // (The lambda takes `checked`, not the state, which may be out of range.)
    const bool checked = state == StateChecked;
    ShowValue(widgets, checked ? on : Std::String("Off"), [&](const FieldPtr& widget) {
        return checked && (SameObject(widget, m_Widget) || (unison && SiblingOnName(widget) == on));
    });
}

bool RadioButton::OthersShowOn() const
{
    Validate();
    const bool unison = GetFlag(RadiosInUnison);
    const Std::String own = GetOnStateName(m_Widget);
    FieldPtr parent;
    std::vector<FieldPtr> buttons = LooseGroup(*m_Core, m_Field, m_Widget, parent);
    // The buttons of a group listed one by one are fields of their own.
    const bool loose = !buttons.empty();
    if (!loose)
        Widgets(m_Field, buttons);
    for (const FieldPtr& button : buttons) {
        if (SameObject(button, m_Widget))
            continue;
        try {
            const Std::String on = GetOnStateName(button);
            if (!(unison && on == own) && IsOn(*m_Core, loose ? button : m_Field, button, on))
                return true;
        } catch (const Error& error) {
            // A button without a readable on state shows none.
            if (error.Code() == ERR_ABORTED || error.Code() == ERR_NOT_ENOUGH_MEMORY)
                throw;
        }
    }
    return false;
}

void RadioButton::ExportValue(const Util::U16String& value)
{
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

const FieldFlagBit& RadioButton::FlagBitOf(Flag flag)
{
    return FindFieldFlag(kFlags, flag);
}

void RadioButton::FlagSet(Flag flag, bool on)
{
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

void RadioButton::RegenerateStates()
{
    const APStringBuilder builder = Builder();
    const Std::String on = GetOnStateName(m_Widget);
    // Only a widget made here needs the two streams.
    if (IsMadeWithDOD() && !HasOnAndOff(on))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    StoreLooks(on, builder.MakeYesAP(), builder.MakeOffAP());
}

void RadioButton::BuildLooks(Std::String& selected, Std::String& off) const
{
    const APStringBuilder builder = Builder();
    if (IsMadeWithDOD()) {
        selected = builder.MakeYesAP();
        off = builder.MakeOffAP();
        return;
    }
    // Another producer's button: round, in its /MK background and frame
    // (at the file's width), nothing where /MK gives no colour, and when
    // selected the ZapfDingbats mark /MK /CA names (a dot by default), as
    // readers draw such a button.
    Std::String frame = "0 0 " + Fixed3(builder.width) + " " + Fixed3(builder.height) + " re W n \n";
    if (!m_Widget->m_MK.IsEmpty()) {
        const Std::String bg = MKColorOperator(m_Widget->m_MK->m_BG, false);
        const Std::String bc = MKColorOperator(m_Widget->m_MK->m_BC, true);
        const double width = BorderWidth();
        if (!bg.empty())
            frame += bg + APStringBuilder::CirclePath(builder.outerPoints) + "f \n";
        if (!bc.empty() && width > 0) {
            // The frame's outer edge on the circle of the background.
            const float inset = static_cast<float>(width / 2);
            std::vector<APStringBuilder::Point> points;
            APStringBuilder::InitCirclePoints(std::max(0.f, builder.size * 0.475f - inset),
                                              {builder.width * 0.5f, builder.height * 0.5f}, points);
            frame += bc + Fixed3(width) + " w \n" + APStringBuilder::CirclePath(points) + "S \n";
        }
    }
    ADP::Dictionary_ResourcePtr resources;
    off = frame;
    selected = frame + ZapfDingbatsMark("l", builder.width, builder.height, resources);
}

void RadioButton::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                         std::int32_t rotation, Rendering::RenderingOptions options) const
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const bool checked = GetState() == StateChecked;
    const bool stateless = NormalStates(m_Widget).IsEmpty();
    if (!IsMadeWithDOD() && !stateless) {
        // Another producer's button shows the look its producer stored for
        // the state: its cross, square or star, not this library's dot;
        // nothing where it stored none, as other readers show it.
        const Std::String state = checked ? GetOnStateName(m_Widget) : Std::String("Off");
        RenderCommon(StoredStateAppearance(appearance, state, stateless), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // A button without states shows the looks the save draws for it
    // (DrawMissingStates): its frame before it is used.
    Std::String selected, off;
    BuildLooks(selected, off);
    ADP::Dictionary_ResourcePtr resources;
    ZapfDingbatsFont(resources);
    RenderCommon(checked ? selected : off, resources, pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(RadioButton)
CORVANTA_PAGE_FORM_FIELD_GROUP_DEFINE(RadioButton)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
