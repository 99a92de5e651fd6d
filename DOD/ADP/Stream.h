#pragma once
// The generic typed stream, for values that are streams without a class of
// their own (an Indexed colour table, ...): its decoded data, and every
// dictionary entry kept as it was read.

#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/StreamBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream(F)

class Stream : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream, StreamBase, CORVANTA_FIELDS_Stream)
};

using StreamPtr = Stream::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
