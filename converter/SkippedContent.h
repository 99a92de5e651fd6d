#pragma once
// What a conversion left out because the source could not read it: whole
// pages (drawn as empty pages of the output, so that the page count and
// order stay) and single objects of a page (an annotation, a form field, an
// image, a font, a content operator), which the page converts without.
//
// The record lives on the conversion document and grows over its life; the
// same item seen again (a page drawn once more for its background picture,
// say) is not added twice. The first kMaxListed items are kept in full,
// every item is counted, and every skipped page is kept by number.
//
// IsContained tells a failure that ends only the object it reads (damage of
// the file) from one that must end the conversion: a cancel (ERR_ABORTED),
// a failed allocation, a broken invariant of the engine's own state
// (ERR_INCONSISTENCY of the conversion engine) and file errors pass.

#include "converter/Types.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;

class SkippedContent {
public:
    static constexpr std::size_t kMaxListed = 100;

    struct Item {
        PageNumber page = 0;
        // "page" (converted empty), "page picture" (left out),
        // "annotation", "form field", "image", "image or form", "font",
        // "content operator", "text layer" (a searchable PDF's page kept
        // without its layer), and for no one page "cut object" (read as far
        // as the file holds it) and "value nested too deep" (read without
        // that value).
        std::string kind;
        // The object number in the file, 0 when the item has none.
        std::uint32_t object = 0;
        // The error code, of the document library when `library` is set,
        // else of the conversion engine.
        std::int32_t code = 0;
        bool library = false;
        // The z-order number of a content operator, 0 for other items.
        std::int32_t zOrder = 0;
    };

    // Adds one item unless the same one is recorded already; true when new.
    bool Add(PageNumber page, const std::string& kind, std::uint32_t object, std::int32_t code, bool library,
             std::int32_t zOrder = 0);
    // Adds the exception being handled as an item (see IsContained).
    bool Add(PageNumber page, const std::string& kind, std::uint32_t object, const std::exception_ptr& error);

    const std::vector<Item>& Listed() const { return m_listed; }
    std::size_t Count() const { return m_count; }
    const std::set<PageNumber>& Pages() const { return m_pages; }
    bool IsPageSkipped(PageNumber page) const { return m_pages.count(page) != 0; }
    bool Empty() const { return m_count == 0; }
    // "1, 4, 7-9": the skipped pages (those `keep` accepts, when given),
    // runs joined.
    std::string PageList(const std::function<bool(PageNumber)>& keep = {}) const;
    // The error code's name of an item.
    static const char* CodeName(const Item& item);

    // Whether the exception being handled ends only the object that raised
    // it. Call inside a catch block.
    static bool IsContained(const std::exception_ptr& error);
    // Whether the exception being handled refuses one picture only: its
    // data cannot be read (IsContained), or its bitmap or encoding cannot
    // take its size (ERR_OUT_OF_RANGE, ERR_WRONG_PARAM of the engine, as the
    // JPEG writer gives for a side beyond 65500 pixels). A cancel, a failed
    // allocation and file errors pass as in IsContained.
    static bool IsPictureRefused(const std::exception_ptr& error);
    // Runs `make`, which makes one picture of page `page` for a writer (its
    // bitmap, its encoding). A picture refused for its own data or size is
    // added as an "image" item (object 0, z-order `zOrder`) and false is
    // answered: the writer leaves that picture out and goes on. Any other
    // failure passes.
    bool MakePicture(PageNumber page, std::int32_t zOrder, const std::function<void()>& make);
    // Throws the error an item records.
    [[noreturn]] static void Throw(const Item& item);

    // Set on a document that converts pages for another (on a worker
    // thread): it keeps every item until Drain hands them to the other
    // document, and it never decides that no page is readable.
    bool Worker = false;
    // While a Probe lives (a page drawn alone, with a selection of its own,
    // to find its rotation), no drawing decides that no page is readable:
    // the conversion that follows decides with its own selection.
    int Probes = 0;
    struct Probe {
        explicit Probe(SkippedContent& skipped) : record(skipped) { ++record.Probes; }
        ~Probe() { --record.Probes; }
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;
        SkippedContent& record;
    };
    // The items listed since the last call, which the list then forgets
    // (the items stay known, so that they are not added again).
    std::vector<Item> Drain();

private:
    std::set<std::tuple<PageNumber, std::string, std::uint32_t, std::int32_t>> m_seen;
    std::vector<Item> m_listed;
    std::set<PageNumber> m_pages;
    std::size_t m_count = 0;
};

// Whether every selected page of `document` (every page when none is
// selected) is recorded as skipped.
bool NoSelectedPageReadable(const Document& document);

} // namespace VUD
} // namespace Corvanta
