#pragma once
// The related-files arrays of an embedded file specification.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_RelatedFiles(F)

class Dictionary_RelatedFiles : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_RelatedFiles, DictionaryBase, CORVANTA_FIELDS_Dictionary_RelatedFiles)
};

using Dictionary_RelatedFilesPtr = Dictionary_RelatedFiles::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
