#pragma once
// A media clip, of one of two kinds ("S"):
//
// - media clip data (/MCD): the media itself, given by a file spec
//   or a form XObject ("D"), with its content type ("CT"), the permissions to
//   write it to a temporary file ("P"), alternate texts by language ("Alt"),
//   the players ("PL") and the base URLs of its must-honour and best-effort
//   entries ("MH", "BE"), all held in m_MCD;
// - media clip section (/MCS): a part of another clip ("D", required), with
//   alternate texts and its begin and end offsets ("MH", "BE").
//
// Both have a name ("N"), written last. /Type, when present, must be
// /MediaClip; it is always written, and so is "S". Only the keys of the kind
// read are held; those of the other kind, a "D" neither a file spec
// nor a form (a file given as a string among them) and any value its class
// refuses are kept as read and written back. A kind set outside the list is
// refused on saving with ERR_INCONSISTENCY.
//
// A section's "D" is bound without being read, so sections that lead back to
// themselves load and save; a walk from a section to the clip's data must
// guard against such cycles.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_Media_ClipData_MH_BE.h"
#include "DOD/ADP/Dictionary_Media_ClipSection_MH_BE.h"
#include "DOD/ADP/Dictionary_Media_Permissions.h"
#include "DOD/ADP/Dictionary_Media_Players.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// Alternate texts: pairs of a language and a text.
using MediaClipAlternateTexts = FixedArray2<StringPtr, ByteString::Ptr>;

#define CORVANTA_FIELDS_Dictionary_MediaClip(F)                                                                        \
    F(Dictionary_MediaClip::Subtype, m_S, "S",                                                                         \
      Kit::Enum(Dictionary_MediaClip::DATA, Dictionary_MediaClip::kSubtypeNames,                                       \
                Kit::Required | Kit::Strict | Kit::Always))

class Dictionary_MediaClip : public DictionaryBase {
public:
    enum Subtype : int { DATA = 0, SECTION = 1 };
    static constexpr Kit::EnumName<Subtype> kSubtypeNames[] = {{"MCD", DATA}, {"MCS", SECTION}};

    // The keys of media clip data.
    struct SMCD {
        Dictionary_FileSpecificationPtr m_D; // "D" as a file spec
        Stream_XObject_FormPtr m_DForm;      // "D" as a form XObject; written over m_D when both are set
        StringPtr m_CT;
        Dictionary_Media_PermissionsPtr m_P;
        MediaClipAlternateTexts::Ptr m_Alt;
        Dictionary_Media_PlayersPtr m_PL;
        Dictionary_Media_ClipData_MH_BEPtr m_MH;
        Dictionary_Media_ClipData_MH_BEPtr m_BE;
    };

    CORVANTA_TYPED_CLASS(Dictionary_MediaClip, DictionaryBase, CORVANTA_FIELDS_Dictionary_MediaClip,
                         Kit::TypeName("MediaClip"))

    TextStringPtr m_N;
    SMCD m_MCD;

    // The keys of a media clip section.
    Ptr m_D;
    MediaClipAlternateTexts::Ptr m_Alt;
    Dictionary_Media_ClipSection_MH_BEPtr m_MH;
    Dictionary_Media_ClipSection_MH_BEPtr m_BE;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_MediaClipPtr = Dictionary_MediaClip::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
