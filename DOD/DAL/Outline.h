#pragma once
// The document access layer's handle to one bookmark (an outline item) or to
// the outline root (the catalog's "Outlines"): it lists the children, reads
// and writes the title, the destination or action, the colour, the style
// and the open state, and inserts new items that lead to a page. A handle
// caches nothing.
//
// An item holds a destination or an action, never both: setting one clears
// the other. Inserting an item changes the "Count" of its direct parent only
// (its magnitude grows by one, its sign kept); "Open" and "Close" change the
// sign of the item's own "Count".
//
// The "Next" chain of a damaged file may lead back to an item already
// listed: GetKids then ends with ERR_PDF_OBJECT_DAMAGED.
//
// Callers hold the document lock around every call.

#include "DOD/ADP/Dictionary_Outline.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/Page.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Outline {
public:
    using Ptr = std::shared_ptr<Outline>;
    using ConstPtr = std::shared_ptr<const Outline>;
    using Outlines = std::vector<Ptr>;

    // ERR_WRONG_PARAM for an empty dictionary or core.
    Outline(ADP::Dictionary_OutlinePtr outline, Core::Ptr core);
    virtual ~Outline();

    ADP::Dictionary_OutlinePtr GetOutlinePtr() const { return m_Outline; }

    // The children in order ("First", then each "Next"). An item without
    // children leaves the list as passed in. ERR_PDF_OBJECT_DAMAGED for a
    // "Count" other than 0 without "First", and for a chain that comes back
    // to an item already listed.
    void GetKids(Outlines& kids) const;
    // Empty for the root (no "Parent").
    Ptr GetParent() const;

    // ERR_PDF_OBJECT_DAMAGED without "Title".
    Util::U16String GetTitle() const;
    void SetTitle(const Util::U16String& title);

    // The destination in any of its three forms; empty for none.
    Destination::Ptr GetDestination() const;
    // Stores an explicit destination as an array, a named one as a name (or
    // a string when it has no name) and clears the action; an empty one
    // clears the destination. A destination that cannot be stored
    // (ERR_OBJ_NOT_SUPPORTED_OPERATION) leaves the item as it was.
    void SetDestination(Destination::ConstPtr destination);
    Action::Ptr GetAction() const;
    // Stores the action's dictionary and clears the destination; an empty
    // one clears the action.
    void SetAction(Action::ConstPtr action);

    // The three numbers of "C", or none. ERR_PDF_OBJECT_DAMAGED for a "C" of
    // other than three numbers.
    void GetRGBColor(std::vector<double>& color) const;
    // ERR_WRONG_PARAM unless three values.
    void SetRGBColor(const std::vector<double>& color);

    bool IsItalic() const;
    void SetItalic(bool italic);
    bool IsBold() const;
    void SetBold(bool bold);

    // "Count" above 0.
    bool IsOpen() const;
    void Open();
    void Close();

    // A new first child leading to the page (fit to the window).
    // ERR_WRONG_PARAM for an empty page or page number 0;
    // ERR_OBJECT_NOT_FOUND for a number beyond the last page.
    Ptr AddKid(ADP::Dictionary_PagePtr page, const Util::U16String& title);
    Ptr AddKid(Page::Ptr page, const Util::U16String& title);
    Ptr AddKid(std::uint32_t pageNo, const Util::U16String& title);
    // A new next sibling, as AddKid. ERR_WRONG_PARAM on the root or an item
    // without "Parent", before anything is linked.
    Ptr AddNext(ADP::Dictionary_PagePtr page, const Util::U16String& title);
    Ptr AddNext(Page::Ptr page, const Util::U16String& title);
    Ptr AddNext(std::uint32_t pageNo, const Util::U16String& title);

    // New keys for named destinations, made of the local time ("corv" and
    // the time in the C library's date form: underscores for spaces in the
    // catalog's form, the line end kept in the name tree's form), a number
    // appended when the document already has a destination of that name.
    Std::String GenerateNewKeyCatalogDests() const;
    Std::String GenerateNewKeyNamesDests() const;

private:
    ADP::Dictionary_OutlinePtr m_Outline;
    Core::Ptr m_Core;

    ADP::Dictionary_PagePtr PageOf(std::uint32_t pageNo, const char* function, unsigned line) const;
    ADP::Dictionary_OutlinePtr NewItem(const ADP::Dictionary_PagePtr& page, const Util::U16String& title,
                                       const char* function, unsigned line) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
