#pragma once
// What check boxes and radio buttons share: the appearance states of a
// widget, the names inherited along /Parent, the widgets of a field, the
// export values of /Opt and the renaming of a widget's on state.

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Types.h"

#include <cstddef>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace ButtonStates {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = Field::Ptr;

// The widget's /AP /N state dictionary; empty without /AP or with a single
// /N stream.
ADP::AppearanceStates::Ptr NormalStates(FieldPtr widget);
// The state names of /N in ascending byte order.
std::vector<Std::String> StateNames(FieldPtr widget);
// The first name of /N that is not "Off"; empty when there is none.
Std::String FirstOnName(FieldPtr widget);

// The nearest /V (or /DV) name from `field` up; false when none has one.
bool InheritedName(FieldPtr field, ADP::NamePtr Field::*entry, Std::String& value);
// The dictionary holding that name; empty when none.
FieldPtr NameHolder(FieldPtr field, ADP::NamePtr Field::*entry);
// The nearest dictionary with /Opt; empty when none.
FieldPtr OptHolder(FieldPtr field);
// The texts of /Opt; an entry that is not a text is ERR_PDF_STRUCTURE.
std::vector<Util::U16String> OptTexts(FieldPtr holder);
// Gives the field its own /Opt of the texts.
void WriteOpt(FieldPtr field, const std::vector<Util::U16String>& texts);

// The kids of the field, or the field itself without kids.
void Widgets(FieldPtr field, std::vector<FieldPtr>& out);
// The place of the widget among the field's kids; npos when not there.
std::size_t KidIndex(FieldPtr field, FieldPtr widget);

// Whether a button's widget is to get drawn on and off looks: another
// producer's (`madeHere` false) without a /N state dictionary.
// ERR_OBJECT_NOT_FOUND for such a widget without /Rect.
bool StatesToDraw(FieldPtr widget, bool madeHere);

// Sets /AS when it is missing or names another state.
void SetAS(FieldPtr widget, const Std::String& state);
// Moves the stream of state `from` to `to` in /N; false when /N has no
// `from`. ERR_PDF_STRUCTURE without a /N state dictionary.
bool RenameState(FieldPtr widget, const Std::String& from, const Std::String& to);
// Puts a new empty form under each name /N lacks, making /AP and /N when
// needed.
void AllocateStates(Core& core, FieldPtr widget, const std::vector<Std::String>& names);

// After the on states of a field's widgets were renamed (old[i] to new[i],
// empty old for unchanged): the widgets' /AS, the field's /V and /DV (where
// they are held) and a pending state that named an old state name the new
// one.
void FollowRenames(Core& core, FieldPtr field, std::vector<FieldPtr> widgets, const std::vector<Std::String>& oldNames,
                   const std::vector<Std::String>& newNames);

// A new widget at `rect` on the page whose /N holds a new empty form
// under `on` and "Off", showing "Off"; not yet registered.
FieldPtr NewWidget(Core& core, ADP::Dictionary_PagePtr page, const RectangleDoubles& rect, const Std::String& on);

// Splits a merged field: its widget entries move into a new kid, which also
// takes its place in the page's /Annots. Returns the new widget.
FieldPtr SplitMerged(Core& core, FieldPtr merged, ADP::Dictionary_PagePtr page);

} // namespace ButtonStates
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
