#pragma once
// The base of every typed stream: the stream's data (decoded, as the
// document hands it over) and the dictionary entries its class does not
// model. The entries that describe the stored form (/Length, /Filter,
// /DecodeParms, /DL) are not kept: saving decides them anew.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Kit/RawEntries.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class StreamBase : public CommonProperties {
public:
    Std::String Data;
    Kit::RawEntries Unmodelled;

    StreamBase() : CommonProperties(PRIORITY_LARGE) {}
    // ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX unless it is a stream.
    StreamBase(Document& document, const COS::ConstObjectPtr& object);
    ~StreamBase() override = default;

    // A new stream with an empty dictionary and Data.
    COS::ObjectPtr SaveSerialize() const override;

    // Whether `key` describes the stored form of a stream, and is therefore
    // never kept as an unmodelled entry.
    static bool IsStorageKey(const Std::String& key);
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
