// The custom spreadsheet page controller: tables, tools, activation and the
// controller's worker requests. Its line operations are in
// CECPageControllerLines.cpp, its header and footer bands in
// CECPageControllerBands.cpp.

#include "KWB/CustomExcelConversion/CECPageController.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/CECPageControllerSupport.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/CustomExcelConversion/CustomExcelProgressDialog.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/CustomExcelConversion/Tools/DrawTableTool.h"
#include "KWB/CustomExcelConversion/Tools/NoOpCECTool.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include <QTransform>

namespace Corvanta {
namespace KWB {

// Parenting to the page item ties this controller's lifetime to it: Qt deletes the controller
// together with the item. A null item is accepted and leaves the controller without a parent, page
// or table layer.
CECPageController::CECPageController(MainDocViewPageItem* item)
    : QObject(item), m_item(item), m_tableLayer(item ? item->GetLayer(MainDocViewPageItem::CECTablesLayer) : nullptr)
{
    // May leave m_docConverter null when no document can be reached yet; DocConverter() looks
    // again on each call until it finds one.
    if (BasicConversionDocument* doc = ConversionDoc())
        m_docConverter = doc->GetCECDocConverter();
}

// A record still out belongs to the worker until its outcome: it is not
// touched here.
CECPageController::~CECPageController() = default;

// Null when there is no page item or its page is not a BasicConversionPage, so callers test the
// result before they use it.
std::shared_ptr<BasicConversionPage> CECPageController::Page() const
{
    return m_item ? std::dynamic_pointer_cast<BasicConversionPage>(m_item->GetPage()) : nullptr;
}

BasicConversionDocument* CECPageController::ConversionDoc() const
{
    // The page's own document comes first. The view's document is the fallback for a page that is
    // absent or has no document, and the cast gives null if the view shows another kind of
    // document.
    if (const auto page = Page())
        if (page->GetConversionDocument())
            return page->GetConversionDocument();
    MainDocView* view = View();
    return view ? dynamic_cast<BasicConversionDocument*>(view->GetDoc()) : nullptr;
}

MainDocView* CECPageController::View() const
{
    return m_item ? m_item->GetDocView() : nullptr;
}

CECDocController* CECPageController::DocController() const
{
    MainDocView* view = View();
    return view ? view->GetCECDocController() : nullptr;
}

CECDocConverter* CECPageController::DocConverter()
{
    // Fetched on first need and then kept, so later calls do not go through the page and view
    // again.
    if (!m_docConverter)
        if (BasicConversionDocument* doc = ConversionDoc())
            m_docConverter = doc->GetCECDocConverter();
    return m_docConverter;
}

quint32 CECPageController::PageNo() const
{
    // 0 stands for no page. The loops over page ranges in this class stop at 0 as well.
    return m_item ? m_item->GetPageNo() : 0;
}

CECPageController* CECPageController::ControllerOf(quint32 pageNo) const
{
    // The own page is answered without going through the view, so it works even when there is no
    // view. The const_cast is needed because a const method hands out a controller that callers
    // may change.
    if (pageNo == PageNo())
        return const_cast<CECPageController*>(this);
    MainDocView* view = View();
    MainDocViewPageItem* item = view ? view->GetPageItem(pageNo) : nullptr;
    // Null for a page without an item. Range loops skip such pages, so their table items are
    // neither updated nor created there.
    return item ? item->GetCECController() : nullptr;
}

void CECPageController::Signal(const KWB::Error& error) const
{
    // Without a view the error is dropped, so callers must not count on the user having seen it.
    if (MainDocView* view = View())
        view->SignalError(error);
}

bool CECPageController::PreviewVisible() const
{
    return Options::GetInstance()->GetCustomExcelPreviewVisible();
}

void CECPageController::RefreshRangePreview(const CEC::PageRange& range)
{
    // Checked before anything else, so that no conversion job is started for a preview that is
    // hidden.
    if (!PreviewVisible())
        return;
    BasicConversionDocument* doc = ConversionDoc();
    const bool limited = doc && doc->GetCECDocumentSettings() && doc->GetCECDocumentSettings()->previewLimitedToCurrentPage;
    // A range of one page, or the setting that limits previews to the current page, needs only
    // this page's own job. Pages 3 to 3 give a job for this page; pages 3 to 7 go to the document
    // controller, unless the setting is on.
    if (range.firstPage == range.lastPage || limited)
        UpdateTablePreview();
    else if (CECDocController* controller = DocController())
        controller->DoTablePreview(range);
}

void CECPageController::RefreshRangePreview()
{
    if (!PreviewVisible())
        return;
    const auto page = Page();
    if (!page)
        return;
    KWB::Error error;
    // Looks up the page's range for callers that do not have it at hand. On failure no preview is
    // started and the error is not signalled.
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error))
        return;
    RefreshRangePreview(range);
}

void CECPageController::RefreshPagePreview()
{
    // Refreshes this page alone, whatever its range, unlike the RefreshRangePreview overloads.
    if (PreviewVisible())
        UpdateTablePreview();
}

void CECPageController::ConnectItemsToModel()
{
    // Counterpart of DisconnectItemsFromModel. It also runs over items that AddTableViewItem has
    // just connected, so ConnectToModel has to bear repeated calls.
    for (CECTableGraphicsItem* item : m_tableItems)
        item->ConnectToModel();
}

void CECPageController::DisconnectItemsFromModel()
{
    // Called before an add-table job starts, while the items still carry the old section numbers.
    // The finish, cancel and error handlers connect them again.
    for (CECTableGraphicsItem* item : m_tableItems)
        item->DisconnectFromModel();
}

void CECPageController::ReturnToCustomMode()
{
    // Ends the Busy mode that AddNewTableRequest sets. All three outcomes of an add-table job must
    // come through here, or the document would stay busy.
    if (BasicConversionDocument* doc = ConversionDoc())
        doc->SetDocumentInteractionMode(DocumentInteractionMode::Conversion,
                                        DocumentInteractionSubMode::CustomSpreadsheetConversion);
}

void CECPageController::StartJob(CECOperationData* request, bool dialogFlag)
{
    // Takes ownership of the request: it is deleted here if there is no worker, and otherwise by
    // the outcome handler that takes it back. Callers must not touch it after this call.
    BasicConversionDocument* doc = ConversionDoc();
    CustomExcelDocWorker* worker = doc ? doc->GetCustomExcelWorker() : nullptr;
    if (!worker) {
        KWB_LOG << Message("end-err");
        delete request;
        return;
    }
    // Marks the record as this class's own kind; TakeBack refuses a record with any other
    // requester.
    request->requester = CECOperationData::PageController;
    OpenCustomExcelProgressDialog(worker, View(), dialogFlag, false);
    // The signals are connected only when nothing is pending. Connecting for each request would
    // make the handlers run several times per signal; with two jobs waiting, the second reuses the
    // connections of the first.
    if (m_pending.isEmpty()) {
        connect(worker, &CustomExcelDocWorker::OperationFinished, this, &CECPageController::OnOperationFinished);
        connect(worker, &CustomExcelDocWorker::OperationCancelled, this, &CECPageController::OnOperationCancelled);
        connect(worker, &CustomExcelDocWorker::OperationError, this, &CECPageController::OnOperationError);
    }
    // Recorded before the worker starts, so that an outcome reported during StartOperation already
    // finds the request in the list.
    m_pending.append(request);
    worker->StartOperation(request);
}

bool CECPageController::TakeBack(CECOperationData* request)
{
    // Tells whether an outcome belongs to this controller. Finding the record also removes it, so
    // it can be claimed only once, and the handler that gets true has to delete it.
    if (!request || request->requester != CECOperationData::PageController || !m_pending.removeOne(request))
        return false;
    // The connections stay while other requests wait and go with the last one. This pairs with the
    // empty-list test in StartJob, which connects again for the next request.
    if (m_pending.isEmpty()) {
        BasicConversionDocument* doc = ConversionDoc();
        if (CustomExcelDocWorker* worker = doc ? doc->GetCustomExcelWorker() : nullptr) {
            disconnect(worker, &CustomExcelDocWorker::OperationFinished, this, &CECPageController::OnOperationFinished);
            disconnect(worker, &CustomExcelDocWorker::OperationCancelled, this,
                       &CECPageController::OnOperationCancelled);
            disconnect(worker, &CustomExcelDocWorker::OperationError, this, &CECPageController::OnOperationError);
        }
    }
    return true;
}

// Activation and deactivation.

qint32 CECPageController::FarEdgeColumnPosition(quint32 vudRotation, bool* known) const
{
    // Finds where the far edge of the page lies on the user-space axis that column lines use. At 0
    // and 180 degrees that axis is X, at 90 and 270 it is Y. The caller must make sure that m_item
    // is not null.
    const QRectF r = m_item->boundingRect();
    *known = true;
    // Each case moves the line one unit away from the mapped edge. At rotation 0, a right edge
    // mapped to 612 gives 611; at 180, a left edge mapped to 0 gives 1.
    switch (vudRotation) {
    case 0:
        return qint32(m_item->MapToUserSpaceX(r.x() + r.width()) - 1);
    case 90:
        return qint32(m_item->MapToUserSpaceY(r.y()) + 1);
    case 180:
        return qint32(m_item->MapToUserSpaceX(r.x()) + 1);
    case 270:
        return qint32(m_item->MapToUserSpaceY(r.y() + r.height()) - 1);
    // Any other rotation has no usable edge. The flag is what tells this from a real position of
    // 0.
    default:
        *known = false;
        return 0;
    }
}

void CECPageController::OnCustomSpreadsheetModeActivated()
{
    KWB_LOG;
    const auto page = Page();
    if (!page || !m_item) {
        KWB_LOG << Message("end-err");
        return;
    }
    // The normal conversion selection is hidden for as long as this mode lasts;
    // DeactivateCustomSpreadSheetMode shows it again.
    m_item->SetConversionSelectionVisible(false);
    // The band views are created before their visibility is set, and are then made passive, as
    // they react to the mouse only while a header or footer tool is chosen.
    AddHeaderItemView(page->GetHeaderPos(nullptr));
    AddFooterItemView(page->GetFooterPos(nullptr));
    SetHeaderVisible(page->GetUseHeader(nullptr));
    SetFooterVisible(page->GetUseFooter(nullptr));
    SetBandsPassive();

    const quint64 n = page->GetNumberOfSections(nullptr);
    KWB::Error error;
    const quint32 rotation = page->GetVUDRotation(&error);
    // A failed rotation is reported, but activation goes on, so the tables are still loaded.
    if (CEC::Failed(&error))
        Signal(error);
    KWB_LOG << Message("vudRotation: ") << Message(rotation);
    bool known = false;
    const qint32 farEdge = FarEdgeColumnPosition(rotation, &known);
    // Closes each table with a skipped column at the far page edge. An unknown rotation leaves the
    // model as it is, because there is no position to put the line at.
    for (quint64 j = 0; known && j < n; ++j) {
        if (page->IsSectionSkipped(j, nullptr))
            continue;
        const quint64 lines = page->GetNumberOfVerticalLines(j, nullptr);
        // The zero test must come first, since lines - 1 would wrap around for an unsigned 0. A
        // section whose last line already starts a skipped column is left alone, so entering the
        // mode again does not add a second closing line to it.
        if (lines == 0 || page->GetVerticalLineColumnType(j, lines - 1, nullptr) == CEC::SkippedColumn)
            continue;
        KWB::Error added;
        page->AddVerticalLine(j, farEdge, CEC::SkippedColumn, &added);
        if (CEC::Failed(&added))
            Signal(added);
    }
    // Comes after the loop above, so the items are built from a model that already has the closing
    // lines.
    LoadTables();
    KWB_LOG << Message("end");
}

void CECPageController::DeactivateCustomSpreadSheetMode()
{
    KWB_LOG;
    if (!m_item)
        return;
    m_item->SetConversionSelectionVisible(true);
    if (m_tableLayer)
        m_tableLayer->setEnabled(false);
    ClearTables();
    SetHeaderVisible(false);
    SetFooterVisible(false);
    m_item->SetCECRangeBackgroundColor(Qt::transparent);
    // Replaces this page's preview with an empty one, so that no table data of the mode remains in
    // the document's preview.
    if (BasicConversionDocument* doc = ConversionDoc())
        doc->SetTablePreviewDataOnPage(int(PageNo()), CEC::TablePreviewData());
    SetTool(CEC::ToolNone);
    KWB_LOG << Message("end");
}

void CECPageController::ClearTables()
{
    // Each item is cut off from the model before it is hidden, since deleteLater keeps the object
    // alive until the event loop runs and it could still receive model changes until then.
    for (CECTableGraphicsItem* item : m_tableItems) {
        item->DisconnectFromModel();
        item->hide();
        item->deleteLater();
    }
    m_tableItems.clear();
}

void CECPageController::LoadTables()
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    // Adds items without clearing m_tableItems first, so the list has to be empty or each table
    // would get a second item. Deactivation leaves it empty.
    const quint64 n = page->GetNumberOfSections(nullptr);
    for (quint64 i = 0; i < n; ++i) {
        KWB::Error error;
        const bool skipped = page->IsSectionSkipped(i, &error);
        if (CEC::Failed(&error))
            Signal(error);
        if (skipped)
            continue;
        const quint64 count = page->GetNumberOfSections(nullptr);
        KWB::Error made;
        // The same count is passed as before and after, which makes the renumbering shift in
        // AddTableViewItem zero: no section has been added, only its view.
        if (!AddTableViewItem(i, count, count, &made)) {
            // The first failure ends the loading and is signalled. ReloadAllTableItems goes on to
            // the next section instead and ignores the error.
            Signal(made);
            KWB_LOG << Message("end-err");
            return;
        }
    }
    KWB_LOG << Message("end");
}

void CECPageController::ReloadAllTableItems()
{
    KWB_LOG;
    // Old items go first, as their section numbers may no longer match the structure they are
    // rebuilt from.
    ClearTables();
    const auto page = Page();
    if (page) {
        const quint64 n = page->GetNumberOfSections(nullptr);
        for (quint64 i = 0; i < n; ++i) {
            if (page->IsSectionSkipped(i, nullptr))
                continue;
            const quint64 count = page->GetNumberOfSections(nullptr);
            KWB::Error ignored;
            AddTableViewItem(i, count, count, &ignored);
        }
    }
    // Applies the mode to this page again after its items were replaced. It runs even when there
    // was no page to read tables from.
    if (m_item)
        m_item->SetPageInteractionMode(DocumentInteractionMode::Conversion,
                                       DocumentInteractionSubMode::CustomSpreadsheetConversion);
    KWB_LOG << Message("end");
}

CECTableGraphicsItem* CECPageController::AddTableViewItem(quint64 sectionNo, quint64 sectionsBefore,
                                                          quint64 sectionsAfter, KWB::Error* error)
{
    KWB_LOG;
    KWB::Error local;
    // Gives the calls below an error record to fill and test even when the caller passed null.
    KWB::Error* record = error ? error : &local;
    const auto page = Page();
    if (!page || !m_item) {
        KWB_LOG << Message("end-err");
        return nullptr;
    }
    // Makes room for the new section before its item exists. If a table is added as section 1 and
    // the count goes from 3 to 5, an item at 1 moves to 3 and one at 0 stays. Renumbering comes
    // before connecting, so an item meets the model under its new number.
    for (CECTableGraphicsItem* item : m_tableItems) {
        if (item->GetSectionNumber() >= sectionNo)
            item->SetSectionNumber(item->GetSectionNumber() + (sectionsAfter - sectionsBefore));
        item->ConnectToModel();
    }
    auto* item = new CECTableGraphicsItem(m_item, m_tableLayer);
    item->SetSectionNumber(sectionNo);
    CECDocController* docController = DocController();
    // A new item starts in the tool mode that is current in the document, so it behaves like the
    // items that received it through SetTool.
    item->SetMode(docController ? docController->GetCurrentTool() : CEC::ToolNone);
    // An item that fails on the way is not kept.
    auto fail = [&]() -> CECTableGraphicsItem* {
        item->hide();
        item->deleteLater();
        KWB_LOG << Message("end-err");
        return nullptr;
    };

    const quint32 rotation = page->GetVUDRotation(record);
    if (CEC::Failed(record))
        return fail();
    KWB_LOG << Message("vudRotation: ") << Message(rotation);
    // Turned pages need the item turned as well. The reference corner is bottom left for 90,
    // bottom right for 180 and top right for 270; any other value leaves the item's transform
    // alone.
    if (rotation == 90 || rotation == 180 || rotation == 270) {
        const QRectF r = m_item->boundingRect();
        const QPointF corner = rotation == 90    ? QPointF(r.x(), r.y() + r.height())
                               : rotation == 180 ? QPointF(r.x() + r.width(), r.y() + r.height())
                                                 : QPointF(r.x() + r.width(), r.y());
        const QPointF p = item->mapFromItem(m_item, corner);
        QTransform transform;
        // QTransform applies the step added last first, so points are rotated and then shifted.
        // Swapping the two calls would rotate the shift too and put the table elsewhere.
        transform.translate(-p.x(), -p.y());
        transform.rotate(-double(rotation), Qt::ZAxis);
        // The true combines this with the transform the item already has instead of replacing it.
        item->setTransform(transform, true);
    }
    LoadVerticalLinesForTable(item, record);
    if (CEC::Failed(record))
        return fail();
    // The top and bottom edges of the table are always drawn as lines. Inner row lines follow
    // below, and only if the document settings show them.
    for (const qint32 edge : {page->GetSectionTopPos(sectionNo, nullptr), page->GetSectionBottomPos(sectionNo, nullptr)})
        item->AddHorizontalLine(ItemRowY(item, edge, rotation));
    BasicConversionDocument* doc = ConversionDoc();
    if (doc && doc->GetCECDocumentSettings() && doc->GetCECDocumentSettings()->horizontalLinesShown) {
        ReloadHorizontalLinesForTable(item, record);
        if (CEC::Failed(record))
            return fail();
    }
    item->UpdateTokensRectangles();
    item->ConnectToModel();
    m_tableItems.insert(m_insertPosition, item);

    connect(item, &CECTableGraphicsItem::ColumnTypeChanged, this,
            [this](quint64 s, quint32 c, CEC::ColumnType t) { ColumnTypeChangeRequested(s, c, t); });
    // LinePositionChanged and its slot each have two overloads. qOverload names the wanted pair,
    // because the address of an overloaded function alone would be ambiguous.
    connect(item, qOverload<quint64, CEC::LineType, quint32, qint32>(&CECTableGraphicsItem::LinePositionChanged), this,
            qOverload<quint64, CEC::LineType, quint32, qint32>(&CECPageController::LinePositionChangeRequested));
    connect(item,
            qOverload<quint64, quint32, quint32, qint32, quint32, qint32>(&CECTableGraphicsItem::LinePositionChanged),
            this,
            qOverload<quint64, quint32, quint32, qint32, quint32, qint32>(
                &CECPageController::LinePositionChangeRequested));
    connect(item, &CECTableGraphicsItem::NewVerticalLineAdded, this, &CECPageController::AddNewVerticalLineRequest);
    connect(item, &CECTableGraphicsItem::NewHorizontalLineAdded, this, &CECPageController::AddNewHorizontalLineRequest);
    connect(item, &CECTableGraphicsItem::RemoveLineSignal, this, &CECPageController::RemoveLineRequest);
    connect(item, &CECTableGraphicsItem::RemoveRowOrColumnSignal, this, &CECPageController::RemoveColumnOrRowRequest);
    connect(item, &CECTableGraphicsItem::DeleteTableRequestSignal, this, &CECPageController::DeleteTableRequest);

    // The bands are placed again only while they are visible, using the rotation read above.
    const int headerPos = page->GetHeaderPos(record);
    if (CEC::Failed(record)) {
        KWB_LOG << Message("end-err");
        return nullptr;
    }
    if (m_headerItem && m_headerItem->isVisible())
        HeaderPositioning(rotation, headerPos);
    const int footerPos = page->GetFooterPos(record);
    if (CEC::Failed(record)) {
        KWB_LOG << Message("end-err");
        return nullptr;
    }
    if (m_footerItem && m_footerItem->isVisible())
        FooterPositioning(rotation, footerPos);
    KWB_LOG << Message("end");
    return item;
}

// Tools.

void CECPageController::SetBandsPassive()
{
    // Switches off hover, cursor and mouse buttons, so a visible band does not react to the
    // pointer while another tool is in use. Either band may not exist yet.
    for (CECHeaderFooterItemView* band : {m_headerItem.data(), m_footerItem.data()}) {
        if (!band)
            continue;
        band->setAcceptHoverEvents(false);
        band->unsetCursor();
        band->setAcceptedMouseButtons(Qt::NoButton);
    }
}

void CECPageController::SetTool(CEC::Tool tool)
{
    KWB_LOG;
    // The items get the mode first, because it must reach them even when there is no page item or
    // mouse handler to go on with.
    for (CECTableGraphicsItem* item : m_tableItems)
        item->SetMode(tool);
    if (!m_item)
        return;
    CECPageItemMouseHandler* handler = m_item->GetCECPageItemMouseHandler();
    if (!handler)
        return;
    // Cuts the signals of the outgoing tool before it is replaced. Otherwise an old DrawTableTool
    // could still reach AddNewTableRequest.
    if (BaseCECTool* current = handler->GetCurrentTool())
        disconnect(current, nullptr, this, nullptr);
    QGraphicsItem* bandLayer = m_item->GetLayer(MainDocViewPageItem::CECHeaderFooterLayer);
    switch (tool) {
    case CEC::ToolDrawTable: {
        auto* draw = new DrawTableTool(m_item, m_tableLayer);
        // The drawn rectangle comes back through this signal and starts the add-table job.
        connect(draw, &DrawTableTool::AddNewCECTable, this, &CECPageController::AddNewTableRequest);
        handler->SetTool(draw);
        if (m_tableLayer)
            m_tableLayer->setEnabled(true);
        if (bandLayer)
            bandLayer->setEnabled(false);
        SetBandsPassive();
        break;
    }
    case CEC::ToolColumnLines:
    case CEC::ToolRowLines:
    case CEC::ToolEraseColumnLine:
    case CEC::ToolEraseRowLine:
    case CEC::ToolDeleteColumn:
    case CEC::ToolDeleteRow:
    case CEC::ToolNone:
        // For these tools the page handler gets a NoOpCECTool; the chosen tool reaches the table
        // items through SetMode above. That is why the table layer is enabled and the band layer
        // is not.
        handler->SetTool(new NoOpCECTool(m_item, m_tableLayer));
        if (m_tableLayer)
            m_tableLayer->setEnabled(true);
        if (bandLayer)
            bandLayer->setEnabled(false);
        SetBandsPassive();
        break;
    case CEC::ToolEditFooter:
    case CEC::ToolEditHeader: {
        const bool header = tool == CEC::ToolEditHeader;
        handler->SetTool(new NoOpCECTool(m_item, m_tableLayer));
        // The layers swap roles while a band is edited: a disabled graphics item takes its
        // children with it, so tables get no mouse events and the band does.
        if (m_tableLayer)
            m_tableLayer->setEnabled(false);
        if (bandLayer)
            bandLayer->setEnabled(true);
        // Choosing the edit tool also turns the band on in the page, not just in the view.
        if (header)
            m_item->SetUseHeader(true, nullptr);
        else
            m_item->SetUseFooter(true, nullptr);
        // Undoes SetBandsPassive for the band being edited.
        if (CECHeaderFooterItemView* band = header ? m_headerItem.data() : m_footerItem.data()) {
            band->show();
            band->setAcceptHoverEvents(true);
            band->setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
        }
        const auto page = Page();
        if (!page)
            break;
        // If the rotation or position can't be read, the band stays shown and usable where it is;
        // only the placing is left out.
        KWB::Error error;
        const quint32 rotation = page->GetVUDRotation(&error);
        if (CEC::Failed(&error))
            break;
        const int pos = header ? page->GetHeaderPos(&error) : page->GetFooterPos(&error);
        if (CEC::Failed(&error))
            break;
        if (header)
            HeaderPositioning(rotation, pos);
        else
            FooterPositioning(rotation, pos);
        break;
    }
    default:
        // The delete-table tool changes only the items' mode.
        break;
    }
    KWB_LOG << Message("end");
}

// Adding a table.

void CECPageController::AddNewTableRequest(QRectF selectionRect)
{
    KWB_LOG;
    BasicConversionDocument* doc = ConversionDoc();
    const auto page = Page();
    if (!doc || !page) {
        KWB_LOG << Message("end-err");
        return;
    }
    // Busy mode blocks the document until one of the outcome handlers calls ReturnToCustomMode.
    doc->SetDocumentInteractionMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Busy);
    DisconnectItemsFromModel();
    // Must be taken before the job starts, since the worker changes the structure. A cancelled or
    // failed job is compared with it and put back from it.
    m_beforeAdd = CEC::TakeStructureSnapshot(*doc, *page, DocConverter(), PageNo());
    auto* request = new CECAddNewTableData(PageNo(), selectionRect);
    // Kept in the request and paired with the count taken when the job finishes; the difference
    // says how far later tables move.
    request->sectionsBefore = page->GetNumberOfSections(nullptr);
    StartJob(request, true);
    KWB_LOG << Message("end");
}

void CECPageController::OnOperationFinished(CECOperationData* operationData)
{
    // A record this controller did not queue is left untouched, neither handled nor deleted.
    if (!TakeBack(operationData))
        return;
    KWB_LOG;
    switch (operationData->operation) {
    case CECOperationData::AddNewTable: {
        auto* data = static_cast<CECAddNewTableData*>(operationData);
        const auto page = Page();
        // Counted only now, after the worker has changed the page.
        data->sectionsAfter = page ? page->GetNumberOfSections(nullptr) : 0;
        if (data->page == PageNo())
            OnNewTableAdded(data->tableId, data->sectionsBefore, data->sectionsAfter);
        // Also when no item was made, or making one stopped on an error.
        ConnectItemsToModel();
        // After success the old structure must not be restored any more, so the snapshot is
        // dropped.
        m_beforeAdd.reset();
        ReturnToCustomMode();
        break;
    }
    case CECOperationData::ConvertToTablePreview:
        OnTablePreviewFinished(static_cast<CECConvertToTablePreviewData*>(operationData)->previews);
        break;
    case CECOperationData::UpdateNumberOfHorizontalLines: {
        auto* data = static_cast<CECUpdateNumberOfHorizontalLinesData*>(operationData);
        if (data->page == PageNo())
            OnHorizontalLinesUpdated(data->tableIds);
        break;
    }
    default:
        break;
    }
    delete operationData;
    KWB_LOG << Message("end");
}

void CECPageController::OnOperationCancelled(CECOperationData* operationData)
{
    if (!TakeBack(operationData))
        return;
    KWB_LOG;
    // Only an add-table job changes the structure and the mode, so other cancelled jobs just have
    // their record deleted.
    if (operationData->operation == CECOperationData::AddNewTable) {
        // A table id of -1 becomes the largest quint64 here, which is the value
        // OnNewTableAddCancelled tests for.
        OnNewTableAddCancelled(quint64(static_cast<CECAddNewTableData*>(operationData)->tableId));
        ReturnToCustomMode();
    }
    delete operationData;
    KWB_LOG << Message("end");
}

void CECPageController::OnOperationError(CECOperationData* operationData)
{
    if (!TakeBack(operationData))
        return;
    KWB_LOG;
    Signal(operationData->error);
    if (operationData->operation == CECOperationData::AddNewTable) {
        // Order matters: the restore may replace the items, and the connect after it then covers
        // the ones now in the list.
        RestoreStructureBeforeAdd();
        ConnectItemsToModel();
        ReturnToCustomMode();
    }
    delete operationData;
    KWB_LOG << Message("end");
}

void CECPageController::OnNewTableAdded(qint64 sectionNo, quint64 sectionsBefore, quint64 sectionsAfter)
{
    KWB_LOG;
    // The id -1 means that the job finished without making a table, so there is nothing to show.
    if (sectionNo == -1) {
        KWB_LOG << Message("end");
        return;
    }
    const auto page = Page();
    if (!page)
        return;
    KWB::Error error;
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error)) {
        KWB_LOG << Message("end-err");
        return;
    }
    // Tables belong to the whole page range, so every page in it that has a controller gets an
    // item. The test for 0 ends the loop if p wraps around after the largest quint32, and skips a
    // range that starts at 0.
    for (quint32 p = range.firstPage; p <= range.lastPage && p != 0; ++p) {
        CECPageController* controller = ControllerOf(p);
        if (!controller)
            continue;
        KWB::Error made;
        if (!controller->AddTableViewItem(quint64(sectionNo), sectionsBefore, sectionsAfter, &made)) {
            Signal(made);
            KWB_LOG << Message("end-err");
            return;
        }
    }
    // Reached only when all pages got their item; the range colours, search and preview then
    // follow the new structure.
    if (CECDocController* docController = DocController())
        docController->UpdatePageRangeColors();
    if (MainDocView* view = View())
        view->ResetSearch();
    RefreshRangePreview(range);
    KWB_LOG << Message("end");
}

void CECPageController::OnNewTableAddCancelled(quint64 sectionNo)
{
    KWB_LOG;
    const auto page = Page();
    // With no table made, the deletions are left out, and only the restore and the connect below
    // run.
    if (page && m_item && sectionNo != quint64(-1)) {
        while (page->GetNumberOfVerticalLines(sectionNo, nullptr) > 0) {
            KWB::Error error;
            m_item->DeleteVerticalLine(sectionNo, 0, &error);
            if (CEC::Failed(&error))
                break;
        }
        if (sectionNo == 0) {
            page->DeleteSection(1, nullptr);
        } else {
            const quint64 n = page->GetNumberOfSections(nullptr);
            // With three sections and the table in section 2, section 1 is deleted. With five
            // sections and the table in section 1, section 1 goes first and then section 2,
            // counted in the numbering that the first deletion leaves.
            if (sectionNo + 1 == n) {
                page->DeleteSection(sectionNo - 1, nullptr);
            } else {
                page->DeleteSection(sectionNo, nullptr);
                page->DeleteSection(sectionNo + 1, nullptr);
            }
        }
    }
    // The deletions above follow the structure's merging rules; what they
    // leave is compared with the structure recorded before the request.
    RestoreStructureBeforeAdd();
    ConnectItemsToModel();
    KWB_LOG << Message("end");
}

void CECPageController::RestoreStructureBeforeAdd()
{
    // Moving the snapshot out empties m_beforeAdd on every path, so it is used at most once.
    std::unique_ptr<CEC::PageStructureSnapshot> before = std::move(m_beforeAdd);
    BasicConversionDocument* doc = ConversionDoc();
    const auto page = Page();
    if (!before || !doc || !page)
        return;
    // False ends the work here, and the existing items stay as they are.
    if (!CEC::RestoreStructureSnapshot(*before, *doc, *page, DocConverter(), PageNo()))
        return;
    // The structure was put back whole: the range's items are rebuilt from it.
    KWB::Error error;
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error))
        return;
    // Other pages rebuild themselves and set their own interaction mode. This page is left out, as
    // its mode is set by the handler that called, through ReturnToCustomMode.
    for (quint32 p = range.firstPage; p <= range.lastPage && p != 0; ++p)
        if (CECPageController* controller = ControllerOf(p))
            if (controller != this)
                controller->ReloadAllTableItems();
    ClearTables();
    const quint64 n = page->GetNumberOfSections(nullptr);
    for (quint64 i = 0; i < n; ++i)
        if (!page->IsSectionSkipped(i, nullptr)) {
            KWB::Error ignored;
            AddTableViewItem(i, n, n, &ignored);
        }
}

// Deleting tables.

void CECPageController::DeleteTableRequest(quint64 sectionNo)
{
    KWB_LOG;
    DeleteTable(sectionNo);
    if (CECDocController* docController = DocController())
        docController->UpdatePageRangeColors();
    if (PreviewVisible()) {
        const auto page = Page();
        if (page) {
            KWB::Error ignored;
            // Refreshes the whole range, because DeleteTable removed the items on all of its
            // pages.
            RefreshRangePreview(page->GetRange(&ignored));
        }
    }
    KWB_LOG << Message("end");
}

void CECPageController::DeleteTable(quint64 sectionNo)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    KWB::Error error;
    // Read before the deletion, so the loops before and after it cover the same pages.
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error)) {
        Signal(error);
        KWB_LOG << Message("end-err");
        return;
    }
    for (quint32 p = range.firstPage; p <= range.lastPage && p != 0; ++p)
        if (CECPageController* controller = ControllerOf(p))
            controller->DeleteTableItem(sectionNo);
    // The count is compared instead of assuming one section less, because deleting can merge
    // neighbours. Going from 5 sections to 3 gives a shift of 2.
    const quint64 before = page->GetNumberOfSections(nullptr);
    page->DeleteSection(sectionNo, &error);
    if (CEC::Failed(&error)) {
        Signal(error);
        KWB_LOG << Message("end-err");
        return;
    }
    // If the page counts as skipped after the deletion, its preview is emptied and the preview
    // model told, so the deleted table does not stay on show.
    if (page->IsSkipped(nullptr))
        if (BasicConversionDocument* doc = ConversionDoc()) {
            doc->SetTablePreviewDataOnPage(int(PageNo()), CEC::TablePreviewData());
            doc->UpdateCustomExcelPreviewModel();
        }
    const quint64 after = page->GetNumberOfSections(nullptr);
    for (quint32 p = range.firstPage; p <= range.lastPage && p != 0; ++p)
        if (CECPageController* controller = ControllerOf(p))
            controller->UpdateTableItemSectionNumbers(sectionNo, before - after);
    KWB_LOG << Message("end");
}

void CECPageController::DeleteTableItem(quint64 sectionNo)
{
    // Loops over a copy, since removeOne changes m_tableItems and would upset a loop running over
    // the list itself.
    const QList<CECTableGraphicsItem*> items = m_tableItems;
    for (CECTableGraphicsItem* item : items)
        if (item->GetSectionNumber() == sectionNo) {
            m_tableItems.removeOne(item);
            item->DisconnectFromModel();
            item->hide();
            // The deletion is put off because the request can come from this very item's signal;
            // deleting it at once would destroy the sender while its code is still running.
            item->deleteLater();
        }
}

void CECPageController::UpdateTableItemSectionNumbers(quint64 sectionNo, quint64 diff)
{
    KWB_LOG << Message("diff:") << Message(diff);
    if (diff == 0)
        return;
    // Closes the gap in the numbering: after section 1 is deleted with a diff of 2, an item at 3
    // becomes 1 and an item at 0 stays.
    for (CECTableGraphicsItem* item : m_tableItems)
        if (item->GetSectionNumber() > sectionNo)
            item->SetSectionNumber(item->GetSectionNumber() - diff);
}

CECTableGraphicsItem* CECPageController::GetCECTableItem(quint64 sectionNo)
{
    for (CECTableGraphicsItem* item : m_tableItems)
        if (item->GetSectionNumber() == sectionNo)
            return item;
    // Null is a normal answer, since skipped sections have no item.
    return nullptr;
}

// Previews.

void CECPageController::UpdateTablePreview()
{
    KWB_LOG;
    // A range with the same first and last page limits the job to this page. The result comes back
    // later through OnOperationFinished.
    CEC::PageRange range;
    range.firstPage = PageNo();
    range.lastPage = PageNo();
    StartJob(new CECConvertToTablePreviewData(range), false);
    KWB_LOG << Message("end");
}

void CECPageController::OnTablePreviewFinished(const QMap<quint32, CEC::TablePreviewData>& previews)
{
    KWB_LOG;
    const auto found = previews.find(PageNo());
    // A result without this page leaves its present preview as it is.
    if (found == previews.end())
        return;
    if (BasicConversionDocument* doc = ConversionDoc()) {
        // The data is stored before the model is told to update, so the update finds the new
        // preview.
        doc->SetTablePreviewDataOnPage(int(PageNo()), found.value());
        doc->UpdateCustomExcelPreviewModel();
    }
    KWB_LOG << Message("end");
}

} // namespace KWB
} // namespace Corvanta
