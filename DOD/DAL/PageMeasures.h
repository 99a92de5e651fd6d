#pragma once
// The entries that measure a page (its own media box, crop box, rotation and
// user unit), read from the page's object as the file holds it, by the
// typed page's own rules (the same entries, kinds and defaults) and without
// building the typed page, which reads every entry the page has. While a
// page's typed page is neither built nor changed, the file holds what it
// would read: the library's page handle (DAL::Page) and the conversion
// engine's pages measure the pages of a long document this way and build
// none of them.

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/COS/Object.h"

#include <map>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
class Document;
}
namespace DAL {

// A page's own entries (each may be empty; the unit 1 when absent).
struct PageOwnMeasures {
    ADP::RectanglePtr MediaBox;
    ADP::RectanglePtr CropBox;
    ADP::IntegerPtr Rotate;
    double UserUnit = 1.0;
};

// Whether a page box can measure a page: present, its numbers finite, of
// some width and some height (the corners in either order). Any other box
// counts as absent.
bool IsUsablePageBox(const ADP::RectanglePtr& box);

// The measures of a page dictionary, read from its raw object (a skeleton
// will do); false when the object is no dictionary or cannot be read so.
bool ReadPageOwnMeasures(ADP::Document& document, const COS::ConstObjectPtr& object, PageOwnMeasures& measures);

// Whether the page is an object of the file whose typed page is neither
// built (now) nor changed.
bool IsPageUnbuilt(const ADP::Dictionary_PagePtr& page);

// The measures of such a page read from its object in the file; false for
// any other page and when the object cannot be read so.
bool ReadUnbuiltPageMeasures(const ADP::Dictionary_PagePtr& page, PageOwnMeasures& measures);

// While a batch lives on a thread, the library's page handles (DAL::Page)
// read each unbuilt page's object once for all its measures on that thread,
// however often and through however many handles they are asked: a view
// that measures every page of a long document (its box, unit and rotation,
// one call each) reads each page once. A page built or changed meanwhile is
// measured from its typed page as always. Open a batch only around reads
// that nothing edits or undoes meanwhile, since the file's object is not
// read again. Batches nest (the outermost keeps the values); other threads
// read as before.
class PageMeasuresBatch {
public:
    PageMeasuresBatch();
    ~PageMeasuresBatch();
    PageMeasuresBatch(const PageMeasuresBatch&) = delete;
    PageMeasuresBatch& operator=(const PageMeasuresBatch&) = delete;

    // The batch of this thread, or null.
    static PageMeasuresBatch* Current();

    // The page's measures as read in this batch, or null.
    const PageOwnMeasures* Find(const ADP::Dictionary_PagePtr& page) const;
    void Keep(const ADP::Dictionary_PagePtr& page, const PageOwnMeasures& measures);

private:
    PageMeasuresBatch* m_outer;
    // The page is held with its values, so that its record stays (and with
    // it the key) while the batch lives.
    std::map<const void*, std::pair<ADP::Dictionary_PagePtr, PageOwnMeasures>> m_read;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
