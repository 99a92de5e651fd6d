#pragma once
// The field part and the widget part of form-field dictionaries.
//
// A field dictionary may be a field only, a terminal field merged with its
// only widget, or a widget only (the kid of a field). These functions tell
// the three apart, list the terminal fields at or below a field, and erase
// or copy one part, as a check box or radio button does when it moves its
// widget part into a kid of its own. The document's interactive form itself
// is set up by the core (InitAcroForm, AddFieldToAcroForm,
// EnumTerminalFormFields).
//
// Walks down "Kids" keep the fields they are inside and a depth limit: a
// field that is its own descendant, or nesting deeper than any real form,
// is ERR_PDF_STRUCTURE.
//
// A field dictionary the typed layer refuses to read (a field type other
// than the four names, or one that is not a name) is damage limited to
// itself: the walks leave it out, with whatever hangs below it, and go on
// with its siblings, so that one such widget does not take the rest of the
// form with it. Its object stays in the file as it was read.

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"

#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

enum FormFieldDicType {
    FFDT_FIELD = 0,  // a field only (no widget)
    FFDT_MERGED = 1, // a terminal field merged with its only widget
    FFDT_WIDGET = 2, // a widget only, the kid of a field
};

// Terminal fields, each with FFDT_MERGED (its own widget) or FFDT_FIELD (its
// widgets are its kids).
using TerminalFormFields = std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, FormFieldDicType>>;

// False when the dictionary's object cannot be read for its field type (the
// ERR_PDF_SYNTAX of the typed load); true for every other readable one.
// Other failures of the load pass.
bool IsReadableField(const ADP::Dictionary_InteractiveForm_FieldPtr& field);
// True when the dictionary holds no field entries ("AA" does not count).
// ERR_WRONG_PARAM for an empty reference.
bool FormFieldEntriesMissing(ADP::Dictionary_InteractiveForm_FieldPtr field);
// A dictionary with field entries whose parent has widget-only kids counts
// as one of the parent's widgets.
FormFieldDicType GetFormFieldDicType(ADP::Dictionary_InteractiveForm_FieldPtr field);
// Appends the terminal fields at or below `field`, depth first in "Kids"
// order. ERR_WRONG_PARAM for an empty reference or a widget;
// ERR_PDF_STRUCTURE for a field without kids, widget and field kids mixed
// behind a widget, or a loop.
void EnumTerminalFormChildFields(ADP::Dictionary_InteractiveForm_FieldPtr field, TerminalFormFields& list);
// Clears the field entries; "Parent" and "AA" stay.
void EraseFieldEntries(ADP::Dictionary_InteractiveForm_FieldPtr field);
// Gives the target the source's widget flag and widget entries (the same
// objects, not copies).
void CopyWidgetEntries(ADP::Dictionary_InteractiveForm_FieldPtr source,
                       ADP::Dictionary_InteractiveForm_FieldPtr target);
// Clears the widget flag and the widget entries.
void EraseWidgetEntries(ADP::Dictionary_InteractiveForm_FieldPtr field);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
