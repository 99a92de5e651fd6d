/*
 * Maps one-based page numbers to page converters and runs the document-wide operations of the
 * custom spreadsheet mode. Work on table lines and new tables goes through PageConverter to the
 * converter of one page, while activation, previews, structure copies and templates go straight to
 * the document. The list is empty until InitializePageConversionCollection or AddPageConverter
 * fills it, and until then a page lookup yields null and a log line. Failures travel in the
 * caller's Error record and cancels in the ProgressMonitor, so both must outlive the call.
 */
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"

namespace Corvanta {
namespace KWB {

CECDocConverter::CECDocConverter(BasicConversionDocument* document, QObject* parent)
    : QObject(parent), m_document(document)
{
}

CECDocConverter::~CECDocConverter()
{
    // The converters are made with a null QObject parent, so nothing but this list frees them.
    for (CECPageConverter* converter : m_pageConverters)
        delete converter;
    m_pageConverters.clear();
}

CECPageConverter* CECDocConverter::PageConverter(quint32 page, const char* function, int line)
{
    // The subtraction is unsigned: page 0 wraps to 4294967295 and fails the same test as a page
    // past the end. With three converters, page 3 gives index 2 and passes, page 4 gives index 3
    // and is refused.
    if (page - 1 < static_cast<quint32>(m_pageConverters.size()))
        return m_pageConverters[static_cast<int>(page - 1)];
    // The message shows the zero-based index, so a request for page 4 is logged as page 3.
    Message(DebugLogger::GetLoggingMessagePrefix(__FILE__, line, function))
        << Message(QStringLiteral("Error, page %1 isn't in range").arg(page - 1));
    return nullptr;
}

// A macro, so that the log line names the method and line that asked for the page and not
// PageConverter itself.
#define KWB_PAGE_CONVERTER(page) PageConverter(page, __PRETTY_FUNCTION__, __LINE__)

void CECDocConverter::InitializePageConversionCollection()
{
    if (!m_document)
        return;
    // A converter needs only its page's number: no page object is made for
    // a document that may never enter the custom spreadsheet mode.
    const quint32 count = m_document->GetPageCount();
    // Appends without clearing, so the list must be empty on entry for index p - 1 to belong to
    // page p.
    m_pageConverters.reserve(int(count));
    for (quint32 p = 1; p <= count; ++p)
        m_pageConverters.append(new CECPageConverter(m_document, p, nullptr));
}

void CECDocConverter::ActivateCustomSpreadsheetMode(ProgressMonitor* monitor, Error* error)
{
    m_document->ApplySpreadsheetSelection(error);
    int selected = 0;
    const quint32 pages = m_document->GetPageCount();
    // Counting stops at two, as only the choice between fewer than two and more matters.
    // Selections on pages 2, 5 and 9 end the loop after page 5 with SimilarPagesConversion; a
    // selection on page 5 alone, or none, walks every page and gives EachPageConversion.
    for (quint32 p = 1; p <= pages && selected < 2; ++p)
        if (m_document->IsWholePageSelected(p) || !m_document->GetConversionSelectionFromPage(p).isEmpty())
            ++selected;
    // A cancel seen here leaves the mode unactivated, though the selection has already been
    // applied to the document.
    if (CEC::Interrupted(monitor))
        return;
    m_document->ActivateCustomSpreadsheetMode(selected < 2 ? CEC::EachPageConversion : CEC::SimilarPagesConversion,
                                              monitor, error);
}

void CECDocConverter::DeactivateCustomSpreadsheetMode()
{
    m_document->DeactivateCustomSpreadsheetMode(nullptr);
}

qint64 CECDocConverter::AddNewTable(quint32 page, const QRectF& rect, ProgressMonitor* monitor, Error* error)
{
    CECPageConverter* converter = KWB_PAGE_CONVERTER(page);
    // A page out of range gives the same -1 as a refused table, and leaves the error record
    // untouched.
    return converter ? converter->AddNewTable(rect, monitor, error) : -1;
}

void CECDocConverter::ConvertToTablePreview(QMap<quint32, CEC::TablePreviewData>& previews,
                                            const CEC::PageRange& range, ProgressMonitor* monitor, Error* error)
{
    // A range whose last page lies before its first does nothing. The return on the last page
    // comes before the increment, so p cannot wrap to 0 even when lastPage is the largest quint32.
    for (quint32 p = range.firstPage; p >= range.firstPage && p <= range.lastPage; ++p) {
        CEC::TablePreviewData data;
        // For pages 3 to 5 the document is asked for 3 to 3, 4 to 4 and 5 to 5, and the map gains
        // the keys 3, 4 and 5.
        m_document->ConvertToTablePreview(data, CEC::PageRange{p, p}, monitor, error);
        // Tested before the insert, so a failed page leaves no entry while the previews of earlier
        // pages stay in the map.
        if (CEC::Failed(error))
            return;
        previews.insert(p, data);
        if (p == range.lastPage)
            return;
    }
}

void CECDocConverter::CopyPageTableStructure(quint32 sourcePage, quint32 firstPage, quint32 lastPage, Error* error)
{
    m_document->CopyPageStructure(sourcePage, CEC::PageRange{firstPage, lastPage}, error);
}

void CECDocConverter::EnableCustomHorizontalLines(const QVector<quint32>& pages, ProgressMonitor* monitor,
                                                  Error* error)
{
    // Pages are taken in the caller's order. A page listed twice does little harm, since its
    // converter returns early once the page has custom row lines.
    for (quint32 p : pages) {
        // A fresh progress run per page; a cancel pressed meanwhile stays.
        if (monitor)
            monitor->ResetNesting();
        CECPageConverter* converter = KWB_PAGE_CONVERTER(p);
        if (!converter)
            return;
        converter->EnableCustomHorizontalLines(monitor, error);
        if (CEC::Failed(error) || CEC::Interrupted(monitor))
            return;
    }
}

void CECDocConverter::RecalculateVerticalLines(const QMap<quint32, QVector<quint64>>& tablesByPage,
                                               ProgressMonitor* monitor, Error* error)
{
    // QMap iterates by ascending key, so the pages are worked in page order whatever the order of
    // insertion.
    for (auto it = tablesByPage.cbegin(); it != tablesByPage.cend(); ++it) {
        if (monitor)
            monitor->ResetNesting();
        CECPageConverter* converter = KWB_PAGE_CONVERTER(it.key());
        if (!converter)
            return;
        converter->RecalculateVerticalLines(it.value(), monitor, error);
        if (CEC::Failed(error) || CEC::Interrupted(monitor))
            return;
    }
}

void CECDocConverter::RecalculateCustomHorizontalLines(const QVector<CEC::PageRangeDialogItem>& items,
                                                       ProgressMonitor* monitor, Error* error)
{
    for (const CEC::PageRangeDialogItem& item : items) {
        // An item for pages 4 to 7 goes to the converter of page 4 alone. The argument true tells
        // the page to treat the whole range, and the stored row-line count refreshed is that of
        // page 4.
        CECPageConverter* converter = KWB_PAGE_CONVERTER(item.firstPage);
        if (!converter)
            return;
        converter->RecalculateCustomHorizontalLines(true, item.tables, monitor, error);
        if (CEC::Failed(error) || CEC::Interrupted(monitor))
            return;
    }
}

void CECDocConverter::UpdateNumberOfHorizontalLines(ProgressMonitor* monitor, Error* error)
{
    for (quint32 p = 1; p <= m_document->GetPageCount(); ++p) {
        const std::shared_ptr<BasicConversionPage> page = m_document->GetConversionPage(p);
        // A page without an object counts as skipped. IsSkipped can fail, so the error is tested
        // before its answer is used.
        const bool skipped = !page || page->IsSkipped(error);
        if (CEC::Failed(error))
            return;
        if (skipped)
            continue;
        CECPageConverter* converter = KWB_PAGE_CONVERTER(p);
        if (!converter)
            return;
        // After a cancel the converter returns before counting, so the remaining pages keep the
        // counts they had.
        converter->UpdateNumberOfHorizontalLines(monitor, error);
        if (CEC::Failed(error))
            return;
    }
}

void CECDocConverter::UpdateNumberOfHorizontalLines(quint32 page, ProgressMonitor* monitor, Error* error)
{
    const std::shared_ptr<BasicConversionPage> pageObject = m_document->GetConversionPage(page);
    // The page stands for its whole range: page 5 in a range of 4 to 6 recounts pages 4, 5 and 6.
    // Passing null drops an error from the range lookup.
    const CEC::PageRange range = pageObject ? pageObject->GetRange(nullptr) : CEC::PageRange{};
    for (quint32 p = range.firstPage; p >= range.firstPage && p <= range.lastPage; ++p) {
        CECPageConverter* converter = KWB_PAGE_CONVERTER(p);
        if (!converter)
            return;
        converter->UpdateNumberOfHorizontalLines(monitor, error);
        if (CEC::Failed(error) || p == range.lastPage)
            return;
    }
}

void CECDocConverter::IncreaseNumberOfHorizontalLinesOnPageByOne(quint32 page)
{
    // Changes the stored count only; the page's lines are not touched or recounted.
    if (CECPageConverter* converter = KWB_PAGE_CONVERTER(page))
        converter->IncreaseNumberOfHorizontalLinesByOne();
}

void CECDocConverter::ReduceNumberOfHorizontalLinesOnPageByOne(quint32 page)
{
    if (CECPageConverter* converter = KWB_PAGE_CONVERTER(page))
        converter->ReduceNumberOFHorizontalLinesByOne();
}

void CECDocConverter::LoadCustomExcelTemplate(const QString& path, ProgressMonitor* monitor, Error* error)
{
    // A cancel already requested skips the load without setting an error, so the caller has to
    // look at the monitor to tell this from success.
    if (!CEC::Interrupted(monitor))
        m_document->LoadCustomExcelTemplate(path, monitor, error);
}

void CECDocConverter::SaveCustomExcelTemplate(const QString& path, ProgressMonitor* monitor, Error* error)
{
    if (!CEC::Interrupted(monitor))
        m_document->SaveCustomExcelTemplate(path, monitor, error);
}

CECPageConverter* CECDocConverter::GetCECPageConverter(quint32 page)
{
    return KWB_PAGE_CONVERTER(page);
}

bool CECDocConverter::InsertPageConverter(quint32 page, std::shared_ptr<BasicConversionPage> pageObject)
{
    // Only the position of an existing entry is accepted. With three entries page 4 is refused
    // here; adding at the end is the job of AddPageConverter.
    if (page - 1 >= static_cast<quint32>(m_pageConverters.size()))
        return false;
    // The constructor reads the document and number from the page object, which is then let go;
    // the converter holds no reference to it.
    m_pageConverters.insert(static_cast<int>(page - 1), new CECPageConverter(std::move(pageObject), nullptr));
    return true;
}

bool CECDocConverter::RemovePageConverter(quint32 page)
{
    if (page - 1 >= static_cast<quint32>(m_pageConverters.size()))
        return false;
    // takeAt removes the pointer before the delete, so the list never holds a dangling entry.
    delete m_pageConverters.takeAt(static_cast<int>(page - 1));
    return true;
}

bool CECDocConverter::AddPageConverter(std::shared_ptr<BasicConversionPage> pageObject)
{
    m_pageConverters.append(new CECPageConverter(std::move(pageObject), nullptr));
    return true;
}

} // namespace KWB
} // namespace Corvanta
