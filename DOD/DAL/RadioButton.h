#pragma once
// One button of a radio-button group (/FT /Btn with the Radio bit): the
// field is the group, its kids the buttons, possibly on several pages.
//
// A button's on state is the name its /N appearance dictionary gives it
// other than "Off"; a button without /AP is named by its place among its
// parent's kids. The field's value is the selected button's on state, or
// "Off". The selection is the document's /V and /AS with
// DirectFieldValues, else the core's pending state, which GetState reads
// first.

#include "DOD/DAL/APStringBuilder.h"
#include "DOD/DAL/ButtonField.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Its state, default state, reset, button index and count, export value,
// other and all buttons, and the allocation of its on and off streams:
// ButtonField.h.
class RadioButton : public ButtonField<RadioButton> {
    friend class ButtonField<RadioButton>;

public:
    using Ptr = std::shared_ptr<RadioButton>;

    // A new group of one button at `rect`, unselected, on state "0".
    // ERR_WRONG_PARAM for a name holding a period.
    RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                const RectangleDoubles& rect);
    // One more button of `other`'s group, named by the group's size (or
    // "a0", "a1", ... when taken). ERR_WRONG_PARAM for an empty `other`;
    // ERR_PDF_STRUCTURE, with the group unchanged, when the group's /Opt
    // does not have one entry per button.
    RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, Ptr other, const RectangleDoubles& rect);
    // An existing field and widget.
    RadioButton(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    ~RadioButton() override;

    // Selecting a button turns the others off (those sharing its on state
    // stay on with RadiosInUnison); with DirectFieldValues a selected button
    // without appearance states gets them (DrawMissingStates), else the
    // save draws them. ERR_OBJ_NOT_SUPPORTED_OPERATION to turn
    // the selected button off under NoToggleToOff; ERR_WRONG_PARAM (extra:
    // the value) for another value.
    void SetState(State state);
    // Whether another button of the group, not sharing this one's on state
    // under RadiosInUnison, shows its on state (a file whose buttons are all
    // on): selecting this one then still turns the others off.
    bool OthersShowOn() const;

    // Draws the button in its current state: a widget made here as the
    // circle and dot are generated; another producer's from its stored
    // stream of the state (/D or /R when asked for and present; its single
    // /N stream without states), nothing without one, or, selected without
    // appearance states, as generated. ERR_OBJECT_NOT_FOUND without /Rect.
    void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                std::int32_t rotation, Rendering::RenderingOptions options) const override;

    // ERR_WRONG_PARAM for an empty reference; ERR_PDF_STRUCTURE when /N has
    // only "Off", or a widget without /AP is not among its parent's kids.
    static Std::String GetOnStateName(FieldPtr widget);

private:
    // The common flags and NoToggleToOff, RadiosInUnison; a change of
    // RadiosInUnison brings the /AS of the buttons sharing this one's on
    // state in line.
    static const FieldFlagBit& FlagBitOf(Flag flag);
    void FlagSet(Flag flag, bool on);
    // This button exports `value`; every button's on state becomes its
    // place in the group.
    void ExportValue(const Util::U16String& value);
    // RegenerateAP: the on and off streams drawn anew.
    void RegenerateStates();
    // A builder filled from the widget's box and the text colour.
    APStringBuilder Builder() const;
    // The selected and unselected looks (DrawMissingStates).
    void BuildLooks(Std::String& selected, Std::String& off) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
