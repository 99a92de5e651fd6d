#pragma once
// The custom spreadsheet controller of one page item, a child of it: its
// table items (layer 4), header and footer bands (layer 5) and the tools of
// the item's custom spreadsheet mouse handler. It turns the edits of the
// tools, table items and bands into changes of the page's conversion
// structure, directly or as requests on the document's worker thread, and
// keeps the items of every page of the page range in step with it.

#include "KWB/Actions/Model/ToolValues.h"
#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"
#include "KWB/CustomExcelConversion/Model/CECRecords.h"
#include "KWB/CustomExcelConversion/Model/CECTypes.h"
#include "KWB/Model/Error.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include <memory>

class QGraphicsItem;

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BasicConversionPage;
class CECDocController;
class CECDocConverter;
class CECOperationData;
class CECTableGraphicsItem;
class MainDocView;
class MainDocViewPageItem;

namespace CEC {
struct PageStructureSnapshot;
}

class CECPageController : public QObject {
    Q_OBJECT
public:
    explicit CECPageController(MainDocViewPageItem* item);
    ~CECPageController() override;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

    // Tables, activation and deactivation.
    void OnCustomSpreadsheetModeActivated();
    void DeactivateCustomSpreadSheetMode();
    // Every table item goes (deleteLater).
    void ClearTables();
    // One item per table of the page; errors reach the user.
    void LoadTables();
    // The item of table `sectionNo`; the ids of the items at or below it
    // move by `sectionsAfter - sectionsBefore`. Null with `error` set.
    CECTableGraphicsItem* AddTableViewItem(quint64 sectionNo, quint64 sectionsBefore, quint64 sectionsAfter,
                                           KWB::Error* error);
    // Deletes the table from the structure and its items from every page of
    // the range.
    void DeleteTable(quint64 sectionNo);
    void DeleteTableItem(quint64 sectionNo);
    // The ids greater than `sectionNo` drop by `diff`.
    void UpdateTableItemSectionNumbers(quint64 sectionNo, quint64 diff);
    QList<CECTableGraphicsItem*> GetCECTableItems() const { return m_tableItems; }
    CECTableGraphicsItem* GetCECTableItem(quint64 sectionNo);
    CECHeaderFooterItemView* GetHeaderItem() const { return m_headerItem; }
    CECHeaderFooterItemView* GetFooterItem() const { return m_footerItem; }

    void OnNewTableAdded(qint64 sectionNo, quint64 sectionsBefore, quint64 sectionsAfter);
    void OnNewTableAddCancelled(quint64 sectionNo);
    void OnTablePreviewFinished(const QMap<quint32, CEC::TablePreviewData>& previews);

    // Column and row lines.
    void LoadVerticalLinesForTable(CECTableGraphicsItem* item, KWB::Error* error);
    void LoadVerticalLinesForTable(quint64 sectionNo, KWB::Error* error);
    void ReloadHorizontalLinesForTable(CECTableGraphicsItem* item, KWB::Error* error);
    void ReloadHorizontalLinesForTable(quint64 sectionNo, KWB::Error* error);
    void ClearHorizontalLinesFromTable(CECTableGraphicsItem* item);
    void ClearHorizontalLinesFromTable(quint64 sectionNo);
    void ReloadHorizontalLinesForAllTables();
    void DisableCustomHorizontalLines();
    void OnCustomHorizontalLinesEnabled();
    void OnCustomHorizontalLinesEnableCancelled();
    // Recounts the calculated row lines of the tables on the worker.
    void UpdateHorizontalLinesForTables(QVector<quint64> sections);
    void OnHorizontalLinesUpdated(const QVector<quint64>& sections);

    // Header and footer bands.
    void SetHeaderVisible(bool visible);
    void SetFooterVisible(bool visible);
    void AddHeaderItemView(qreal pos);
    void AddFooterItemView(qreal pos);

public slots:
    void ShowHeader(bool show, bool updatePreview = true);
    void ShowFooter(bool show);
    void HideHorizontalLines();
    void OnCustomHorizontalLinesRecalculated(Corvanta::KWB::CEC::PageRangeDialogItem pageData);
    void OnVerticalLinesRecalculated();
    void SetTool(Corvanta::KWB::CEC::Tool tool);
    void ShowHorizontalLines();
    void UpdateTablePreview();
    void ReloadAllTableItems();

private slots:
    void AddNewTableRequest(QRectF selectionRect);
    void AddNewVerticalLineRequest(quint64 sectionNo, Corvanta::KWB::CEC::ColumnType columnType, qint32 posInUserSpace);
    void AddNewHorizontalLineRequest(quint64 sectionNo, qint32 posInUserSpace);
    void AddNewHeaderRequest(qreal headerPosInUserSpace);
    void AddNewFooterRequest(qreal footerPosInUserSpace);
    void ColumnTypeChangeRequested(quint64 sectionNo, quint32 columnNumber, Corvanta::KWB::CEC::ColumnType columnType,
                                   bool enableTablePreviewUpdate = true);
    void DeleteTableRequest(quint64 sectionNo);
    void DisableHeaderRequest();
    void DisableFooterRequest();
    void LinePositionChangeRequested(quint64 sectionNo, Corvanta::KWB::CEC::LineType lineType, quint32 lineIndex,
                                     qint32 newPosInUserSpace);
    void LinePositionChangeRequested(quint64 sectionNo, quint32 lineTypes, quint32 verticalLineIndex,
                                     qint32 newVertPosInUserSpace, quint32 horizontalLineIndex,
                                     qint32 newHorPosInUserSpace);
    void OnCustomHorizontalLinesDisabled();
    void OnOperationCancelled(CECOperationData* operationData);
    void OnOperationError(CECOperationData* operationData);
    void OnOperationFinished(CECOperationData* operationData);
    void RemoveLineRequest(quint64 sectionNo, Corvanta::KWB::CEC::LineType lineType, quint64 lineIndex);
    void RemoveColumnOrRowRequest(CECTableGraphicsItem* invoker, Corvanta::KWB::CEC::LineType lineType, quint64 index);
    void SetHeaderPositionRequest(qreal headerPosInUserSpace);
    void SetFooterPositionRequest(qreal footerPosInUserSpace);
    void HeaderPositioning(quint32 vudRotation, qreal headerPosInUserSpace);
    void FooterPositioning(quint32 vudRotation, qreal footerPosInUserSpace);

private:
    std::shared_ptr<BasicConversionPage> Page() const;
    BasicConversionDocument* ConversionDoc() const;
    MainDocView* View() const;
    CECDocController* DocController() const;
    CECDocConverter* DocConverter();
    quint32 PageNo() const;
    // The controller of a page of this view, this one for its own page; null
    // when the page has no item or the item no controller.
    CECPageController* ControllerOf(quint32 pageNo) const;
    void Signal(const KWB::Error& error) const;
    bool PreviewVisible() const;
    // The page's own preview or the range's, as the settings say.
    void RefreshRangePreview(const CEC::PageRange& range);
    void RefreshRangePreview();
    void RefreshPagePreview();
    void ConnectItemsToModel();
    void DisconnectItemsFromModel();
    void ReturnToCustomMode();
    // Starts `request` on the worker with a progress dialog over the view.
    void StartJob(CECOperationData* request, bool dialogFlag);
    // True for a request of this controller, which is no longer pending.
    bool TakeBack(CECOperationData* request);
    // Puts back the structure recorded before an add-table request where
    // the request left it changed.
    void RestoreStructureBeforeAdd();
    void SetBandsPassive();
    quint64 RowLineCount();
    bool RowLinesShown() const;
    // A table edge moved in the structure and on the range's items.
    void MoveSectionEdge(quint64 sectionNo, bool top, qint32 pos, const CEC::PageRange& range);
    void EdgeRowLineFollowUp(quint64 sectionNo, const CEC::PageRange& range);
    void ShowBand(bool header, bool show, bool updatePreview);
    void StoreBandPosition(bool header, qreal pos);
    void PlaceBand(bool header, quint32 vudRotation, qreal pos);
    void SwitchBandOn(bool header, qreal pos);
    void AddBandItemView(bool header, qreal pos);
    qint32 FarEdgeColumnPosition(quint32 vudRotation, bool* known) const;
    // A row line or column line at a user-space position, in item units.
    double ItemRowY(CECTableGraphicsItem* item, double pos, quint32 vudRotation) const;
    double ItemColumnX(CECTableGraphicsItem* item, double pos, quint32 vudRotation) const;
    // The same for every page of the range; pages without a controller are
    // left out.
    template <typename Call> void ForEachControllerOfRange(const CEC::PageRange& range, Call&& call) const
    {
        for (quint32 p = range.firstPage; p != 0 && p <= range.lastPage; ++p)
            if (CECPageController* controller = ControllerOf(p))
                call(controller);
    }

    MainDocViewPageItem* m_item;
    QList<CECTableGraphicsItem*> m_tableItems;
    qint32 m_insertPosition = 0;
    QGraphicsItem* m_tableLayer;
    QPointer<CECHeaderFooterItemView> m_headerItem;
    QPointer<CECHeaderFooterItemView> m_footerItem;
    CECDocConverter* m_docConverter = nullptr;
    // This controller's requests on the worker.
    QList<CECOperationData*> m_pending;
    // The structure before the running add-table request.
    std::unique_ptr<CEC::PageStructureSnapshot> m_beforeAdd;
};

} // namespace KWB
} // namespace Corvanta
