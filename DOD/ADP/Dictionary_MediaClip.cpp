/*
 * Loads and saves the keys of a media clip that depend on its kind. Both methods branch on m_S,
 * which must be set before OnLoad runs, and use either the section members or m_MCD, so the two
 * key lists have to stay in step.
 */
#include "DOD/ADP/Dictionary_MediaClip.h"

#include "DOD/ADP/Kit/KindKeys.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_MediaClip, DictionaryBase)

void Dictionary_MediaClip::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    Kit::ReadKey(document, object, "N", m_N, taken);
    if (m_S == SECTION) {
        // Unlike the optional keys below, "D" is required of a section, hence the different
        // reader.
        Kit::ReadKeyOfKind(document, object, "D", m_D, taken);
        Kit::ReadKey(document, object, "Alt", m_Alt, taken);
        Kit::ReadKey(document, object, "MH", m_MH, taken);
        Kit::ReadKey(document, object, "BE", m_BE, taken);
        return;
    }
    // Each form is offered "D"; a file spec string takes neither.
    Kit::ReadKey(document, object, "D", m_MCD.m_D, taken, Kit::Check);
    Kit::ReadKey(document, object, "D", m_MCD.m_DForm, taken, Kit::Check);
    Kit::ReadKey(document, object, "CT", m_MCD.m_CT, taken);
    Kit::ReadKey(document, object, "P", m_MCD.m_P, taken);
    Kit::ReadKey(document, object, "Alt", m_MCD.m_Alt, taken);
    Kit::ReadKey(document, object, "PL", m_MCD.m_PL, taken);
    Kit::ReadKey(document, object, "MH", m_MCD.m_MH, taken);
    Kit::ReadKey(document, object, "BE", m_MCD.m_BE, taken);
}

void Dictionary_MediaClip::OnSave(COS::Object& out) const
{
    // Members of the other kind are not written, even if still set after m_S was changed.
    if (m_S == SECTION) {
        Serialize(out, "D", m_D);
        Serialize(out, "Alt", m_Alt);
        Serialize(out, "MH", m_MH);
        Serialize(out, "BE", m_BE);
    } else {
        Serialize(out, "D", m_MCD.m_D);
        // This must follow the file spec, since both go to the same key and the later one stands.
        Serialize(out, "D", m_MCD.m_DForm);
        Serialize(out, "CT", m_MCD.m_CT);
        Serialize(out, "P", m_MCD.m_P);
        Serialize(out, "Alt", m_MCD.m_Alt);
        Serialize(out, "PL", m_MCD.m_PL);
        Serialize(out, "MH", m_MCD.m_MH);
        Serialize(out, "BE", m_MCD.m_BE);
    }
    Serialize(out, "N", m_N);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
