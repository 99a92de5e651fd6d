#pragma once
// What a widget's stored look leaves to the reader.
//
// ValueLookAsked: whether a reader draws a widget's value itself, in place of the
// appearance the file stores for it: the form's /NeedAppearances is true
// and the stored normal appearance is missing or draws nothing (no bytes,
// or only marked-content brackets such as "/Tx BMC EMC"). The view, the
// thumbnails and printing then draw the value with the appearance
// generated from /DA, as the save writes it.

#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Core.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

bool ValueLookAsked(const Core& core, const ADP::Stream_XObject_FormPtr& stored);

// The words of an appearance's content, split at white space and before
// each name ("/Helv 12 Tf" gives "/Helv", "12", "Tf"); enough to tell which
// operators and names a look uses, not a full reading of its syntax.
std::vector<Std::String> ContentWords(const Std::String& data);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
