#pragma once
// A group attributes dictionary (/Type /Group), the "Group" of a page or a
// form XObject. The only subtype is the transparency group: a dictionary
// without /S, or with another /S, is refused (ERR_PDF_SYNTAX), and its
// holder keeps it as read. "I" and "K" have no default here: an absent key
// leaves its member empty, and whoever reads it supplies false.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_GroupAttributes(F)                                                                  \
    F(Dictionary_GroupAttributes::Subtype, subtype, "S",                                                               \
      Kit::Enum(Dictionary_GroupAttributes::SUBTYPE_NONE, Dictionary_GroupAttributes::kSubtypes,                       \
                Kit::Strict | Kit::Required))                                                                          \
    F(ColorSpacePtr, colorSpace, "CS", Kit::Ref(Kit::Check))                                                           \
    F(Boolean::Ptr, isolated, "I", Kit::Ref())                                                                         \
    F(Boolean::Ptr, knockout, "K", Kit::Ref())

class Dictionary_GroupAttributes : public DictionaryBase {
public:
    enum Subtype : std::uint32_t {
        SUBTYPE_NONE = 0,
        SUBTYPE_TRANSPARENCY = 1,
    };
    static constexpr Kit::EnumName<Subtype> kSubtypes[] = {{"Transparency", SUBTYPE_TRANSPARENCY}};

    CORVANTA_TYPED_CLASS(Dictionary_GroupAttributes, DictionaryBase, CORVANTA_FIELDS_Dictionary_GroupAttributes,
                         Kit::TypeName("Group"))
    // A group of no subtype (made in code and never given one) writes its
    // /Type alone.
    void OnSave(COS::Object& out) const;
};

using Dictionary_GroupAttributesPtr = Dictionary_GroupAttributes::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
