/*
 * Moves the entries that convert to application data into a name-keyed map on load, and writes
 * that map back on save.
 */
#include "DOD/ADP/Dictionary_PagePiece.h"

#include "DOD/ADP/Array.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PagePiece, DictionaryBase)

void Dictionary_PagePiece::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;
    for (std::size_t i = 0; i < raw.Size(); ++i) {
        const COS::Dictionary::DicItem& item = raw[i];
        if (!item.object)
            continue;
        Dictionary_ApplicationDataPtr data =
            Detail::CreateElement<Dictionary_ApplicationDataPtr>(document, item.object, false);
        // Skipping taken.Add leaves the key unclaimed, so its raw value is kept.
        if (data.IsEmpty())
            continue;
        m_Applications[item.key] = data;
        taken.Add(item.key);
    }
}

void Dictionary_PagePiece::OnSave(COS::Object& out) const
{
    // std::map iterates in key order, so the file's own entry order is not preserved.
    for (const auto& entry : m_Applications)
        Serialize(out, entry.first, entry.second);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
