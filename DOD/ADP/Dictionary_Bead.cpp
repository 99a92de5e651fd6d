#include "DOD/ADP/Dictionary_Bead.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Bead, DictionaryBase)

void Dictionary_Bead::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::ConstObjectPtr value = object->dictionary.Get("R");
    if (!value)
        return;
    taken.Add("R");
    std::array<double, 4> places{};
    bool read = false;
    try {
        read = GetArrayOfDouble(document, value, places.data(), places.size(), false);
    } catch (const Error& error) {
        if (!Kit::IsDamage(error.Code()))
            throw;
    }
    if (read)
        m_R = places;
    else
        m_keptR = std::make_shared<COS::Object>(*value);
}

void Dictionary_Bead::OnSave(COS::Object& out) const
{
    if (m_keptR && m_R == std::array<double, 4>{})
        out.dictionary.Set("R", std::make_shared<COS::Object>(*m_keptR));
    else
        out.dictionary.Set("R", MakeArrayOfDouble(m_R.data(), m_R.size()));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
