#pragma once
// The thumbnail area of the thumbnails panel: a document view over the
// current document (render source 1) with one ThumbnailPageItem per page in
// a single column (ThumbnailViewMode). It owns the selection (its first
// element is the anchor of range selections) and the keyboard focus mark;
// an item is marked selected exactly when it is in the selection, and only
// the focused page's item carries the focus mark.
//
// A click selects one page and emits SinglePageSelected; JumpToPage (the main
// view's page change) selects and scrolls without emitting. The keys Home,
// End, Up, Down, Page Up and Page Down move the focus (not with exactly
// Shift or exactly Control held); Return selects the focused page. Reduce
// and Enlarge change the zoom by 1.25 within 0.25 and 3.0. In the custom
// spreadsheet mode a Control-click adds pages of the anchor's page range to
// the selection, and "Exclude From Range" asks for the selection's span to
// leave its range; with an empty selection both do nothing. Built per
// document; GUI thread only.

#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/Views/BasicDocView.h"

#include <QColor>
#include <QVector>

namespace Corvanta {
namespace KWB {

class ThumbnailPageItem;

class ThumbnailViewArea : public BasicDocView {
    Q_OBJECT

public:
    static ThumbnailViewArea* CreateThumbnailViewArea(IReadOnlyDoc* doc, ModeManager* modeManager, QWidget* parent,
                                                      unsigned short rotation);

    ThumbnailViewArea(IReadOnlyDoc* doc, std::shared_ptr<AbstractPageItemFactory> factory, RenderJobSource source,
                      ModeManager* modeManager, QWidget* parent, unsigned short rotation);
    ~ThumbnailViewArea() override;

    ThumbnailPageItem* GetPageItem(quint32 pageNo) const;
    QVector<ThumbnailPageItem*> GetSelection() const { return m_selection; }
    quint32 GetFocusedPageNo() const { return m_focusedPageNo; }

    void PageClickedWithModifier(ThumbnailPageItem* item);
    void AddPageToSelection(ThumbnailPageItem* item);
    void RemovePageFromSelection(ThumbnailPageItem* item);
    void InsertFormFields();

    int GetPagesPerRow() const override { return 0; }
    void OnDocumentPagesDeleted(quint32 first, quint32 last) override;
    void OnDocumentPagesAdded(quint32 first, quint32 last) override;

public slots:
    void JumpToPage(quint32 pageNo);
    void Reduce();
    void Enlarge();
    void SelectPage(quint32 pageNo, bool pageClicked = true);
    void ChangeCECRangeBackgroundColor(quint32 pageNo, QColor color);
    void EmitCECExcludePagesFromRange();

signals:
    void SinglePageSelected(quint32 pageNo);
    void CopyCECStructureOnPageRange(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void CECExcludePageFromRange(KWB::CEC::PageRange range);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Repaint(ThumbnailPageItem* item);

    QVector<ThumbnailPageItem*> m_selection;
    quint32 m_focusedPageNo = 0;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::CEC::PageRange)
