/*
 * Turns a stream's filter name into a Kind and undoes that one filter on the stream's data in
 * place. FromName only classifies; Decode does the work and raises the errors, so an unrecognised
 * name fails there and not at lookup. The filters share stream.value as both input and output.
 * JBIG2 alone also needs the decoder callback, which reaches it through a small adapter around the
 * document.
 */
#include "DOD/COS/DocumentFilters.h"

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/COS/Filter/JPXFilter.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace COS {
namespace DocumentFilters {

namespace {

// The document as the JBIG2 filter asks for it: reading objects, and
// decoding the globals stream through its own filter chain.
class DecodingDocument : public IndirectObjectSource, public Filter::StreamDecodingSource {
public:
    DecodingDocument(const IndirectObjectSource& document, const StreamDecoder& decoder)
        : m_document(document), m_decoder(decoder)
    {
    }
    ObjectPtr ReadIndirectObject(ObjectNumber objNum, GenerationNumber genNum) const override
    {
        return m_document.ReadIndirectObject(objNum, genNum);
    }
    bool DecodeIndirectObject(Object& stream) const override { return m_decoder(stream); }

private:
    // Both members are references, so the adapter must not outlive the arguments of the Decode
    // call that builds it.
    const IndirectObjectSource& m_document;
    const StreamDecoder& m_decoder;
};

} // namespace

Kind FromName(const Std::String& name, bool shortNames)
{
    if (IsCSNameASCIIHex(name, shortNames))
        return Kind::ASCIIHex;
    if (IsCSNameASCII85(name, shortNames))
        return Kind::ASCII85;
    if (IsCSNameLZW(name, shortNames))
        return Kind::LZW;
    if (IsCSNameFlate(name, shortNames))
        return Kind::Flate;
    if (IsCSNameRunLength(name, shortNames))
        return Kind::RunLength;
    if (IsCSNameCCITTFax(name, shortNames))
        return Kind::CCITTFax;
    // shortNames has no bearing on this name, nor on JPX and Crypt below.
    if (IsCSNameJBIG2(name))
        return Kind::JBIG2;
    if (IsCSNameDCT(name, shortNames))
        return Kind::DCT;
    if (IsCSNameJPX(name))
        return Kind::JPX;
    if (IsCSNameCrypt(name))
        return Kind::Crypt;
    return Kind::Unknown;
}

void Decode(Kind kind, Object& stream, const ConstObjectPtr& parameters, const IndirectObjectSource* document,
            const StreamDecoder& decoder, bool strict)
{
    Std::String& data = stream.value;
    switch (kind) {
    case Kind::ASCIIHex:
        Filter::ASCIIHexDecode(data);
        return;
    case Kind::ASCII85:
        Filter::ASCII85Decode(data);
        return;
    case Kind::LZW:
        Filter::LZWDecode(data, parameters, document);
        // The predictor works on the decompressed bytes, so it must come second; both steps read
        // the same parameters.
        Filter::PredictorDecode(data, parameters, document);
        return;
    case Kind::Flate:
        // Only this filter receives strict; for the other kinds the flag changes nothing.
        Filter::FlateDecode(data, strict);
        Filter::PredictorDecode(data, parameters, document);
        return;
    case Kind::RunLength:
        Filter::RunLengthDecode(data);
        return;
    case Kind::CCITTFax:
        Filter::CCITTFaxDecode(data, stream, parameters, document);
        return;
    case Kind::DCT:
        Filter::DCTDecode(data, stream, parameters, document);
        return;
    case Kind::JBIG2:
        // The adapter binds a reference, so a null document cannot be wrapped and is passed on as
        // null. An empty decoder would throw std::bad_function_call, but only once the filter asks
        // for a stream to be decoded.
        if (document) {
            const DecodingDocument decoding(*document, decoder);
            Filter::JBIG2Decode(data, parameters, &decoding);
        } else {
            Filter::JBIG2Decode(data, parameters, nullptr);
        }
        return;
    case Kind::JPX:
        Filter::JPXDecode(data, stream, document);
        return;
    case Kind::Crypt:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    case Kind::Unknown:
        break;
    }
    // Reached through the break of Unknown, or by a value outside the enumerators; the other cases
    // return or throw.
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace DocumentFilters
} // namespace COS
} // namespace DOD
} // namespace Corvanta
