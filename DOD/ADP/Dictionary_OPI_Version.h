#pragma once
// The OPI entry of an image or form: the OPI dictionary of each version, both
// bound unread when given by reference.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_OPI_1_3.h"
#include "DOD/ADP/Dictionary_OPI_2_0.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OPI_Version(F)                                                                      \
    F(Dictionary_OPI_1_3Ptr, m_OPI_1_3, "1.3", Kit::Ref())                                                             \
    F(Dictionary_OPI_2_0Ptr, m_OPI_2_0, "2.0", Kit::Ref())

class Dictionary_OPI_Version : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OPI_Version, DictionaryBase, CORVANTA_FIELDS_Dictionary_OPI_Version)
};

using Dictionary_OPI_VersionPtr = Dictionary_OPI_Version::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
