#pragma once
// The target dictionary of an embedded go-to action: one step from the
// document holding the action to the one holding the destination (to the
// parent, "R" /P, or to a child, "R" /C, named by "N" or found through a
// file attachment annotation given by "P" and "A"), and in "T" the next
// step. "P" and "A" each have a number and a string form; a reference is
// read to tell which (a value of a third kind is kept as read). When a
// caller sets both forms, the string is written.
//
// The next step is read with its holder: a direct one at once (so a direct
// chain is as deep as the file's nesting, which the syntax reader bounds),
// one given by reference bound unread, so a chain that leads back to itself
// through references never loops while loading or saving.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Target(F)                                                                           \
    F(NamePtr, m_R, "R", Kit::Ref())                                                                                   \
    F(ByteString::Ptr, m_N, "N", Kit::Ref())                                                                           \
    F(IntegerPtr, m_PIndex, "P", Kit::Ref(Kit::Check))                                                                 \
    F(ByteString::Ptr, m_PString, "P", Kit::Ref(Kit::Check))                                                           \
    F(IntegerPtr, m_AIndex, "A", Kit::Ref(Kit::Check))                                                                 \
    F(StringPtr, m_AString, "A", Kit::Ref(Kit::Check))                                                                 \
    F(Memory::SwapablePtr<Dictionary_Target>, m_T, "T", Kit::Ref())

class Dictionary_Target : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Target, DictionaryBase, CORVANTA_FIELDS_Dictionary_Target)
};

using Dictionary_TargetPtr = Dictionary_Target::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
