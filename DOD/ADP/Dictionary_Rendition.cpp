#include "DOD/ADP/Dictionary_Rendition.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Rendition, DictionaryBase)

namespace {

// The member's Create on the value of `key`; the key counts as taken only
// when the member holds something, so a refused value is kept as read.
template <typename P>
void ReadKey(Document& document, const COS::Dictionary& raw, const char* key, P& member, Kit::KeySet& taken)
{
    const COS::ConstObjectPtr value = raw.Get(key);
    if (value && Kit::Detail::Read(document, value, member, Kit::Ref()))
        taken.Add(key);
}

} // namespace

void Dictionary_Rendition::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;
    if (m_Subtype == SELECTOR) {
        if (!raw.Get("R"))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        ReadKey(document, raw, "R", m_R, taken);
        return;
    }
    ReadKey(document, raw, "C", m_C, taken);
    ReadKey(document, raw, "P", m_P, taken);
    ReadKey(document, raw, "SP", m_SP, taken);
}

void Dictionary_Rendition::OnSave(COS::Object& out) const
{
    if (m_Subtype == SELECTOR) {
        Serialize(out, "R", m_R);
    } else {
        Serialize(out, "C", m_C);
        Serialize(out, "P", m_P);
        Serialize(out, "SP", m_SP);
    }
    Serialize(out, "N", m_N);
    Serialize(out, "MH", m_MH);
    Serialize(out, "BE", m_BE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
