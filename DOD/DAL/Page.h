#pragma once
// The document access layer's handle to one page of an open document: the
// document core and the page's typed dictionary. It answers the five page
// boxes, the rotation, the user unit, the page's number and its last-modified
// date. It caches nothing: every query reads the page dictionary at the time
// of the call, so all handles of one page see each other's changes at once.
// Two handles denote the same page when they hold the same page object.
//
// Inheritance: the media box, the crop box and the rotation a page lacks come
// from the nearest page-tree node above it that has them. "Above" is where
// the tree holds the page (the nodes whose "Kids" lead to it), which is also
// where viewers look; only a page the tree does not hold climbs its "Parent"
// chain (a loop there ends the climb). Without any such entry the media box
// is [0 0 612 792], the crop box the media box, the rotation 0; the bleed,
// trim and art boxes are never inherited and fall back to the crop box. No
// box is clipped to another.
//
// Writing: each setter writes the page's own entry, through the page's write
// step (undo record, modified mark), and never a node above it: setting the
// crop box of a page that inherits one gives that page a box of its own and
// leaves the node, and every other page below it, as they were. A setter
// given the value already in force writes nothing; setting the rotation a
// page inherits leaves it without an entry of its own. Boxes are stored in
// the caller's corner order, unchecked; a box read from a file comes with
// its corners in lower-left, upper-right order.
//
// Callers hold the document lock around every call.

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Date.h"
#include "DOD/DAL/Types.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Page {
public:
    using Ptr = std::shared_ptr<Page>;
    using ConstPtr = std::shared_ptr<const Page>;

    // ERR_WRONG_PARAM when the core or the page reference is empty.
    Page(Core::Ptr core, ADP::Dictionary_PagePtr page);
    virtual ~Page();

    // The same page object.
    bool operator==(const Page& other) const;
    bool operator!=(const Page& other) const { return !(*this == other); }
    bool IsValid() const { return m_Core && !m_Page.IsEmpty(); }

    Core::Ptr GetCore() const { return m_Core; }
    ADP::Dictionary_PagePtr GetPageDictionary() const { return m_Page; }

    // The 1-based number in document order. ERR_INCONSISTENCY when the
    // catalog has no "Pages"; ERR_OBJECT_NOT_FOUND when the tree does not
    // hold the page.
    std::uint32_t GetPageNo() const;
    // "LastModified"; ERR_OBJECT_NOT_FOUND when the page has none.
    Date GetLastModified() const;

    // The page's own "UserUnit" (1 when it has none).
    double GetUserUnit() const;
    void SetUserUnit(double unit);

    void GetMediaBox(RectangleDoubles& box) const;
    void SetMediaBox(const RectangleDoubles& box);
    void GetCropBox(RectangleDoubles& box) const;
    void SetCropBox(const RectangleDoubles& box);
    void GetBleedBox(RectangleDoubles& box) const;
    void SetBleedBox(const RectangleDoubles& box);
    void GetTrimBox(RectangleDoubles& box) const;
    void SetTrimBox(const RectangleDoubles& box);
    void GetArtBox(RectangleDoubles& box) const;
    void SetArtBox(const RectangleDoubles& box);

    // Degrees clockwise, 0, 90, 180 or 270: the "Rotate" in force brought
    // into 0..359 (-90 is 270). ERR_PDF_SYNTAX (extra: that angle) when it is
    // no multiple of 90.
    std::uint16_t GetRotation() const;
    // Stores `angle` modulo 360 as the page's own "Rotate" unless that is
    // already the rotation in force. ERR_WRONG_PARAM (extra: the angle
    // modulo 360) when it is no multiple of 90.
    void SetRotation(std::uint16_t angle);

protected:
    Core::Ptr m_Core;
    ADP::Dictionary_PagePtr m_Page;

    // ERR_OBJECT_NOT_FOUND without page reference.
    void CheckPage(const char* function, unsigned line) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
