#pragma once
// A file spec: the file's name in its portable, Unicode and
// platform forms (held as the bytes the file gives; nothing here opens a
// path), its identifier, the volatile flag, the embedded files, related files
// and description. /Type, when present, must be /Filespec; it is always
// written, and so is "V". A file spec given as a string is not
// taken by Create; its holders keep such a value as read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"
#include "DOD/ADP/Dictionary_RelatedFiles.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_FileSpecification(F)                                                                \
    F(NamePtr, m_FS, "FS", Kit::Ref())                                                                                 \
    F(StringPtr, m_F, "F", Kit::Ref())                                                                                 \
    F(TextStringPtr, m_UF, "UF", Kit::Ref())                                                                           \
    F(ByteString::Ptr, m_DOS, "DOS", Kit::Ref())                                                                       \
    F(ByteString::Ptr, m_Mac, "Mac", Kit::Ref())                                                                       \
    F(ByteString::Ptr, m_Unix, "Unix", Kit::Ref())                                                                     \
    F(Array<ByteString::Ptr>::Ptr, m_ID, "ID", Kit::Ref())                                                             \
    F(bool, m_V, "V", Kit::Value(false, Kit::Always))                                                                  \
    F(Dictionary_EmbeddedFileStreamsPtr, m_EF, "EF", Kit::Ref())                                                       \
    F(Dictionary_RelatedFilesPtr, m_RF, "RF", Kit::Ref())                                                              \
    F(TextStringPtr, m_Desc, "Desc", Kit::Ref())

class Dictionary_FileSpecification : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_FileSpecification, DictionaryBase, CORVANTA_FIELDS_Dictionary_FileSpecification,
                         Kit::TypeName("Filespec"))
};

using Dictionary_FileSpecificationPtr = Dictionary_FileSpecification::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
