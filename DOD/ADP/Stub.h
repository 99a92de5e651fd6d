#pragma once
// An entry kept as an untyped raw value, for entries the typed model does
// not interpret (application data, usage details, visibility expressions).

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Stub : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Stub>;

    // The stub's own copy; empty in a default-constructed stub.
    COS::ObjectPtr Object;

    Stub() : CommonProperties(PRIORITY_LARGE) {}
    // A copy of any raw object (a reference object included).
    Stub(Document& document, const COS::ConstObjectPtr& object);
    ~Stub() override = default;

    // A reference is bound unread, whatever `check` says; any other object
    // is copied into a new direct stub.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    // A copy of the kept object; ERR_INCONSISTENCY when there is none.
    COS::ObjectPtr SaveSerialize() const override;
};

using StubPtr = Stub::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
