#include "DOD/ADP/Dictionary_Catalog.h"

#include "DOD/COS/Document.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

template class Dictionary_NumberTreeNode<Dictionary_PageLabelPtr>;

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Catalog, DictionaryBase)

void Dictionary_Catalog::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet&)
{
    if (!object->dictionary.Get("Pages"))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    // The file engine hands over a made-up catalog (a null "Pages" alone)
    // when the file's own cannot be read; it must not replace that one.
    const Memory::SwapablePtrBase& own = document.catalog;
    m_standIn = object->IsEqual(*COS::Document::CreateDefaultCatalogDict()) && !own.IsEmpty() && own.IsIndirect() &&
                document.IsStandIn(own.GetObjNum(), own.GetGenNum());
}

void Dictionary_Catalog::OnSave(COS::Object&) const
{
    if (m_standIn)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
