#pragma once
// What the check box and the radio button are alike, over the state
// plumbing of ButtonStates.h: the members both offer (the state and the
// default state, reset, the widget's place among the field's widgets and
// their number, the export value, the other widgets of the field, all the
// field's widgets, and the /N streams of the on state and "Off"), and the
// making of a new field of one kid widget or of one more widget of a field.
// `Kind` (CheckBox, RadioButton) derives from this, which derives from
// FormField, befriends it, and gives what it does its own way: its on-state
// name (GetOnStateName), SetState and Render, its flags (FlagBitOf, and
// FlagSet after a change), the new export value (ExportValue), the drawing
// of its on and off streams (RegenerateStates) and their looks
// (BuildLooks).
//
// Callers hold the document lock around every call.

#include "DOD/DAL/ButtonStates.h"
#include "DOD/DAL/FormField.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

template <typename Kind> class ButtonField : public FormField {
public:
    enum State { StateChecked = 0, StateUnchecked = 1 };

    // Whether the widget shows its on state: the core's pending state when
    // values are not direct, else whether its /AS or the inherited /V names
    // it (ButtonStates::IsOn).
    State GetState() const
    {
        const Kind& k = Self();
        k.Validate();
        return ButtonStates::IsOn(*k.m_Core, k.m_Field, k.m_Widget, Kind::GetOnStateName(k.m_Widget)) ? StateChecked
                                                                                                      : StateUnchecked;
    }
    // Whether the inherited /DV names the widget's on state.
    State GetDefaultState() const
    {
        const Kind& k = Self();
        k.Validate();
        return ButtonStates::IsDefaultOn(k.m_Field, [&] { return Kind::GetOnStateName(k.m_Widget); }) ? StateChecked
                                                                                                      : StateUnchecked;
    }
    // The field's own /DV: the widget's on state or "Off". ERR_WRONG_PARAM
    // (extra: the value) for another value.
    void SetDefaultState(State state)
    {
        Kind& k = Self();
        k.Validate();
        if (state != StateChecked && state != StateUnchecked)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(state));
        if (state == GetDefaultState())
            return;
        ButtonStates::WriteDefault(k.m_Field, state == StateChecked, [&] { return Kind::GetOnStateName(k.m_Widget); });
    }
    // The state becomes the default state.
    void Reset()
    {
        Kind& k = Self();
        k.Validate();
        k.SetState(GetDefaultState());
    }

    // ERR_INCONSISTENCY for a merged field or a widget not among the kids.
    std::size_t GetWidgetIndex() const
    {
        const Kind& k = Self();
        return ButtonStates::WidgetIndex(k.m_Field, k.m_Widget);
    }
    std::size_t GetNumberOfWidgets() const
    {
        const Kind& k = Self();
        return ButtonStates::WidgetCount(k.m_Field, k.m_Widget);
    }
    // The field's /Opt entry of this widget, else the on-state name.
    // ERR_PDF_STRUCTURE when /Opt does not have one entry per widget.
    Util::U16String GetExportedValue() const
    {
        const Kind& k = Self();
        k.Validate();
        return ButtonStates::ExportedValue(k.m_Field, k.m_Widget, [&] { return Kind::GetOnStateName(k.m_Widget); });
    }
    // The other widgets of the field, each with this object's page.
    void GetFieldsSameGroup(std::vector<std::shared_ptr<Kind>>& out) const
    {
        const Kind& k = Self();
        k.Validate();
        ButtonStates::OtherWidgets(k.m_Core, k.m_Page, k.m_Field, k.m_Widget, out);
    }

    // ERR_INCONSISTENCY when there is none.
    static void GetAllWidgets(FieldPtr field, std::vector<FieldPtr>& out) { ButtonStates::Widgets(field, out); }

    // A new export value: ERR_WRONG_PARAM for an empty one; nothing for the
    // current one. A check box's widgets all export it, their on states
    // become "0"; a radio button exports it, every button's on state
    // becomes its place in the group (ERR_PDF_STRUCTURE when /Opt does not
    // have one entry per button). What named the old states (/AS, /V, /DV,
    // a pending state) follows.
    void SetExportedValue(const Util::U16String& value);

    // ReadOnly, Required, Invisible, Locked, and a radio button's
    // NoToggleToOff and RadiosInUnison; ERR_WRONG_PARAM (extra: the flag)
    // for another. A radio button's RadiosInUnison also brings the /AS of
    // the buttons sharing this one's on state in line.
    bool GetFlag(Flag flag) const;
    void SetFlag(Flag flag, bool on);

    // Another producer's widget without appearance states gets the looks
    // of its on state and "Off" that Render draws for it, as streams of its
    // own, so that other readers show it in its state; a widget with
    // states, or made here, is left as it is. ERR_OBJECT_NOT_FOUND without
    // /Rect, and the errors of GetOnStateName.
    void DrawMissingStates()
    {
        Validate();
        if (!ButtonStates::StatesToDraw(m_Widget, IsMadeWithDOD()))
            return;
        const Std::String on = Kind::GetOnStateName(m_Widget);
        Std::String onLook, offLook;
        static_cast<const Kind&>(*this).BuildLooks(onLook, offLook);
        StoreLooks(on, onLook, offLook);
    }

    // The /N streams of the on state and "Off", where missing. Another
    // producer's widget gets streams of its own when it is drawn anew; its
    // dictionaries, which other widgets may share, stay as they are.
    void AllocateAP() override
    {
        if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core || !IsMadeWithDOD())
            return;
        ButtonStates::AllocateStates(*m_Core, m_Widget, {Kind::GetOnStateName(m_Widget), "Off"});
    }
    // Draws the on and off streams (a widget of another producer gets
    // streams of its own): a check box made here as a box of the template's
    // gray with a black frame, another producer's in its /MK colours, with a
    // ZapfDingbats check mark in the text colour when on; a radio button as
    // a circle, with a dot of the text colour when on. ERR_OBJECT_NOT_FOUND
    // without field, widget, /AP or /Rect, for a check box without
    // appearance states, and for a widget made here without one of the two
    // streams.
    void RegenerateAP() override;

protected:
    ButtonField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page)
        : FormField(type, std::move(core), std::move(page))
    {
    }
    ButtonField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
        : FormField(type, std::move(core), std::move(page), std::move(field), std::move(widget))
    {
    }

    bool IsMerged() const { return ButtonStates::IsMerged(m_Field, m_Widget); }

    // A new field /FT /Btn with /Ff `flags`, /T `name`, /V and /DV /Off, and
    // one kid widget at `rect` with the on state `on`: it becomes this
    // object's field and widget, joins the form and the page's /Annots and
    // gets the form's defaults. Returns the widget.
    FieldPtr NewField(const Util::U16String& name, const RectangleDoubles& rect, const Std::String& on,
                      std::uint32_t flags);
    // The start of one more widget of `other`'s field: `other` checked
    // (ERR_WRONG_PARAM for an empty one) and its field taken as this
    // object's; the field's /Opt texts (empty without /Opt), ERR_PDF_STRUCTURE
    // when they are not one per widget; a merged field is then split.
    // Errors are thrown as `function`.
    std::vector<Util::U16String> JoinFieldOf(const std::shared_ptr<Kind>& other, const char* function, unsigned line);
    // A new kid widget of the field at `rect` with the on state `on`, which
    // becomes this object's widget, with /Opt `opt` (when not empty); it
    // joins the page's /Annots and gets the form's defaults.
    FieldPtr AddKid(const RectangleDoubles& rect, const Std::String& on, const std::vector<Util::U16String>& opt);
    // The end of every new widget: the field's own /DA in ZapfDingbats
    // ("ZaDb"), and the widget drawn.
    void DrawNewWidget();
    // Whether the widget has the /N streams of its on state `on` and of
    // "Off".
    bool HasOnAndOff(const Std::String& on) const;
    // Stores the looks of the on state `on` and of "Off" as the widget's
    // generated /N streams over its box.
    void StoreLooks(const Std::String& on, const Std::String& onLook, const Std::String& offLook);
    // A new value `value` with DirectFieldValues: each of `widgets` that
    // `shows` it gets its missing states drawn and /AS `value`, the others
    // "Off"; the field's /V becomes the name `value`.
    void ShowValue(const std::vector<FieldPtr>& widgets, const Std::String& value,
                   const std::function<bool(const FieldPtr&)>& shows);

private:
    const Kind& Self() const { return static_cast<const Kind&>(*this); }
    Kind& Self() { return static_cast<Kind&>(*this); }
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
