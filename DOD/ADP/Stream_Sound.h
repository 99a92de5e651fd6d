#pragma once
// A sound object: the samples as the stream's data, described by its
// dictionary. No key is required and no default is filled in: an absent key
// leaves its member empty and is not written.

#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/StreamBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_Sound(F)                                                                                \
    F(NumberPtr, samplingRate, "R", Kit::Ref())                                                                        \
    F(IntegerPtr, channels, "C", Kit::Ref())                                                                           \
    F(IntegerPtr, bitsPerSample, "B", Kit::Ref())                                                                      \
    F(NamePtr, encodingFormat, "E", Kit::Ref())                                                                        \
    F(NamePtr, compressionFormat, "CO", Kit::Ref())

class Stream_Sound : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_Sound, StreamBase, CORVANTA_FIELDS_Stream_Sound, Kit::TypeName("Sound"))
};

using Stream_SoundPtr = Stream_Sound::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
