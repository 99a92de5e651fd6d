#pragma once
// The OPI dictionary of an image or form, keyed by OPI version.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OPI_Version(F)

class Dictionary_OPI_Version : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OPI_Version, DictionaryBase, CORVANTA_FIELDS_Dictionary_OPI_Version)
};

using Dictionary_OPI_VersionPtr = Dictionary_OPI_Version::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
