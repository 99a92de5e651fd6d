#pragma once
// What a widget's stored look leaves to the reader.
//
// ValueLookAsked: whether a reader draws a widget's value itself, in place of the
// appearance the file stores for it: the form's /NeedAppearances is true
// and the stored normal appearance is missing or draws nothing (no bytes,
// or only marked-content brackets such as "/Tx BMC EMC"). The view, the
// thumbnails and printing then draw the value with the appearance
// generated from /DA, as the save writes it.

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Core.h"

#include <cstddef>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

bool ValueLookAsked(const Core& core, const ADP::Stream_XObject_FormPtr& stored);

// Where a look's content holds an empty value block: a "/Tx BMC" ... "EMC"
// whose content paints nothing (only graphics and text state operators,
// clips and their operands); `at` is then the offset just after "BMC".
bool EmptyValueBlock(const Std::String& data, std::size_t& at);

// Whether a reader lays the field's value out into the stored look's empty
// value block, keeping what the look paints around it: the stored look has
// one, and the form asks for appearances or the field holds a text value
// (`holdsValue`) the block does not show.
bool ValueBlockAsked(const Core& core, const ADP::Stream_XObject_FormPtr& stored, bool holdsValue);

// Whether a stored look writes its mark in a font that `resources` do not
// give as one that can draw (missing, unreadable, without /BaseFont, or
// named by the empty name "/"): such a look shows no mark.
bool MarkFontMissing(const ADP::Stream_XObject_FormPtr& stream, const ADP::Dictionary_ResourcePtr& resources);

// Whether a reader draws the field's value itself, in place of the widget's
// stored look (ValueLookAsked) or into its value block (ValueBlockAsked),
// or, for a button, the mark its kind draws where the look's mark cannot
// draw (MarkFontMissing).
bool ValueLeftToReader(const Core& core, const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                       const ADP::Stream_XObject_FormPtr& stored);

// The words of an appearance's content, split at white space and before
// each name ("/Helv 12 Tf" gives "/Helv", "12", "Tf"); enough to tell which
// operators and names a look uses, not a full reading of its syntax.
std::vector<Std::String> ContentWords(const Std::String& data);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
