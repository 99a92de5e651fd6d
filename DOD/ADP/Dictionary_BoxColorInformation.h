#pragma once
// The box colour information of a page: the styles of its crop, bleed, trim
// and art boxes.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_BoxStyle.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_BoxColorInformation(F)                                                              \
    F(Dictionary_BoxStylePtr, m_CropBox, "CropBox", Kit::Ref())                                                        \
    F(Dictionary_BoxStylePtr, m_BleedBox, "BleedBox", Kit::Ref())                                                      \
    F(Dictionary_BoxStylePtr, m_TrimBox, "TrimBox", Kit::Ref())                                                        \
    F(Dictionary_BoxStylePtr, m_ArtBox, "ArtBox", Kit::Ref())

class Dictionary_BoxColorInformation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_BoxColorInformation, DictionaryBase, CORVANTA_FIELDS_Dictionary_BoxColorInformation)
};

using Dictionary_BoxColorInformationPtr = Dictionary_BoxColorInformation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
