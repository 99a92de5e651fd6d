#pragma once
// The base of the typed strings.

#include "DOD/ADP/CommonProperties.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class StringBase : public CommonProperties {
public:
    StringBase() : CommonProperties(PRIORITY_STRUCTURE) {}
    // ERR_PDF_SYNTAX unless the raw object is a string.
    StringBase(Document& document, const COS::ConstObjectPtr& object);
    ~StringBase() override = default;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
