#pragma once
// The floating-window parameters of a media player's screen: the window's
// size ("D"), what it is positioned relative to ("RT") and where ("P"), what
// to do when it falls off screen ("O"), whether it has a title bar ("T") and
// a close control ("UC"), whether it may be resized ("R"), and its titles
// by language ("TT", pairs of a language and a title). /Type, when present,
// must be /FWParams; it is always written. A size element that is no integer
// and a last title without its pair are kept as read in their places.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// A window title for each language: the language, then the title.
using FloatingWindowTitles = FixedArray2<StringPtr, ByteString::Ptr>;

#define CORVANTA_FIELDS_Dictionary_FloatingWindowParameters(F)                                                         \
    F(Array<IntegerPtr>::Ptr, m_D, "D", Kit::Ref())                                                                    \
    F(IntegerPtr, m_RT, "RT", Kit::Ref())                                                                              \
    F(IntegerPtr, m_P, "P", Kit::Ref())                                                                                \
    F(IntegerPtr, m_O, "O", Kit::Ref())                                                                                \
    F(Boolean::Ptr, m_T, "T", Kit::Ref())                                                                              \
    F(Boolean::Ptr, m_UC, "UC", Kit::Ref())                                                                            \
    F(IntegerPtr, m_R, "R", Kit::Ref())                                                                                \
    F(FloatingWindowTitles::Ptr, m_TT, "TT", Kit::Ref())

class Dictionary_FloatingWindowParameters : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_FloatingWindowParameters, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_FloatingWindowParameters, Kit::TypeName("FWParams"))
};

using Dictionary_FloatingWindowParametersPtr = Dictionary_FloatingWindowParameters::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
