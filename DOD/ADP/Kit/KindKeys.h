#pragma once
// Reading the keys a class cannot list because they depend on its kind (a
// media offset's "T", "F" or "M" after its "S"), or because they must be
// present while a value of another kind is still kept rather than refused.
// Used from a class's OnLoad; the key of the kind is written by its OnSave.

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

// ERR_PDF_SYNTAX when `key` is absent; its value is not looked at.
inline void RequirePresent(const COS::ConstObjectPtr& object, const char* key)
{
    if (!object->dictionary.Get(key))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

// A key of the current kind, when present, read into a typed reference with
// its class's Create (`flags` as for Kit::Ref). A value the class refuses
// leaves the member empty and the key untaken, so the value is kept as read.
template <typename T>
bool ReadKey(Document& document, const COS::ConstObjectPtr& object, const char* key, T& member, KeySet& taken,
             unsigned flags = 0)
{
    const COS::ConstObjectPtr value = object->dictionary.Get(key);
    if (!value || !Detail::Read(document, value, member, Ref(flags)))
        return false;
    taken.Add(key);
    return true;
}

// The same for the required key of the current kind: ERR_PDF_SYNTAX when
// absent.
template <typename T>
void ReadKeyOfKind(Document& document, const COS::ConstObjectPtr& object, const char* key, T& member, KeySet& taken)
{
    RequirePresent(object, key);
    ReadKey(document, object, key, member, taken);
}

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
