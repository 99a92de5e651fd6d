#pragma once
// The Mac OS information of an embedded file: its file type and creator
// (four-character codes held as integers) and its resource fork.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_MacOS_FileInformation(F)                                                            \
    F(IntegerPtr, m_Subtype, "Subtype", Kit::Ref())                                                                    \
    F(IntegerPtr, m_Creator, "Creator", Kit::Ref())                                                                    \
    F(StreamPtr, m_ResFork, "ResFork", Kit::Ref())

class Dictionary_MacOS_FileInformation : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_MacOS_FileInformation, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_MacOS_FileInformation)
};

using Dictionary_MacOS_FileInformationPtr = Dictionary_MacOS_FileInformation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
