#include "DOD/DAL/CheckBox.h"

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/ButtonStates.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/PageAnnotationFamily.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/DAL/ValueLooks.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using namespace ButtonStates;

} // namespace

CheckBox::CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                   const RectangleDoubles& rect)
    : ButtonField(TypeCheckBox, std::move(core), std::move(page))
{
    if (name.find(u'.') != Util::U16String::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    FieldPtr widget = NewField(name, rect, "Yes", 0);
    SetAS(widget, "Off");
    widget.MarkModified();
    widget->m_H = ADP::NamePtr(new ADP::Name("N"));
    DrawNewWidget();
}

CheckBox::CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, Ptr other, const RectangleDoubles& rect)
    : ButtonField(TypeCheckBox, std::move(core), std::move(page))
{
    const std::vector<Util::U16String> opt = JoinFieldOf(other, CORVANTA_HERE);
    // Every widget, the new one too, exports the value the first does; an
    // /Opt without one stays as it is.
    std::vector<Util::U16String> exports;
    if (!opt.empty() && !opt.front().empty())
        exports.assign(m_Field->m_Kids.size() + 1, opt.front());
    FieldPtr widget = AddKid(rect, GetOnStateName(other->m_Widget), exports);
    SetAS(widget, "Off");
    DrawNewWidget();
}

CheckBox::CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : ButtonField(TypeCheckBox, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

CheckBox::~CheckBox() = default;

Std::String CheckBox::GetOnStateName(FieldPtr widget)
{
    if (widget.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Std::String on = FirstOnName(widget);
    return on.empty() ? Std::String("Yes") : on;
}

void CheckBox::SetState(State state)
{
    Validate();
    if (state != StateChecked && state != StateUnchecked)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(state));
    if (state == GetState())
        return;
    const Std::String value = state == StateChecked ? GetOnStateName(m_Widget) : Std::String("Off");
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    // The value must be one a widget shows: its own state, or one drawn for
    // a widget without states.
    if (state == StateChecked && std::none_of(widgets.begin(), widgets.end(), [&](FieldPtr widget) {
            if (GetOnStateName(widget) != value)
                return false;
            const std::vector<Std::String> names = StateNames(widget);
            return NormalStates(widget).IsEmpty() || std::find(names.begin(), names.end(), value) != names.end();
        }))
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (!m_Core->Options.DirectFieldValues) {
        m_Core->GetFormFieldValue(m_Field).State = value;
        return;
    }
    // A widget shows its own on state only when that is the value. (The
    // lambda takes `checked`, not the state, which may be out of range.)
    const bool checked = state == StateChecked;
    ShowValue(widgets, value, [&](const FieldPtr& widget) { return checked && GetOnStateName(widget) == value; });
}

void CheckBox::ExportValue(const Util::U16String& value)
{
    WriteOpt(m_Field, std::vector<Util::U16String>(GetNumberOfWidgets(), value));
    std::vector<FieldPtr> widgets;
    Widgets(m_Field, widgets);
    // (A widget without /AP keeps "Yes" as its on state.)
    RenameOnStates(*m_Core, m_Field, widgets, std::vector<Std::String>(widgets.size(), "0"));
}

const FieldFlagBit& CheckBox::FlagBitOf(Flag flag)
{
    return FindFieldFlag(flag);
}

void CheckBox::BuildContents(Std::String& checked, Std::String& unchecked, ADP::Dictionary_ResourcePtr& resources) const
{
    const RectangleDoubles r = WidgetBox();
    const float w = static_cast<float>(r.x2 - r.x1);
    const float h = static_cast<float>(r.y2 - r.y1);
    const Std::String box = "0 0 " + Fixed3(w) + " " + Fixed3(h) + " re \n";
    const Std::String check = ZapfDingbatsMark("3", w, h, resources);

    if (IsMadeWithDOD()) {
        const Std::String gray = Fixed3(GrayOfTemplate(m_Widget->m_CorvAPTemplate, 0));
        checked = box + "W n \n" + gray + " g \n" + box + "f 0 G \n" + box + "1 w \nS \n" + check;
        unchecked = "0 G \n" + box + "W n \n" + gray + " g \n" + box + "f \n0 G \n0 0 \n" + Fixed3(w) + " " +
                    Fixed3(h) + " re \n1 w \nS \n";
        return;
    }
    // Another producer's widget: background and border as its /MK gives
    // them, nothing where it gives none.
    const Std::String frame = box + "W n \n" + BoxLook(box, w, h, false, 0, "");
    checked = frame + check;
    unchecked = frame;
}

void CheckBox::RegenerateStates()
{
    // Every box needs appearance states; one made here, the streams of both.
    if (NormalStates(m_Widget).IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const Std::String on = GetOnStateName(m_Widget);
    if (IsMadeWithDOD() && !HasOnAndOff(on))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Std::String checked, unchecked;
    BuildLooks(checked, unchecked);
    StoreLooks(on, checked, unchecked);
}

void CheckBox::BuildLooks(Std::String& checked, Std::String& unchecked) const
{
    ADP::Dictionary_ResourcePtr resources;
    BuildContents(checked, unchecked, resources);
}

void CheckBox::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                      std::int32_t rotation, Rendering::RenderingOptions options) const
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const bool checked = GetState() == StateChecked;
    const Std::String state = checked ? GetOnStateName(m_Widget) : Std::String("Off");
    if (IsMadeWithDOD()) {
        ADP::Stream_XObject_FormPtr stream = StoredAppearance(AppearanceNormal, state);
        if (stream.IsEmpty())
            stream = StoredAppearance(AppearanceNormal, Std::String());
        if (stream.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        Std::String content = stream->Data;
        if (content.empty())
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // Another producer's box shows the look its producer stored for the
    // state: its cross, star or square, not this library's check mark. A
    // box without states, once checked, shows the looks the save draws for
    // it (DrawMissingStates).
    const bool stateless = ButtonStates::NormalStates(m_Widget).IsEmpty();
    if (!(stateless && checked)) {
        const ADP::Stream_XObject_FormPtr stream = StoredStateAppearance(appearance, state, stateless);
        // An on look whose mark cannot be drawn shows the check this kind
        // draws instead, as readers do.
        const bool markless = checked && !stream.IsEmpty() && MarkFontMissing(stream, ResourcesOf(stream));
        if (!markless && (!stream.IsEmpty() || m_Widget->m_MK.IsEmpty())) {
            RenderCommon(stream, pixels, x1, x2, y1, y2, rotation, options);
            return;
        }
    }
    Std::String on, off;
    ADP::Dictionary_ResourcePtr resources;
    BuildContents(on, off, resources);
    Std::String& content = checked ? on : off;
    RenderCommon(content, resources, pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(CheckBox)
CORVANTA_PAGE_FORM_FIELD_GROUP_DEFINE(CheckBox)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
