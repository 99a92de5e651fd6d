#pragma once
// A typed PDF name, held without its slash.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Name : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Name>;

    Std::String Value;

    Name() : CommonProperties(PRIORITY_SCALAR) {}
    explicit Name(const Std::String& value) : CommonProperties(PRIORITY_SCALAR), Value(value) {}
    // ERR_PDF_SYNTAX unless the raw object is a name.
    Name(Document& document, const COS::ConstObjectPtr& object);
    ~Name() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    // ERR_WRONG_PARAM for a name holding a zero byte.
    COS::ObjectPtr SaveSerialize() const override;

    bool SetValue(const Std::String& value)
    {
        Value = value;
        return true;
    }
};

using NamePtr = Name::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
