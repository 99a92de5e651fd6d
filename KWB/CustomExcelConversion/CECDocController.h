#pragma once
// The custom spreadsheet controller of one document view: switches the
// document into the custom spreadsheet mode and out again, converts the drawn
// structure to a spreadsheet file, and carries out the mode's commands (row
// and column lines, split mode, page ranges, structure copy, previews,
// templates) on the document, its worker thread and the page controllers.
//
// Every long step is a request (CECOperationData, requester 1) on the
// document's worker under a progress dialog in the view's overlay; the
// document is Busy/Busy meanwhile. The outcome comes back to
// OnOperationFinished, OnOperationCancelled or OnOperationError, which run
// the operation's step and delete the record. Conversion/Conversion means the
// mode is off, Conversion/CustomSpreadsheetConversion on and idle.

#include "KWB/Actions/Model/ToolValues.h"
#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/Model/CECRecords.h"

#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BasicConversionPage;
class CECOperationData;
class CECPageController;
class ConversionParams;
class CustomExcelDocWorker;
class Error;
class MainDocView;
class MainDocViewPageItem;

class CECDocController : public QObject {
    Q_OBJECT
public:
    explicit CECDocController(MainDocView* view);
    ~CECDocController() override = default;

    MainDocView* GetMainDocView() const { return m_view; }
    CEC::Tool GetCurrentTool() const { return m_currentTool; }
    // The custom spreadsheet mouse handling ends: the arrow cursor is back.
    void UnInitialize();

    // A preview of the pages of `range` that are not skipped; for an empty
    // or reversed range only the preview model is rebuilt.
    void DoTablePreview(const CEC::PageRange& range);
    // Colours every page item by its page range (green and red by turns,
    // skipped pages transparent) and emits PageRangesChanged once.
    void UpdatePageRangeColors();

    void OnPageStructureCopied(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void EnableCustomHorizontaLines(const QVector<quint32>& pages);
    void DisableCustomHorizontalLines(bool allPages);
    void HideHorizontalLines();
    void ReloadHorizontalLinesForAllPages();

signals:
    void PageRangesChanged();

public slots:
    // Takes the job over and starts the activation request.
    void ActivateCustomExcelConversion(ConversionParams* options);
    void ConvertToExcel();
    void CopyStructureToPagesRequested(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void DeactivateCustomExcelConversion();
    void EnableCustomHorizontaLines();
    void ExcludeFromRangeRequested(const CEC::PageRange& pageRange);
    void LoadCustomExcelTemplate(QString filePath);
    void OnDisableCustomHorizontalLines();
    void OnHideHorizontalLines();
    void OnLimitPreviewToCurrentPage(bool limit);
    void RecalculateVerticalLines();
    void RecalculateHorizontalLines(const QVector<CEC::PageRangeDialogItem>& cecPageDialogItem);
    void SaveCustomExcelTemplate(const QString& filePath);
    void SetPreviewDockSettingHidden();
    void SetPreviewDockSettingShown();
    void SetSplitMode(CEC::SplitMode splitMode);
    void SetTool(CEC::Tool tool);
    void ShowHorizontalLines();
    void UpdateTablePreview();
    void UpdateAllHorizontalLines();
    void OnCurrentPageChanged(quint32 pageNo);
    void OnOperationCancelled(CECOperationData* operationData);
    void OnOperationError(CECOperationData* operationData);
    void OnOperationFinished(CECOperationData* operationData);

private:
    // Outcome steps.
    void OnCustomExcelConversionActivated();
    void OnCustomExcelActivationCancelled();
    void OnCustomExcelActivationFailed(const Error& error);
    void OnExcelConversionFinished(const QString filePath);
    void OnExcelConversionCancelled();
    void OnHorizontalLinesUpdated();
    void OnCustomHorizontalLinesEnabled(const QVector<quint32>& pages);
    void OnCustomHorizontalLinesEnableCancelled();
    void OnCustomHorizontalLinesRecalculated(const QVector<CEC::PageRangeDialogItem>& items);
    void OnVerticalLinesRecalculated();
    void OnVerticalLinesRecalculationCancelled();
    void OnTablePreviewFinished(const QMap<quint32, CEC::TablePreviewData>& previews);
    void OnTemplateLoaded();
    void OnTemplateLoadCancelled();
    void OnTemplateLoadFailed(const Error& error);
    void OnSaveTemplateFinished();
    void OnSaveTemplateCancelled(const QString& templatePath);

    // Shows the progress dialog over the view, wires it to the worker, puts
    // the document into Busy/Busy and starts `request` (requester 1).
    void LaunchRequest(CECOperationData* request, bool cancelClosesDialog);
    // The preview refresh rule: with the preview visible, the current page
    // (when the preview is limited to it) or the whole document.
    void RefreshTablePreview();

    BasicConversionDocument* Document() const;
    CustomExcelDocWorker* Worker() const;
    quint32 PageCount() const;
    MainDocViewPageItem* PageItem(quint32 pageNo) const;
    // Null for a page without page item or controller, or a page that is
    // not a conversion page.
    CECPageController* PageController(quint32 pageNo) const;
    BasicConversionPage* Page(quint32 pageNo) const;
    void SetMode(bool customOn);
    void SignalError(const Error& error);
    // Every page controller's tables cleared, and standard row lines again
    // on every page that has custom ones.
    void ClearTablesAndCustomRowLines();
    // After a request that did not complete: the mode pair follows the
    // document (custom spreadsheet conversion only while the engine is in
    // the mode).
    void SetModeOfDocument();

    MainDocView* m_view;
    CEC::Tool m_currentTool = CEC::ToolNone;
    QMetaObject::Connection m_currentPageConnection;
    // Requests launched so far: an outcome step that launched the next one
    // leaves the document busy.
    quint64 m_launches = 0;
};

} // namespace KWB
} // namespace Corvanta
