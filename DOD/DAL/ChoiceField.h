#pragma once
// What combo boxes and list boxes share: their option lists (the field's
// own /Opt read as two parallel lists of export values and display texts,
// the look-ups over them, the removal of options by export value, the sort
// by export value, the writing of /Opt with the field's other entries kept),
// and the members both kinds offer over them (ChoiceField).
//
// Values are compared as UTF-16 code units: nothing is folded or trimmed.

#include "DOD/DAL/FormField.h"

#include <cstddef>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

struct ChoiceOptions {
    using List = std::vector<Util::U16String>;

    List exports;
    List displays;

    // The field dictionary's own /Opt (never a parent's); items that are
    // neither a text nor a two-text array are no options.
    static ChoiceOptions Of(const FormField::FieldPtr& field);

    bool operator==(const ChoiceOptions& other) const { return exports == other.exports && displays == other.displays; }
    bool HasExport(const Util::U16String& value) const;
    // The display text of the first option exporting `value`; `value`
    // itself when no option does (a typed value of an editable combo box).
    Util::U16String DisplayOf(const Util::U16String& value) const;
    // For each value in order the first remaining option exporting it goes.
    // Returns the position in `values` of the first value no remaining
    // option exports (the lists are then unchanged), or values.size().
    std::size_t Remove(const List& values);
    // A display text as one line of an appearance: line breaks become
    // blanks, so that an option never takes two lines.
    static Util::U16String OneLine(Util::U16String text);
    // Ordered by export value, code unit by code unit, a prefix first; each
    // display text stays with its export value.
    void SortByExport();
    // The field's own options with `exports` (and `displays`, empty for
    // none) appended, display texts filled. ERR_WRONG_PARAM for no export
    // value or lists of different lengths (and the errors of
    // NormalizeOptions), ERR_OBJECT_ALREADY_EXISTS for an export value the
    // field has.
    static ChoiceOptions Added(const FormField::FieldPtr& field, const List& exports, const List& displays);
    // The field's own options without the first remaining option exporting
    // each value. ERR_WRONG_PARAM for no value, or (extra: its position)
    // for a value no remaining option exports.
    static ChoiceOptions Removed(const FormField::FieldPtr& field, const List& values);
    // The field's own options sorted by export value; the errors of
    // FormField::ConvertToOptVector, as writing them would raise.
    static ChoiceOptions Sorted(const FormField::FieldPtr& field);

    // The field's /Opt written from the lists (none when they are empty),
    // through the field's write step; the other entries stay. The errors of
    // FormField::ConvertToOptVector, raised before anything changes.
    void WriteTo(FormField::FieldPtr& field) const;
    // Replaces the field's own options with `exports` and `displays`
    // (display texts filled, NormalizeOptions) unless they are the same,
    // then false and nothing written. `before` and `after` receive the
    // options before and after; the errors of NormalizeOptions and WriteTo.
    static bool Replace(FormField::FieldPtr& field, const List& exports, const List& displays, ChoiceOptions& before,
                        ChoiceOptions& after);
    // Moves the lists into the caller's.
    void MoveInto(List& exports, List& displays);
};

// The members the combo box and the list box offer alike: reading, replacing
// and adding options, and the widget's normal stream. `Kind` (ComboBox,
// ListBox) derives from this, which derives from FormField, befriends it,
// and gives what its selection keeps of options that change (KeepSelection,
// OptionsRemoved).
template <typename Kind> class ChoiceField : public FormField {
public:
    using Values = std::vector<Util::U16String>;

    // The field's own /Opt; both lists empty without one.
    void GetOptions(Values& exports, Values& displays) const;
    // Replaces the options (empty display texts show their export values;
    // two empty lists remove /Opt); what the selection and the default
    // selection keep, each kind says. ERR_WRONG_PARAM for lists of
    // different lengths, an empty or repeated export value.
    void SetOptions(const Values& exports, const Values& displays);
    // Appends options. ERR_WRONG_PARAM for no export value or a display
    // list of another length; ERR_OBJECT_ALREADY_EXISTS for an export value
    // the field has.
    void AddOptions(const Values& exports, const Values& displays);
    // Removes the first option of each value in turn. ERR_WRONG_PARAM for
    // an empty list, and (extra: its position) for a value no remaining
    // option exports; nothing changes then.
    void RemoveOptions(const Values& exports);

    // The widget's /AP and its /N stream, where missing.
    void AllocateAP() override;

protected:
    using FormField::FormField;

    // A new field merged with its widget (NewMergedField, /FT /Ch with /Ff
    // `flags`), drawn, given its own /DA and /Q 0, and drawn again.
    void NewChoiceField(const Util::U16String& name, const RectangleDoubles& rect, std::uint32_t flags);

    // Drops /AP of the field dictionary and draws the widget anew.
    void RenewAP();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
