#pragma once
// An explicit destination: the array that names a page and how to show it.
// The array is kept as read and written back unchanged.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Destination : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Destination>;

    // The destination array as read (null for a new destination).
    COS::ObjectPtr Raw;

    Destination() : CommonProperties(PRIORITY_STRUCTURE) {}
    // ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX unless it is an
    // array.
    Destination(Document& document, const COS::ConstObjectPtr& object);
    ~Destination() override = default;

    // Takes an array (a reference: bound, and with check read first as a
    // skeleton and taken only when it is an array).
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

    // The array as read; a new destination writes an empty array.
    COS::ObjectPtr SaveSerialize() const override;
};

using DestinationPtr = Destination::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
