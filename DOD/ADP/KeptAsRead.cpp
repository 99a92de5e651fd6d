/*
 * Compares, key by key, what a hand-read class was given with what its members write, and stores
 * the differences for saving to merge back.
 */
#include "DOD/ADP/KeptAsRead.h"

#include "DOD/ADP/StreamBase.h"
#include "DOD/COS/Object.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

void KeepUnreproduced(const COS::Dictionary& raw, const COS::Dictionary& modelled, bool stream, Kit::RawEntries& kept)
{
    for (std::size_t i = 0; i < raw.Size(); ++i) {
        const COS::Dictionary::DicItem& item = raw[i];
        if (!item.object || (stream && StreamBase::IsStorageKey(item.key)))
            continue;
        const COS::ConstObjectPtr written = modelled.Get(item.key);
        if (written && *written == *item.object)
            continue;
        kept.entries.Set(item.key, std::make_shared<COS::Object>(*item.object));
        // NoteRefused appends without looking for duplicates, so an earlier record of the key
        // stands.
        if (!kept.IsRefused(item.key))
            kept.NoteRefused(item.key, written);
    }
}

void WriteKept(const Kit::RawEntries& kept, COS::Dictionary& out)
{
    // RestoreRefused replaces values already in `out`; WriteTo fills only absent keys, so a member
    // changed to another value survives both.
    kept.RestoreRefused(out);
    kept.WriteTo(out);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
