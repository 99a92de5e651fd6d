#pragma once
// The encoding dictionary of a simple font: a base encoding and the
// differences from it. Any name is kept as /Type and as /BaseEncoding: the
// font layer decides what a base encoding it does not know means. /Type is
// neither tested nor written unless the dictionary had it (or it is set).

#include "DOD/ADP/Array_Font_Encoding_Differences.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Encoding(F)                                                                         \
    F(NamePtr, type, "Type", Kit::Ref())                                                                               \
    F(NamePtr, baseEncoding, "BaseEncoding", Kit::Ref())                                                               \
    F(Array_Font_Encoding_DifferencesPtr, differences, "Differences", Kit::Ref())

class Dictionary_Encoding : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Encoding, DictionaryBase, CORVANTA_FIELDS_Dictionary_Encoding)
};

using Dictionary_EncodingPtr = Dictionary_Encoding::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
