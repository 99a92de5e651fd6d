#include "DOD/ADP/Dictionary_CollectionSchema.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CollectionSchema, DictionaryBase)

void Dictionary_CollectionSchema::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    // "Type" takes part: a name is no field.
    m_Fields.Fill(document, object, false, true);
    m_Fields.Unmodelled.entries.Clear();
    for (const auto& field : m_Fields.Entries)
        taken.Add(field.first);
}

void Dictionary_CollectionSchema::OnSave(COS::Object& out) const
{
    out.dictionary.Reserve(out.dictionary.Size() + m_Fields.Entries.size() + Unmodelled.entries.Size());
    for (const auto& field : m_Fields.Entries)
        Serialize(out, field.first, field.second);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
