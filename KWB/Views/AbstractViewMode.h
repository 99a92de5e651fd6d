#pragma once
// The page-layout strategies of a document view. A mode measures the pages
// at zoom 1, turns a fitting mode into a zoom, says what the scroll bars
// show, where every page lies in view coordinates, which pages are visible,
// which are rendered ahead (the rows just before and after) and which page
// is current, and how scroll-bar actions move. The view asks; the mode
// computes. Lengths are device-independent pixels of the view; a point is
// worth content scale × physical DPI / 72 pixels.
//
// ContinuousViewMode stacks all rows and scrolls smoothly; DiscreteViewMode
// shows one row at a time, each row owning a band of the scroll range at
// least one viewport high. Both lay out one or two columns. A view without
// pages gets empty layouts (no positions, no visible pages).
// GUI thread only.

#include <QObject>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QVector>
#include <Qt>

#include <functional>

namespace Corvanta {
namespace KWB {

class BasicDocView;

class AbstractViewMode : public QObject {
    Q_OBJECT

public:
    explicit AbstractViewMode(const BasicDocView* view);

    quint32 GetColumnsCount() const;

    virtual int VerticalAction(int action) = 0;
    virtual int HorizontalAction(int action) = 0;
    virtual void GoToPage(quint32 pageNo, int& vValue, int& hValue) = 0;
    virtual void GoTo(quint32 pageNo, QPointF point, int& vValue, int& hValue) = 0;
    virtual void InitLayout() = 0;
    virtual bool FitPages(double& zoom, bool flag) = 0;
    virtual void GetNewScrollsState(int& vValue, int& vPageStep, int& vMax, int& hValue, int& hPageStep, int& hMax) = 0;
    virtual void GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                              quint32& currentPage, double& zoom, bool& hOverflow, bool& vOverflow,
                              bool readValues) = 0;
    virtual int GetMode() const = 0;
    virtual int GetValidVerticalScrollValueForPosition(int position) { return position; }
    virtual int GetVisiblePagesCount() const { return 0; }

    int GetVerticalSingleStep() const { return m_vSingleStep; }
    int GetVerticalPageStep() const { return m_vPageStep; }
    int GetHorizontalSingleStep() const { return m_hSingleStep; }
    int GetHorizontalPageStep() const { return m_hPageStep; }

protected:
    // Shared arithmetic of the two modes.
    static int Nearest(double x);
    static int Clamp(int value, int maximum);
    double ClampZoom(double zoom, double fallback) const;
    // Page sizes at zoom 1 (scene size of each item over page 1's scale).
    QVector<QSizeF> MeasurePages() const;
    // Viewport height corrected for a horizontal bar about to appear or go.
    double CorrectedHeight(double h, bool overflow) const;
    // Where the scroll bars stand now, as fractions of their ranges.
    void ScrollRatios(double& rh, double& rv) const;
    // Scroll ranges and steps for content of width contentW and height
    // contentH in a viewport w × h. A direction without overflow gets its
    // ratio reset (rh to the centre, rv to the top) so the caller can place
    // the vertical value from rv.
    void SetScrollRanges(double contentW, double contentH, double w, double h, double& rh, double& rv,
                         int& hValue, int& hPageStep, int& hMax, int& vPageStep, int& vMax);
    // The bar's value moved by a slider action: a single or a page step
    // either way, the slider's position for a move, else unchanged.
    int StepAction(Qt::Orientation orientation, int action, int singleStep, int pageStep) const;
    int HorizontalStepAction(int action) const
    {
        return StepAction(Qt::Horizontal, action, m_hSingleStep, m_hPageStep);
    }

    const BasicDocView* m_view;
    double m_pixelsPerPointX;
    double m_pixelsPerPointY;
    int m_vSingleStep = 0;
    int m_hSingleStep = 0;
    int m_vPageStep = 0;
    int m_hPageStep = 0;
};

// What the continuous and the discrete mode share: pages in rows of one or
// two columns (each column as wide as its widest page, gaps of PAGE_GAP
// points), the content size, the zoom (0 until a fitting sets one) and a
// fitting whose scroll position is still to be placed.
class GridViewMode : public AbstractViewMode {
    Q_OBJECT

public:
    explicit GridViewMode(const BasicDocView* view);

    double GetContentWidth() const { return m_contentWidth; }
    double GetContentHeight() const { return m_contentHeight; }
    // Both modes step the horizontal bar the same way; the vertical one
    // by plain steps unless a mode steps it its own way.
    int HorizontalAction(int action) override { return HorizontalStepAction(action); }
    int VerticalAction(int action) override
    {
        return StepAction(Qt::Vertical, action, m_vSingleStep, m_vPageStep);
    }

protected:
    // The zoom, 1 until one is set.
    double Zoom() const { return m_zoom > 0 ? m_zoom : 1.0; }
    bool HasPage(quint32 pageNo) const { return pageNo != 0 && int(pageNo) <= m_pageSizes.size(); }
    // Columns, page sizes, rows and column widths of the view's pages.
    void StartLayout();
    // The answer to FitPages: a zoom asked for (flag) outside the fitting
    // modes, actual size, a custom zoom kept, or the zoom at which pages
    // `contentWidth` wide at zoom 1 fill the viewport's width and, for
    // FitPage, `pageHeight` (0: none) its height; `relayout` follows each
    // zoom set. True when the zoom was set (changed, for a flag).
    bool FitZoom(double& zoom, bool flag, double contentWidth, double pageHeight,
                 const std::function<void()>& relayout);
    // Whether a fitting's scroll position is still to be placed (for a
    // fitting mode); cleared.
    bool TakeFitPending();
    // The top of the current page's row in `positions`: the page's, or its
    // row neighbour's when higher.
    double RowTop(const QVector<QPointF>& positions, quint32 page) const;
    // The viewport of a new layout: its width, and its height corrected for
    // the horizontal bar that content `zoomedWidth` wide brings or takes
    // away; the overflows of that width and of the content height.
    QSizeF LayoutViewport(double zoomedWidth, bool& hOverflow, bool& vOverflow) const;
    // The horizontal bar's value (readValues) or position as a fraction of
    // its range; the centre without an overflow.
    double HorizontalRatio(bool readValues, bool hOverflow) const;
    static void ClearLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                            quint32& currentPage);

    double m_hGap;
    double m_vGap;
    double m_contentWidth;
    double m_contentHeight;
    int m_rowCount = 0;
    quint32 m_columnCount = 0;
    double m_zoom = 0;
    bool m_fitPending = false;
    QVector<double> m_columnWidths;
    QVector<QSizeF> m_pageSizes;
};

// The two modes answer the same questions of the view (their declarations
// are alike); every answer is the mode's own.
class ContinuousViewMode : public GridViewMode {
    Q_OBJECT

public:
    explicit ContinuousViewMode(const BasicDocView* view) : GridViewMode(view) {}

    void GoToPage(quint32 pageNo, int& vValue, int& hValue) override;
    void GoTo(quint32 pageNo, QPointF point, int& vValue, int& hValue) override;
    void InitLayout() override;
    bool FitPages(double& zoom, bool flag) override;
    void GetNewScrollsState(int& vValue, int& vPageStep, int& vMax, int& hValue, int& hPageStep, int& hMax) override;
    void GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                      quint32& currentPage, double& zoom, bool& hOverflow, bool& vOverflow, bool readValues) override;
    int GetMode() const override { return 1; }

    void CalculateLayout();

    QVector<QPointF> GetLayoutPositions() const { return m_positions; }

private:
    QVector<double> m_rowHeights;
    QVector<QPointF> m_positions;
};

class DiscreteViewMode : public GridViewMode {
    Q_OBJECT

public:
    explicit DiscreteViewMode(const BasicDocView* view) : GridViewMode(view) {}

    int GetMode() const override { return 0; }
    void InitLayout() override;
    bool FitPages(double& zoom, bool flag) override;
    void GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                      quint32& currentPage, double& zoom, bool& hOverflow, bool& vOverflow, bool readValues) override;
    void GetNewScrollsState(int& vValue, int& vPageStep, int& vMax, int& hValue, int& hPageStep, int& hMax) override;
    // The vertical bar steps and stops within the rows' bands.
    int VerticalAction(int action) override;
    int GetValidVerticalScrollValueForPosition(int position) override;
    void GoToPage(quint32 pageNo, int& vValue, int& hValue) override;
    void GoTo(quint32 pageNo, QPointF point, int& vValue, int& hValue) override;

    int GetRowSpan() const { return m_rowSpan; }

private:
    double m_highestPage = 0;
    int m_rowSpan = 0;
    QVector<QPointF> m_rowPositions;
};

} // namespace KWB
} // namespace Corvanta
