#pragma once
// One set of screen settings of a media rendition, must-honour or
// best-effort: the window type ("W": floating, full screen, hidden or the
// annotation's rectangle), the background colour ("B", device RGB, as many
// numbers as given), its opacity ("O"), the monitor ("M") and the
// floating-window parameters ("F"). Nothing is defaulted or range-checked:
// a key is written when its member is set. No /Type is tested or written.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_FloatingWindowParameters.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_ScreenParameters_MH_BE(F)                                                     \
    F(IntegerPtr, m_W, "W", Kit::Ref())                                                                                \
    F(Array<NumberPtr>::Ptr, m_B, "B", Kit::Ref())                                                                     \
    F(NumberPtr, m_O, "O", Kit::Ref())                                                                                 \
    F(IntegerPtr, m_M, "M", Kit::Ref())                                                                                \
    F(Dictionary_FloatingWindowParametersPtr, m_F, "F", Kit::Ref())

class Dictionary_Media_ScreenParameters_MH_BE : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_ScreenParameters_MH_BE, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_Media_ScreenParameters_MH_BE)
};

using Dictionary_Media_ScreenParameters_MH_BEPtr = Dictionary_Media_ScreenParameters_MH_BE::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
