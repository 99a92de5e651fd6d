#pragma once
// A PDF destination as a value: the place a bookmark, a link, a go-to or
// remote go-to action or the open action leads to. It is explicit (a page,
// a fit kind and its coordinates) or named (by a PDF name, resolved through
// the catalog's /Dests, or by a string, resolved through the /Dests name
// tree), and local or remote (a place in another file).
//
// Page numbers count from 1 here; 0 means no page. A destination array
// counts its page numbers from 0: a local destination names its page by
// reference, a remote one by that number. Wrapping a typed destination that
// holds a number adds 1; writing one subtracts it again, except that a
// local destination is written with the reference of its page whenever the
// document has that page.
//
// An absent coordinate is ADP::Destination::NOT_SET (NaN; test it with
// std::isnan); a zoom of 0 keeps the current zoom. A destination never
// changes after construction. Callers hold the document's lock.

#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Name.h"
#include "DOD/DAL/Core.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Page;
using PagePtr = std::shared_ptr<Page>;

class Destination {
public:
    using Ptr = std::shared_ptr<Destination>;
    using ConstPtr = std::shared_ptr<const Destination>;

    enum Kind : std::int32_t { KIND_EXPLICIT = 0, KIND_NAMED = 1 };

    // Wraps what a file holds. ERR_WRONG_PARAM for an empty reference, and
    // for an empty core when wrapping an explicit destination (remote too).
    Destination(bool remote, ADP::DestinationPtr destination, Core::Ptr core);
    Destination(bool remote, ADP::NamePtr name, Core::Ptr core);
    Destination(bool remote, ADP::ByteString::Ptr string, Core::Ptr core);
    // New explicit destinations to a page number (from 1; ERR_WRONG_PARAM
    // for 0) or to a page (ERR_WRONG_PARAM for an empty handle): XYZ, Fit or
    // FitB, FitH or FitV (bounded: FitBH, FitBV; the value is the top or the
    // left), FitR (ERR_WRONG_PARAM for a NaN coordinate).
    Destination(Core::Ptr core, bool remote, std::uint32_t page, double left, double top, double zoom);
    Destination(PagePtr page, double left, double top, double zoom);
    Destination(Core::Ptr core, bool remote, std::uint32_t page, bool bounded);
    Destination(PagePtr page, bool bounded);
    Destination(Core::Ptr core, bool remote, std::uint32_t page, double value, bool horizontal, bool bounded);
    Destination(PagePtr page, double value, bool horizontal, bool bounded);
    Destination(Core::Ptr core, bool remote, std::uint32_t page, double left, double bottom, double right, double top);
    Destination(PagePtr page, double left, double bottom, double right, double top);
    // A named destination: by name (asName) or by string. ERR_WRONG_PARAM
    // for an empty text.
    Destination(Core::Ptr core, bool remote, const Std::String& text, bool asName);
    virtual ~Destination();

    Kind GetType() const { return m_kind; }
    bool GetIsRemote() const { return m_remote; }
    // The target page; empty when there is none. ERR_OBJ_NOT_SUPPORTED_OPERATION
    // for a remote destination given by number or by name; ERR_OBJECT_NOT_FOUND
    // for a page number beyond the last page or a name that names nothing.
    PagePtr GetPage() const;
    // The target page number from 1; 0 for none, also when the page is no
    // longer in the page tree. ERR_OBJ_NOT_SUPPORTED_OPERATION for a remote
    // named destination.
    std::uint32_t GetPageNo() const;
    // The explicit local destination a named one stands for.
    // ERR_WRONG_PARAM for an explicit destination,
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for a remote one (no document to look
    // in), ERR_OBJECT_NOT_FOUND when nothing matches.
    Ptr GetNamedDestination() const;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for a named destination.
    ADP::Destination::Type GetExplicitType() const;
    // A coordinate the fit kind uses (else ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // a named destination answers with the one it stands for.
    double GetLeft() const;
    double GetRight() const;
    double GetTop() const;
    double GetBottom() const;
    double GetZoom() const;
    // The name or string of a named destination (ERR_OBJ_NOT_SUPPORTED_OPERATION
    // for an explicit one).
    Std::String GetName() const;
    Std::String GetString() const;

    // New, unattached typed objects for storing: the array of an explicit
    // destination, the name or the string of a named one
    // (ERR_OBJ_NOT_SUPPORTED_OPERATION for another kind or an empty text).
    virtual ADP::DestinationPtr MakeADPObjectD() const;
    virtual ADP::NamePtr MakeADPObjectN() const;
    virtual ADP::ByteString::Ptr MakeADPObjectS() const;

private:
    Core::Ptr m_document;
    Kind m_kind = KIND_EXPLICIT;
    bool m_remote = false;
    ADP::Dictionary_PagePtr m_page;
    std::uint32_t m_pageNumber = 0;
    ADP::Destination::Type m_explicitType = ADP::Destination::TYPE_XYZ;
    double m_left;
    double m_right = 0;
    double m_top;
    double m_bottom = 0;
    double m_zoom = 0;
    Std::String m_name;
    Std::String m_string;

    Destination();
    void SetPageNumber(Core::Ptr core, bool remote, std::uint32_t page);
    void SetPage(const PagePtr& page);
    // The coordinate if the fit kind uses it; `kinds` is a bit set of kinds.
    double Coordinate(double Destination::*member, unsigned kinds, const char* function, unsigned line) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
