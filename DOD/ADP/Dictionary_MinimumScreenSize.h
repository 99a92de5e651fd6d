#pragma once
// The minimum screen size a media rendition asks for ("V", width and height
// in pixels), on a given monitor ("M", 0 when absent; written when not 0 or
// when the file gave it). /Type, when present, must be /MinScreenSize; it is
// always written. "V" must be present; a "V" that is no array, a size
// element that is no integer and an "M" that is no 32-bit integer are kept
// as read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MinimumScreenSize(F)                                                                \
    F(Array<IntegerPtr>::Ptr, m_V, "V", Kit::Ref())                                                                    \
    F(int, m_M, "M", Kit::Value(0))

class Dictionary_MinimumScreenSize : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_MinimumScreenSize, DictionaryBase, CORVANTA_FIELDS_Dictionary_MinimumScreenSize,
                         Kit::TypeName("MinScreenSize"))

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    // A monitor of 0 given by the file is written back.
    bool m_MGiven = false;
};

using Dictionary_MinimumScreenSizePtr = Dictionary_MinimumScreenSize::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
