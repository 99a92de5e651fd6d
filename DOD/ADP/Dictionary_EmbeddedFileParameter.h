#pragma once
// The parameters of an embedded file: its size, creation and modification
// dates, checksum and Mac OS information.

#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_MacOS_FileInformation.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_EmbeddedFileParameter(F)                                                            \
    F(IntegerPtr, m_Size, "Size", Kit::Ref())                                                                          \
    F(DatePtr, m_CreationDate, "CreationDate", Kit::Ref())                                                             \
    F(DatePtr, m_ModDate, "ModDate", Kit::Ref())                                                                       \
    F(Dictionary_MacOS_FileInformationPtr, m_Mac, "Mac", Kit::Ref())                                                   \
    F(StringPtr, m_CheckSum, "CheckSum", Kit::Ref())

class Dictionary_EmbeddedFileParameter : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_EmbeddedFileParameter, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_EmbeddedFileParameter)
};

using Dictionary_EmbeddedFileParameterPtr = Dictionary_EmbeddedFileParameter::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
