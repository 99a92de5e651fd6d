#pragma once
// The base of every typed array.

#include "DOD/ADP/CommonProperties.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class ArrayBase : public CommonProperties {
public:
    ArrayBase() : CommonProperties(PRIORITY_STRUCTURE) {}
    // ERR_WRONG_PARAM unless the raw object is an array.
    ArrayBase(Document& document, const COS::ConstObjectPtr& object);
    ~ArrayBase() override = default;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
