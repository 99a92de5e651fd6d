#pragma once
// A check box (/FT /Btn without the Radio and Pushbutton bits): its checked
// state, default state, export value and flags.
//
// A widget's on state is the name its own /N appearance dictionary gives
// it ("Yes" only for a widget without such a dictionary or with "Off"
// alone); "Off" is unchecked. The state is the document's /V and /AS with
// DirectFieldValues, else the core's pending state, which GetState reads
// first. Each widget of the field shows its own on state when that is the
// field's value, and "Off" otherwise.

#include "DOD/DAL/ButtonField.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Its state, default state, reset, widget index and count, export value,
// other and all widgets, and the allocation of its on and off streams:
// ButtonField.h.
class CheckBox : public ButtonField<CheckBox> {
    friend class ButtonField<CheckBox>;

public:
    using Ptr = std::shared_ptr<CheckBox>;

    // A new field with one widget at `rect`, unchecked, on state "Yes".
    // ERR_WRONG_PARAM for a name holding a period.
    CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name, const RectangleDoubles& rect);
    // One more widget of `other`'s field (a merged field is split first).
    // ERR_WRONG_PARAM for an empty `other`; ERR_PDF_STRUCTURE, with the
    // field unchanged, when the field's /Opt does not fit its widgets.
    CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, Ptr other, const RectangleDoubles& rect);
    // An existing field and widget.
    CheckBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    ~CheckBox() override;

    // ERR_WRONG_PARAM (extra: the value) for another value;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION, with nothing changed, to check a box
    // none of whose widgets can show its on state (each has appearance
    // states, none of them that one). With DirectFieldValues the widgets
    // without appearance states that show the new value get them
    // (DrawMissingStates), else the save draws them.
    void SetState(State state);

    // Draws the widget in its current state: a widget made here from its
    // generated stream of that state; another producer's from its stored
    // stream of the state (/D or /R when asked for and present), drawn as
    // its producer drew it; without one, from its /MK colours with the
    // check mark when checked; checked without appearance states, as
    // DrawMissingStates draws it. ERR_OBJECT_NOT_FOUND for a widget made here
    // without the state's stream, or without /Rect where /MK is drawn.
    void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                std::int32_t rotation, Rendering::RenderingOptions options) const override;

    // ERR_WRONG_PARAM for an empty reference.
    static Std::String GetOnStateName(FieldPtr widget);

private:
    // ReadOnly, Required, Invisible and Locked (FindFieldFlag); none of
    // them changes anything else.
    static const FieldFlagBit& FlagBitOf(Flag flag);
    void FlagSet(Flag, bool) {}
    // Every widget exports `value`; their on states become "0".
    void ExportValue(const Util::U16String& value);
    // RegenerateAP: the on and off streams drawn anew.
    void RegenerateStates();
    // The checked and unchecked contents: the template look for a widget
    // made here, else the /MK colours; `resources` to draw them with.
    void BuildContents(Std::String& checked, Std::String& unchecked, ADP::Dictionary_ResourcePtr& resources) const;
    // The checked and unchecked contents (DrawMissingStates).
    void BuildLooks(Std::String& checked, Std::String& unchecked) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
