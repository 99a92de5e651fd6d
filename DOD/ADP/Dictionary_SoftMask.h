#pragma once
// A soft-mask dictionary, the value of a graphics state's "SMask": its
// subtype (alpha or luminosity), the transparency group that gives the mask,
// the backdrop colour and the transfer function (a function, or a name such
// as /Identity). Unlike most typed dictionaries it validates its content:
// "S" must be /Alpha or /Luminosity and "G" must be present, else reading
// fails with ERR_PDF_SYNTAX (its holder then keeps the mask as read).
// "Type", when present, must be /Mask; it is always written. A "G" that is
// no form XObject is kept as read.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Stream_XObject_Form;

// The soft mask's subtype.
enum SoftMaskSubtype : std::int32_t {
    SOFT_MASK_ALPHA = 0,
    SOFT_MASK_LUMINOSITY = 1,
};

namespace Detail {
inline constexpr Kit::EnumName<std::int32_t> kSoftMaskSubtypes[] = {{"Alpha", SOFT_MASK_ALPHA},
                                                                    {"Luminosity", SOFT_MASK_LUMINOSITY}};
} // namespace Detail

#define CORVANTA_FIELDS_Dictionary_SoftMask(F)                                                                         \
    F(std::int32_t, m_S, "S",                                                                                          \
      Kit::Enum(std::int32_t(SOFT_MASK_ALPHA), Detail::kSoftMaskSubtypes, Kit::Strict | Kit::Required | Kit::Always))  \
    F(Memory::SwapablePtr<Stream_XObject_Form>, m_G, "G", Kit::Ref())                                                  \
    F(Array<NumberPtr>::Ptr, m_BC, "BC", Kit::Ref())                                                                   \
    F(FunctionPtr, m_TR, "TR", Kit::Ref(Kit::Check))                                                                   \
    F(NamePtr, m_TRName, "TR", Kit::Ref(Kit::Check))

class Dictionary_SoftMask : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SoftMask, DictionaryBase, CORVANTA_FIELDS_Dictionary_SoftMask,
                         Kit::TypeName("Mask"))
    // "G" is required even when no member takes its value.
    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Dictionary_SoftMaskPtr = Dictionary_SoftMask::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
