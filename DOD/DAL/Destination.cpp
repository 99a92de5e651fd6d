/*
 * Builds destinations from typed objects, page numbers, page handles or texts, resolves them to a
 * page and coordinates, and writes them back as typed objects. The public constructors delegate to
 * the private default one and then fill in what their form needs, so later methods tell the forms
 * apart by m_kind and by which of m_page, m_pageNumber, m_name and m_string is set. A named
 * destination is resolved by GetNamedDestination, which searches the catalog anew on each call and
 * returns an explicit local destination to ask instead. A remote destination keeps no core, so it
 * gives its stored values but looks nothing up.
 */
#include "DOD/DAL/Destination.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/NameTree.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/Util/Error.h"

#include <cmath>
#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Type = ADP::Destination::Type;

// One bit per fit kind, so a set of kinds is an OR of bits and membership is one AND. The
// enumerator is a shift count and has to stay below the width of unsigned.
constexpr unsigned Bit(Type type)
{
    return 1u << type;
}

// The fit kinds that use each coordinate.
constexpr unsigned kLeftKinds = Bit(ADP::Destination::TYPE_XYZ) | Bit(ADP::Destination::TYPE_FIT_V) |
                                Bit(ADP::Destination::TYPE_FIT_R) | Bit(ADP::Destination::TYPE_FIT_BV);
constexpr unsigned kTopKinds = Bit(ADP::Destination::TYPE_XYZ) | Bit(ADP::Destination::TYPE_FIT_H) |
                               Bit(ADP::Destination::TYPE_FIT_R) | Bit(ADP::Destination::TYPE_FIT_BH);
// Right and bottom can start at 0 instead of NOT_SET because their getters refuse every kind but
// this one.
constexpr unsigned kRectKinds = Bit(ADP::Destination::TYPE_FIT_R);
constexpr unsigned kZoomKinds = Bit(ADP::Destination::TYPE_XYZ);

// Checks the core and the catalog but not the result: a catalog without pages gives an empty
// reference, passed on to the tree functions as it is.
ADP::Dictionary_PageTreeNodePtr PageRoot(const Core::Ptr& core)
{
    if (!core || core->Catalog.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return core->Catalog->m_Pages;
}

} // namespace

// Left and top start as NOT_SET because 0 is a real coordinate. A constructor that sets just one
// of them, or neither, leaves the other marked absent.
Destination::Destination() : m_left(ADP::Destination::NOT_SET), m_top(ADP::Destination::NOT_SET) {}

Destination::Destination(bool remote, ADP::DestinationPtr destination, Core::Ptr core) : Destination()
{
    if (destination.IsEmpty() || !core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(destination);
    m_remote = remote;
    if (!remote)
        m_document = core;
    m_explicitType = destination->m_Type;
    m_left = destination->m_Left;
    m_right = destination->m_Right;
    m_top = destination->m_Top;
    m_bottom = destination->m_Bottom;
    m_zoom = destination->m_Zoom;
    // A page reference wins over a number. In a remote destination the reference is dropped and
    // the number stays 0, so that destination reports no page. The test against UINT32_MAX keeps
    // the added 1 from wrapping to 0: a stored 4 becomes page 5, while UINT32_MAX leaves the
    // destination without a page.
    if (!destination->m_Page.IsEmpty()) {
        if (!remote)
            m_page = destination->m_Page;
    } else if (destination->m_PageNumber < UINT32_MAX) {
        // Arrays count their pages from 0.
        m_pageNumber = destination->m_PageNumber + 1;
    }
}

// The core is not checked here: a local name without one can be built and read back, and fails
// only when GetNamedDestination has to resolve it.
Destination::Destination(bool remote, ADP::NamePtr name, Core::Ptr core) : Destination()
{
    if (name.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_kind = KIND_NAMED;
    m_remote = remote;
    if (!remote)
        m_document = core;
    m_name = name->Value;
}

// Leaves m_name empty, which is what later sends the lookup to the name tree and not to the
// catalog's m_Dests.
Destination::Destination(bool remote, ADP::ByteString::Ptr string, Core::Ptr core) : Destination()
{
    if (string.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_kind = KIND_NAMED;
    m_remote = remote;
    if (!remote)
        m_document = core;
    m_string = string->Get();
}

void Destination::SetPageNumber(Core::Ptr core, bool remote, std::uint32_t page)
{
    if (page == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_remote = remote;
    if (!remote)
        m_document = std::move(core);
    m_pageNumber = page;
}

// A destination made from a page handle is local, since m_remote keeps its default. Core and page
// dictionary are taken together because GetPage needs both to build a new handle.
void Destination::SetPage(const PagePtr& page)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_document = page->GetCore();
    m_page = page->GetPageDictionary();
}

// Sets no fit kind because the default of m_explicitType is already TYPE_XYZ. NaN is accepted for
// the coordinates and means absent.
Destination::Destination(Core::Ptr core, bool remote, std::uint32_t page, double left, double top, double zoom)
    : Destination()
{
    SetPageNumber(std::move(core), remote, page);
    m_left = left;
    m_top = top;
    m_zoom = zoom;
}

Destination::Destination(PagePtr page, double left, double top, double zoom) : Destination()
{
    SetPage(page);
    m_left = left;
    m_top = top;
    m_zoom = zoom;
}

Destination::Destination(Core::Ptr core, bool remote, std::uint32_t page, bool bounded) : Destination()
{
    SetPageNumber(std::move(core), remote, page);
    m_explicitType = bounded ? ADP::Destination::TYPE_FIT_B : ADP::Destination::TYPE_FIT;
}

Destination::Destination(PagePtr page, bool bounded) : Destination()
{
    SetPage(page);
    m_explicitType = bounded ? ADP::Destination::TYPE_FIT_B : ADP::Destination::TYPE_FIT;
}

namespace {

Type FitLine(bool horizontal, bool bounded)
{
    if (horizontal)
        return bounded ? ADP::Destination::TYPE_FIT_BH : ADP::Destination::TYPE_FIT_H;
    return bounded ? ADP::Destination::TYPE_FIT_BV : ADP::Destination::TYPE_FIT_V;
}

} // namespace

Destination::Destination(Core::Ptr core, bool remote, std::uint32_t page, double value, bool horizontal, bool bounded)
    : Destination()
{
    SetPageNumber(std::move(core), remote, page);
    // Only the coordinate that the kind uses is stored. Horizontal, not bounded, with value 700
    // gives TYPE_FIT_H, m_top 700 and m_left still NOT_SET.
    m_explicitType = FitLine(horizontal, bounded);
    (horizontal ? m_top : m_left) = value;
}

Destination::Destination(PagePtr page, double value, bool horizontal, bool bounded) : Destination()
{
    SetPage(page);
    m_explicitType = FitLine(horizontal, bounded);
    (horizontal ? m_top : m_left) = value;
}

Destination::Destination(Core::Ptr core, bool remote, std::uint32_t page, double left, double bottom, double right,
                         double top)
    : Destination()
{
    SetPageNumber(std::move(core), remote, page);
    // The other forms allow an absent coordinate, but a rectangle needs all four sides.
    if (std::isnan(left) || std::isnan(bottom) || std::isnan(right) || std::isnan(top))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_explicitType = ADP::Destination::TYPE_FIT_R;
    m_left = left;
    m_bottom = bottom;
    m_right = right;
    m_top = top;
}

Destination::Destination(PagePtr page, double left, double bottom, double right, double top) : Destination()
{
    SetPage(page);
    if (std::isnan(left) || std::isnan(bottom) || std::isnan(right) || std::isnan(top))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_explicitType = ADP::Destination::TYPE_FIT_R;
    m_left = left;
    m_bottom = bottom;
    m_right = right;
    m_top = top;
}

// Exactly one of m_name and m_string ends up filled. GetNamedDestination relies on this to choose
// where to search.
Destination::Destination(Core::Ptr core, bool remote, const Std::String& text, bool asName) : Destination()
{
    if (text.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_kind = KIND_NAMED;
    m_remote = remote;
    if (!remote)
        m_document = std::move(core);
    (asName ? m_name : m_string) = text;
}

Destination::~Destination() = default;

// A page reference keeps leading to the same page when pages move. A page number is looked up at
// the time of the call, so 3 means whichever page is third now.
PagePtr Destination::GetPage() const
{
    if (!m_page.IsEmpty())
        return std::make_shared<Page>(m_document, m_page);
    if (m_pageNumber != 0) {
        if (m_remote)
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        return std::make_shared<Page>(m_document, FindPage(PageRoot(m_document), m_pageNumber));
    }
    if (!m_name.empty() || !m_string.empty()) {
        if (m_remote)
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        // The resolved destination is explicit, so this goes one level deep and cannot loop.
        return GetNamedDestination()->GetPage();
    }
    return PagePtr();
}

std::uint32_t Destination::GetPageNo() const
{
    // A stored number is returned without a look at the document. That lets a remote destination
    // answer, and also means a number beyond the last page comes back unchanged, where GetPage
    // would throw.
    if (m_pageNumber != 0)
        return m_pageNumber;
    if (!m_page.IsEmpty()) {
        std::uint32_t count = 0;
        // A page no longer in the tree is no target page.
        return GetPageRelativePos(PageRoot(m_document), m_page, count) ? count : 0;
    }
    if (m_name.empty() && m_string.empty())
        return 0;
    if (m_remote)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return GetNamedDestination()->GetPageNo();
}

Destination::Ptr Destination::GetNamedDestination() const
{
    if (m_kind != KIND_NAMED)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A remote name belongs to another file, which is not open here.
    if (m_remote || !m_document)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    ADP::Dictionary_CatalogPtr catalog = m_document->Catalog;
    if (catalog.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr catalogPin(catalog);
    ADP::DestinationPtr found;
    if (!m_name.empty()) {
        auto dests = catalog->m_Dests;
        if (dests.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pin(dests);
        // Entries1 holds destinations directly, Entries2 holds dictionaries with the destination
        // in m_D. A name present in Entries1 ends the search there, even if its value is empty,
        // and is then reported as not found.
        const auto array = dests->Entries1.find(m_name);
        if (array != dests->Entries1.end()) {
            found = array->second;
        } else {
            const auto dictionary = dests->Entries2.find(m_name);
            if (dictionary != dests->Entries2.end() && !dictionary->second.IsEmpty())
                found = dictionary->second->m_D;
        }
    } else {
        ADP::Dictionary_NamePtr names = catalog->m_Names;
        if (names.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pin(names);
        ADP::DestinationNameTree::Ptr tree = names->m_Dests;
        if (tree.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        const ADP::DestinationNameTree::Item item =
            Tree2GetRecursive<std::string, ADP::DestinationNameTree>(m_string, tree);
        if (!item.m_Value1.IsEmpty())
            found = item.m_Value1;
        else if (!item.m_Value2.IsEmpty())
            found = item.m_Value2->m_D;
    }
    if (found.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // Wrapped as local with the same core, so a page number in the stored array becomes 1-based
    // here and can be resolved to a page.
    return std::make_shared<Destination>(false, found, m_document);
}

ADP::Destination::Type Destination::GetExplicitType() const
{
    if (m_kind != KIND_EXPLICIT)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return m_explicitType;
}

// Function and line come from the calling getter, so the error names that getter and not this
// helper. For TYPE_FIT_H, GetTop passes because kTopKinds has its bit, while GetLeft throws.
double Destination::Coordinate(double Destination::*member, unsigned kinds, const char* function, unsigned line) const
{
    if ((Bit(m_explicitType) & kinds) == 0)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    return this->*member;
}

// A named destination has no coordinates of its own, so each getter call resolves the name again.
// Errors of that lookup, such as ERR_OBJECT_NOT_FOUND, therefore come out of the getters too.
#define CORVANTA_DESTINATION_COORDINATE(Getter, member, kinds)                                                         \
    double Destination::Getter() const                                                                                 \
    {                                                                                                                  \
        if (m_kind == KIND_NAMED) {                                                                                    \
            if (m_remote)                                                                                              \
                throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);                                           \
            return GetNamedDestination()->Getter();                                                                    \
        }                                                                                                              \
        return Coordinate(&Destination::member, kinds, CORVANTA_HERE);                                                 \
    }

CORVANTA_DESTINATION_COORDINATE(GetLeft, m_left, kLeftKinds)
CORVANTA_DESTINATION_COORDINATE(GetRight, m_right, kRectKinds)
CORVANTA_DESTINATION_COORDINATE(GetTop, m_top, kTopKinds)
CORVANTA_DESTINATION_COORDINATE(GetBottom, m_bottom, kRectKinds)
CORVANTA_DESTINATION_COORDINATE(GetZoom, m_zoom, kZoomKinds)

#undef CORVANTA_DESTINATION_COORDINATE

Std::String Destination::GetName() const
{
    // Only the kind is tested: a destination made from a string passes and returns an empty name.
    // GetString does the same for one made from a name.
    if (m_kind != KIND_NAMED)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return m_name;
}

Std::String Destination::GetString() const
{
    if (m_kind != KIND_NAMED)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return m_string;
}

// Copies all coordinates whatever the fit kind, including those the getters would refuse. With
// neither page nor number the result is returned without a target.
ADP::DestinationPtr Destination::MakeADPObjectD() const
{
    if (m_kind != KIND_EXPLICIT)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    ADP::DestinationPtr result(new ADP::Destination());
    result->m_Type = m_explicitType;
    result->m_Left = m_left;
    result->m_Right = m_right;
    result->m_Top = m_top;
    result->m_Bottom = m_bottom;
    result->m_Zoom = m_zoom;
    if (!m_page.IsEmpty()) {
        result->m_Page = m_page;
        return result;
    }
    if (m_pageNumber == 0)
        return result;
    // Tests each link itself instead of calling PageRoot, which would throw: without a page tree
    // the number is written instead.
    if (!m_remote && m_document && !m_document->Catalog.IsEmpty() && !m_document->Catalog->m_Pages.IsEmpty()) {
        // A local destination names its page by reference.
        try {
            result->m_Page = FindPage(m_document->Catalog->m_Pages, m_pageNumber);
            return result;
        } catch (const Error& error) {
            // Only a page the tree does not have falls back to the number. Any other error, such
            // as one from a damaged tree, reaches the caller.
            if (error.Code() != ERR_OBJECT_NOT_FOUND)
                throw;
        }
    }
    // Cannot wrap below 0, because a page number of 0 has returned above. Page 5 is written as 4.
    result->m_PageNumber = m_pageNumber - 1;
    return result;
}

ADP::NamePtr Destination::MakeADPObjectN() const
{
    // The kind alone does not tell a name from a string, so the empty text is what refuses a
    // destination made from a string. MakeADPObjectS refuses one made from a name in the same way.
    if (m_kind != KIND_NAMED || m_name.empty())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return ADP::NamePtr(new ADP::Name(m_name));
}

ADP::ByteString::Ptr Destination::MakeADPObjectS() const
{
    if (m_kind != KIND_NAMED || m_string.empty())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return ADP::ByteString::Ptr(new ADP::ByteString(m_string));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
