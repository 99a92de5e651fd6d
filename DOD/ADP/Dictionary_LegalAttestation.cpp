/*
 * Lets the six graphics-state counters be read from either of two spellings. The field list binds
 * the long keys, and OnLoad fills the same members from the short ones through a table of member
 * pointers.
 */
#include "DOD/ADP/Dictionary_LegalAttestation.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_LegalAttestation, DictionaryBase)

void Dictionary_LegalAttestation::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const struct {
        const char* shortName;
        const char* longName;
        IntegerPtr Dictionary_LegalAttestation::*member;
    } counters[] = {
        {"OP", "DevDepGS_OP", &Dictionary_LegalAttestation::m_DevDepGS_OP},
        {"HT", "DevDepGS_HT", &Dictionary_LegalAttestation::m_DevDepGS_HT},
        {"TR", "DevDepGS_TR", &Dictionary_LegalAttestation::m_DevDepGS_TR},
        {"UCR", "DevDepGS_UCR", &Dictionary_LegalAttestation::m_DevDepGS_UCR},
        {"BG", "DevDepGS_BG", &Dictionary_LegalAttestation::m_DevDepGS_BG},
        {"FL", "DevDepGS_FL", &Dictionary_LegalAttestation::m_DevDepGS_FL},
    };
    for (const auto& counter : counters) {
        const COS::ConstObjectPtr value = object->dictionary.Get(counter.shortName);
        // The long key wins by being present, whatever its value: with "OP" 3 beside "DevDepGS_OP"
        // 5, "OP" is skipped and stays out of taken.
        if (!value || object->dictionary.Get(counter.longName))
            continue;
        IntegerPtr& member = this->*counter.member;
        member = Kit::UnlessDamaged([&] { return Integer::Create(document, value, false); });
        // An empty member means the value gave no integer, so its key is not claimed.
        if (!member.IsEmpty())
            taken.Add(counter.shortName);
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
