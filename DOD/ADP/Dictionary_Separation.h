#pragma once
// A page's separation information (/SeparationInfo): the pages that belong
// to the same separated page, the colorant of this separation (a name or a
// string, one member each) and its colour space. The pages are bound
// unread.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Page;

#define CORVANTA_FIELDS_Dictionary_Separation(F)                                                                       \
    F(Array<Memory::SwapablePtr<Dictionary_Page>>::Ptr, m_Pages, "Pages", Kit::Ref())                                  \
    F(NamePtr, m_DeviceColorantName, "DeviceColorant", Kit::Ref(Kit::Check))                                           \
    F(StringPtr, m_DeviceColorantString, "DeviceColorant", Kit::Ref(Kit::Check))                                       \
    F(ColorSpacePtr, m_ColorSpace, "ColorSpace", Kit::Ref())

class Dictionary_Separation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Separation, DictionaryBase, CORVANTA_FIELDS_Dictionary_Separation)
};

using Dictionary_SeparationPtr = Dictionary_Separation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
