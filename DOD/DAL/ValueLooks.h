#pragma once
// Whether a reader draws a widget's value itself, in place of the
// appearance the file stores for it: the form's /NeedAppearances is true
// and the stored normal appearance is missing or draws nothing (no bytes,
// or only marked-content brackets such as "/Tx BMC EMC"). The view, the
// thumbnails and printing then draw the value with the appearance
// generated from /DA, as the save writes it.

#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Core.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

bool ValueLookAsked(const Core& core, const ADP::Stream_XObject_FormPtr& stored);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
