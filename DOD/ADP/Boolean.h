#pragma once
// A typed PDF boolean.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Boolean : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Boolean>;

    Boolean() : CommonProperties(PRIORITY_SCALAR) {}
    explicit Boolean(bool value) : CommonProperties(PRIORITY_SCALAR), m_value(value) {}
    // ERR_PDF_SYNTAX unless the raw object is a boolean.
    Boolean(Document& document, const COS::ConstObjectPtr& object);
    ~Boolean() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

    COS::ObjectPtr SaveSerialize() const override;

    bool Get() const { return m_value; }
    void Set(bool value) { m_value = value; }

private:
    bool m_value = false;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
