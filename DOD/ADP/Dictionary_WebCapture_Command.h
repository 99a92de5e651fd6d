#pragma once
// A web-capture command: the URL it fetched, its levels and flags, the data
// it posted ("P", a string or a stream, each read at once through a
// reference to learn which) with its content type, its request headers and
// its settings.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_WebCapture_CommandSettings.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_WebCapture_Command(F)                                                               \
    F(StringPtr, m_URL, "URL", Kit::Ref())                                                                             \
    F(IntegerPtr, m_L, "L", Kit::Ref())                                                                                \
    F(IntegerPtr, m_F, "F", Kit::Ref())                                                                                \
    F(StringPtr, m_PString, "P", Kit::Ref(Kit::Check))                                                                 \
    F(StreamPtr, m_PStream, "P", Kit::Ref(Kit::Check))                                                                 \
    F(StringPtr, m_CT, "CT", Kit::Ref())                                                                               \
    F(StringPtr, m_H, "H", Kit::Ref())                                                                                 \
    F(Dictionary_WebCapture_CommandSettingsPtr, m_S, "S", Kit::Ref())

class Dictionary_WebCapture_Command : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WebCapture_Command, DictionaryBase, CORVANTA_FIELDS_Dictionary_WebCapture_Command)
};

using Dictionary_WebCapture_CommandPtr = Dictionary_WebCapture_Command::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
