#pragma once
// A key a class reads by hand (outside its key list) into a plain member,
// kept in the form the file gave it: a value given by reference, or one the
// member could not take (of another kind, damaged, out of range), is written
// back as read for as long as the member holds what the load left in it. A
// changed member is written instead.

#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

namespace Detail {
template <typename V> bool SameValue(const V& a, const V& b)
{
    return a == b;
}
// Typed references are the same when they share their record.
template <typename T>
bool SameValue(const std::vector<Memory::SwapablePtr<T>>& a, const std::vector<Memory::SwapablePtr<T>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].GetRef() != b[i].GetRef())
            return false;
    return true;
}
} // namespace Detail

template <typename V> class KeptValue {
public:
    // Notes what the load found: the file's value, whether the member took
    // it, and the member as the load left it.
    void Note(const COS::ConstObjectPtr& value, bool read, const V& member)
    {
        m_present = true;
        m_loaded = member;
        if (!read || value->type == COS::OBJ_REFERENCE)
            m_raw = std::make_shared<COS::Object>(*value);
    }

    // Whether the file had the key.
    bool Present() const { return m_present; }

    // The value to write for `member`: the file's while the member is
    // unchanged and the value was kept, else `make(member)` when `write`,
    // else nothing.
    template <typename Make> COS::ObjectPtr Form(const V& member, bool write, Make make) const
    {
        if (m_raw && Detail::SameValue(member, m_loaded))
            return std::make_shared<COS::Object>(*m_raw);
        return write ? make(member) : COS::ObjectPtr();
    }

private:
    bool m_present = false;
    V m_loaded{};
    COS::ObjectPtr m_raw;
};

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
