#include "DOD/COS/DocumentFilters.h"

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace COS {
namespace DocumentFilters {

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

void Decode(Kind kind, Object& stream, const ConstObjectPtr& parameters, const IndirectObjectSource* document)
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
        Filter::PredictorDecode(data, parameters, document);
        return;
    case Kind::Flate:
        Filter::FlateDecode(data);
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
    case Kind::JPX:
        // The JBIG2 and JPEG 2000 codecs are not part of the filter set yet.
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    case Kind::Crypt:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    case Kind::Unknown:
        break;
    }
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

} // namespace DocumentFilters
} // namespace COS
} // namespace DOD
} // namespace Corvanta
