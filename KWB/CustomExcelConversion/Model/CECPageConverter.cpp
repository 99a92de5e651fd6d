/*
 * Carries out custom spreadsheet work on one page by fetching the page object for the call and
 * driving the engine through it. The operations share a pattern: without a page they return with
 * no error set, and after an engine call they test the error, and mostly the cancel, before going
 * on. The row-line count is kept here between operations, so that readers get it without asking
 * the page. A new table's rectangle is first turned into integer edges for the page's rotation.
 */
#include "KWB/CustomExcelConversion/Model/CECPageConverter.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"

#include <array>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Toward zero, each value on its own, saturating at the 32-bit range.
qint32 Truncated(double value)
{
    // NaN is the only value unequal to itself. It is caught first because converting it to an
    // integer is undefined.
    if (!(value == value))
        return 0;
    // Both limits are tested before the cast, which is undefined for values outside the 32-bit
    // range.
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    // 12.9 becomes 12 and -12.9 becomes -12.
    return static_cast<qint32>(value);
}

// The rectangle's edges in the order the page's AddTable takes them at the
// engine rotation.
std::array<qint32, 4> TableEdges(const QRectF& rect, quint32 rotation)
{
    // For x 10, y 20, width 100 and height 50 the edges are 10, 20, 110, 70 at rotation 0; 70, 10,
    // 20, 110 at 90; 110, 70, 10, 20 at 180; and 20, 110, 70, 10 at 270. Sums are formed before
    // truncation: x 0.6 with width 0.6 ends at 1, not 0.
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    switch (rotation) {
    case 0:
        return {Truncated(x), Truncated(y), Truncated(x + w), Truncated(y + h)};
    case 90:
        return {Truncated(y + h), Truncated(x), Truncated(y), Truncated(x + w)};
    case 180:
        return {Truncated(x + w), Truncated(y + h), Truncated(x), Truncated(y)};
    case 270:
        return {Truncated(y), Truncated(x + w), Truncated(y + h), Truncated(x)};
    default:
        return {0, 0, 0, 0};
    }
}

} // namespace

CECPageConverter::CECPageConverter(std::shared_ptr<BasicConversionPage> page, QObject* parent) : QObject(parent)
{
    // A null page leaves the document null and the number 0, so Page returns null and the
    // operations do nothing.
    if (page) {
        m_document = page->GetConversionDocument();
        m_pageNo = page->GetPageNo();
    }
}

CECPageConverter::CECPageConverter(BasicConversionDocument* document, quint32 pageNo, QObject* parent)
    : QObject(parent), m_document(document), m_pageNo(pageNo)
{
}

std::shared_ptr<BasicConversionPage> CECPageConverter::Page() const
{
    return m_document ? m_document->GetConversionPage(m_pageNo) : nullptr;
}

qint64 CECPageConverter::AddNewTable(const QRectF& rect, ProgressMonitor* monitor, Error* error)
{
    const std::shared_ptr<BasicConversionPage> page = Page();
    if (!page)
        return -1;
    // An empty bounding rectangle means that the drawn area holds no content. Testing it before
    // AddTable keeps the structure unchanged in that case.
    if (page->GetSelectedTokensBoundingRect(rect) == QRectF(0, 0, 0, 0))
        return -1;
    const std::array<qint32, 4> edges = TableEdges(rect, page->GetVUDRotation(nullptr));
    const qint64 section = page->AddTable(edges[0], edges[1], edges[2], edges[3], true, monitor, error);
    if (CEC::Failed(error) || section < 0)
        return -1;
    // The table already exists when a cancel is seen here, so its section is returned; only the
    // row-line work is left out.
    if (CEC::Interrupted(monitor))
        return section;
    if (m_document->GetCECDocumentSettings()->horizontalLinesShown) {
        const bool custom = page->IsCustomHorizontalLinesEnabled(error);
        if (CEC::Failed(error))
            return -1;
        // With custom row lines only the new table is calculated, in Standard mode with a shift of
        // zero. Otherwise the whole page is recounted.
        if (custom) {
            page->RecalculateCustomHorizontalLines(static_cast<quint64>(section), true, CEC::Standard, 0, 0,
                                                     monitor, error);
        } else if (!CEC::Interrupted(monitor)) {
            m_horizontalLines = page->GetNumberOfHorizontalLines(monitor, error);
        }
        if (CEC::Failed(error))
            return -1;
    }
    return section;
}

void CECPageConverter::UpdateNumberOfHorizontalLines(ProgressMonitor* monitor, Error* error)
{
    const std::shared_ptr<BasicConversionPage> page = Page();
    if (!page)
        return;
    if (CEC::Interrupted(monitor))
        return;
    const quint64 count = page->GetNumberOfHorizontalLines(monitor, error);
    // The result waits in a local until both tests pass, so a failed or cancelled count does not
    // replace the last good one.
    if (!CEC::Failed(error) && !CEC::Interrupted(monitor))
        m_horizontalLines = count;
}

void CECPageConverter::EnableCustomHorizontalLines(ProgressMonitor* monitor, Error* error)
{
    const std::shared_ptr<BasicConversionPage> page = Page();
    if (!page)
        return;
    const bool custom = page->IsCustomHorizontalLinesEnabled(error);
    // A page that already has custom row lines is left as it is, which makes repeated calls
    // harmless.
    if (CEC::Failed(error) || custom || CEC::Interrupted(monitor))
        return;
    page->EnableCustomHorizontalLines(monitor, error);
}

void CECPageConverter::RecalculateVerticalLines(const QVector<quint64>& sections, ProgressMonitor* monitor,
                                                Error* error)
{
    const std::shared_ptr<BasicConversionPage> page = Page();
    if (!page)
        return;
    for (quint64 section : sections) {
        // The error is tested before the answer is used, since a failed query says nothing about
        // the section.
        const bool skipped = page->IsSectionSkipped(section, error);
        if (CEC::Failed(error))
            return;
        if (skipped)
            continue;
        if (CEC::Interrupted(monitor))
            return;
        page->RecalculateVerticalLines(section, monitor, error);
        if (CEC::Failed(error) || CEC::Interrupted(monitor))
            return;
    }
}

void CECPageConverter::RecalculateCustomHorizontalLines(bool wholeRange, const QVector<CEC::TableItem>& tables,
                                                        ProgressMonitor* monitor, Error* error)
{
    const std::shared_ptr<BasicConversionPage> page = Page();
    if (!page)
        return;
    for (const CEC::TableItem& table : tables) {
        if (CEC::Interrupted(monitor))
            return;
        // The fraction dropped; a negative shift keeps its bits.
        const double shift = std::isfinite(table.shift) ? std::trunc(table.shift) : 0.0;
        // A shift of -2.7 is cut to -2 and passes through qint64 to become 4294967294, the same 32
        // bits as a signed -2. Casting the negative double straight to unsigned would be
        // undefined. Values outside both 32-bit ranges become 0.
        const quint32 engineShift =
            shift >= -2147483648.0 && shift < 4294967296.0 ? static_cast<quint32>(static_cast<qint64>(shift)) : 0u;
        page->RecalculateCustomHorizontalLines(table.section, wholeRange, table.calcMode, table.keyColumn,
                                                 engineShift, monitor, error);
        if (CEC::Failed(error))
            return;
        // Counted after each table and not once at the end, so when a later table fails the count
        // still covers the earlier ones.
        if (!CEC::Interrupted(monitor))
            m_horizontalLines = page->GetNumberOfHorizontalLines(monitor, error);
        if (CEC::Failed(error))
            return;
    }
}

} // namespace KWB
} // namespace Corvanta
