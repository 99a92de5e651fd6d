#pragma once
// A typed PDF integer.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Integer : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Integer>;

    long long Value = 0;

    Integer() : CommonProperties(PRIORITY_SCALAR) {}
    explicit Integer(long long value) : CommonProperties(PRIORITY_SCALAR), Value(value) {}
    // ERR_PDF_SYNTAX unless the raw object is a number. An integral real
    // ("90.0") is that integer; other reals are truncated toward zero.
    Integer(Document& document, const COS::ConstObjectPtr& object);
    ~Integer() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    COS::ObjectPtr SaveSerialize() const override;

    bool SetValue(long long value)
    {
        Value = value;
        return true;
    }
};

using IntegerPtr = Integer::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
