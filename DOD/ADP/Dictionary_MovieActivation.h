#pragma once
// How a movie annotation plays its movie: the rate ("Rate", negative plays
// backwards), the volume ("Volume", -1 to 1), whether the controls show
// ("ShowControls"), the play mode ("Mode", /Once, /Open, /Repeat,
// /Palindrome or any other name, held unchanged) and whether play holds the
// viewer until it ends ("Synchronous"). No /Type is tested or written;
// nothing is defaulted. The start and duration ("Start", "Duration") and the
// floating window's scale and position ("FWScale", "FWPosition") are kept
// as read.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MovieActivation(F)                                                                  \
    F(NumberPtr, m_Rate, "Rate", Kit::Ref())                                                                           \
    F(NumberPtr, m_Volume, "Volume", Kit::Ref())                                                                       \
    F(Boolean::Ptr, m_ShowControls, "ShowControls", Kit::Ref())                                                        \
    F(NamePtr, m_Mode, "Mode", Kit::Ref())                                                                             \
    F(Boolean::Ptr, m_Synchronous, "Synchronous", Kit::Ref())

class Dictionary_MovieActivation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_MovieActivation, DictionaryBase, CORVANTA_FIELDS_Dictionary_MovieActivation)
};

using Dictionary_MovieActivationPtr = Dictionary_MovieActivation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
