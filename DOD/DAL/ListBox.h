#pragma once
// A list box (/FT /Ch without the Combo bit): a scrolling list of options,
// each an export value with a display text, of which none, one or (with the
// MultiSelect flag) several are selected.
//
// The options are the field's own /Opt. The selection is a list of export
// values in the caller's order: the document's /V (an array of texts, or a
// single text string as some producers write it, up the /Parent chain) with
// DirectFieldValues, written at once as an array with /I (the selected
// options' indices) and a new appearance of every widget of the field;
// without, it waits in the core's pending values, which GetSelection and
// Render read first. The default selection, the options and the flags are
// always written into the document.
//
// The generated appearance is a box (the template's gray with a black
// frame for a widget made here, the /MK colours for another producer's)
// with the options' display texts as lines from the top, each selected
// option's line marked by a light-blue bar; a widget of another producer
// gets a stream of its own, never rewriting one it may share. Render draws
// the same look with the selection the field holds, and another producer's
// stored appearance while it shows the field's value.

#include "DOD/DAL/ChoiceField.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Its options (GetOptions, SetOptions, AddOptions) and the allocation of
// its normal stream: ChoiceField.h.
class ListBox : public ChoiceField<ListBox> {
    friend class ChoiceField<ListBox>;

public:
    using Ptr = std::shared_ptr<ListBox>;

    // A new field merged with its widget at `rect` on the page, without
    // options, MultiSelect set. ERR_WRONG_PARAM for a name holding a period.
    ListBox(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name, const RectangleDoubles& rect);
    // An existing field and widget.
    ListBox(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    ~ListBox() override;

    void GetSelection(Values& values) const;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for several values without
    // MultiSelect; ERR_WRONG_PARAM for an empty value and, with
    // DirectFieldValues, for a value that is no export value.
    void SetSelection(const Values& values);
    void GetDefaultSelection(Values& values) const;
    // As SetSelection; values are always checked against the options.
    void SetDefaultSelection(const Values& values);
    // The default selection becomes the selection.
    void Reset();

    // Draws the options and the document's selection into the normal
    // appearance. ERR_OBJECT_NOT_FOUND without /AP, its /N stream or /Rect;
    // ERR_WRONG_PARAM when the box is too small for text (4 units or less).
    void RegenerateAP() override;
    // The appearance RegenerateAP would store, built without writing it.
    bool GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const override;
    // Draws the widget into `pixels`, the box x1..x2, y1..y2 of the
    // widget's own space (0 0 width height) mapped onto it.
    void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                std::int32_t rotation, Rendering::RenderingOptions options) const override;

    // ReadOnly, Required, Invisible, Locked, Sort, CommitOnSelChange,
    // DoNotSpellCheck, MultiSelect; ERR_WRONG_PARAM (extra: the flag) for
    // another. Switching Sort on sorts the options by export value; options
    // that cannot be written sorted (repeated export values of another
    // producer) leave the flag and the options as they were, with
    // ERR_WRONG_PARAM. Switching MultiSelect off empties a selection and a
    // default selection of several values.
    bool GetFlag(Flag flag) const;
    void SetFlag(Flag flag, bool on);

    // /I made anew from the selection: the index of every option each
    // selected value names, in selection order; no /I for no selection.
    void RefreshI();

    // The texts of an array /V or /DV.
    static void ADPArrayToStdArray(const ADP::Dictionary_InteractiveForm_Field::A_V::Ptr& array, Values& values);
    // A new array of texts; ERR_WRONG_PARAM for an empty value.
    static ADP::Dictionary_InteractiveForm_Field::A_V::Ptr StdArrayToADPArray(const Values& values);

private:
    // With new options (SetOptions): selected and default values that are
    // no longer options are dropped, and /I follows.
    void KeepSelection(const ChoiceOptions& before, const ChoiceOptions& after);
    // With options removed (RemoveOptions): nothing more than
    // KeepSelection did.
    void OptionsRemoved(const Values&) {}
    // The selection (or default selection) written in the document.
    Values DocumentValues(bool defaults) const;
    // The appearance content showing `selection` (or the library's
    // template look) for a box of `width` by `height`.
    Std::String BuildContent(const Values& selection, bool ownLook, double width, double height) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
