/*
 * Holds copies of dictionary entries that the typed members do not reproduce and merges them into
 * a dictionary being saved. Keys never modelled need only Keep and WriteTo. A refused key also has
 * a record of what its members wrote after loading, which RestoreRefused compares with what they
 * write now.
 */
#include "DOD/ADP/Kit/RawEntries.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

void RawEntries::Keep(const COS::Dictionary& raw, const std::function<bool(const Std::String&)>& taken)
{
    for (std::size_t i = 0; i < raw.Size(); ++i) {
        const COS::Dictionary::DicItem& item = raw[i];
        if (item.object && !taken(item.key))
            entries.Set(item.key, std::make_shared<COS::Object>(*item.object));
    }
}

void RawEntries::WriteTo(COS::Dictionary& out) const
{
    for (std::size_t i = 0; i < entries.Size(); ++i) {
        const COS::Dictionary::DicItem& item = entries[i];
        if (item.object && !out.Get(item.key))
            out.Set(item.key, std::make_shared<COS::Object>(*item.object));
    }
}

// Appends without a check; callers ask IsRefused first to keep one record per key.
void RawEntries::NoteRefused(const Std::String& key, const COS::ConstObjectPtr& written)
{
    m_refused.push_back(Refused{key, written ? std::make_shared<COS::Object>(*written) : COS::ObjectPtr()});
}

bool RawEntries::IsRefused(const Std::String& key) const
{
    for (const Refused& refused : m_refused)
        if (refused.key == key)
            return true;
    return false;
}

void RawEntries::RestoreRefused(COS::Dictionary& out) const
{
    for (const Refused& refused : m_refused) {
        const COS::ConstObjectPtr kept = entries.Get(refused.key);
        const COS::ConstObjectPtr now = out.Get(refused.key);
        // Nothing written: WriteTo adds the kept value after the modelled keys.
        if (!kept || !now || !refused.written || !(*now == *refused.written))
            continue;
        out.Set(refused.key, std::make_shared<COS::Object>(*kept));
    }
}

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
