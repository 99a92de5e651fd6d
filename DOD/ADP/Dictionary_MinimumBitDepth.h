#pragma once
// The minimum screen bit depth a media rendition asks for ("V"), on a given
// monitor ("M", 0 when absent; written when not 0 or when the file gave it).
// /Type, when present, must be /MinBitDepth; it is always written, and so is
// "V". "V" is required and must be a number from 0 to 4294967295 (a real is
// truncated toward zero: 8.0 and 8.5 are 8); anything else makes the
// dictionary unreadable, so its holder keeps it as read. An "M" that is no
// number or outside the range of a 32-bit integer is kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MinimumBitDepth(F)                                                                  \
    F(unsigned int, m_V, "V", Kit::Value(0u, Kit::Required | Kit::Strict | Kit::Always))                               \
    F(int, m_M, "M", Kit::Value(0))

class Dictionary_MinimumBitDepth : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_MinimumBitDepth, DictionaryBase, CORVANTA_FIELDS_Dictionary_MinimumBitDepth,
                         Kit::TypeName("MinBitDepth"))

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    // A monitor of 0 given by the file is written back.
    bool m_MGiven = false;
};

using Dictionary_MinimumBitDepthPtr = Dictionary_MinimumBitDepth::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
