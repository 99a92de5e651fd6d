#pragma once
// The base of every typed dictionary. It keeps the entries its class does
// not model (Unmodelled), which the class writes back after its own keys.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Kit/RawEntries.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class DictionaryBase : public CommonProperties {
public:
    Kit::RawEntries Unmodelled;

    DictionaryBase() : CommonProperties(PRIORITY_STRUCTURE) {}
    // ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX unless it is a
    // dictionary (a stream is refused too).
    DictionaryBase(Document& document, const COS::ConstObjectPtr& object);
    ~DictionaryBase() override = default;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
