#pragma once
// A PostScript XObject (/Subtype /PS, required): PostScript code as the
// stream's data, optionally with LanguageLevel 1 code in a second stream
// under "Level1". Nothing in the system runs the code; it is loaded, saved
// and carried along. A "Level1" that is no stream is kept as read.

#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/StreamBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_XObject_PostScript(F) F(StreamPtr, level1, "Level1", Kit::Ref())

class Stream_XObject_PostScript : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_XObject_PostScript, StreamBase, CORVANTA_FIELDS_Stream_XObject_PostScript,
                         Kit::XObjectType(), Kit::NameCheck("Subtype", "PS", true))
};

using Stream_XObject_PostScriptPtr = Stream_XObject_PostScript::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
