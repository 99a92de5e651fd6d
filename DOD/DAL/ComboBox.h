#pragma once
// A combo box (/FT /Ch with the Combo bit): a list of options, each an
// export value with a display text, one selected value and one default
// value, shown as the selected option's display text in a box.
//
// The options are the field's own /Opt. The selection is the document's
// /V (a text string, up the /Parent chain) with DirectFieldValues, written
// at once together with a new appearance of every widget of the field;
// without, it waits in the core's pending values, which GetSelection and
// Render read first. A selection must be one of the export values, except
// in an editable combo box (the Edit flag), which keeps whatever the user
// typed. The default selection,
// the options and the flags are always written into the document.
//
// The generated appearance is a box (the template's gray with a black
// frame for a widget made here, the /MK colours for another producer's)
// with the shown text as one left-aligned, vertically centred line; a
// widget of another producer gets a stream of its own, never rewriting one
// it may share. Render draws another producer's stored appearance while it
// shows the field's value.

#include "DOD/DAL/ChoiceField.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Its options (GetOptions, SetOptions, AddOptions) and the allocation of
// its normal stream: ChoiceField.h.
class ComboBox : public ChoiceField<ComboBox> {
    friend class ChoiceField<ComboBox>;

public:
    using Ptr = std::shared_ptr<ComboBox>;

    // A new field merged with its widget at `rect` on the page, without
    // options. ERR_WRONG_PARAM for a name holding a period.
    ComboBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name, const RectangleDoubles& rect);
    // An existing field and widget.
    ComboBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    ~ComboBox() override;

    // Empty when there is none.
    Util::U16String GetSelection() const;
    // The empty value clears the selection. With DirectFieldValues a value
    // that is no export value is ERR_WRONG_PARAM unless the box is
    // editable; pending values are never checked.
    void SetSelection(const Util::U16String& value);
    Util::U16String GetDefaultSelection() const;
    // ERR_WRONG_PARAM for a value that is no export value.
    void SetDefaultSelection(const Util::U16String& value);
    // The default selection becomes the selection.
    void Reset();

    // ReadOnly, Required, Invisible, Locked, Sort, CommitOnSelChange,
    // DoNotSpellCheck, Edit; ERR_WRONG_PARAM (extra: the flag) for another.
    // Switching Sort on sorts the options by export value; options that
    // cannot be written sorted (repeated export values of another producer)
    // leave the flag and the options as they were, with ERR_WRONG_PARAM.
    bool GetFlag(Flag flag) const;
    void SetFlag(Flag flag, bool on);

    // An /I the box holds (other producers write one) made to agree with
    // the document's /V: the index of the option /V names, or no /I when
    // none does. A box without /I is left without one.
    void RefreshI();

    // Draws the document's selection into the normal appearance.
    // ERR_OBJECT_NOT_FOUND without /AP, its /N stream or /Rect;
    // ERR_WRONG_PARAM when the box is too small for text (4 units or less).
    void RegenerateAP() override;
    // The appearance RegenerateAP would store, built without writing it.
    bool GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const override;
    // Draws the widget into `pixels`, the box x1..x2, y1..y2 of the
    // widget's own space (0 0 width height) mapped onto it.
    void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                std::int32_t rotation, Rendering::RenderingOptions options) const override;

private:
    // With new options (SetOptions): a selection or default selection that
    // is no longer an option is emptied; a value typed into an editable box
    // stays.
    void KeepSelection(const ChoiceOptions& before, const ChoiceOptions& after);
    // With options removed (RemoveOptions): a pending selection of one of
    // them is emptied, also one typed into an editable box.
    void OptionsRemoved(const Values& values);
    // The selection written in the document, ignoring pending values.
    Util::U16String DocumentSelection() const;
    // The appearance content showing `value` (or the library's template look)
    // for a box of `width` by `height`.
    Std::String BuildContent(const Util::U16String& value, bool ownLook, double width, double height) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
