#pragma once
// The stream filters as the file engine applies them while decoding, chosen
// by name. Kept apart from the filters' own header, which names the
// document only by the interface it reads objects through.

#include "DOD/COS/IndirectObjectSource.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <functional>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace DocumentFilters {

enum class Kind {
    ASCIIHex,
    ASCII85,
    LZW,
    Flate,
    RunLength,
    CCITTFax,
    JBIG2,
    DCT,
    JPX,
    Crypt,
    Unknown,
};

// The filter a /Filter name means; the short names of inline images only
// when `shortNames` is set.
Kind FromName(const Std::String& name, bool shortNames);

// Decodes a whole stream through its own filter chain (the document's
// DecodeIndirectObject), for filters that read further streams.
using StreamDecoder = std::function<bool(Object&)>;

// Applies one decoding filter to `stream`'s data (a stream object), with its
// decode parameters (may be empty). LZW and Flate are followed by the
// predictor. A Crypt filter gives ERR_INCONSISTENCY, an unknown one
// ERR_PDF_SYNTAX. `strict` makes damage that a tolerant read gets past
// (Flate data broken part-way) an error.
void Decode(Kind kind, Object& stream, const ConstObjectPtr& parameters, const IndirectObjectSource* document,
            const StreamDecoder& decoder, bool strict = false);

} // namespace DocumentFilters
} // namespace COS
} // namespace DOD
} // namespace Corvanta
