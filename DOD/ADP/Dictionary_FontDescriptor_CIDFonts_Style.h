#pragma once
// The /Style dictionary of a CIDFont's font descriptor: the font's Panose
// classification, kept as the string the file holds (its length is not
// checked). There is no /Type.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_FontDescriptor_CIDFonts_Style(F) F(StringPtr, panose, "Panose", Kit::Ref())

class Dictionary_FontDescriptor_CIDFonts_Style : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_FontDescriptor_CIDFonts_Style, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_FontDescriptor_CIDFonts_Style)
};

using Dictionary_FontDescriptor_CIDFonts_StylePtr = Dictionary_FontDescriptor_CIDFonts_Style::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
