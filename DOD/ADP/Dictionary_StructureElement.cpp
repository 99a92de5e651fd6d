#include "DOD/ADP/Dictionary_StructureElement.h"

#include "DOD/ADP/Dictionary_StructureTreeRoot.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_StructureElement, DictionaryBase)

namespace {

// The /Type of the dictionary a reference leads to, read from its skeleton;
// false when it cannot be read or is not a dictionary.
bool TypeBehind(Document& document, const COS::ConstObjectPtr& reference, Std::String& type)
{
    COS::ObjectPtr target;
    try {
        if (document.GetCOSObjectSkeleton(*reference, target).Failed() || !target ||
            target->type != COS::OBJ_DICTIONARY)
            return false;
        type.clear();
        if (const COS::ConstObjectPtr given = target->dictionary.Get("Type"))
            if (given->type == COS::OBJ_NAME)
                type = given->value;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
    return true;
}

} // namespace

void Dictionary_StructureElement::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    const COS::Dictionary& raw = object->dictionary;

    const COS::ConstObjectPtr kid = raw.Get("K");
    if (kid && kid->type == COS::OBJ_REFERENCE) {
        // Each class that checked the reference took it if it is a
        // dictionary; keep the one its /Type names, else the first that
        // took it.
        Std::String type;
        TypeBehind(document, kid, type);
        const bool element = !m_K.IsEmpty() && (type.empty() || type == "StructElem");
        const bool mcr = !element && !m_KMCR.IsEmpty() && type == "MCR";
        const bool objr = !element && !mcr && !m_KOBJR.IsEmpty() && type == "OBJR";
        if (element || mcr || objr) {
            if (!element)
                m_K = Ptr();
            if (!mcr)
                m_KMCR = Dictionary_MarkedContentReferencePtr();
            if (!objr)
                m_KOBJR = Dictionary_ObjectReferencePtr();
        } else if (!m_K.IsEmpty()) {
            m_KMCR = Dictionary_MarkedContentReferencePtr();
            m_KOBJR = Dictionary_ObjectReferencePtr();
        } else if (!m_KMCR.IsEmpty()) {
            m_KOBJR = Dictionary_ObjectReferencePtr();
        }
    }

    const COS::ConstObjectPtr parent = raw.Get("P");
    if (parent && parent->type == COS::OBJ_REFERENCE && !m_P.IsEmpty() && !m_PRoot.IsEmpty()) {
        Std::String type;
        if (TypeBehind(document, parent, type) && type == "StructTreeRoot")
            m_P = Ptr();
        else
            m_PRoot = Memory::SwapablePtr<Dictionary_StructureTreeRoot>();
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
