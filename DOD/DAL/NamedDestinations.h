#pragma once
// Names that a document gives its pages and destinations: the page a name
// stands for in the name dictionary's "Pages" tree, and the explicit
// destination a name stands for, either in the catalog's "Dests" dictionary
// (PDF 1.1) or in the name dictionary's "Dests" tree (PDF 1.2 on).
//
// Names are compared as byte strings. The trees are searched by the guarded
// look-up of the layer's name trees (see NameTree.h): a kid that leads back
// to a node being searched, or nesting too deep, is ERR_PDF_STRUCTURE.
// Nothing in the document is changed.

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

// ERR_WRONG_PARAM for an empty catalog or name (before anything is read);
// ERR_OBJECT_NOT_FOUND when the catalog has no "Names", the name dictionary
// no "Pages", or the tree does not hold the name.
ADP::Dictionary_PagePtr FindNamedPage(ADP::Dictionary_CatalogPtr catalog, const Std::String& name);

// `fromCatalogDests` chooses the catalog's "Dests" dictionary (true) or the
// name tree (false); the other is never looked at. A name bound to a
// destination dictionary gives its "D". ERR_WRONG_PARAM for an empty catalog
// or name; ERR_OBJECT_NOT_FOUND when the chosen dictionary or tree is
// missing or holds no destination under the name (a destination dictionary
// without "D" included).
ADP::DestinationPtr FindNamedDestination(ADP::Dictionary_CatalogPtr catalog, const Std::String& name,
                                         bool fromCatalogDests);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
