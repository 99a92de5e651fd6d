#pragma once
// A font's /ToUnicode stream: the CMap program that maps character codes to
// Unicode, as the stream's data, which the font layer parses. /Type, when
// present, must be /CMap; it is written on every save. /UseCMap is taken
// when it gives another ToUnicode stream (never followed here); any other
// value, such as the name of a predefined CMap, is written back as read.

#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/StreamBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Stream_Font_ToUnicode;

#define CORVANTA_FIELDS_Stream_Font_ToUnicode(F)                                                                       \
    F(Memory::SwapablePtr<Stream_Font_ToUnicode>, useCMap, "UseCMap", Kit::Ref(Kit::Check))

class Stream_Font_ToUnicode : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_Font_ToUnicode, StreamBase, CORVANTA_FIELDS_Stream_Font_ToUnicode,
                         Kit::TypeName("CMap"))
};

using Stream_Font_ToUnicodePtr = Stream_Font_ToUnicode::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
