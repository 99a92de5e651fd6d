#pragma once
// The related-files arrays of a file spec, one per file-name key.
// Each array lists a file name followed by the embedded file stream that
// holds it; the elements are held one by one in file order, each a string or
// a stream, and an element of another kind is kept as read in its place.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// A related-files array: file names and the embedded file streams that hold them.
using RelatedFilesArray = Array2<StringPtr, Stream_FilePtr>;

#define CORVANTA_FIELDS_Dictionary_RelatedFiles(F)                                                                     \
    F(RelatedFilesArray::Ptr, m_F, "F", Kit::Ref())                                                                    \
    F(RelatedFilesArray::Ptr, m_UF, "UF", Kit::Ref())                                                                  \
    F(RelatedFilesArray::Ptr, m_DOS, "DOS", Kit::Ref())                                                                \
    F(RelatedFilesArray::Ptr, m_Mac, "Mac", Kit::Ref())                                                                \
    F(RelatedFilesArray::Ptr, m_Unix, "Unix", Kit::Ref())

class Dictionary_RelatedFiles : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_RelatedFiles, DictionaryBase, CORVANTA_FIELDS_Dictionary_RelatedFiles)
};

using Dictionary_RelatedFilesPtr = Dictionary_RelatedFiles::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
