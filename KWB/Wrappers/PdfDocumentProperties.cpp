// Document information, viewer preferences, page mode and layout and the
// open destination of PdfDocument: one library getter or setter each, under
// the document lock.
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/DAL/Destination.h"


namespace Corvanta {
namespace KWB {

#define KWB_PROPS_SITE KWB_CALL_SITE("KWB/Wrappers/pdfdocument")

namespace {

// A null `doc` runs the call without a document to lock. The plain auto return type strips
// references, so a getter hands back a copy and not a reference into the library that would be
// used after the lock is gone. The methods here have no Error argument, so failures leave them as
// exceptions.
template <typename Call> auto UnderLock(const PdfDocument* doc, const Wrappers::CallSite& site, Call&& call)
{
    return Wrappers::Throwing(const_cast<PdfDocument*>(doc), site, Wrappers::kUnknownExceptionRethrow, true,
                              std::forward<Call>(call));
}

// A library mode value outside the application's enumeration.
template <typename Enum> Enum Checked(int value, int limit, const char* function, unsigned line)
{
    // `limit` is the first value refused: with 6, the values 0 to 5 pass and 6 throws with 6 as
    // extra. The cast keeps the number, so the library's and the application's enumerations have
    // to count alike.
    if (value < 0 || value >= limit)
        throw Error(ERR_NOT_IMPLEMENTED, function, line, value);
    return static_cast<Enum>(value);
}

} // namespace

// The name is pasted into the application's and the library's methods: KWB_INFO_ENTRY(Title) makes
// GetTitle and SetTitle, so a text search for those names does not find their bodies here. The
// getter converts the library's string while the lock is held; the setter converts before taking
// it, as only the caller's text is involved.
#define KWB_INFO_ENTRY(Name)                                                                                           \
    QString PdfDocument::Get##Name() const                                                                             \
    {                                                                                                                  \
        return UnderLock(this, KWB_PROPS_SITE, [&] { return Util::FromPDLU16(m_document->Get##Name()); });                \
    }                                                                                                                  \
    void PdfDocument::Set##Name(const QString& text)                                                                   \
    {                                                                                                                  \
        const DOD::Util::U16String converted = Util::ToPDLU16(text);                                                   \
        UnderLock(this, KWB_PROPS_SITE, [&] { m_document->Set##Name(converted); });                                        \
    }

KWB_INFO_ENTRY(Title)
KWB_INFO_ENTRY(Author)
KWB_INFO_ENTRY(Subject)
KWB_INFO_ENTRY(Keywords)
KWB_INFO_ENTRY(Creator)

#define KWB_VIEWER_FLAG(Name)                                                                                          \
    bool PdfDocument::Get##Name() const                                                                                \
    {                                                                                                                  \
        return UnderLock(this, KWB_PROPS_SITE, [&] { return bool(m_document->Get##Name()); });                            \
    }                                                                                                                  \
    void PdfDocument::Set##Name(bool value)                                                                            \
    {                                                                                                                  \
        UnderLock(this, KWB_PROPS_SITE, [&] { m_document->Set##Name(value); });                                            \
    }

KWB_VIEWER_FLAG(HideToolbar)
KWB_VIEWER_FLAG(HideMenubar)
KWB_VIEWER_FLAG(HideWindowUI)
KWB_VIEWER_FLAG(FitWindow)
KWB_VIEWER_FLAG(CenterWindow)
KWB_VIEWER_FLAG(DisplayDocTitle)

PdfPageMode PdfDocument::GetPageMode() const
{
    // The number is read under the document lock and checked after it, in a call with no document.
    // A mode outside the enumeration is thrown and not replaced by a default, so callers have to
    // expect an exception from this getter.
    const int value = UnderLock(this, KWB_PROPS_SITE, [&] { return int(m_document->GetPageMode()); });
    return UnderLock(nullptr, KWB_PROPS_SITE,
                  [&] { return Checked<PdfPageMode>(value, 6, __PRETTY_FUNCTION__, __LINE__); });
}

PdfPageLayout PdfDocument::GetPageLayout() const
{
    // Read and checked in the same two steps as the page mode; the values 0 to 5 pass.
    const int value = UnderLock(this, KWB_PROPS_SITE, [&] { return int(m_document->GetPageLayout()); });
    return UnderLock(nullptr, KWB_PROPS_SITE,
                  [&] { return Checked<PdfPageLayout>(value, 6, __PRETTY_FUNCTION__, __LINE__); });
}

PdfNonFullScreenPageMode PdfDocument::GetNonFullScreenPageMode() const
{
    // This enumeration is shorter: the limit is 4, so a library value of 4 already throws.
    const int value = UnderLock(this, KWB_PROPS_SITE, [&] { return int(m_document->GetNonFullScreenPageMode()); });
    return UnderLock(nullptr, KWB_PROPS_SITE,
                  [&] { return Checked<PdfNonFullScreenPageMode>(value, 4, __PRETTY_FUNCTION__, __LINE__); });
}

void PdfDocument::SetPageMode(PdfPageMode mode)
{
    // There is no range check on the way in: the value is cast as it stands, by the same numbering
    // that Checked relies on when it is read back.
    UnderLock(this, KWB_PROPS_SITE,
           [&] { m_document->SetPageMode(static_cast<DOD::ADP::Dictionary_Catalog::PageMode>(mode)); });
}

void PdfDocument::SetPageLayout(PdfPageLayout layout)
{
    UnderLock(this, KWB_PROPS_SITE,
           [&] { m_document->SetPageLayout(static_cast<DOD::ADP::Dictionary_Catalog::PageLayout>(layout)); });
}

void PdfDocument::SetNonFullScreenPageMode(PdfNonFullScreenPageMode mode)
{
    UnderLock(this, KWB_PROPS_SITE, [&] {
        m_document->SetNonFullScreenPageMode(
            static_cast<DOD::DAL::Document::ViewerPreferences::NonFullScreenPageMode>(mode));
    });
}

void PdfDocument::GetOpenDestination(PdfDestination& destination) const
{
    // Assigned only once the read has succeeded; after an exception the caller's destination is as
    // before.
    destination = UnderLock(this, KWB_PROPS_SITE, [&] {
        // Returned unchanged when there is no open destination or a remote one, whose page number
        // counts in another file.
        PdfDestination read;
        const DOD::DAL::Destination::Ptr open = m_document->GetOpenDestination();
        if (!open || open->GetIsRemote())
            return read;
        switch (open->GetExplicitType()) {
        case DOD::ADP::Destination::TYPE_XYZ: {
            // The library's zoom is a ratio and the application's a percentage: 1.5 becomes 150.
            // The position on the page is not carried over.
            const double factor = open->GetZoom();
            read.zoomMode = ZoomModeCustom;
            read.pageNo = open->GetPageNo();
            read.zoom = factor * 100;
            break;
        }
        case DOD::ADP::Destination::TYPE_FIT:
            read.zoomMode = ZoomModeFitWindow;
            read.pageNo = open->GetPageNo();
            break;
        case DOD::ADP::Destination::TYPE_FIT_H:
            read.zoomMode = ZoomModeFitWidth;
            read.pageNo = open->GetPageNo();
            break;
        // Destinations of other types give the default value, without their page number.
        default:
            break;
        }
        return read;
    });
}

void PdfDocument::SetOpenDestination(const PdfDestination& destination)
{
    UnderLock(this, KWB_PROPS_SITE, [&] {
        const DOD::DAL::Page::Ptr page = m_document->GetPage(destination.pageNo);
        DOD::DAL::Destination::Ptr made;
        switch (destination.zoomMode) {
        case ZoomModeCustom:
            // The reverse of GetOpenDestination: 150 goes out as 1.5. The pairs of zoom mode and
            // destination type have to match in both methods, or a stored mode would be read back
            // as another one.
            made = std::make_shared<DOD::DAL::Destination>(page, 0.0, 0.0, destination.zoom / 100);
            break;
        case ZoomModeFitWindow:
            made = std::make_shared<DOD::DAL::Destination>(page, false);
            break;
        case ZoomModeFitWidth:
            made = std::make_shared<DOD::DAL::Destination>(page, 0.0, true, false);
            break;
        default:
            break;
        }
        m_document->SetOpenDestination(made);
    });
}

} // namespace KWB
} // namespace Corvanta
