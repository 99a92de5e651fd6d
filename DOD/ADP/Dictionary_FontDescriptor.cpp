#include "DOD/ADP/Dictionary_FontDescriptor.h"

#include "DOD/ADP/ObjectAccess.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_FontDescriptor, DictionaryBase)

void Dictionary_FontDescriptor::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    if (taken.Has("Flags"))
        return;
    // A number the flags cannot hold is kept as read; no number at all is
    // no descriptor.
    const COS::ConstObjectPtr value = object->dictionary.Get("Flags");
    int64 number = 0;
    if (!value || !GetInteger(document, value, number, false))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

bool Dictionary_FontDescriptor::OnAccept(Document& document, const COS::ConstObjectPtr& object)
{
    return CheckDictionaryType(document, object, "FontDescriptor", false, false);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
