#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Util/Model/ErrorNames.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/Model/CECTypes.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/CustomExcelConversion/CustomExcelProgressDialog.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>

namespace Corvanta {
namespace KWB {

namespace {

const QColor kEvenRangeColor(77, 199, 64, 255);
const QColor kOddRangeColor(253, 57, 57, 255);

// Other receivers of the same outcome signal (a page controller, a
// listener) still read the record after this controller's slot: it is
// deleted once the events already queued have been delivered.
void DisposeOf(CECOperationData* record)
{
    if (!record)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [record] { delete record; }, Qt::QueuedConnection);
    else
        delete record;
}

// A page item is told only of a colour it does not have yet: telling it
// costs its page-number look-up and a signal to the thumbnails.
void SetRangeColor(MainDocViewPageItem* item, const QColor& color)
{
    if (item->GetCECRangeBackgroundColor() != color)
        item->SetCECRangeBackgroundColor(color);
}

} // namespace

CECDocController::CECDocController(MainDocView* view) : QObject(view), m_view(view)
{
    qRegisterMetaType<CEC::LineType>("CECLineType");
    qRegisterMetaType<CEC::ColumnType>("CECColumnType");
    if (CustomExcelDocWorker* worker = Worker()) {
        connect(worker, &CustomExcelDocWorker::OperationFinished, this, &CECDocController::OnOperationFinished);
        connect(worker, &CustomExcelDocWorker::OperationCancelled, this, &CECDocController::OnOperationCancelled);
        connect(worker, &CustomExcelDocWorker::OperationError, this, &CECDocController::OnOperationError);
    }
}

// Look-ups.

BasicConversionDocument* CECDocController::Document() const
{
    return m_view ? m_view->GetConversionDocument() : nullptr;
}

CustomExcelDocWorker* CECDocController::Worker() const
{
    BasicConversionDocument* doc = Document();
    return doc ? doc->GetCustomExcelWorker() : nullptr;
}

quint32 CECDocController::PageCount() const
{
    return m_view ? m_view->GetPageCount() : 0;
}

MainDocViewPageItem* CECDocController::PageItem(quint32 pageNo) const
{
    return m_view ? m_view->GetPageItem(pageNo) : nullptr;
}

CECPageController* CECDocController::PageController(quint32 pageNo) const
{
    MainDocViewPageItem* item = PageItem(pageNo);
    return item ? item->GetCECController() : nullptr;
}

BasicConversionPage* CECDocController::Page(quint32 pageNo) const
{
    MainDocViewPageItem* item = PageItem(pageNo);
    return item ? dynamic_cast<BasicConversionPage*>(item->GetPage().get()) : nullptr;
}

void CECDocController::SetMode(bool customOn)
{
    if (BasicConversionDocument* doc = Document())
        doc->SetDocumentInteractionMode(DocumentInteractionMode::Conversion,
                                        customOn ? DocumentInteractionSubMode::CustomSpreadsheetConversion
                                                 : DocumentInteractionSubMode::Conversion);
}

void CECDocController::SetModeOfDocument()
{
    BasicConversionDocument* doc = Document();
    SetMode(doc && doc->IsInCustomSpreadsheetMode(nullptr));
}

void CECDocController::SignalError(const Error& error)
{
    if (m_view)
        m_view->SignalError(error);
}

// Requests.

void CECDocController::LaunchRequest(CECOperationData* request, bool cancelClosesDialog)
{
    KWB_LOG;
    CustomExcelDocWorker* worker = Worker();
    if (!worker || !m_view) {
        KWB_LOG << Message("No custom spreadsheet worker for the request");
        delete request;
        return;
    }
    request->requester = CECOperationData::DocumentController;
    ++m_launches;
    // A request launched from the outcome of the previous one finds the
    // thread still winding down: its end must not close the new dialog.
    OpenCustomExcelProgressDialog(worker, m_view, true, cancelClosesDialog);
    if (BasicConversionDocument* doc = Document())
        doc->SetDocumentInteractionMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Busy);
    worker->StartOperation(request);
    KWB_LOG;
}

void CECDocController::OnOperationFinished(CECOperationData* operationData)
{
    KWB_LOG;
    const quint64 launches = m_launches;
    const bool templateLoad = operationData && operationData->requester == CECOperationData::DocumentController &&
                              operationData->operation == CECOperationData::LoadTemplate;
    if (operationData && operationData->requester == CECOperationData::DocumentController) {
        switch (operationData->operation) {
        case CECOperationData::ActivateCustomSpreadsheet:
            OnCustomExcelConversionActivated();
            break;
        case CECOperationData::ConvertToTablePreview:
            OnTablePreviewFinished(static_cast<CECConvertToTablePreviewData*>(operationData)->previews);
            break;
        case CECOperationData::ConvertToExcel: {
            const ConversionParams* job = static_cast<CECConvertToExcelData*>(operationData)->params;
            OnExcelConversionFinished(job ? job->filePath : QString());
            break;
        }
        case CECOperationData::EnableCustomHorizontalLines:
            OnCustomHorizontalLinesEnabled(static_cast<CECEnableCustomHorizontaLineData*>(operationData)->pages);
            break;
        case CECOperationData::LoadTemplate:
            OnTemplateLoaded();
            break;
        case CECOperationData::RecalculateVerticalLines:
            OnVerticalLinesRecalculated();
            break;
        case CECOperationData::RecalculateHorizontalLines:
            OnCustomHorizontalLinesRecalculated(
                static_cast<CECRecalculateHorizontalLinesData*>(operationData)->items);
            break;
        case CECOperationData::SaveTemplate:
            OnSaveTemplateFinished();
            break;
        case CECOperationData::UpdateAllHorizontalLines:
            OnHorizontalLinesUpdated();
            break;
        default:
            break;
        }
        DisposeOf(operationData);
    }
    // Also after a page controller's request; not when the step has
    // started the next request (the preview after an activation, say).
    if (m_launches == launches) {
        // A template may be loaded from outside the mode: the window
        // follows what the document holds then.
        if (templateLoad)
            SetModeOfDocument();
        else
            SetMode(true);
    }
    KWB_LOG;
}

void CECDocController::OnOperationCancelled(CECOperationData* operationData)
{
    if (!operationData || operationData->requester != CECOperationData::DocumentController)
        return;
    KWB_LOG;
    bool modeSetByStep = false;
    switch (operationData->operation) {
    case CECOperationData::ActivateCustomSpreadsheet:
        OnCustomExcelActivationCancelled();
        modeSetByStep = true;
        break;
    case CECOperationData::ConvertToExcel:
        OnExcelConversionCancelled();
        break;
    case CECOperationData::EnableCustomHorizontalLines:
        OnCustomHorizontalLinesEnableCancelled();
        break;
    case CECOperationData::LoadTemplate:
        OnTemplateLoadCancelled();
        modeSetByStep = true;
        break;
    case CECOperationData::RecalculateVerticalLines:
        OnVerticalLinesRecalculationCancelled();
        break;
    case CECOperationData::SaveTemplate:
        OnSaveTemplateCancelled(static_cast<CECSaveCSTemplateData*>(operationData)->templatePath);
        break;
    default:
        break;
    }
    DisposeOf(operationData);
    if (!modeSetByStep)
        SetMode(true);
    KWB_LOG;
}

void CECDocController::OnOperationError(CECOperationData* operationData)
{
    if (!operationData || operationData->requester != CECOperationData::DocumentController)
        return;
    KWB_LOG << Message("Custom spreadsheet request failed:") << Message(operationData->error);
    const Error error = operationData->error;
    switch (operationData->operation) {
    case CECOperationData::ActivateCustomSpreadsheet:
        OnCustomExcelActivationFailed(error);
        break;
    case CECOperationData::LoadTemplate:
        OnTemplateLoadFailed(error);
        break;
    default:
        // Requests are made in the mode; one that failed outside it (a
        // template save, say) does not pretend the mode is on.
        SetModeOfDocument();
        SignalError(error);
        break;
    }
    DisposeOf(operationData);
    KWB_LOG;
}

// Activation and deactivation.

void CECDocController::ActivateCustomExcelConversion(ConversionParams* options)
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    if (!doc || !Worker()) {
        KWB_LOG << Message("The document of the view cannot enter the custom spreadsheet mode");
        delete options;
        return;
    }
    doc->LoadConversionOptions(nullptr);
    LaunchRequest(new CECActivateCustomSpreadsheetData(options), false);
    KWB_LOG;
}

void CECDocController::OnCustomExcelConversionActivated()
{
    KWB_LOG;
    for (quint32 p = 1; p <= PageCount(); ++p)
        if (CECPageController* controller = PageController(p))
            controller->OnCustomSpreadsheetModeActivated();
    SetMode(true);
    UpdatePageRangeColors();
    if (Options::GetInstance()->GetCustomExcelPreviewVisible())
        if (Action* show = ActionManager::GetInstance(nullptr)->GetAction(ShowExcelPreviewAction))
            show->activate(QAction::Trigger);
    KWB_LOG;
}

void CECDocController::ClearTablesAndCustomRowLines()
{
    for (quint32 p = 1; p <= PageCount(); ++p) {
        if (CECPageController* controller = PageController(p))
            controller->ClearTables();
        BasicConversionPage* page = Page(p);
        if (page && page->IsCustomHorizontalLinesEnabled(nullptr))
            page->DisableCustomHorizontalLines(nullptr);
    }
}

void CECDocController::OnCustomExcelActivationCancelled()
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    if (doc && doc->IsInCustomSpreadsheetMode(nullptr)) {
        ClearTablesAndCustomRowLines();
        doc->DeactivateCustomSpreadsheetMode(nullptr);
    }
    SetMode(false);
    KWB_LOG;
}

void CECDocController::OnCustomExcelActivationFailed(const Error& error)
{
    // The engine may have left the mode again: the side panel and the tools
    // must not act on a document that is not in it.
    SetModeOfDocument();
    SignalError(error);
}

void CECDocController::DeactivateCustomExcelConversion()
{
    KWB_LOG;
    for (quint32 p = 1; p <= PageCount(); ++p)
        if (CECPageController* controller = PageController(p))
            controller->DeactivateCustomSpreadSheetMode();
    BasicConversionDocument* doc = Document();
    if (doc) {
        if (CEC::DocumentSettings* settings = doc->GetCECDocumentSettings()) {
            settings->tool = CEC::ToolNone;
            settings->horizontalLinesShown = false;
        }
        Error error;
        doc->DeactivateCustomSpreadsheetMode(&error);
        if (CEC::Failed(&error))
            SignalError(error);
    }
    SetMode(false);
    if (Action* hide = ActionManager::GetInstance(nullptr)->GetAction(HideExcelPreviewAction))
        hide->activate(QAction::Trigger);
    KWB_LOG;
}

// Tools.

void CECDocController::SetTool(CEC::Tool tool)
{
    KWB_LOG;
    if (BasicConversionDocument* doc = Document())
        if (CEC::DocumentSettings* settings = doc->GetCECDocumentSettings())
            settings->tool = tool;
    for (quint32 p = 1; p <= PageCount(); ++p)
        if (CECPageController* controller = PageController(p))
            controller->SetTool(tool);
    m_currentTool = tool;
    KWB_LOG;
}

void CECDocController::UnInitialize()
{
    if (m_view)
        m_view->setCursor(Qt::ArrowCursor);
}

// Converting.

void CECDocController::ConvertToExcel()
{
    KWB_LOG;
    BasicConversionDocument* doc = Document();
    if (!doc || !m_view)
        return;
    const MSExcelFormat format = ConversionOptions::GetInstance()->GetMSExcelFormat();
    QString description;
    QString extension;
    if (format == MSExcelFormat2007) {
        description = QStringLiteral("Excel 2007 Spreadsheet");
        extension = QStringLiteral("xlsx");
    } else if (format == MSExcelFormatCSV) {
        description = QStringLiteral("Comma Separated Values");
        extension = QStringLiteral("csv");
    } else {
        KWB_LOG << Message("No custom spreadsheet conversion for the Excel format") << Message(unsigned(format));
        return;
    }
    const QString filter = description + QStringLiteral(" (*.") + extension + QStringLiteral(")");
    QString proposed = QFileInfo(doc->GetFilePath()).completeBaseName() + QStringLiteral(".") + extension;
    QString path;
    for (;;) {
        path = FileDialog::GetSaveAsDialog(m_view, proposed, filter, nullptr, QString(), false);
        proposed = path;
        if (path.isEmpty()) {
            KWB_LOG << Message("The custom spreadsheet conversion was not started");
            return;
        }
        // The file there is replaced only once the new one is complete;
        // a path that cannot be replaced is refused now.
        if (StagedOutput::CanReplace(path))
            break;
        ErrorMessageDialog::ShowError(Util::WithWriteRefusal(tr("Cannot access file: ") + path, path), nullptr);
    }
    ConversionParams* job = nullptr;
    if (format == MSExcelFormat2007)
        job = new CustomExcel2007ConversionOptions;
    else
        job = new CustomCSVConversionOptions;
    job->filePath = path;
    m_view->ResetSearch();
    LaunchRequest(new CECConvertToExcelData(job), false);
    KWB_LOG;
}

void CECDocController::OnExcelConversionFinished(const QString filePath)
{
    KWB_LOG << Message("Custom spreadsheet conversion finished:") << Message(filePath);
    SetMode(true);
    if (ConversionOptions::GetInstance()->GetOpenFileAfterConversion())
        ShellOpenFile(filePath);
    if (BasicConversionDocument* doc = Document())
        ConversionController::ReportSkippedPages(*doc, m_view);
}

void CECDocController::OnExcelConversionCancelled()
{
    KWB_LOG << Message("Custom spreadsheet conversion cancelled");
    SetMode(true);
}

// Previews.

void CECDocController::RefreshTablePreview()
{
    if (!Options::GetInstance()->GetCustomExcelPreviewVisible())
        return;
    BasicConversionDocument* doc = Document();
    const CEC::DocumentSettings* settings = doc ? doc->GetCECDocumentSettings() : nullptr;
    if (settings && settings->previewLimitedToCurrentPage && m_view) {
        CEC::PageRange current;
        current.firstPage = current.lastPage = m_view->GetCurrentPageNo();
        DoTablePreview(current);
    } else {
        UpdateTablePreview();
    }
}

void CECDocController::DoTablePreview(const CEC::PageRange& range)
{
    KWB_LOG;
    if (range.firstPage != 0 && range.lastPage != 0 && range.lastPage >= range.firstPage) {
        LaunchRequest(new CECConvertToTablePreviewData(range), true);
    } else if (BasicConversionDocument* doc = Document()) {
        doc->UpdateCustomExcelPreviewModel();
    }
    KWB_LOG;
}

void CECDocController::UpdateTablePreview()
{
    KWB_LOG;
    CEC::PageRange range;
    for (quint32 p = 1; p <= PageCount(); ++p) {
        BasicConversionPage* page = Page(p);
        if (!page)
            continue;
        Error error;
        const bool skipped = page->IsSkipped(&error);
        if (CEC::Failed(&error)) {
            SignalError(error);
            continue;
        }
        if (!skipped) {
            if (range.firstPage == 0)
                range.firstPage = p;
            range.lastPage = p;
        }
    }
    DoTablePreview(range);
    KWB_LOG;
}

// Range colours.

void CECDocController::UpdatePageRangeColors()
{
    KWB_LOG;
    int ranges = 0;
    for (quint32 p = 1; p <= PageCount();) {
        BasicConversionPage* page = Page(p);
        if (!page || page->IsSkipped(nullptr)) {
            if (MainDocViewPageItem* item = PageItem(p))
                SetRangeColor(item, Qt::transparent);
            ++p;
            continue;
        }
        CEC::PageRange range = page->GetRange(nullptr);
        // A range that cannot be read, or one that does not hold the page,
        // colours the page alone; the walk always moves on.
        if (range.firstPage == 0 || range.firstPage > p || range.lastPage < p) {
            range.firstPage = p;
            range.lastPage = p;
        }
        const QColor& color = ranges % 2 == 0 ? kEvenRangeColor : kOddRangeColor;
        const quint32 last = std::min(range.lastPage, PageCount());
        for (quint32 q = range.firstPage; q <= last; ++q) {
            MainDocViewPageItem* item = PageItem(q);
            if (!item)
                continue;
            SetRangeColor(item, color);
            if (CECPageController* controller = item->GetCECController())
                for (CECTableGraphicsItem* table : controller->GetCECTableItems())
                    if (table)
                        table->update();
        }
        ++ranges;
        p = last + 1;
    }
    emit PageRangesChanged();
    KWB_LOG;
}

} // namespace KWB
} // namespace Corvanta
