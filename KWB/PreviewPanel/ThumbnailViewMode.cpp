/*
 * Computes where the thumbnails stand and how the scroll bars have to be set, working on numbers
 * taken from the view. InitLayout or SetPageSizes stores the page sizes at zoom 1, and
 * CalculateLayout turns them into page tops and a content size for the current zoom. GetNewLayout,
 * GetNewScrollsState and GoToPage read those results, so CalculateLayout has to run again after a
 * zoom change before they are called. GetNewLayout also leaves behind the count of wholly visible
 * pages.
 */
#include "KWB/PreviewPanel/ThumbnailViewMode.h"

#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QAbstractSlider>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Rounds to the nearest whole number, halves towards positive infinity.
int RoundHalfUp(double x)
{
    // Differs from std::round for negative halves: -2.5 becomes -2, not -3.
    return int(std::floor(x + 0.5));
}

} // namespace

ThumbnailViewMode::ThumbnailViewMode(const BasicDocView* view) : AbstractViewMode(view) {}

// Takes the place of InitLayout, but CalculateLayout still asks the view for its zoom, so the mode
// needs a view here too.
void ThumbnailViewMode::SetPageSizes(const QVector<QSizeF>& sizes)
{
    m_pageSizes = sizes;
    m_pageTops.fill(0, sizes.size());
    CalculateLayout();
}

void ThumbnailViewMode::InitLayout()
{
    const quint32 count = m_view->GetPageCount();
    m_pageSizes.resize(int(count));
    m_pageTops.resize(int(count));
    for (quint32 n = 1; n <= count; ++n) {
        const BasicPageItem* item = m_view->GetPageItem(n);
        QSizeF size;
        if (item) {
            // The scene rectangle already includes the item's scale, so it is divided out to get
            // the size at zoom 1: 200 by 300 at scale 2 is stored as 100 by 150. A scale of 0 or
            // less counts as 1, which avoids dividing by zero.
            const double scale = item->scale() > 0 ? item->scale() : 1.0;
            const QRectF rect = item->sceneBoundingRect();
            size = QSizeF(rect.width() / scale, rect.height() / scale);
        }
        m_pageSizes[int(n) - 1] = size;
    }
    CalculateLayout();
}

void ThumbnailViewMode::CalculateLayout()
{
    const double z = m_view->GetZoom();
    m_contentWidth = 0;
    m_contentHeight = 0;
    m_pageTops.resize(m_pageSizes.size());
    for (int i = 0; i < m_pageSizes.size(); ++i) {
        m_pageTops[i] = m_contentHeight;
        // Each height is rounded up to a whole pixel before it is added, so the tops are whole
        // numbers. A page 101 high at zoom 1.25 takes 127, not 126.25.
        m_contentHeight += std::trunc(std::ceil(m_pageSizes[i].height() * z));
        m_contentWidth = std::max(m_contentWidth, std::trunc(std::ceil(m_pageSizes[i].width() * z)));
    }
}

bool ThumbnailViewMode::FitPages(double& /*zoom*/, bool recalculate)
{
    // With recalculate set, the tops and the content size are refreshed for the view's current
    // zoom.
    if (recalculate)
        CalculateLayout();
    return false;
}

// Places the pages relative to the viewport's top left corner for the scroll state the view
// reports. The two page sets are only added to and positions only grows, so clearing old entries
// is up to the caller.
void ThumbnailViewMode::GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& shownPages,
                                     QSet<quint32>& neighbourPages, quint32& firstPage, double& zoom,
                                     bool& horizontalNeeded, bool& verticalNeeded, bool useValues)
{
    const double z = m_view->GetZoom();
    const QSizeF viewport = m_view->GetViewportSize();
    const double W = viewport.width();
    double H = viewport.height();
    const double T = m_view->GetScrollBarThickness(Qt::Horizontal);
    const double V = useValues ? m_view->GetScrollBarValue(Qt::Vertical) : m_view->GetScrollBarPosition(Qt::Vertical);
    const double X =
        useValues ? m_view->GetScrollBarValue(Qt::Horizontal) : m_view->GetScrollBarPosition(Qt::Horizontal);
    horizontalNeeded = m_contentWidth > W;
    verticalNeeded = m_contentHeight > H;
    if (H == T) {
        horizontalNeeded = false;
    } else {
        // The height was measured with the bar as it is now, so it is corrected to what it will be
        // once the bar appears or goes. With 400 measured and a bar of 17 about to appear, the
        // layout uses 383.
        const bool barVisible = m_view->IsScollBarVisible(Qt::Horizontal);
        if (horizontalNeeded && !barVisible)
            H -= T;
        else if (!horizontalNeeded && barVisible)
            H += T;
    }
    double c = 0;
    if (H > m_contentHeight)
        c = std::trunc(std::floor((H - m_contentHeight) * 0.5));
    const double hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    // f is the scrolled share of the horizontal range, and 0.5 means centred. A maximum of 0 would
    // divide by zero, so it counts as centred.
    double f = hMax != 0 ? X / hMax : 0.5;
    if (!horizontalNeeded)
        f = 0.5;
    m_visibleCount = 0;
    const int count = m_pageSizes.size();
    if (positions.size() < count)
        positions.resize(count);
    zoom = z;
    if (count == 0) {
        firstPage = 0;
        return;
    }
    const double B = std::trunc(V + H);
    int first = -1, last = -1;
    double top = c;
    // Walks down the column and marks each page that touches the strip from V to B. With five
    // pages 100 high, V = 150 and H = 200, B is 350: pages 2, 3 and 4 are shown, but only page 3
    // lies wholly inside and is counted.
    for (int i = 0; i < count; ++i) {
        const double height = m_pageSizes[i].height() * z;
        const double bottom = top + height;
        if (V > bottom) {
            positions[i] = QPointF(0, 0);
        } else {
            if (first < 0)
                first = last = i;
            else if (B >= top)
                last = i;
            if (top >= V && B >= bottom)
                ++m_visibleCount;
            if (first <= i && i <= last) {
                shownPages.insert(quint32(i + 1));
                // Centres the page in the column and the column in the viewport. With W = 200, a
                // content width of 120 and a page 100 wide, 10 + 40 gives 50, which is (200 - 100)
                // / 2.
                const double x = RoundHalfUp((m_contentWidth - m_pageSizes[i].width() * z) * 0.5 -
                                             (m_contentWidth - W) * f);
                positions[i] = QPointF(x, top - V);
            } else {
                positions[i] = QPointF(0, 0);
            }
        }
        top = bottom;
    }
    firstPage = first >= 0 ? quint32(first + 1) : 0;
    // first and last are 0-based while the sets hold 1-based numbers, so first names the page
    // before the shown ones and last + 2 the page after them.
    if (first > 0)
        neighbourPages.insert(quint32(first));
    if (last + 2 <= count)
        neighbourPages.insert(quint32(last + 2));
}

// Keeps the relative scroll position when the content or viewport changes. A bar at 150 of 300 is
// at one half, so with a content height of 1000 in a viewport of 400 the maximum becomes 600 and
// the value 300.
void ThumbnailViewMode::GetNewScrollsState(int& vValue, int& vPageStep, int& vMaximum, int& hValue, int& hPageStep,
                                           int& hMaximum)
{
    const QSizeF viewport = m_view->GetViewportSize();
    const double W = viewport.width();
    double H = viewport.height();
    const double T = m_view->GetScrollBarThickness(Qt::Horizontal);
    const int currentHMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    const int currentVMax = m_view->GetScrollBarMaximum(Qt::Vertical);
    const int currentH = m_view->GetScrollBarValue(Qt::Horizontal);
    const int currentV = m_view->GetScrollBarValue(Qt::Vertical);
    // A viewport no higher than the horizontal bar leaves no room to compute with, so the current
    // values and maxima are kept.
    if (H <= T) {
        hMaximum = currentHMax;
        vMaximum = currentVMax;
        vValue = currentV;
        hValue = currentH;
        vPageStep = int(H);
        hPageStep = int(W);
        return;
    }
    double fh = double(currentH) / (currentHMax != 0 ? currentHMax : 1);
    double fv = double(currentV) / (currentVMax != 0 ? currentVMax : 1);
    const bool horizontalNeeded = m_contentWidth > W;
    const bool barVisible = m_view->IsScollBarVisible(Qt::Horizontal);
    if (horizontalNeeded && !barVisible)
        H -= T;
    else if (!horizontalNeeded && barVisible)
        H += T;
    if (H >= m_contentHeight) {
        vMaximum = 0;
        fv = 0;
    } else {
        vMaximum = RoundHalfUp(m_contentHeight - H);
    }
    // When the width fits, the value is set to the middle of a range as long as the viewport: 200
    // wide gives a maximum of 200 and a value of 100. This matches the centred share of 0.5 used
    // in GetNewLayout.
    if (W >= m_contentWidth) {
        hMaximum = int(W);
        fh = 0.5;
    } else {
        hMaximum = RoundHalfUp(m_contentWidth - W);
    }
    vValue = RoundHalfUp(fv * vMaximum);
    hValue = RoundHalfUp(fh * hMaximum);
    vPageStep = int(H);
    hPageStep = int(W);
}

// Scrolls no further than needed: a page above the view is aligned to its top, one below to its
// bottom, and one already in view keeps the value. With pages 100 high, V = 150 and H = 200, page
// 2 gives 100, page 4 gives 200 and page 3 stays at 150.
void ThumbnailViewMode::GoToPage(quint32 pageNo, int& vValue, int& hValue)
{
    const int count = m_pageSizes.size();
    const double z = m_view->GetZoom();
    const int vMax = m_view->GetScrollBarMaximum(Qt::Vertical);
    const double H = m_view->GetViewportSize().height();
    const double V = m_view->GetScrollBarValue(Qt::Vertical);
    hValue = m_view->GetScrollBarValue(Qt::Horizontal);
    // For a page outside the document vValue is left as the caller passed it; hValue already holds
    // the current value.
    if (pageNo == 0 || int(pageNo) > count)
        return;
    double o = 0;
    if (H > m_contentHeight)
        o = std::trunc(std::floor((H - m_contentHeight) * 0.5));
    const double B = std::trunc(V + H);
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        const double top = m_pageTops[i] + o;
        const double bottom = top + std::trunc(std::ceil(m_pageSizes[i].height() * z));
        // Unlike GetNewLayout, this starts at the first page whose top is not cut off, so a partly
        // hidden page above still gets scrolled into view.
        if (first < 0) {
            if (top >= V)
                first = last = i;
        } else if (bottom <= B) {
            last = i;
        }
    }
    const int t = int(pageNo) - 1;
    const double topT = m_pageTops[t] + o;
    double value;
    if (first < 0 || t < first)
        value = std::trunc(topT);
    else if (t > last)
        value = std::trunc(topT + z * m_pageSizes[t].height() - H);
    else
        value = V;
    if (H > m_contentHeight)
        value = std::trunc(value + (H - m_contentHeight) * 0.5);
    // The clamp keeps the result within the range the scroll bar has at present.
    vValue = int(std::max(0.0, std::min(double(vMax), value)));
}

// Leaves both values as the caller passed them.
void ThumbnailViewMode::GoTo(quint32, QPointF, int&, int&) {}

int ThumbnailViewMode::VerticalAction(int action)
{
    const int value = m_view->GetScrollBarValue(Qt::Vertical);
    const double z = m_view->GetZoom();
    switch (action) {
    // A single step grows with the zoom: at 1.25 it is 37.5, so a value of 100 becomes 137. The
    // result is not limited to the bar's range here.
    case QAbstractSlider::SliderSingleStepAdd: return int(std::trunc(value + 30 * z));
    case QAbstractSlider::SliderSingleStepSub: return int(std::trunc(value - 30 * z));
    case QAbstractSlider::SliderPageStepAdd: return value + int(m_view->GetViewportSize().height());
    case QAbstractSlider::SliderPageStepSub: return value - int(m_view->GetViewportSize().height());
    // During a slider move the position may already be ahead of the value, so the position is what
    // counts.
    case QAbstractSlider::SliderMove: return m_view->GetScrollBarPosition(Qt::Vertical);
    default: return value;
    }
}

int ThumbnailViewMode::HorizontalAction(int action)
{
    const int value = m_view->GetScrollBarValue(Qt::Horizontal);
    const double z = m_view->GetZoom();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return int(std::trunc(value + 30 * z));
    case QAbstractSlider::SliderSingleStepSub: return int(std::trunc(value - 30 * z));
    case QAbstractSlider::SliderPageStepAdd: return value + int(m_view->GetViewportSize().width());
    case QAbstractSlider::SliderPageStepSub: return value - int(m_view->GetViewportSize().width());
    case QAbstractSlider::SliderMove: return m_view->GetScrollBarPosition(Qt::Horizontal);
    default: return value;
    }
}

} // namespace KWB
} // namespace Corvanta
