#pragma once
// The screen parameters of a media rendition: two sets of screen settings,
// one that must be honoured ("MH") and one honoured as far as possible
// ("BE"). /Type, when present, must be /MediaScreenParams; it is always
// written.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Media_ScreenParameters_MH_BE.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_ScreenParameters(F)                                                           \
    F(Dictionary_Media_ScreenParameters_MH_BEPtr, m_MH, "MH", Kit::Ref())                                              \
    F(Dictionary_Media_ScreenParameters_MH_BEPtr, m_BE, "BE", Kit::Ref())

class Dictionary_Media_ScreenParameters : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_ScreenParameters, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_Media_ScreenParameters, Kit::TypeName("MediaScreenParams"))
};

using Dictionary_Media_ScreenParametersPtr = Dictionary_Media_ScreenParameters::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
