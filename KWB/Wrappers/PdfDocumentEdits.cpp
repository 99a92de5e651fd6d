// Whole-page edits of PdfDocument and PdfPage: the PDF library's document and
// the conversion document over it change together.
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

#define KWB_DOC_SITE KWB_CALL_SITE("KWB/Wrappers/pdfdocument")
#define KWB_PAGE_SITE KWB_CALL_SITE("KWB/Wrappers/pdfpage")

using Wrappers::Filling;

// Null when there is no conversion document or one of another kind; the edits below then change
// the library's document alone.
std::shared_ptr<VUD::PDF::Document> ConversionDocumentOf(const PdfDocument& doc)
{
    return std::dynamic_pointer_cast<VUD::PDF::Document>(doc.GetVUDDocument());
}

// A range that does not fit the document: first * 100000 + last as extra.
[[noreturn]] void ThrowOutOfRange(const char* function, unsigned line, quint32 first, quint32 last)
{
    // Pages 3 to 7 give 300007. The product is taken in 64 bits, since a first page of 50000
    // already makes 5000000000.
    throw Error(ERR_OUT_OF_RANGE, function, line, std::int64_t(first) * 100000 + last);
}

// The conversion engine refuses page edits in its custom spreadsheet mode;
// the check comes before the PDF is touched.
void CheckEditable(const std::shared_ptr<VUD::PDF::Document>& vud, const char* function, unsigned line)
{
    if (vud && vud->IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
}

} // namespace

// The library's page is added first and the conversion page second; when the second step fails,
// the new library page is taken out again, so that both documents keep the same pages. The
// returned page has no QObject parent: the shared pointer owns it.
std::shared_ptr<PdfPage> PdfDocument::AddBlankPage(quint32 pageNo, Error* error)
{
    return Wrappers::Guarded(this, KWB_DOC_SITE, error, std::shared_ptr<PdfPage>(), [&] {
        const auto vud = ConversionDocumentOf(*this);
        CheckEditable(vud, __PRETTY_FUNCTION__, __LINE__);
        const DOD::DAL::Page::Ptr added = m_document->AddPage(pageNo);
        std::shared_ptr<VUD::Page> vudPage;
        if (vud) {
            try {
                vud->AddPage(pageNo);
                vudPage = vud->GetPage(pageNo);
            } catch (...) {
                m_document->DeletePage(pageNo);
                throw;
            }
        }
        auto page = std::make_shared<PdfPage>(this, added, quint32(added->GetPageNo()), nullptr);
        page->SetVUDPage(vudPage);
        return page;
    });
}

// Each round deletes page `first`, since the pages behind it move up: for 3 to 5, page 3 is
// deleted three times. Pages deleted before a failing round are not put back. With first > last
// nothing happens.
void PdfDocument::DeletePages(quint32 first, quint32 last, Error* error)
{
    if (first > last)
        return;
    Filling(this, KWB_DOC_SITE, error, [&] {
        const quint32 count = quint32(m_document->GetPageCount());
        if (first == 0 || last > count)
            ThrowOutOfRange(__PRETTY_FUNCTION__, __LINE__, first, last);
        // At least one page has to remain: of 4 pages, 1 to 4 is refused and 1 to 3 passes.
        if (last - first + 1 >= count)
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, __PRETTY_FUNCTION__, __LINE__, count);
        CheckEditable(ConversionDocumentOf(*this), __PRETTY_FUNCTION__, __LINE__);
    });
    for (quint32 i = first; i <= last; ++i) {
        Filling(this, KWB_DOC_SITE, error, [&] {
            // The conversion page goes first: should the library then refuse,
            // the conversion page is made again from the page still there.
            const auto vud = ConversionDocumentOf(*this);
            if (vud)
                vud->DeletePage(first);
            try {
                m_document->DeletePage(first);
            } catch (...) {
                if (vud)
                    vud->AddPage(first);
                throw;
            }
        });
    }
}

// Moving forward, `from` and `to` stand still, since each move closes the gap: pages 2 and 3 of 1
// 2 3 4 5 with target 5 give 1 3 4 5 2, then 1 4 5 2 3. Moving back, both go up by one each round:
// pages 4 and 5 with target 2 are moved as 4 to 2, then 5 to 3.
void PdfDocument::MovePages(quint32 first, quint32 last, quint32 target, Error* error)
{
    if (first > last || target == first)
        return;
    Filling(this, KWB_DOC_SITE, error, [&] {
        const quint32 count = quint32(m_document->GetPageCount());
        if (first == 0 || last > count)
            ThrowOutOfRange(__PRETTY_FUNCTION__, __LINE__, first, last);
        if (target == 0 || target > count || (target < first && target + (last - first) > count))
            throw Error(ERR_OUT_OF_RANGE, __PRETTY_FUNCTION__, __LINE__, target);
        CheckEditable(ConversionDocumentOf(*this), __PRETTY_FUNCTION__, __LINE__);
    });
    quint32 from = first, to = target;
    for (quint32 i = first; i <= last; ++i) {
        Filling(this, KWB_DOC_SITE, error, [&] {
            const auto vud = ConversionDocumentOf(*this);
            // The conversion page moves first; if the library refuses, it moves back with the
            // arguments exchanged. Only this round is undone, not the rounds before it.
            if (vud)
                vud->MovePage(from, to);
            try {
                m_document->MovePage(from, to);
            } catch (...) {
                if (vud)
                    vud->MovePage(to, from);
                throw;
            }
        });
        if (target < first) {
            ++from;
            ++to;
        }
    }
}

namespace {

// Checks the range and the conversion document's mode before a loop of
// one-page edits, so that a refusal comes before any page changed.
void CheckPageRange(PdfDocument& doc, quint32 first, quint32 last, const char* function, unsigned line)
{
    Wrappers::Throwing(&doc, KWB_DOC_SITE, Wrappers::kUnknownException, true, [&] {
        if (first == 0 || last > doc.GetPageCount())
            ThrowOutOfRange(function, line, first, last);
        CheckEditable(ConversionDocumentOf(doc), function, line);
    });
}

// Tells conversion page `pageNo` that its geometry changed.
void RefreshConversionPage(PdfDocument& doc, quint32 pageNo)
{
    // Needed after Resize and Scale, which change only the library's page; SetRotation does this
    // itself.
    Wrappers::Throwing(&doc, KWB_DOC_SITE, Wrappers::kUnknownException, true, [&] {
        if (const auto vud = ConversionDocumentOf(doc))
            if (const auto page = std::dynamic_pointer_cast<VUD::PDF::Page>(vud->GetPage(pageNo)))
                page->OnMetricsChanged();
    });
}

} // namespace

void PdfDocument::ResizePages(quint32 first, quint32 last, QRectF size, Error* error)
{
    if (first > last)
        return;
    CheckPageRange(*this, first, last, __PRETTY_FUNCTION__, __LINE__);
    for (quint32 i = first; i <= last; ++i) {
        GetPdfPage(i)->Resize(size, error);
        RefreshConversionPage(*this, i);
    }
}

void PdfDocument::ScalePages(quint32 first, quint32 last, double factor, Error* error)
{
    if (first > last)
        return;
    CheckPageRange(*this, first, last, __PRETTY_FUNCTION__, __LINE__);
    for (quint32 i = first; i <= last; ++i) {
        GetPdfPage(i)->Scale(factor, error);
        RefreshConversionPage(*this, i);
    }
}

void PdfDocument::RotatePages(quint32 first, quint32 last, quint32 delta, Error* error)
{
    if (first > last)
        return;
    CheckPageRange(*this, first, last, __PRETTY_FUNCTION__, __LINE__);
    // A negative turn arrives as a wrapped unsigned number: the cast makes 4294967206 into -90
    // again.
    for (quint32 i = first; i <= last; ++i)
        GetPdfPage(i)->Rotate(static_cast<std::int32_t>(delta), error);
}

// `sizes` is filled in place, page i at index i - 1, and has to hold at least `last` entries
// beforehand; entries outside the range keep their values. Unlike in the edits above, first > last
// is an error here.
void PdfDocument::GetPageSizes(QVector<QSizeF>& sizes, quint32 first, quint32 last)
{
    Wrappers::Throwing(this, KWB_DOC_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
        const quint32 count = quint32(m_document->GetPageCount());
        if (first == 0 || last < first || last > count || quint32(sizes.size()) < last)
            ThrowOutOfRange(__PRETTY_FUNCTION__, __LINE__, first, last);
        for (quint32 i = first; i <= last; ++i) {
            const DOD::DAL::Page::Ptr page = m_document->GetPage(i);
            DOD::DAL::RectangleDoubles box;
            page->GetCropBox(box);
            const double unit = page->GetUserUnit();
            // Box corners may come in either order, hence the absolute values. The user unit turns
            // box units into points: 612 x 792 with a unit of 2 gives 1224 x 1584. The page's
            // rotation is not applied.
            sizes[int(i - 1)] = QSizeF(std::fabs(box.x2 - box.x1) * unit, std::fabs(box.y2 - box.y1) * unit);
        }
    });
}

void PdfPage::Resize(QRectF& size, Error* error)
{
    Filling(m_doc, KWB_PAGE_SITE, error, [&] {
        CheckEditable(ConversionDocumentOf(*m_doc), __PRETTY_FUNCTION__, __LINE__);
        const QRectF crop = GetCropBox();
        const double w = size.width(), h = size.height();
        // Keeps the centre: a crop box of 612 x 792 at 0,0 resized to 800 x 800 gets its corner at
        // -94,-4.
        const QRectF newCrop(crop.x() + 0.5 * crop.width() - 0.5 * w, crop.y() + 0.5 * crop.height() - 0.5 * h, w, h);
        const QRectF media = GetMediaBox();
        // The media box has to hold the crop box, so it grows first, with 30 units to spare on
        // each side. A media box of 612 x 792 at 0,0 becomes 860 x 860 at -124,-34 in the example
        // above.
        if (!media.contains(newCrop)) {
            const QRectF both = media | newCrop;
            SetMediaBox(QRectF(both.x() - 30, both.y() - 30, both.width() + 60, both.height() + 60));
        }
        try {
            SetCropBox(newCrop);
        } catch (...) {
            // The media box may have grown already; it is put back so that a failed resize does
            // not leave it changed.
            SetMediaBox(media);
            throw;
        }
    });
}

void PdfPage::Scale(double factor, Error* error)
{
    Filling(m_doc, KWB_PAGE_SITE, error, [&] {
        CheckEditable(ConversionDocumentOf(*m_doc), __PRETTY_FUNCTION__, __LINE__);
        // The negated comparison refuses NaN as well; infinity needs the second test.
        if (!(factor > 0) || !std::isfinite(factor))
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        SetPointsInUnit(factor * GetPointsInUnit());
    });
}

void PdfPage::Rotate(int delta, Error* error)
{
    Filling(m_doc, KWB_PAGE_SITE, error, [&] {
        CheckEditable(ConversionDocumentOf(*m_doc), __PRETTY_FUNCTION__, __LINE__);
        const std::int64_t sum = std::int64_t(delta) + std::int64_t(GetRotation());
        // The remainder keeps the sign in C++, so 360 is added before the second one: -90 on an
        // unrotated page gives -90, then 270. The sum is made in 64 bits so that a large delta
        // cannot overflow.
        const auto rotation = quint16(((sum % 360) + 360) % 360);
        Error failure;
        // SetRotation reports through its argument; throwing the failure on hands it to the
        // surrounding call, which has the caller's `error`.
        SetRotation(rotation, &failure);
        if (failure.GetCount() != 0)
            throw failure;
    });
}

} // namespace KWB
} // namespace Corvanta
