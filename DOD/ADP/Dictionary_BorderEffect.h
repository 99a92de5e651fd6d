#pragma once
// The border effect of an annotation ("BE"): the effect's name and its
// intensity, held as read (any name, any number) and written back; an
// empty member writes nothing. No /Type.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_BorderEffect(F)                                                                     \
    F(NamePtr, m_S, "S", Kit::Ref())                                                                                   \
    F(NumberPtr, m_I, "I", Kit::Ref())

class Dictionary_BorderEffect : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_BorderEffect, DictionaryBase, CORVANTA_FIELDS_Dictionary_BorderEffect)
};

using Dictionary_BorderEffectPtr = Dictionary_BorderEffect::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
