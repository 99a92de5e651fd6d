// The column and row lines of the custom spreadsheet page controller.

#include "KWB/CustomExcelConversion/CECPageController.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/Model/CECPageConverter.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

namespace {

// Draws the column and row lines of the table items from the positions held by the page, and turns
// line edits into changes of that page. An edit goes to the page first and the items are then
// brought in line with it, usually by rereading the lines. Column lines and table edges are common
// to the page range, so their changes walk its controllers; a moved or added row line concerns the
// one page. Stored positions are in user space, and ItemRowY and ItemColumnX map them to a table
// item, swapping axes at 90 and 270 degrees.
bool Straight(quint32 rotation)
{
    return rotation == 0 || rotation == 180;
}

} // namespace

// Maps in two steps: user space to page item along one axis, then page item to table item. The 0
// on the other axis does not affect the result as long as the table item stands at a quarter turn
// to the page item.
double CECPageController::ItemRowY(CECTableGraphicsItem* item, double pos, quint32 vudRotation) const
{
    const QPointF point = Straight(vudRotation) ? QPointF(0, m_item->MapFromUserSpaceY(pos))
                                                : QPointF(m_item->MapFromUserSpaceX(pos), 0);
    return m_item->mapToItem(item, point).y();
}

// The counterpart of ItemRowY with the axes exchanged: at 90 degrees a column position of 300 is a
// user-space y, so it is mapped as the point (0, y) and the table item's x is returned.
double CECPageController::ItemColumnX(CECTableGraphicsItem* item, double pos, quint32 vudRotation) const
{
    const QPointF point = Straight(vudRotation) ? QPointF(m_item->MapFromUserSpaceX(pos), 0)
                                                : QPointF(0, m_item->MapFromUserSpaceY(pos));
    return m_item->mapToItem(item, point).x();
}

// Gives 0 when there is no document or page converter. The count is handed on when row lines are
// read and when a row or row line is deleted.
quint64 CECPageController::RowLineCount()
{
    CECDocConverter* converter = DocConverter();
    CECPageConverter* pageConverter = converter ? converter->GetCECPageConverter(PageNo()) : nullptr;
    return pageConverter ? pageConverter->GetNumberOfHorizontalLines() : 0;
}

bool CECPageController::RowLinesShown() const
{
    BasicConversionDocument* doc = ConversionDoc();
    return doc && doc->GetCECDocumentSettings() && doc->GetCECDocumentSettings()->horizontalLinesShown;
}

// Takes out lines until two are left: with five lines the loop runs three times, with two or fewer
// not at all. It relies on RemoveLine lowering the count, or it would not end.
void CECPageController::ClearHorizontalLinesFromTable(CECTableGraphicsItem* item)
{
    if (!item)
        return;
    while (item->GetLineCount(CEC::HorizontalLine) > 2)
        item->RemoveLine(CEC::HorizontalLine, 1.0);
}

void CECPageController::ClearHorizontalLinesFromTable(quint64 sectionNo)
{
    KWB_LOG;
    for (CECTableGraphicsItem* item : m_tableItems)
        if (item->GetSectionNumber() == sectionNo)
            ClearHorizontalLinesFromTable(item);
    KWB_LOG << Message("end");
}

// Clears before it reads, so a failed read reported through `error` leaves the table with no more
// than two row lines. With a null `error` failures go unnoticed and whatever was returned is
// drawn.
void CECPageController::ReloadHorizontalLinesForTable(CECTableGraphicsItem* item, KWB::Error* error)
{
    KWB_LOG;
    const auto page = Page();
    if (!item || !page)
        return;
    ClearHorizontalLinesFromTable(item);
    const quint64 count = RowLineCount();
    const QVector<double> lines = page->GetHorizontalLines(count, item->GetSectionNumber(), error);
    if (error && CEC::Failed(error))
        return;
    const quint32 rotation = page->GetVUDRotation(error);
    if (error && CEC::Failed(error))
        return;
    for (double pos : lines)
        item->AddHorizontalLine(ItemRowY(item, pos, rotation));
    KWB_LOG << Message("end");
}

void CECPageController::ReloadHorizontalLinesForTable(quint64 sectionNo, KWB::Error* error)
{
    if (CECTableGraphicsItem* item = GetCECTableItem(sectionNo))
        ReloadHorizontalLinesForTable(item, error);
}

// Replaces the column lines of one item. Unlike the row line reload it reads first and clears
// afterwards, so that a read which fails with nothing to show can leave the old lines standing.
void CECPageController::LoadVerticalLinesForTable(CECTableGraphicsItem* item, KWB::Error* error)
{
    KWB_LOG;
    const auto page = Page();
    if (!item || !page)
        return;
    const quint32 rotation = page->GetVUDRotation(error);
    if (error && CEC::Failed(error)) {
        KWB_LOG << Message("end-err");
        return;
    }
    const quint64 section = item->GetSectionNumber();
    // One read of the whole list: no edit of another thread between lines.
    KWB::Error local;
    // The local record lets a failure be detected even when the caller passed no `error`.
    KWB::Error* record = error ? error : &local;
    const QVector<CEC::ColumnLine> lines = page->GetVerticalLines(section, record);
    const bool failed = CEC::Failed(record);
    // Three outcomes of a failed read: with `error` and no lines, the old lines stay and the
    // caller decides; with `error` and some lines, those are drawn and the failure is signalled
    // below; without `error`, the lines are replaced by whatever came back, possibly none, and
    // nothing is reported.
    if (failed && lines.isEmpty() && error)
        return;
    item->ClearLines(CEC::VerticalLine);
    for (const CEC::ColumnLine& read : lines) {
        CEC::VertLine line;
        // The conversion drops the fraction, so a mapped 120.7 becomes 120. Row lines keep theirs,
        // as they are added as doubles.
        line.position = qint32(ItemColumnX(item, read.position, rotation));
        line.columnType = read.columnType;
        item->AddVerticalLine(line);
    }
    if (failed && error) {
        Signal(*error);
        KWB_LOG << Message("err");
    }
    KWB_LOG << Message("end");
}

// This overload also updates the token rectangles after the load; the one taking an item does not.
// A section without an item on this page is skipped, which range walks depend on.
void CECPageController::LoadVerticalLinesForTable(quint64 sectionNo, KWB::Error* error)
{
    if (CECTableGraphicsItem* item = GetCECTableItem(sectionNo)) {
        LoadVerticalLinesForTable(item, error);
        item->UpdateTokensRectangles();
    }
}

void CECPageController::HideHorizontalLines()
{
    KWB_LOG;
    for (CECTableGraphicsItem* item : m_tableItems)
        ClearHorizontalLinesFromTable(item);
    KWB_LOG << Message("end");
}

void CECPageController::ShowHorizontalLines()
{
    KWB_LOG;
    for (CECTableGraphicsItem* item : m_tableItems)
        ReloadHorizontalLinesForTable(item, nullptr);
    KWB_LOG << Message("end");
}

void CECPageController::ReloadHorizontalLinesForAllTables()
{
    ShowHorizontalLines();
}

// Stops at the first failure, so the tables after it keep the lines they had.
void CECPageController::OnVerticalLinesRecalculated()
{
    KWB_LOG;
    KWB::Error error;
    for (CECTableGraphicsItem* item : m_tableItems) {
        LoadVerticalLinesForTable(item, &error);
        if (CEC::Failed(&error)) {
            Signal(error);
            return;
        }
    }
    KWB_LOG << Message("end");
}

// Switching custom row lines on or off needs the same work on the items: reread what the page now
// holds, provided that row lines are shown.
void CECPageController::OnCustomHorizontalLinesEnabled()
{
    OnCustomHorizontalLinesDisabled();
}

void CECPageController::OnCustomHorizontalLinesDisabled()
{
    KWB_LOG;
    if (RowLinesShown())
        for (CECTableGraphicsItem* item : m_tableItems)
            ReloadHorizontalLinesForTable(item, nullptr);
    KWB_LOG << Message("end");
}

void CECPageController::OnCustomHorizontalLinesEnableCancelled()
{
    HideHorizontalLines();
}

void CECPageController::DisableCustomHorizontalLines()
{
    KWB_LOG;
    if (const auto page = Page()) {
        KWB::Error error;
        page->DisableCustomHorizontalLines(&error);
        if (CEC::Failed(&error))
            Signal(error);
    }
    // Runs after a failure as well, so the items show the row lines the page really holds.
    OnCustomHorizontalLinesDisabled();
    KWB_LOG << Message("end");
}

void CECPageController::OnCustomHorizontalLinesRecalculated(CEC::PageRangeDialogItem pageData)
{
    KWB_LOG;
    if (RowLinesShown())
        for (const CEC::TableItem& table : pageData.tables)
            ReloadHorizontalLinesForTable(table.section, nullptr);
    KWB_LOG << Message("end");
}

// Starts the recount and leaves the items alone; redrawing the sections on the range's pages is
// the work of OnHorizontalLinesUpdated.
void CECPageController::UpdateHorizontalLinesForTables(QVector<quint64> sections)
{
    KWB_LOG;
    StartJob(new CECUpdateNumberOfHorizontalLinesData(PageNo(), sections), false);
    KWB_LOG << Message("end");
}

void CECPageController::OnHorizontalLinesUpdated(const QVector<quint64>& sections)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    // Each controller reads with its own page, line count and rotation, since the row lines of one
    // section can differ from page to page.
    ForEachControllerOfRange(range, [&](CECPageController* controller) {
        for (quint64 section : sections)
            controller->ReloadHorizontalLinesForTable(section, nullptr);
    });
    RefreshRangePreview(range);
    KWB_LOG << Message("end");
}

void CECPageController::AddNewVerticalLineRequest(quint64 sectionNo, CEC::ColumnType columnType, qint32 posInUserSpace)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    KWB::Error error;
    page->AddVerticalLine(sectionNo, posInUserSpace, columnType, &error);
    if (CEC::Failed(&error))
        return;
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error))
        return;
    // The line is not drawn at `posInUserSpace` directly: each page rereads the full list, so the
    // order and positions on the items are those of the page structure.
    ForEachControllerOfRange(range,
                             [&](CECPageController* controller) { controller->LoadVerticalLinesForTable(sectionNo, nullptr); });
    RefreshRangePreview(range);
    KWB_LOG << Message("end");
}

// A row line belongs to one page, so the range is not read and the refresh is limited to this
// page's preview.
void CECPageController::AddNewHorizontalLineRequest(quint64 sectionNo, qint32 posInUserSpace)
{
    KWB_LOG;
    if (!m_item)
        return;
    m_item->AddHorizontalLine(sectionNo, posInUserSpace, nullptr);
    RefreshPagePreview();
    KWB_LOG << Message("end");
}

void CECPageController::ColumnTypeChangeRequested(quint64 sectionNo, quint32 columnNumber, CEC::ColumnType columnType,
                                                  bool enableTablePreviewUpdate)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    KWB::Error error;
    page->SetVerticalLineColumnType(sectionNo, columnNumber, columnType, &error);
    if (CEC::Failed(&error)) {
        Signal(error);
        KWB_LOG << Message("end-err");
        return;
    }
    // A type change moves no line, so the items are updated in place without a reload.
    ForEachControllerOfRange(range, [&](CECPageController* controller) {
        if (CECTableGraphicsItem* item = controller->GetCECTableItem(sectionNo))
            item->SetColumnType(sectionNo, columnNumber, columnType);
    });
    // With `enableTablePreviewUpdate` false a caller making several changes can hold back the
    // refresh until the last one.
    if (enableTablePreviewUpdate && PreviewVisible())
        RefreshRangePreview(range);
    KWB_LOG << Message("end");
}

// Chooses how row lines follow a moved edge. Hidden lines need just a preview refresh. Custom
// lines have stored positions and are reread at once for this page. Calculated lines depend on the
// table's extent, so they are recounted on the worker, and the preview is refreshed by
// OnHorizontalLinesUpdated instead of here.
void CECPageController::EdgeRowLineFollowUp(quint64 sectionNo, const CEC::PageRange& range)
{
    const auto page = Page();
    if (!page)
        return;
    if (!RowLinesShown()) {
        RefreshRangePreview(range);
        return;
    }
    if (page->IsCustomHorizontalLinesEnabled(nullptr)) {
        ReloadHorizontalLinesForTable(sectionNo, nullptr);
        RefreshRangePreview(range);
    } else {
        UpdateHorizontalLinesForTables({sectionNo});
    }
}

// The items get the position read back from the page, not the requested one: if 500 is asked for
// and the page stores 480, the items of the whole range are set to 480.
void CECPageController::MoveSectionEdge(quint64 sectionNo, bool top, qint32 pos, const CEC::PageRange& range)
{
    const auto page = Page();
    if (!page)
        return;
    if (top)
        page->SetSectionTopPos(sectionNo, pos, nullptr);
    else
        page->SetSectionBottomPos(sectionNo, pos, nullptr);
    if (MainDocView* view = View())
        view->ResetSearch();
    // The structure may have placed the edge next to a neighbour instead.
    const qint32 stored = top ? page->GetSectionTopPos(sectionNo, nullptr) : page->GetSectionBottomPos(sectionNo, nullptr);
    ForEachControllerOfRange(range, [&](CECPageController* controller) {
        if (CECTableGraphicsItem* item = controller->GetCECTableItem(sectionNo)) {
            if (top)
                item->SetSectionTopPosition(sectionNo, stored);
            else
                item->SetSectionBottomPosition(sectionNo, stored);
        }
    });
}

void CECPageController::LinePositionChangeRequested(quint64 sectionNo, CEC::LineType lineType, quint32 lineIndex,
                                                    qint32 newPosInUserSpace)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    KWB::Error error;
    switch (lineType) {
    case CEC::HorizontalLine:
        page->SetHorizontalLinePos(sectionNo, lineIndex, newPosInUserSpace, &error);
        ReloadHorizontalLinesForTable(sectionNo, &error);
        if (MainDocView* view = View())
            view->ResetSearch();
        RefreshPagePreview();
        break;
    case CEC::VerticalLine:
        page->SetVerticalLinePos(sectionNo, lineIndex, newPosInUserSpace, &error);
        if (CEC::Failed(&error))
            Signal(error);
        // The reload also follows a failed change, which puts a line back on the items at the
        // position the page still has.
        ForEachControllerOfRange(
            range, [&](CECPageController* controller) { controller->LoadVerticalLinesForTable(sectionNo, nullptr); });
        if (MainDocView* view = View())
            view->ResetSearch();
        RefreshRangePreview(range);
        // A moved column can change the calculated row lines, so they are updated through the
        // document controller, but only while they are shown.
        if (RowLinesShown())
            if (CECDocController* docController = DocController())
                docController->UpdateAllHorizontalLines();
        break;
    case CEC::SectionTop:
    case CEC::SectionBottom:
        MoveSectionEdge(sectionNo, lineType == CEC::SectionTop, newPosInUserSpace, range);
        EdgeRowLineFollowUp(sectionNo, range);
        break;
    default:
        break;
    }
    KWB_LOG << Message("end");
}

// Handles a drag that moves a column line and a row line or table edge together. `lineTypes` is a
// set of flags: VerticalLine with SectionTop first stores the column position, then moves the top
// edge to `newHorPosInUserSpace`. HorizontalLine takes precedence over the edge flags, and
// SectionTop over SectionBottom.
void CECPageController::LinePositionChangeRequested(quint64 sectionNo, quint32 lineTypes, quint32 verticalLineIndex,
                                                    qint32 newVertPosInUserSpace, quint32 horizontalLineIndex,
                                                    qint32 newHorPosInUserSpace)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    if (lineTypes & CEC::VerticalLine) {
        page->SetVerticalLinePos(sectionNo, verticalLineIndex, newVertPosInUserSpace, nullptr);
        ForEachControllerOfRange(
            range, [&](CECPageController* controller) { controller->LoadVerticalLinesForTable(sectionNo, nullptr); });
        if (MainDocView* view = View())
            view->ResetSearch();
        RefreshRangePreview(range);
    }
    if (lineTypes & CEC::HorizontalLine) {
        page->SetHorizontalLinePos(sectionNo, horizontalLineIndex, newHorPosInUserSpace, nullptr);
        ReloadHorizontalLinesForTable(sectionNo, nullptr);
        if (MainDocView* view = View())
            view->ResetSearch();
        RefreshPagePreview();
    } else if (lineTypes & (CEC::SectionTop | CEC::SectionBottom)) {
        MoveSectionEdge(sectionNo, (lineTypes & CEC::SectionTop) != 0, newHorPosInUserSpace, range);
        if (RowLinesShown())
            EdgeRowLineFollowUp(sectionNo, range);
    }
    KWB_LOG << Message("end");
}

void CECPageController::RemoveLineRequest(quint64 sectionNo, CEC::LineType lineType, quint64 lineIndex)
{
    KWB_LOG;
    const auto page = Page();
    if (!page || !m_item)
        return;
    KWB::Error error;
    if (lineType == CEC::VerticalLine) {
        // Read before the deletion, so that a failure here leaves the structure unchanged.
        const CEC::PageRange range = page->GetRange(&error);
        if (CEC::Failed(&error)) {
            Signal(error);
            KWB_LOG << Message("end-err");
            return;
        }
        m_item->DeleteVerticalLine(sectionNo, lineIndex, &error);
        if (CEC::Failed(&error)) {
            Signal(error);
            KWB_LOG << Message("end-err");
            return;
        }
        ForEachControllerOfRange(range, [&](CECPageController* controller) {
            controller->LoadVerticalLinesForTable(sectionNo, &error);
            if (CEC::Failed(&error))
                Signal(error);
        });
        RefreshRangePreview(range);
    } else if (lineType == CEC::HorizontalLine) {
        // Row lines are deleted on this page alone, so no other controller is told and its own
        // preview is enough.
        m_item->DeleteHorizontalLine(RowLineCount(), sectionNo, lineIndex, true, &error);
        if (CEC::Failed(&error)) {
            Signal(error);
            KWB_LOG << Message("end-err");
            return;
        }
        RefreshPagePreview();
    }
    KWB_LOG << Message("end");
}

// Removes a whole row or column, where RemoveLineRequest removes a single line. A row concerns
// this page; a column also has to be reloaded on the other pages of the range.
void CECPageController::RemoveColumnOrRowRequest(CECTableGraphicsItem* invoker, CEC::LineType lineType, quint64 index)
{
    KWB_LOG;
    if (!invoker || !m_item)
        return;
    const quint64 sectionNo = invoker->GetSectionNumber();
    if (lineType == CEC::HorizontalLine)
        m_item->DeleteRow(RowLineCount(), sectionNo, index);
    else if (lineType == CEC::VerticalLine) {
        m_item->DeleteColumn(sectionNo, index);
        // The page item tells only its own page's items; column lines are
        // common to the range.
        if (const auto page = Page())
            ForEachControllerOfRange(page->GetRange(nullptr), [&](CECPageController* controller) {
                if (controller != this)
                    controller->LoadVerticalLinesForTable(sectionNo, nullptr);
            });
    }
    KWB_LOG << Message("end");
}

} // namespace KWB
} // namespace Corvanta
