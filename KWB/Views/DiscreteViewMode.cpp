#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QAbstractSlider>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

void DiscreteViewMode::InitLayout()
{
    StartLayout();
    const int count = m_pageSizes.size();
    const int columns = static_cast<int>(m_columnCount);
    m_highestPage = 0;
    for (int i = 0; i < count; ++i)
        m_highestPage = std::max(m_highestPage, m_pageSizes[i].height());
    m_rowPositions.resize(count);
    m_contentWidth = m_hGap;
    for (int r = 0; r < m_rowCount; ++r) {
        double x = m_hGap;
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            if (i >= count)
                break;
            const QSizeF size = m_pageSizes[i];
            m_rowPositions[i] =
                QPointF((m_columnWidths[c] - size.width()) * 0.5 + x, (m_highestPage - size.height()) * 0.5);
            x += m_columnWidths[c] + m_hGap;
        }
        if (r == 0)
            m_contentWidth = x;
    }
    m_contentHeight = (2 * m_vGap + m_highestPage) * m_rowCount;
}

bool DiscreteViewMode::FitPages(double& zoom, bool flag)
{
    // FitPage fits the highest page with a gap above and below.
    return FitZoom(zoom, flag, m_contentWidth, 2 * m_vGap + m_highestPage, [] {});
}

void DiscreteViewMode::GetNewScrollsState(int& vValue, int& vPageStep, int& vMax, int& hValue, int& hPageStep,
                                          int& hMax)
{
    const double zoom = Zoom();
    const QSizeF viewport = m_view->GetViewportSize();
    const double w = viewport.width();
    const double W = m_contentWidth * zoom;
    const double h = CorrectedHeight(viewport.height(), W > w);
    double rh = 0;
    double rv = 0;
    ScrollRatios(rh, rv);
    m_rowSpan = std::max(1, Nearest(std::max(h, (2 * m_vGap + m_highestPage) * zoom)));
    m_contentHeight = double(m_rowSpan) * m_rowCount;
    const int count = m_pageSizes.size();
    const quint32 page = count ? std::max(1u, std::min(m_view->GetCurrentPageNo(), quint32(count))) : 1;
    const int row = int((page - 1) / std::max(1u, m_columnCount));
    if (TakeFitPending() && count > 0) {
        const double Y = RowTop(m_rowPositions, page);
        rh = 0.5;
        const double range = m_contentHeight - h;
        rv = range > 0
                 ? (double(m_rowSpan) * row + (Y - m_vGap) * zoom + (m_rowSpan - m_highestPage * zoom) * 0.5) / range
                 : 0;
    }
    SetScrollRanges(W, m_contentHeight, w, h, rh, rv, hValue, hPageStep, hMax, vPageStep, vMax);
    if (m_rowSpan == int(h)) {
        vValue = m_rowSpan * row;
    } else {
        int v = Nearest(rv * vMax);
        const int bandStart = row * m_rowSpan;
        const int bandEnd = (row + 1) * m_rowSpan;
        if (v + h <= bandEnd)
            v = std::max(v, bandStart);
        else
            v = int(bandEnd - h);
        vValue = v;
    }
    vValue = Clamp(vValue, vMax);
}

void DiscreteViewMode::GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                                    quint32& currentPage, double& zoom, bool& hOverflow, bool& vOverflow,
                                    bool readValues)
{
    zoom = Zoom();
    const QSizeF viewport = LayoutViewport(m_contentWidth * zoom, hOverflow, vOverflow);
    const double w = viewport.width();
    const double h = viewport.height();
    const double V = readValues ? m_view->GetScrollBarValue(Qt::Vertical)
                                : GetValidVerticalScrollValueForPosition(m_view->GetScrollBarPosition(Qt::Vertical));
    const int vMax = m_view->GetScrollBarMaximum(Qt::Vertical);
    const double rv = vMax ? V / vMax : 0;
    const double rh = HorizontalRatio(readValues, hOverflow);
    ClearLayout(positions, visible, prefetch, currentPage);
    const int count = m_pageSizes.size();
    if (count == 0)
        return;
    const int columns = int(std::max(1u, m_columnCount));
    const int rowSpan = std::max(1, m_rowSpan);
    const int row = std::max(0, std::min(int(std::floor(V / rowSpan)), m_rowCount - 1));
    const int f = row * columns;
    const int l = std::min(f + columns - 1, count - 1);
    currentPage = std::max(quint32(f + 1), std::min(m_view->GetCurrentPageNo(), quint32(l + 1)));
    visible.insert(quint32(f + 1));
    visible.insert(quint32(l + 1));
    if (f > 0) {
        prefetch.insert(quint32(f));
        if (columns == 2 && f > 1)
            prefetch.insert(quint32(f - 1));
    }
    if (l + 2 <= count)
        prefetch.insert(quint32(l + 2));
    if (columns == 2 && l + 3 <= count)
        prefetch.insert(quint32(l + 3));
    const double shift = m_hGap * zoom < 1 ? 1 - m_hGap * zoom : 0;
    positions.resize(count);
    for (int i = 0; i < count; ++i) {
        const int r = i / columns;
        const QPointF p = m_rowPositions[i];
        positions[i] = QPointF((i % columns ? shift : 0) + (w - m_contentWidth * zoom) * rh + p.x() * zoom,
                               p.y() * zoom + double(rowSpan) * r + (h - m_contentHeight) * rv +
                                   (rowSpan - m_highestPage * zoom) * 0.5);
    }
}

int DiscreteViewMode::GetValidVerticalScrollValueForPosition(int position)
{
    const int rowSpan = std::max(1, m_rowSpan);
    const double h = m_view->GetViewportSize().height();
    const int E = rowSpan * (position / rowSpan + 1);
    const double c = E - (position + h);
    if (c >= 0)
        return position;
    if (-c > h * 0.5 && E < m_contentHeight)
        return E;
    return int(E - h);
}

int DiscreteViewMode::VerticalAction(int action)
{
    const int v = m_view->GetScrollBarValue(Qt::Vertical);
    const int rowSpan = std::max(1, m_rowSpan);
    const double h = m_view->GetViewportSize().height();
    const double zoom = Zoom();
    const double below = double(v / rowSpan + 1) * rowSpan - (v + h);
    const int above = v % rowSpan;
    const int page = m_vPageStep;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return below <= 0 ? v + page : v + int(std::min(double(m_vSingleStep), below));
    case QAbstractSlider::SliderSingleStepSub:
        return above <= 0 ? v - page : v - std::min(m_vSingleStep, above);
    case QAbstractSlider::SliderPageStepAdd:
        if (below > 0 && below < page)
            return below >= m_vGap * zoom ? int(v + below) : int(v + page + below);
        return v + page;
    case QAbstractSlider::SliderPageStepSub:
        if (above > 0 && above < page)
            return above >= m_vGap * zoom ? v - above : v - (page + above);
        return v - page;
    case QAbstractSlider::SliderMove:
        return m_view->GetScrollBarPosition(Qt::Vertical);
    default:
        return v;
    }
}

void DiscreteViewMode::GoToPage(quint32 pageNo, int& vValue, int& hValue)
{
    if (!HasPage(pageNo))
        return;
    const QSizeF viewport = m_view->GetViewportSize();
    const double w = viewport.width();
    const double h = viewport.height();
    const double zoom = Zoom();
    const QPointF p = m_rowPositions[int(pageNo) - 1];
    const int r = int((pageNo - 1) / std::max(1u, m_columnCount));
    if (h <= m_contentHeight) {
        double t = p.y() * zoom + (m_rowSpan - m_highestPage * zoom) * 0.5 + double(m_rowSpan) * r - zoom * m_vGap;
        const double bandEnd = double(r + 1) * m_rowSpan;
        if (t + h > bandEnd)
            t = bandEnd - h;
        vValue = Clamp(Nearest(t), m_view->GetScrollBarMaximum(Qt::Vertical));
    } else {
        vValue = 0;
    }
    const int hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    hValue = w > m_contentWidth * zoom ? hMax / 2 : Clamp(Nearest(zoom * (p.x() - m_hGap)), hMax);
}

void DiscreteViewMode::GoTo(quint32 pageNo, QPointF point, int& vValue, int& hValue)
{
    if (!HasPage(pageNo))
        return;
    const QSizeF viewport = m_view->GetViewportSize();
    const double zoom = Zoom();
    const QRectF box = m_view->GetPageItem(pageNo)->boundingRect();
    const QPointF p = m_rowPositions[int(pageNo) - 1];
    const int r = int((pageNo - 1) / std::max(1u, m_columnCount));
    vValue = Clamp(Nearest((point.y() - box.y()) * zoom + (m_rowSpan - zoom * m_highestPage) * 0.5 +
                           double(m_rowSpan) * r + p.y() * zoom - viewport.height() * 0.5),
                   m_view->GetScrollBarMaximum(Qt::Vertical));
    vValue = GetValidVerticalScrollValueForPosition(vValue);
    hValue = Clamp(Nearest(p.x() * zoom + (point.x() - box.x()) * zoom - viewport.width() * 0.5),
                   m_view->GetScrollBarMaximum(Qt::Horizontal));
}

} // namespace KWB
} // namespace Corvanta
