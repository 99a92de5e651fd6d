#pragma once
// The Windows launch parameters of a launch action ("Win"): the file, the
// default directory, the operation and the parameter string, held as the
// strings the file gives (the operation is not compared with "open" or
// "print") and written back; nothing here launches anything. No /Type. A
// value that is no string (a file spec dictionary as "F") is kept
// as read.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_WindowsLaunchParameter(F)                                                           \
    F(ByteString::Ptr, m_F, "F", Kit::Ref())                                                                           \
    F(ByteString::Ptr, m_D, "D", Kit::Ref())                                                                           \
    F(StringPtr, m_O, "O", Kit::Ref())                                                                                 \
    F(ByteString::Ptr, m_P, "P", Kit::Ref())

class Dictionary_WindowsLaunchParameter : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WindowsLaunchParameter, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_WindowsLaunchParameter)
};

using Dictionary_WindowsLaunchParameterPtr = Dictionary_WindowsLaunchParameter::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
