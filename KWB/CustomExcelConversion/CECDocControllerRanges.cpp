// Page ranges, structure copy, table previews and templates of the custom
// spreadsheet controller.
#include "KWB/CustomExcelConversion/CECDocController.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

// Page ranges and structure copy.

void CECDocController::ExcludeFromRangeRequested(const CEC::PageRange& pageRange)
{
    KWB_LOG;
    if (BasicConversionDocument* doc = Document()) {
        Error error;
        doc->ExcludePagesFromTheRange(pageRange, true, &error);
        if (CEC::Failed(&error))
            SignalError(error);
    }
    // The colours are renewed after a failure as well, and without a document.
    UpdatePageRangeColors();
    KWB_LOG;
}

void CECDocController::CopyStructureToPagesRequested(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo)
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    // Nothing has been cleared or set busy yet, so this return has nothing to put back.
    if (startPageNo == endPageNo || !doc || !doc->GetCECDocConverter())
        return;
    // The target pages lose their table items before the copy: with source 2 and range 1 to 4,
    // pages 1, 3 and 4 are cleared and page 2 keeps its tables.
    for (quint32 p = startPageNo; p <= endPageNo && p <= PageCount(); ++p)
        if (p != sourcePageNo)
            if (CECPageController* controller = PageController(p))
                controller->ClearTables();
    // From here on each way out has to reach SetMode(true): the error branch calls it itself, and
    // the success path leaves it to OnPageStructureCopied.
    doc->SetDocumentInteractionMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Busy);
    Error error;
    doc->GetCECDocConverter()->CopyPageTableStructure(sourcePageNo, startPageNo, endPageNo, &error);
    if (CEC::Failed(&error)) {
        SignalError(error);
        // The structures of the target pages are as they were: their table
        // items come back.
        for (quint32 p = startPageNo; p <= endPageNo && p <= PageCount(); ++p)
            if (p != sourcePageNo)
                if (CECPageController* controller = PageController(p))
                    controller->ReloadAllTableItems();
        SetMode(true);
        return;
    }
    OnPageStructureCopied(sourcePageNo, startPageNo, endPageNo);
    KWB_LOG;
}

void CECDocController::OnPageStructureCopied(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo)
{
    KWB_LOG;
    QVector<quint32> pages;
    for (quint32 p = startPageNo; p <= endPageNo && p <= PageCount(); ++p) {
        if (p != sourcePageNo)
            if (CECPageController* controller = PageController(p)) {
                controller->ReloadAllTableItems();
                // The bands take the positions of the copied structure.
                if (BasicConversionPage* page = Page(p)) {
                    // The header line is the bottom edge of its band and the footer line the top
                    // edge of its own. Either band may be absent.
                    if (CECHeaderFooterItemView* header = controller->GetHeaderItem())
                        header->SetBottom(page->GetHeaderPos(nullptr));
                    if (CECHeaderFooterItemView* footer = controller->GetFooterItem())
                        footer->SetTop(page->GetFooterPos(nullptr));
                }
            }
        // The source page is listed too when it lies in the range: source 2 with range 1 to 3
        // reloads pages 1 and 3 but lists 1, 2 and 3 for the custom row line request below.
        pages.append(p);
    }
    SetMode(true);
    UpdatePageRangeColors();
    BasicConversionDocument* doc = Document();
    const CEC::DocumentSettings* settings = doc ? doc->GetCECDocumentSettings() : nullptr;
    // With row lines shown, the copied pages need lines of the source's kind, custom or not.
    // OnCustomHorizontalLinesEnabled and OnHorizontalLinesUpdated refresh the preview themselves,
    // so only the last branch does it here.
    if (settings && settings->horizontalLinesShown) {
        BasicConversionPage* source = Page(sourcePageNo);
        if (source && source->IsCustomHorizontalLinesEnabled(nullptr))
            EnableCustomHorizontaLines(pages);
        else
            UpdateAllHorizontalLines();
    } else {
        RefreshTablePreview();
    }
    KWB_LOG;
}

// Previews.

void CECDocController::OnTablePreviewFinished(const QMap<quint32, CEC::TablePreviewData>& previews)
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    if (!doc)
        return;
    // The data is stored on all listed pages before the model is updated, so one update is enough.
    // Pages that are not in the map are not touched here.
    for (auto it = previews.constBegin(); it != previews.constEnd(); ++it)
        doc->SetTablePreviewDataOnPage(int(it.key()), it.value());
    SetMode(true);
    doc->UpdateCustomExcelPreviewModel();
    KWB_LOG;
}

void CECDocController::OnLimitPreviewToCurrentPage(bool limit)
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    if (!doc || !m_view)
        return;
    if (CEC::DocumentSettings* settings = doc->GetCECDocumentSettings())
        settings->previewLimitedToCurrentPage = limit;
    // The old connection goes first, whichever way the setting turns. Otherwise two calls in a row
    // with the limit on would make each page change call OnCurrentPageChanged twice.
    disconnect(m_currentPageConnection);
    if (limit) {
        m_currentPageConnection =
            connect(m_view, &BasicDocView::CurrentPageNoChanged, this, &CECDocController::OnCurrentPageChanged);
    } else {
        // Lifting the limit asks for the previews again, while setting it needs only the model
        // update below.
        UpdateTablePreview();
    }
    doc->UpdateCustomExcelPreviewModel();
    KWB_LOG;
}

void CECDocController::OnCurrentPageChanged(quint32 pageNo)
{
    Q_UNUSED(pageNo);
    BasicConversionDocument* doc = Document();
    const CEC::DocumentSettings* settings = doc ? doc->GetCECDocumentSettings() : nullptr;
    // The settings are non-null only when doc is, so doc needs no test of its own.
    if (settings && settings->previewLimitedToCurrentPage)
        doc->UpdateCustomExcelPreviewModel();
}

void CECDocController::SetPreviewDockSettingShown()
{
    KWB_LOG;
    Options::GetInstance()->SetCustomExcelPreviewVisible(true);
    // Outside the mode every page answers as skipped, with an error: there is
    // nothing to preview.
    BasicConversionDocument* doc = Document();
    if (doc && doc->IsInCustomSpreadsheetMode(nullptr))
        UpdateTablePreview();
    KWB_LOG;
}

void CECDocController::SetPreviewDockSettingHidden()
{
    KWB_LOG;
    Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    // The option above goes off even when there is no worker to cancel.
    if (CustomExcelDocWorker* worker = Worker())
        worker->Cancel();
    KWB_LOG;
}

// Templates.

void CECDocController::LoadCustomExcelTemplate(QString filePath)
{
    KWB_LOG << Message(filePath);
    BasicConversionDocument* doc = Document();
    if (!doc)
        return;
    // The conversion options are loaded before the template request is launched, not as part of
    // it.
    doc->LoadConversionOptions(nullptr);
    LaunchRequest(new CECLoadTemplateData(filePath), false);
    KWB_LOG;
}

void CECDocController::OnTemplateLoaded()
{
    KWB_LOG;
    // Each page drops its old table items before it is activated, as they belong to the structures
    // from before the load.
    for (quint32 p = 1; p <= PageCount(); ++p)
        if (CECPageController* controller = PageController(p)) {
            controller->ClearTables();
            controller->OnCustomSpreadsheetModeActivated();
        }
    SetModeOfDocument();
    UpdatePageRangeColors();
    RefreshTablePreview();
    KWB_LOG;
}

void CECDocController::OnTemplateLoadCancelled()
{
    KWB_LOG;
    // The document has put back the structures and the mode of before the
    // load: the pages show them again, and the mode stays as it was.
    BasicConversionDocument* doc = Document();
    // Table items come back only when the document is in the mode; otherwise the mode is switched
    // off here too. Neither branch asks for a new preview.
    if (doc && doc->IsInCustomSpreadsheetMode(nullptr)) {
        for (quint32 p = 1; p <= PageCount(); ++p)
            if (CECPageController* controller = PageController(p))
                controller->ReloadAllTableItems();
        SetMode(true);
        UpdatePageRangeColors();
    } else {
        SetMode(false);
    }
    KWB_LOG;
}

void CECDocController::OnTemplateLoadFailed(const Error& error)
{
    // A failure takes the same way back as a cancel. The error goes out last, when the pages and
    // the mode have been dealt with.
    OnTemplateLoadCancelled();
    SignalError(error);
}

void CECDocController::SaveCustomExcelTemplate(const QString& filePath)
{
    KWB_LOG << Message(filePath);
    LaunchRequest(new CECSaveCSTemplateData(filePath), false);
    KWB_LOG;
}

void CECDocController::OnSaveTemplateFinished()
{
    KWB_LOG;
    // Only the mode is set after a save: no page is reloaded and no preview asked for.
    SetMode(true);
}

void CECDocController::OnSaveTemplateCancelled(const QString& templatePath)
{
    // The template is written aside and moved into place only when complete:
    // after a cancel nothing new is at the path, and what was there stays.
    KWB_LOG << Message("Template save cancelled:") << Message(templatePath);
    SetMode(true);
}

} // namespace KWB
} // namespace Corvanta
