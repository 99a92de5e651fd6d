#pragma once
// The interactive form of the document (the catalog's "AcroForm"): the root
// fields, the calculation order, the document-wide defaults of variable
// text, the signature flags and the XML form data.
//
// "Fields" is always written, as an empty array when the form has no
// fields. A "Fields" that is no array (or a reference that cannot be read)
// leaves the form without fields and is kept as read, so one damaged entry
// never makes the form, and with it every field, unreadable. Root fields
// given by reference are bound unread. "NeedAppearances" is written only
// when true and "SigFlags" only when not 0. "XFA" is a stream or an array
// of packet names and streams; a pair of another shape is kept as read in
// its place.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/String.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_InteractiveForm(F)                                                                  \
    F(Dictionary_InteractiveForm::Fields, m_Fields, "Fields", Kit::Embedded())                                         \
    F(bool, m_NeedAppearances, "NeedAppearances", Kit::Value(false))                                                   \
    F(std::uint32_t, m_SigFlags, "SigFlags", Kit::Value<std::uint32_t>(0))                                             \
    F(Dictionary_InteractiveForm::Fields::Ptr, m_CO, "CO", Kit::Ref())                                                 \
    F(Dictionary_ResourcePtr, m_DR, "DR", Kit::Ref())                                                                  \
    F(StringPtr, m_DA, "DA", Kit::Ref())                                                                               \
    F(IntegerPtr, m_Q, "Q", Kit::Ref())                                                                                \
    F(StreamPtr, m_XFAStream, "XFA", Kit::Ref(Kit::Check))                                                             \
    F(Dictionary_InteractiveForm::XFAPackets::Ptr, m_XFAArray, "XFA", Kit::Ref(Kit::Check))

class Dictionary_InteractiveForm : public DictionaryBase {
public:
    using Fields = Array<Dictionary_InteractiveForm_FieldPtr>;
    // "XFA" as pairs of a packet name and the stream of the packet.
    using XFAPackets = FixedArray2<TextStringPtr, StreamPtr>;

    CORVANTA_TYPED_CLASS(Dictionary_InteractiveForm, DictionaryBase, CORVANTA_FIELDS_Dictionary_InteractiveForm)
};

using Dictionary_InteractiveFormPtr = Dictionary_InteractiveForm::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
