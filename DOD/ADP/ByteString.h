#pragma once
// A typed PDF string of raw bytes, zero bytes included.

#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/StringBase.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class ByteString : public StringBase {
public:
    using Ptr = Memory::SwapablePtr<ByteString>;

    ByteString() = default;
    explicit ByteString(Std::String bytes) : m_bytes(std::move(bytes)) {}
    // ERR_PDF_SYNTAX unless the raw object is a string.
    ByteString(Document& document, const COS::ConstObjectPtr& object);
    ~ByteString() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

    COS::ObjectPtr SaveSerialize() const override;

    const Std::String& Get() const { return m_bytes; }
    void Set(Std::String bytes) { m_bytes = std::move(bytes); }

private:
    Std::String m_bytes;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
