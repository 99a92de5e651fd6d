#pragma once
// Look-ups by key in the document's name trees: the embedded files and the
// named destinations.
//
// A key is compared as raw bytes (byte by byte, unsigned; a key that is a
// prefix of another sorts before it); text is neither decoded nor folded.
// A leaf's items are scanned in order and the first equal key that holds a
// typed value wins. In an inner node the kids are taken in order: the first
// whose limits hold the key decides the look-up, whatever it finds there.
// Only the nodes on the way down are built: a kid's limits are read from its
// stored form while it is not loaded, so the kids passed over are never
// loaded.
//
// Damage is passed over, so that what can be found is found: a kid that is
// empty or cannot be loaded is skipped; a kid without two limits is searched
// through (and skipped when the key is not there). A kid that leads back to
// a node the look-up is inside, or nesting deeper than the limit, is
// ERR_PDF_STRUCTURE. A value its class refused (kept as read) is not found.
//
// An empty node reference throws ERR_WRONG_PARAM; the root's own limits are
// not consulted. Each node is pinned in memory while it is searched.

#include "DOD/ADP/Dictionary_Name.h"

#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

// The value stored under `key` in the tree under `node`; an empty reference
// when there is none. Instantiated for the embedded-file and page trees.
template <typename Key, typename Node> typename Node::Value TreeGetRecursive(const Key& key, typename Node::Ptr node);

// The item stored under `key` in the tree under `node` (its key and both
// values, one of them set); an item with an empty key and empty values when
// there is none. Instantiated for the destinations tree.
template <typename Key, typename Node> typename Node::Item Tree2GetRecursive(const Key& key, typename Node::Ptr node);

extern template ADP::FileSpecificationNameTree::Value
TreeGetRecursive<std::string, ADP::FileSpecificationNameTree>(const std::string&, ADP::FileSpecificationNameTree::Ptr);
extern template ADP::PageNameTree::Value TreeGetRecursive<std::string, ADP::PageNameTree>(const std::string&,
                                                                                          ADP::PageNameTree::Ptr);
extern template ADP::DestinationNameTree::Item
Tree2GetRecursive<std::string, ADP::DestinationNameTree>(const std::string&, ADP::DestinationNameTree::Ptr);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
