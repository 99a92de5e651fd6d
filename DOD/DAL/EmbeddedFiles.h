#pragma once
// The embedded-files name tree of a document (the catalog's "Names" →
// "EmbeddedFiles"), whose entries are the document's attachments: gathering
// every entry, adding one, removing one and bringing every node's "Limits"
// up to date; and the handle of an embedded file that is no attachment (the
// data a media clip refers to).
//
// Keys compare as bytes (a key before every longer key it starts). A tree
// is never split or rebalanced: a new key goes into the leaf whose range
// holds it, or into a new leaf of its own where an intermediate node has no
// kid for it. Trees written by other producers may be damaged: a non-root
// node without two limits is searched whole and given its limits from its
// keys by the refresh, an empty non-root node holds no range (and an empty
// node left by a removal is taken out of its parent). Every walk keeps the
// nodes it is inside and a depth limit: a kid that leads back, or nesting
// too deep, is ERR_PDF_STRUCTURE.
//
// A change to a node held directly inside another object is recorded
// through the nearest indirect object above it (TreeLastIndirectObject).

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Document.h"
#include "DOD/DAL/Core.h"
#include "DOD/Util/StringTypes.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// The nearest indirect object on the way from the catalog down to the node
// being changed: a change of a node held directly is recorded through it.
template <typename NodePtr> class TreeLastIndirectObject {
public:
    // For a tree under the name dictionary: that dictionary when it is an
    // indirect object, else the catalog.
    TreeLastIndirectObject(ADP::Dictionary_CatalogPtr catalog, ADP::Dictionary_NamePtr names)
    {
        if (!names.IsEmpty() && names.IsIndirect())
            m_names = names;
        else
            m_catalog = catalog;
    }
    // The walk entered `node`: when indirect, it records from now on.
    void Enter(const NodePtr& node)
    {
        if (!node.IsEmpty() && node.IsIndirect()) {
            m_catalog = ADP::Dictionary_CatalogPtr();
            m_names = ADP::Dictionary_NamePtr();
            m_node = node;
        }
    }
    // Reports an imminent change (undo record, modified mark).
    void SetNew()
    {
        if (!m_catalog.IsEmpty())
            m_catalog.MarkModified();
        else if (!m_names.IsEmpty())
            m_names.MarkModified();
        else if (!m_node.IsEmpty())
            m_node.MarkModified();
    }

private:
    ADP::Dictionary_CatalogPtr m_catalog;
    ADP::Dictionary_NamePtr m_names;
    NodePtr m_node;
};

using EmbeddedFilesNode = ADP::FileSpecificationNameTree;

// Every entry, in tree order, appended. ERR_WRONG_PARAM without "Names" or
// "EmbeddedFiles"; ERR_PDF_OBJECT_DAMAGED for an entry without file spec.
void TreeGatherEmbeddedFiles(std::vector<Std::String>& keys, std::vector<ADP::Dictionary_FileSpecificationPtr>& values,
                             ADP::Document& document);
// Adds an entry and refreshes the limits. ERR_WRONG_PARAM without "Names" or
// "EmbeddedFiles" or for an empty value; ERR_OBJECT_ALREADY_EXISTS for a key
// the tree holds (nothing changes).
void TreeAddEmbeddedFile(const Std::String& key, ADP::Document& document,
                         const ADP::Dictionary_FileSpecificationPtr value);
// Removes the entry of `key` and refreshes the limits; false when the tree
// does not hold it. ERR_WRONG_PARAM without "Names" or "EmbeddedFiles".
bool TreeRemoveEmbeddedFile(const Std::String& key, ADP::Document& document);
// Sets every non-root node's limits to its first and last key where they
// differ. ERR_WRONG_PARAM without "Names" or "EmbeddedFiles".
void TreeRefreshEmbeddedFiles(ADP::Document& document);

// An embedded file that is not an attachment: a file spec with its
// embedded-file stream, held by whoever refers to it.
class EmbeddedFile {
public:
    using Ptr = std::shared_ptr<EmbeddedFile>;

    EmbeddedFile(ADP::Dictionary_FileSpecificationPtr fileSpec, Core::Ptr core);

    ADP::Dictionary_FileSpecificationPtr GetFileSpec() const { return m_FileSpec; }
    // Sets the stream's "Subtype" to the MIME type, making an empty stream
    // first when the file spec has none.
    void SetEmbedMimeData(const Util::U8String& mime);

private:
    Core::Ptr m_Core;
    ADP::Dictionary_FileSpecificationPtr m_FileSpec;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
