/*
 * Resolves a name to a page or an explicit destination by walking down from the catalog to the
 * dictionary or tree that holds it. Both functions check their arguments first and then go one
 * level at a time; a missing level ends in ERR_OBJECT_NOT_FOUND, and so does a look-up that comes
 * back empty, so a returned reference is never empty. Objects are pinned while their fields are
 * read.
 */
#include "DOD/DAL/NamedDestinations.h"

#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/NameTree.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The explicit destination of a destination dictionary; empty without "D".
ADP::DestinationPtr DestinationOf(const ADP::Dictionary_DestinationPtr& dictionary)
{
    if (dictionary.IsEmpty())
        return {};
    ADP::Memory::AutoLockPtr pin(dictionary);
    return dictionary->m_D;
}

} // namespace

ADP::Dictionary_PagePtr FindNamedPage(ADP::Dictionary_CatalogPtr catalog, const Std::String& name)
{
    if (catalog.IsEmpty() || name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinCatalog(catalog);
    const ADP::Dictionary_NamePtr names = catalog->m_Names;
    if (names.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinNames(names);
    const ADP::PageNameTree::Ptr root = names->m_Pages;
    if (root.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Dictionary_PagePtr page = TreeGetRecursive<std::string, ADP::PageNameTree>(name, root);
    if (page.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return page;
}

ADP::DestinationPtr FindNamedDestination(ADP::Dictionary_CatalogPtr catalog, const Std::String& name,
                                         bool fromCatalogDests)
{
    if (catalog.IsEmpty() || name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinCatalog(catalog);
    ADP::DestinationPtr found;
    if (fromCatalogDests) {
        const ADP::CatalogDestinations::Ptr dests = catalog->m_Dests;
        if (dests.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pinDests(dests);
        // Entries1 maps names to explicit destinations, Entries2 to destination dictionaries. A
        // name present in Entries1 is settled there; Entries2 is asked only when Entries1 lacks
        // it.
        const auto explicitOne = dests->Entries1.find(name);
        if (explicitOne != dests->Entries1.end()) {
            found = explicitOne->second;
        } else {
            const auto dictionary = dests->Entries2.find(name);
            if (dictionary != dests->Entries2.end())
                found = DestinationOf(dictionary->second);
        }
    } else {
        const ADP::Dictionary_NamePtr names = catalog->m_Names;
        if (names.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pinNames(names);
        const ADP::DestinationNameTree::Ptr root = names->m_Dests;
        if (root.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        const ADP::DestinationNameTree::Item item =
            Tree2GetRecursive<std::string, ADP::DestinationNameTree>(name, root);
        // The explicit destination wins over the dictionary's "D". A miss in the tree gives an
        // item with both values empty: DestinationOf then gets an empty dictionary and returns an
        // empty reference, which the check below turns into ERR_OBJECT_NOT_FOUND.
        found = !item.m_Value1.IsEmpty() ? item.m_Value1 : DestinationOf(item.m_Value2);
    }
    if (found.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return found;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
