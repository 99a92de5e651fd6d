#pragma once
// The members the check box and the radio button offer alike, over the
// state plumbing of ButtonStates.h: the state and the default state, reset,
// the widget's place among the field's widgets and their number, the export
// value and the other widgets of the field. `Kind` (CheckBox, RadioButton)
// derives from FormField and from this, befriends it, and gives its
// on-state name (GetOnStateName) and its own SetState.
//
// Callers hold the document lock around every call.

#include "DOD/DAL/ButtonStates.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

template <typename Kind> class ButtonField {
public:
    enum State { StateChecked = 0, StateUnchecked = 1 };

    // Whether the widget shows its on state: the core's pending state when
    // values are not direct, else the inherited /V, else the widget's /AS.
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

protected:
    bool IsMerged() const
    {
        const Kind& k = Self();
        return ButtonStates::IsMerged(k.m_Field, k.m_Widget);
    }

private:
    const Kind& Self() const { return static_cast<const Kind&>(*this); }
    Kind& Self() { return static_cast<Kind&>(*this); }
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
