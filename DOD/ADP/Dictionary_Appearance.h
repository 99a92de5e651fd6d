#pragma once
// The appearance dictionary of an annotation or widget ("AP"): the normal
// ("N"), rollover ("R") and down ("D") appearances, each one form XObject
// or a dictionary of appearance states (state name to form XObject, kept
// in the byte order of the names). A reference is read as a skeleton to
// tell which, and a value that is neither (an image XObject, a name) is
// kept as read. When a caller sets both members of one key, the states are
// written. A missing "R" or "D" is not filled from "N".
//
// Forms are streams and so always indirect: a new one is added to the
// document before it is set here or in a state dictionary.

#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream_XObject_Form.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

using AppearanceStates = Dictionary<Stream_XObject_FormPtr>;

#define CORVANTA_FIELDS_Dictionary_Appearance(F)                                                                       \
    F(Stream_XObject_FormPtr, m_N, "N", Kit::Ref(Kit::Check))                                                          \
    F(AppearanceStates::Ptr, m_NStates, "N", Kit::Ref(Kit::Check))                                                     \
    F(Stream_XObject_FormPtr, m_R, "R", Kit::Ref(Kit::Check))                                                          \
    F(AppearanceStates::Ptr, m_RStates, "R", Kit::Ref(Kit::Check))                                                     \
    F(Stream_XObject_FormPtr, m_D, "D", Kit::Ref(Kit::Check))                                                          \
    F(AppearanceStates::Ptr, m_DStates, "D", Kit::Ref(Kit::Check))

class Dictionary_Appearance : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Appearance, DictionaryBase, CORVANTA_FIELDS_Dictionary_Appearance)
};

using Dictionary_AppearancePtr = Dictionary_Appearance::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
