#pragma once
// Whether an inline image can be written so that reading finds its data
// again. Binary data of unknown length that hold an "EI" with white space on
// both sides (or data of a known length holding one before their end) end
// early whatever stands around them; reading never produces such data, but
// an encoder can by chance. The writer refuses them, and the codec that
// compresses new images wraps them in ASCII85 instead.

#include "DOD/COS/Dictionary.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Content {

// `dict` is the image dictionary, `data` the bytes between "ID" and "EI" as
// the operator holds them. True as well for a filter entry of a wrong type,
// which the writer refuses for that reason.
bool InlineImageDataFrames(const Dictionary& dict, const Std::String& data);

} // namespace Content
} // namespace COS
} // namespace DOD
} // namespace Corvanta
