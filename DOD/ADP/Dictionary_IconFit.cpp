#include "DOD/ADP/Dictionary_IconFit.h"

#include "DOD/ADP/Kit/KeyOrder.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_IconFit, DictionaryBase)

void Dictionary_IconFit::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    if (const COS::ConstObjectPtr a = object->dictionary.Get("A")) {
        double values[2];
        if (GetArrayOfDouble(document, a, values, 2, false) && values[0] >= 0 && values[0] <= 1 && values[1] >= 0 &&
            values[1] <= 1) {
            m_A[0] = values[0];
            m_A[1] = values[1];
            taken.Add("A");
        }
    }
    if (const COS::ConstObjectPtr fb = object->dictionary.Get("FB")) {
        if (GetBoolean(document, fb, m_FB, false))
            taken.Add("FB");
    }
}

void Dictionary_IconFit::OnSave(COS::Object& out) const
{
    if (m_A[0] != 0.5 || m_A[1] != 0.5)
        out.dictionary.Set("A", MakeArrayOfDouble(m_A, 2));
    if (m_FB)
        out.dictionary.Set("FB", MakeBoolean(true));
    Kit::OrderKeys(out.dictionary, {"SW", "S", "A", "FB"});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
