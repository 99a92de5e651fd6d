#pragma once
// When a media clip's data may be written to a temporary file to play it
// ("TF"): never, when the document allows extracting its content, when it
// allows extracting for accessibility, or always. /Type, when present, must
// be /MediaPermissions; it is always written, and so is "TF", as a string
// ("TEMPNEVER" when absent). One of the four texts is taken as a string or
// as a name (real files write /TEMPALWAYS); any other value is kept as read
// while the code stays "TEMPNEVER". A code set outside the list is refused
// on saving with ERR_INCONSISTENCY.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_Permissions(F)

class Dictionary_Media_Permissions : public DictionaryBase {
public:
    // The codes are shared with the document access layer.
    enum TempFile : int { TEMPNEVER = 0, TEMPEXTRACT = 1, TEMPACCESS = 2, TEMPALWAYS = 3 };
    static constexpr Kit::EnumName<TempFile> kTempFileNames[] = {
        {"TEMPNEVER", TEMPNEVER}, {"TEMPEXTRACT", TEMPEXTRACT}, {"TEMPACCESS", TEMPACCESS}, {"TEMPALWAYS", TEMPALWAYS}};

    CORVANTA_TYPED_CLASS(Dictionary_Media_Permissions, DictionaryBase, CORVANTA_FIELDS_Dictionary_Media_Permissions,
                         Kit::TypeName("MediaPermissions"))

    TempFile m_TF = TEMPNEVER;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_Media_PermissionsPtr = Dictionary_Media_Permissions::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
