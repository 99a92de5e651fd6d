#pragma once
// What combo boxes and list boxes share: their option lists (the field's
// own /Opt read as two parallel lists of export values and display texts,
// the look-ups over them, the removal of options by export value, the sort
// by export value, the writing of /Opt with the field's other entries kept)
// and the making of a widget's normal appearance stream.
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
};

// Gives the widget an /AP when it has none, and its /AP a new, empty /N
// stream of the document when /N is no stream (a dictionary of states is
// replaced); an /N stream stays as it is.
void AllocateNormalAppearance(Core& core, FormField::FieldPtr widget);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
