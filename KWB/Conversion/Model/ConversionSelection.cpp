/*
 * Keeps one PageConversionSelection entry per document page, at list index page number minus 1.
 * Group calls such as AddSelection or SelectPageRange collect the numbers of the pages they
 * touched into a step, and Record puts it on m_history; DeselectLast pops the newest step and
 * takes one change back for each number in it. The per-page calls find their entry with Page
 * through KWB_PAGE_OR, which logs and leaves the caller when there is none. Signals of the entries
 * come back through SelectionOnPageChanged, which passes them on with the page number.
 */
#include "KWB/Conversion/Model/ConversionSelection.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Model/DebugLogger.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

// The entry of page `n`, or a log line at the caller's place and `missing`.
#define KWB_PAGE_OR(n, missing)                                                                                       \
    PageConversionSelection* const page = Page(n);                                                                    \
    if (!page) {                                                                                                       \
        KWB_LOG << Message(QStringLiteral("Error, page with number %1 doesn't exist").arg(n));                        \
        return missing;                                                                                                \
    }

ConversionSelection::ConversionSelection(BasicConversionDocument* document) : QObject(document), m_document(document)
{
    qRegisterMetaType<PageConversionSelection*>("PageConversionSelection*");
    if (document)
        connect(this, &ConversionSelection::CanDeselectLastChanged, document,
                &BasicConversionDocument::CanDeselectLastChanged);
}

ConversionSelection::~ConversionSelection()
{
    qDeleteAll(m_pages);
}

PageConversionSelection* ConversionSelection::NewEntry()
{
    auto* entry = new PageConversionSelection(nullptr);
    connect(entry, &PageConversionSelection::SelectionChanged, this, &ConversionSelection::SelectionOnPageChanged);
    return entry;
}

void ConversionSelection::InitializePageCollection()
{
    // A second run would append another full set of entries and break the match between index and
    // page number.
    if (m_initialized)
        return;
    const quint32 count = m_document ? m_document->GetPageCount() : 0;
    for (quint32 n = 0; n < count; ++n)
        m_pages.append(NewEntry());
    m_initialized = true;
}

PageConversionSelection* ConversionSelection::Page(quint32 pageNo) const
{
    const quint32 count = m_document ? m_document->GetPageCount() : 0;
    // Zero is refused before pageNo - 1 could wrap around. Both the document's count and the
    // list's size are tested because they can differ, for instance before InitializePageCollection
    // has run.
    if (pageNo < 1 || pageNo > count || pageNo > quint32(m_pages.size()))
        return nullptr;
    return m_pages[int(pageNo - 1)];
}

void ConversionSelection::Record(const QVector<quint32>& step, bool alwaysTell)
{
    if (step.isEmpty())
        return;
    // Read before the push: listeners need to hear only of the change from empty to non-empty,
    // unless alwaysTell asks for the signal on every step, as SelectPage does.
    const bool wasEmpty = m_history.empty();
    m_history.push_back(step);
    if (wasEmpty || alwaysTell)
        emit CanDeselectLastChanged(true);
}

void ConversionSelection::AddSelection(QList<QPair<quint32, QRectF>> selections)
{
    // A rectangle the page refuses is left out of the step. Two accepted on page 2 and one on page
    // 5 give {2, 2, 5}, so undoing the step removes two rectangles from page 2.
    QVector<quint32> step;
    for (const auto& selection : selections)
        if (AddSelectionOnPage(selection.first, selection.second))
            step.append(selection.first);
    Record(step, false);
}

void ConversionSelection::SelectPage(quint32 pageNo)
{
    if (SelectWholePage(pageNo))
        Record({pageNo}, true);
}

void ConversionSelection::SelectPageRange(quint32 first, quint32 last)
{
    const quint32 count = m_document ? m_document->GetPageCount() : 0;
    if ((first == 0 || last == 0) && (first > count || last > count))
        return;
    // With 10 pages, 3 to 50 becomes 3 to 10 and 0 to 5 becomes 1 to 5. If the first page lies
    // behind the last, the loop doesn't run and no step is recorded. In an empty document both
    // bounds become 1 and the lookup of page 1 fails.
    const quint32 from = std::max<quint32>(1, std::min(first, count));
    const quint32 to = std::max<quint32>(1, std::min(last, count));
    QVector<quint32> step;
    for (quint32 n = from; n <= to; ++n)
        if (SelectWholePage(n))
            step.append(n);
    Record(step, false);
}

void ConversionSelection::SelectAllPages()
{
    const quint32 count = m_document ? m_document->GetPageCount() : 0;
    QVector<quint32> step;
    for (quint32 n = 1; n <= count; ++n)
        if (SelectWholePage(n))
            step.append(n);
    Record(step, false);
}

bool ConversionSelection::AddSelectionOnPage(quint32 pageNo, QRectF rect)
{
    KWB_PAGE_OR(pageNo, false)
    return page->AddSelectionOnPage(rect);
}

bool ConversionSelection::SelectWholePage(quint32 pageNo)
{
    KWB_PAGE_OR(pageNo, false)
    page->SelectWholePage();
    return true;
}

void ConversionSelection::DeselectLastFromPage(quint32 pageNo)
{
    KWB_PAGE_OR(pageNo, )
    page->DeselectLastFromPage();
}

void ConversionSelection::DeselectAllFromPage(quint32 pageNo)
{
    KWB_PAGE_OR(pageNo, )
    page->DeselectAllFromPage();
}

QVector<quint32> ConversionSelection::DeselectLast()
{
    QVector<quint32> step;
    if (!m_history.empty()) {
        // The step leaves the history before the pages change, so a listener of their signals that
        // asks CanDeselectLast already gets the new answer.
        step = m_history.back();
        m_history.pop_back();
        for (const quint32 n : step)
            DeselectLastFromPage(n);
    }
    if (m_history.empty())
        emit CanDeselectLastChanged(false);
    return step;
}

void ConversionSelection::DeselectAll()
{
    m_history.clear();
    const quint32 count = m_document ? m_document->GetPageCount() : 0;
    for (quint32 n = 1; n <= count; ++n)
        DeselectAllFromPage(n);
    emit CanDeselectLastChanged(false);
}

void ConversionSelection::SetSelectionForcing(SelectionForcing selectionForcing)
{
    m_selectionForcing = selectionForcing;
    DeselectAll();
}

const QList<QRectF>& ConversionSelection::GetSelectionRectsFromPage(quint32 pageNo) const
{
    // A reference is returned, so the fallback has to be a member; a temporary list would be gone
    // when the caller reads it.
    KWB_PAGE_OR(pageNo, m_emptyRects)
    return page->GetSelectionRectsFromPage();
}

bool ConversionSelection::IsWholePageSelected(quint32 pageNo) const
{
    KWB_PAGE_OR(pageNo, false)
    return page->IsWholePageSelected();
}

void ConversionSelection::RemovePageConversionSelection(quint32 first, quint32 last)
{
    const quint32 size = quint32(m_pages.size());
    if (first < 1 || last < first || last > size) {
        KWB_LOG << Message(QStringLiteral("Error, pages %1 to %2 of %3 cannot be removed").arg(first).arg(last).arg(size));
        return;
    }
    // Each removal shifts the rest down, so the same index is taken every time: for pages 2 to 4,
    // index 1 three times.
    for (quint32 k = first; k <= last; ++k)
        delete m_pages.takeAt(int(first - 1));
}

void ConversionSelection::AddPageConversionSelection(quint32 first, quint32 last)
{
    if (last < first)
        return;
    // A position one past the end is allowed and appends: with 5 entries, 6 is accepted and 7 is
    // refused.
    if (first < 1 || first - 1 > quint32(m_pages.size())) {
        KWB_LOG << Message(QStringLiteral("Error, pages cannot be inserted at %1 of %2").arg(first).arg(m_pages.size()));
        return;
    }
    for (quint32 n = first; n <= last; ++n)
        m_pages.insert(int(n - 1), NewEntry());
}

void ConversionSelection::MovePageConversionSelection(quint32 first, quint32 last, quint32 destination,
                                                      bool towardsEnd, bool redo)
{
    const quint64 size = quint64(m_pages.size());
    const quint64 span = last >= first ? quint64(last) - first : 0;
    // Every index the steps touch must lie in the list.
    if (first < 1 || destination < 1 || last < first || quint64(last) > size ||
        quint64(destination) + (towardsEnd ? 0 : span) > size) {
        KWB_LOG << Message(QStringLiteral("Error, pages %1 to %2 of %3 cannot be moved to %4")
                               .arg(first)
                               .arg(last)
                               .arg(size)
                               .arg(destination));
        return;
    }
    for (quint64 k = 0; k <= span; ++k) {
        int from;
        int to;
        if (towardsEnd) {
            // The same index is taken each time, since the pages behind it close up. For A B C D E
            // with first 1, last 2 and destination 5, index 0 goes to 4 twice: B C D E A, then C D
            // E A B. With redo false the two indexes swap, which brings A B C D E back.
            from = int(redo ? first - 1 : destination - 1);
            to = int(redo ? destination - 1 : first - 1);
        } else {
            from = int(redo ? first - 1 + k : destination - 1 + k);
            to = int(redo ? destination - 1 + k : first - 1 + k);
        }
        m_pages.move(from, to);
    }
}

void ConversionSelection::SelectionOnPageChanged(PageConversionSelection* pageConvSelection)
{
    // The number comes from the entry's present position, so it stays right after insertions,
    // removals and moves.
    const int index = m_pages.indexOf(pageConvSelection);
    if (index >= 0)
        emit SelectionOnPageChangedSignal(index + 1);
}

} // namespace KWB
} // namespace Corvanta
