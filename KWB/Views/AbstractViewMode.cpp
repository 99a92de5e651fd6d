/*
 * Supplies the arithmetic that both layout modes build on: rounding, page measuring, fitting a
 * zoom, scroll ranges and ratios. Input is read from the view through a const pointer, and results
 * stay in the mode's members or return through reference parameters, so nothing here moves a bar
 * or an item. StartLayout has to run before anything that needs page sizes or columns, since
 * m_columnCount starts at 0. A width or page fit leaves m_fitPending set until TakeFitPending
 * consumes it.
 */
#include "KWB/Views/AbstractViewMode.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QAbstractSlider>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

// The const_cast serves the QObject parent alone, which ties the mode's lifetime to the view. At
// 96 pixels per inch a point is 96 / 72 = 1.333 pixels on both axes.
AbstractViewMode::AbstractViewMode(const BasicDocView* view)
    : QObject(const_cast<BasicDocView*>(view)), m_view(view),
      m_pixelsPerPointX(PixelsPerInch() / 72.0), m_pixelsPerPointY(m_pixelsPerPointX)
{
}

quint32 AbstractViewMode::GetColumnsCount() const
{
    // The value is a selector, not a count: 0 means one column, 1 means two.
    const int perRow = m_view->GetPagesPerRow();
    if (perRow == 0)
        return 1;
    // A single page gets one column, so no empty second column widens the content.
    if (perRow == 1)
        return m_view->GetPageCount() < 2 ? 1 : 2;
    KWB_LOG << Message("Invalid case: ") << Message(QString::number(perRow));
    return 1;
}

// Halves round upwards, so 2.5 gives 3 and -2.5 gives -2. Values outside int are limited before
// the cast, which would otherwise be undefined; NaN and infinities give 0.
int AbstractViewMode::Nearest(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double r = std::floor(x + 0.5);
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

// A negative maximum counts as 0: Clamp(50, -3) gives 0.
int AbstractViewMode::Clamp(int value, int maximum)
{
    return std::max(0, std::min(value, std::max(0, maximum)));
}

// The fallback is often m_zoom, which is 0 before the first fitting; 1.0 then takes its place
// before the view's limits apply.
double AbstractViewMode::ClampZoom(double zoom, double fallback) const
{
    if (!std::isfinite(zoom) || zoom <= 0)
        zoom = std::isfinite(fallback) && fallback > 0 ? fallback : 1.0;
    return std::max(m_view->GetMinZoom(), std::min(m_view->GetMaxZoom(), zoom));
}

QVector<QSizeF> AbstractViewMode::MeasurePages() const
{
    QVector<QSizeF> sizes;
    const quint32 count = m_view->GetPageCount();
    if (count == 0)
        return sizes;
    // Dividing by the current scale undoes the zoom: an item 1200 wide in the scene at scale 2
    // measures 600. The negated test also catches NaN.
    double scale = m_view->GetPageItem(1)->scale();
    if (!(scale > 0))
        scale = 1.0;
    sizes.reserve(static_cast<int>(count));
    for (quint32 p = 1; p <= count; ++p)
        sizes.append(m_view->GetPageItem(p)->sceneBoundingRect().size() / scale);
    return sizes;
}

// With a viewport 800 high and a bar 17 thick, a bar about to appear leaves 783, one about to go
// leaves 817, and no change leaves 800.
double AbstractViewMode::CorrectedHeight(double h, bool overflow) const
{
    const bool visible = m_view->IsScollBarVisible(Qt::Horizontal);
    const int thickness = m_view->GetScrollBarThickness(Qt::Horizontal);
    if (!visible && overflow)
        h -= thickness;
    else if (visible && !overflow)
        h += thickness;
    return h;
}

// A bar without a range divides by 1 instead of 0.
void AbstractViewMode::ScrollRatios(double& rh, double& rv) const
{
    const int hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    const int vMax = m_view->GetScrollBarMaximum(Qt::Vertical);
    rh = m_view->GetScrollBarValue(Qt::Horizontal) / double(hMax ? hMax : 1);
    rv = m_view->GetScrollBarValue(Qt::Vertical) / double(vMax ? vMax : 1);
}

// Content 1500 wide in a viewport of 1000 gives hMax 500, and rh 0.4 then puts hValue at 200.
// Without overflow the range is the viewport width and the value its middle, so rh must be settled
// before hValue is computed.
void AbstractViewMode::SetScrollRanges(double contentW, double contentH, double w, double h, double& rh, double& rv,
                                       int& hValue, int& hPageStep, int& hMax, int& vPageStep, int& vMax)
{
    if (contentW <= w) {
        hMax = static_cast<int>(w);
        rh = 0.5;
    } else {
        hMax = Nearest(contentW - w);
    }
    m_hSingleStep = Nearest(m_pixelsPerPointX * BasicDocView::SCROLL_STEP);
    m_hPageStep = hPageStep = static_cast<int>(w);
    hValue = Nearest(rh * hMax);
    if (h < contentH) {
        vMax = Nearest(contentH - h);
    } else {
        vMax = 0;
        rv = 0;
    }
    m_vSingleStep = Nearest(BasicDocView::SCROLL_STEP * m_pixelsPerPointY);
    m_vPageStep = vPageStep = static_cast<int>(h);
}

// The result is not limited here and may lie outside the bar's range.
int AbstractViewMode::StepAction(Qt::Orientation orientation, int action, int singleStep, int pageStep) const
{
    const int v = m_view->GetScrollBarValue(orientation);
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return v + singleStep;
    case QAbstractSlider::SliderSingleStepSub:
        return v - singleStep;
    case QAbstractSlider::SliderPageStepAdd:
        return v + pageStep;
    case QAbstractSlider::SliderPageStepSub:
        return v - pageStep;
    case QAbstractSlider::SliderMove:
        return m_view->GetScrollBarPosition(orientation);
    default:
        return v;
    }
}

GridViewMode::GridViewMode(const BasicDocView* view)
    : AbstractViewMode(view), m_hGap(BasicDocView::PAGE_GAP * m_pixelsPerPointX),
      m_vGap(BasicDocView::PAGE_GAP * m_pixelsPerPointY), m_contentWidth(view->GetViewportSize().width()),
      m_contentHeight(view->GetViewportSize().height())
{
}

// Five pages in two columns make ceil(2.5) = 3 rows; pages 1, 3 and 5 share the first column's
// width.
void GridViewMode::StartLayout()
{
    m_columnCount = GetColumnsCount();
    m_pageSizes = MeasurePages();
    const int count = m_pageSizes.size();
    const int columns = static_cast<int>(m_columnCount);
    m_rowCount = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(m_columnCount)));
    m_columnWidths.fill(0.0, columns);
    for (int i = 0; i < count; ++i)
        m_columnWidths[i % columns] = std::max(m_columnWidths[i % columns], m_pageSizes[i].width());
}

bool GridViewMode::FitZoom(double& zoom, bool flag, double contentWidth, double pageHeight,
                           const std::function<void()>& relayout)
{
    const FittingMode mode = m_view->GetFittingMode();
    // A zoom asked for under ActualSize also comes through here and counts as a change only when
    // it differs from the previous one.
    if (flag && mode != FitWidth && mode != FitPage) {
        const double previous = m_zoom;
        zoom = ClampZoom(zoom, m_zoom);
        m_zoom = zoom;
        relayout();
        return m_zoom != previous;
    }
    switch (mode) {
    case ActualSize:
        zoom = 1.0;
        m_zoom = 1.0;
        relayout();
        return true;
    case CustomZoom:
        // Only the starting value is filled in; false tells the caller that nothing needs
        // rescaling.
        if (m_zoom == 0)
            m_zoom = 1.0;
        return false;
    case FitWidth:
    case FitPage: {
        m_fitPending = true;
        const QSizeF viewport = m_view->GetViewportSize();
        const double w = viewport.width();
        double h = viewport.height();
        // The fit is computed as if the horizontal bar were gone, so the zoom does not depend on
        // whether the bar happens to show.
        if (m_view->IsScollBarVisible(Qt::Horizontal))
            h += m_view->GetScrollBarThickness(Qt::Horizontal);
        double z = w / contentWidth;
        // Viewport 1000 × 600, content 500 wide, page 700 high: the width gives zoom 2, but 1400
        // exceeds 600, so the zoom becomes 600 / 700 = 0.857.
        if (mode == FitPage && pageHeight > 0 && h < z * pageHeight)
            z = h / pageHeight;
        zoom = ClampZoom(z, m_zoom);
        m_zoom = zoom;
        relayout();
        return true;
    }
    default:
        KWB_LOG << Message("Unhandled fitting mode:") << Message(QString::number(mode));
        return false;
    }
}

// The flag is cleared even when the mode has left fitting, so a stale request cannot reposition a
// later layout.
bool GridViewMode::TakeFitPending()
{
    const FittingMode mode = m_view->GetFittingMode();
    const bool pending = m_fitPending && (mode == FitWidth || mode == FitPage);
    m_fitPending = false;
    return pending;
}

// The page must lie within 1 and positions.size(). In two columns page 3 is compared with page 4
// and page 4 with page 3; an odd last page stands alone.
double GridViewMode::RowTop(const QVector<QPointF>& positions, quint32 page) const
{
    const quint32 count = quint32(positions.size());
    double top = positions[page - 1].y();
    if (m_columnCount == 2) {
        if (page % 2 == 1 && page < count)
            top = std::min(top, positions[page].y());
        else if (page % 2 == 0)
            top = std::min(top, positions[page - 2].y());
    }
    return top;
}

QSizeF GridViewMode::LayoutViewport(double zoomedWidth, bool& hOverflow, bool& vOverflow) const
{
    const QSizeF viewport = m_view->GetViewportSize();
    hOverflow = viewport.width() < zoomedWidth;
    vOverflow = viewport.height() < m_contentHeight;
    return QSizeF(viewport.width(), CorrectedHeight(viewport.height(), hOverflow));
}

// During a drag the slider position can run ahead of the value, so the caller chooses which one
// the layout follows.
double GridViewMode::HorizontalRatio(bool readValues, bool hOverflow) const
{
    const double value =
        readValues ? m_view->GetScrollBarValue(Qt::Horizontal) : m_view->GetScrollBarPosition(Qt::Horizontal);
    const int hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    return hOverflow && hMax ? value / hMax : 0.5;
}

void GridViewMode::ClearLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                               quint32& currentPage)
{
    positions.clear();
    visible.clear();
    prefetch.clear();
    currentPage = 0;
}

} // namespace KWB
} // namespace Corvanta
