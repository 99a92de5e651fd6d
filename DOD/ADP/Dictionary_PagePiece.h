#pragma once
// The page-piece dictionary: private data of the applications that edited a page or form.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PagePiece(F)

class Dictionary_PagePiece : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_PagePiece, DictionaryBase, CORVANTA_FIELDS_Dictionary_PagePiece)
};

using Dictionary_PagePiecePtr = Dictionary_PagePiece::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
