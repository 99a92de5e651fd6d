#pragma once
// The JBIG2 filter: bilevel images coded by JBIG2 in the form PDF embeds
// (one page per stream, segments shared between pages in an optional
// globals stream), through the imaging kit's codec.
//
// Bilevel data: one bit per pixel, 0 black, rows of ceil(width / 8) bytes
// from the top. Both functions follow the convention of the other filters
// (Filter.h): the data string is replaced, and left as it was on failure.

#include "DOD/COS/Filter/FilterParams.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

// What the JBIG2 decoder needs of the file engine beyond reading objects:
// decoding a whole stream (the globals) through its own filter chain. The
// data of `stream` holds the decoded bytes afterwards, and its "Filter" and
// decode-parameter entries are gone.
class StreamDecodingSource {
public:
    virtual ~StreamDecodingSource() = default;
    virtual bool DecodeIndirectObject(Object& stream) const = 0;

protected:
    StreamDecodingSource() = default;
    StreamDecodingSource(const StreamDecodingSource&) = default;
    StreamDecodingSource& operator=(const StreamDecodingSource&) = default;
};

// Codes `width` x `height` pixels losslessly as a generic region.
// `bitsPerComponent` takes part only in the size check: data holding fewer
// than width x height x bitsPerComponent bits is ERR_PDF_OBJECT_DAMAGED; a
// row reaching beyond the data is ERR_WRONG_PARAM. Any codec failure is
// ERR_NOT_INITIALIZED. `decodeParms` is left alone (no globals are made).
void JBIG2Encode(Std::String& data, ObjectPtr& decodeParms, const std::uint32_t width, const std::uint32_t height,
                 const std::uint8_t bitsPerComponent);

// Decodes the page. "JBIG2Globals" of the decode parameters must be an
// indirect reference to a stream (else ERR_PDF_STRUCTURE) and needs the
// document (else ERR_PDF_SYNTAX); the globals are decoded through their own
// filters and put in front of the page's segments. A document that cannot
// decode streams (no StreamDecodingSource) serves only globals stored
// without filters (ERR_PDF_UNSUPPORTED_FEATURE otherwise).
// Failures: no data ERR_NOT_ENOUGH_MEMORY; not exactly one page or a codec
// failure ERR_PDF_STREAM_CORRUPTED; regions the decoder lacks
// ERR_INCONSISTENCY; a page beyond the output limit ERR_NOT_ENOUGH_MEMORY;
// a page larger than 16 MiB and than twice what its regions paint
// ERR_PDF_STREAM_CORRUPTED; a decode stopped by the caller's abort check
// (AbortCheck.h) ERR_ABORTED. Segments that claim more than their data can
// hold are left out (see the imaging kit's JBIG2 codec).
void JBIG2Decode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document);

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
