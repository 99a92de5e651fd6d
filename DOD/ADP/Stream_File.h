#pragma once
// An embedded file stream: the content of a file carried inside the
// document as the stream's data, its media type and its parameters. /Type,
// when present, must be /EmbeddedFile; it is always written.

#include "DOD/ADP/Dictionary_EmbeddedFileParameter.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/StreamBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_File(F)                                                                                 \
    F(NamePtr, subtype, "Subtype", Kit::Ref())                                                                         \
    F(Dictionary_EmbeddedFileParameterPtr, params, "Params", Kit::Ref())

class Stream_File : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_File, StreamBase, CORVANTA_FIELDS_Stream_File, Kit::TypeName("EmbeddedFile"))
};

using Stream_FilePtr = Stream_File::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
