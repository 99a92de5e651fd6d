#pragma once
// The embedded files of a file spec ("EF"): one embedded file
// stream per form of the file's name. A stream is written as a reference
// only: a new one is added to the document before this dictionary is saved.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream_File.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_EmbeddedFileStreams(F)                                                              \
    F(Stream_FilePtr, m_F, "F", Kit::Ref())                                                                            \
    F(Stream_FilePtr, m_UF, "UF", Kit::Ref())                                                                          \
    F(Stream_FilePtr, m_DOS, "DOS", Kit::Ref())                                                                        \
    F(Stream_FilePtr, m_Mac, "Mac", Kit::Ref())                                                                        \
    F(Stream_FilePtr, m_Unix, "Unix", Kit::Ref())

class Dictionary_EmbeddedFileStreams : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_EmbeddedFileStreams, DictionaryBase, CORVANTA_FIELDS_Dictionary_EmbeddedFileStreams)
};

using Dictionary_EmbeddedFileStreamsPtr = Dictionary_EmbeddedFileStreams::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
