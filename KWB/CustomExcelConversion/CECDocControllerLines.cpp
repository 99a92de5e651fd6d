// Row and column lines and the split mode of the custom spreadsheet
// controller.
#include "KWB/CustomExcelConversion/CECDocController.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

// Showing, recounting and hiding row lines.

void CECDocController::ShowHorizontalLines()
{
    KWB_LOG;
    // The flag goes up before the request leaves, because ReloadHorizontalLinesForAllPages passes
    // over every page while it is false.
    if (BasicConversionDocument* doc = Document())
        if (CEC::DocumentSettings* settings = doc->GetCECDocumentSettings())
            settings->horizontalLinesShown = true;
    UpdateAllHorizontalLines();
    KWB_LOG;
}

void CECDocController::UpdateAllHorizontalLines()
{
    KWB_LOG;
    LaunchRequest(new CECUpdateAllHorizontalLinesData, true);
    KWB_LOG;
}

void CECDocController::OnHorizontalLinesUpdated()
{
    KWB_LOG;
    ReloadHorizontalLinesForAllPages();
    SetMode(true);
    RefreshTablePreview();
    KWB_LOG;
}

void CECDocController::ReloadHorizontalLinesForAllPages()
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    // Page numbers start at 1, so the last page is PageCount() itself and an empty document skips
    // the loop. Without a document or its settings no page reloads.
    for (quint32 p = 1; p <= PageCount(); ++p) {
        const CEC::DocumentSettings* settings = doc ? doc->GetCECDocumentSettings() : nullptr;
        if (!settings || !settings->horizontalLinesShown)
            continue;
        if (CECPageController* controller = PageController(p))
            controller->ReloadHorizontalLinesForAllTables();
    }
    KWB_LOG;
}

void CECDocController::OnHideHorizontalLines()
{
    KWB_LOG;
    HideHorizontalLines();
    RefreshTablePreview();
    KWB_LOG;
}

// Clears the lines page by page and then the document flag. It does not ask for a new preview;
// OnHideHorizontalLines does that after the call.
void CECDocController::HideHorizontalLines()
{
    KWB_LOG;
    for (quint32 p = 1; p <= PageCount(); ++p) {
        BasicConversionPage* page = Page(p);
        if (!page)
            continue;
        // A new Error for each page keeps one page's failure from being taken for the next one's.
        // The failed page is reported and passed over, and the loop goes on.
        Error error;
        const bool skipped = page->IsSkipped(&error);
        if (CEC::Failed(&error)) {
            SignalError(error);
            continue;
        }
        if (!skipped)
            if (CECPageController* controller = PageController(p))
                controller->HideHorizontalLines();
    }
    // The flag goes down even when some pages were skipped or failed, so later reloads pass over
    // them too.
    if (BasicConversionDocument* doc = Document())
        if (CEC::DocumentSettings* settings = doc->GetCECDocumentSettings())
            settings->horizontalLinesShown = false;
    KWB_LOG;
}

// Custom row lines on and off.

void CECDocController::EnableCustomHorizontaLines()
{
    KWB_LOG;
    BasicConversionPage* page = m_view ? Page(m_view->GetCurrentPageNo()) : nullptr;
    if (!page) {
        KWB_LOG << Message("No current page");
        return;
    }
    Error error;
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error)) {
        SignalError(error);
        return;
    }
    QVector<quint32> pages;
    // The range is cut to the document: 3 to 7 with five pages gives 3, 4 and 5. A first page of 0
    // ends the loop at once and leaves the list empty.
    for (quint32 p = range.firstPage; p != 0 && p <= range.lastPage && p <= PageCount(); ++p)
        pages.append(p);
    EnableCustomHorizontaLines(pages);
    KWB_LOG;
}

void CECDocController::EnableCustomHorizontaLines(const QVector<quint32>& pages)
{
    KWB_LOG;
    LaunchRequest(new CECEnableCustomHorizontaLineData(pages), false);
    KWB_LOG;
}

void CECDocController::OnCustomHorizontalLinesEnabled(const QVector<quint32>& pages)
{
    KWB_LOG;
    for (quint32 p : pages)
        if (CECPageController* controller = PageController(p))
            controller->OnCustomHorizontalLinesEnabled();
    SetMode(true);
    RefreshTablePreview();
    KWB_LOG;
}

void CECDocController::OnCustomHorizontalLinesEnableCancelled()
{
    KWB_LOG;
    // The cancel brings no page list, so the whole document is walked. The controller is told
    // before the page's own setting is switched off.
    for (quint32 p = 1; p <= PageCount(); ++p) {
        if (CECPageController* controller = PageController(p))
            controller->OnCustomHorizontalLinesEnableCancelled();
        BasicConversionPage* page = Page(p);
        if (page && page->IsCustomHorizontalLinesEnabled(nullptr))
            page->DisableCustomHorizontalLines(nullptr);
    }
    SetMode(true);
    KWB_LOG;
}

void CECDocController::OnDisableCustomHorizontalLines()
{
    KWB_LOG;
    // False limits this to the range of the current page. When that range cannot be found the call
    // returns early, and the mode and the preview are still renewed.
    DisableCustomHorizontalLines(false);
    SetMode(true);
    RefreshTablePreview();
    KWB_LOG;
}

// With allPages the span is 1 to PageCount(); otherwise it is the range read from the current
// page, which can hold more pages than the one in view.
void CECDocController::DisableCustomHorizontalLines(bool allPages)
{
    KWB_LOG;
    quint32 first = 1;
    quint32 last = PageCount();
    if (!allPages) {
        BasicConversionPage* current = m_view ? Page(m_view->GetCurrentPageNo()) : nullptr;
        if (!current) {
            KWB_LOG << Message("No current page");
            return;
        }
        Error error;
        const CEC::PageRange range = current->GetRange(&error);
        if (CEC::Failed(&error)) {
            SignalError(error);
            return;
        }
        first = range.firstPage;
        last = range.lastPage;
    }
    // Both ends are clamped: a range of 0 to 4 in a three-page document visits 1, 2 and 3. Pages
    // without custom row lines are left alone.
    for (quint32 p = std::max(first, 1u); p <= last && p <= PageCount(); ++p) {
        BasicConversionPage* page = Page(p);
        if (!page || !page->IsCustomHorizontalLinesEnabled(nullptr))
            continue;
        if (CECPageController* controller = PageController(p))
            controller->DisableCustomHorizontalLines();
    }
    KWB_LOG;
}

// Recalculations.

void CECDocController::RecalculateHorizontalLines(const QVector<CEC::PageRangeDialogItem>& cecPageDialogItem)
{
    KWB_LOG;
    LaunchRequest(new CECRecalculateHorizontalLinesData(cecPageDialogItem), false);
    KWB_LOG;
}

void CECDocController::OnCustomHorizontalLinesRecalculated(const QVector<CEC::PageRangeDialogItem>& items)
{
    KWB_LOG;
    // Items are handled in list order, each cut to the document. A page in two items is told
    // twice: with 1 to 2 and 2 to 4, page 2 gets the first item and then the second.
    for (const CEC::PageRangeDialogItem& item : items)
        for (quint32 p = std::max(item.firstPage, 1u); p <= item.lastPage && p <= PageCount(); ++p)
            if (CECPageController* controller = PageController(p))
                controller->OnCustomHorizontalLinesRecalculated(item);
    SetMode(true);
    RefreshTablePreview();
    KWB_LOG;
}

void CECDocController::RecalculateVerticalLines()
{
    KWB_LOG;
    // Holds at most one entry, the page in view with the section numbers of its tables. The
    // request is launched with an empty map when there is no view or no table.
    QMap<quint32, QVector<quint64>> tablesByPage;
    if (m_view) {
        const quint32 current = m_view->GetCurrentPageNo();
        QVector<quint64> sections;
        if (CECPageController* controller = PageController(current))
            for (CECTableGraphicsItem* table : controller->GetCECTableItems())
                if (table)
                    sections.append(table->GetSectionNumber());
        if (!sections.isEmpty())
            tablesByPage.insert(current, sections);
    }
    LaunchRequest(new CECRecalculateVerticalLinesData(tablesByPage), false);
    KWB_LOG;
}

void CECDocController::OnVerticalLinesRecalculated()
{
    KWB_LOG;
    for (quint32 p = 1; p <= PageCount(); ++p)
        if (CECPageController* controller = PageController(p))
            controller->OnVerticalLinesRecalculated();
    SetMode(true);
    RefreshTablePreview();
    KWB_LOG;
}

void CECDocController::OnVerticalLinesRecalculationCancelled()
{
    KWB_LOG;
    // What was recalculated before the cancel stays in the structures: the
    // table items show it.
    for (quint32 p = 1; p <= PageCount(); ++p)
        if (CECPageController* controller = PageController(p))
            controller->OnVerticalLinesRecalculated();
    // Unlike OnVerticalLinesRecalculated, the cancel does not ask for a new preview.
    SetMode(true);
    KWB_LOG;
}

// Split mode.

void CECDocController::SetSplitMode(CEC::SplitMode splitMode)
{
    KWB_LOG;
    BasicConversionPage* page = m_view ? Page(m_view->GetCurrentPageNo()) : nullptr;
    if (!page) {
        KWB_LOG << Message("No current page");
        return;
    }
    // The split mode is set straight on the page, without a request, so the preview is refreshed
    // right here. On an error the method returns before that refresh.
    Error error;
    page->SetSplitMode(splitMode, &error);
    if (CEC::Failed(&error)) {
        SignalError(error);
        return;
    }
    RefreshTablePreview();
    KWB_LOG;
}

} // namespace KWB
} // namespace Corvanta
