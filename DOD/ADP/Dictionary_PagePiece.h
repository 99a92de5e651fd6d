#pragma once
// A page-piece dictionary (/PieceInfo of the catalog, a page or a form): the
// private data of each application that edited the page or form, by
// application name. Entries are written in ascending byte order of their
// names; a value that is no application-data dictionary is kept as read and
// written back after them.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_ApplicationData.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <map>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_PagePiece(F)

class Dictionary_PagePiece : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_PagePiece, DictionaryBase, CORVANTA_FIELDS_Dictionary_PagePiece)

    // Application name to its data; indirect values are bound unread.
    std::map<Std::String, Dictionary_ApplicationDataPtr> m_Applications;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_PagePiecePtr = Dictionary_PagePiece::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
