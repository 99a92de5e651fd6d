#pragma once
// The conversion selection of one document: for every page its rectangles or
// the whole page, the history of the user's selection steps (each step lists
// the pages it changed, a page once per change) for undoing the last one, and
// the selection forcing. Page numbers count from 1 and are checked against
// the document's current page count; a number outside it is logged and
// changes nothing. The document owns it (as Qt parent) and forwards its
// selection calls here; everything runs on the GUI thread.

#include "KWB/Conversion/Model/PageConversionSelection.h"
#include "KWB/Conversion/Model/SelectionForcing.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QRectF>
#include <QVector>

#include <list>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

class ConversionSelection : public QObject {
    Q_OBJECT
public:
    // Connects CanDeselectLastChanged to the document's signal of that name.
    explicit ConversionSelection(BasicConversionDocument* document);
    ~ConversionSelection() override;

    // One entry per page of the document, once; later pages arrive through
    // AddPageConversionSelection.
    void InitializePageCollection();

    // Steps that are recorded in the history (when they change something).
    void AddSelection(QList<QPair<quint32, QRectF>> selections);
    void SelectPage(quint32 pageNo);
    // Pages clamped into the document; nothing when a bound is 0 and the
    // other beyond the last page.
    void SelectPageRange(quint32 first, quint32 last);
    void SelectAllPages();

    // Changes of one page, not recorded.
    bool AddSelectionOnPage(quint32 pageNo, QRectF rect);
    // True for every existing page, also one that was whole already.
    bool SelectWholePage(quint32 pageNo);
    void DeselectLastFromPage(quint32 pageNo);
    void DeselectAllFromPage(quint32 pageNo);

    // Undoes the last step on the pages' current state; its page numbers.
    QVector<quint32> DeselectLast();
    void DeselectAll();
    bool CanDeselectLast() const { return !m_history.empty(); }

    SelectionForcing GetSelectionForcing() const { return m_selectionForcing; }
    // Stores the value and clears the whole selection.
    void SetSelectionForcing(SelectionForcing selectionForcing);

    const QList<QRectF>& GetSelectionRectsFromPage(quint32 pageNo) const;
    bool IsWholePageSelected(quint32 pageNo) const;
    // The entry of page `pageNo`, null outside the list; for a caller that
    // checked the number against the page count itself (no log line).
    const PageConversionSelection* GetPageSelection(quint32 pageNo) const
    {
        return pageNo >= 1 && pageNo <= quint32(m_pages.size()) ? m_pages[int(pageNo - 1)] : nullptr;
    }

    // Follow page deletions, insertions and moves of the document (the view
    // clears the selection afterwards). Pages outside the list are logged
    // and change nothing.
    void RemovePageConversionSelection(quint32 first, quint32 last);
    void AddPageConversionSelection(quint32 first, quint32 last);
    void MovePageConversionSelection(quint32 first, quint32 last, quint32 destination, bool towardsEnd, bool redo);

signals:
    void CanDeselectLastChanged(bool canDeselectLast);
    void SelectionOnPageChangedSignal(int pageNo);

private slots:
    void SelectionOnPageChanged(PageConversionSelection* pageConvSelection);

private:
    // The page's entry; null for a number outside the document or the list.
    PageConversionSelection* Page(quint32 pageNo) const;
    PageConversionSelection* NewEntry();
    // Appends a non-empty step; tells listeners when the history was empty.
    void Record(const QVector<quint32>& step, bool alwaysTell);

    bool m_initialized = false;
    BasicConversionDocument* m_document;
    std::list<QVector<quint32>> m_history;
    QList<PageConversionSelection*> m_pages;
    const QList<QRectF> m_emptyRects;
    SelectionForcing m_selectionForcing = SelectionForcingNone;
};

} // namespace KWB
} // namespace Corvanta
