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

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
