#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

void ContinuousViewMode::InitLayout()
{
    StartLayout();
    m_rowHeights.fill(0.0, m_rowCount);
    for (int i = 0; i < m_pageSizes.size(); ++i) {
        const int row = i / static_cast<int>(m_columnCount);
        m_rowHeights[row] = std::max(m_rowHeights[row], m_pageSizes[i].height());
    }
    CalculateLayout();
}

void ContinuousViewMode::CalculateLayout()
{
    const double z = Zoom();
    const double gy = std::max(1.0, m_vGap * z);
    const double gx = std::max(1.0, m_hGap * z);
    const int count = m_pageSizes.size();
    const int columns = static_cast<int>(std::max(1u, m_columnCount));
    m_positions.resize(count);
    m_contentWidth = 0;
    double y = gy;
    bool haveBottom = false;
    int t = 0;
    for (int r = 0; r < m_rowCount; ++r) {
        double x = gx;
        double b = 0;
        int previousRight = 0;
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            if (i >= count)
                break;
            const QSizeF size = m_pageSizes[i];
            double X = x + (m_columnWidths[c] - size.width()) * 0.5 * z;
            if (c > 0 && Nearest(X) == previousRight)
                X = previousRight + 1;
            x += m_columnWidths[c] * z;
            previousRight = Nearest(x);
            double Y = y + (m_rowHeights[r] - size.height()) * 0.5 * z;
            if (r > 0 && haveBottom && Nearest(Y) == t) {
                Y = t + 1;
                y = t + 1;
            }
            m_positions[i] = QPointF(X, Y);
            x += gx;
            b = std::max(b, Y + size.height() * z);
        }
        m_contentWidth = std::max(m_contentWidth, x);
        t = Nearest(b);
        haveBottom = true;
        y += m_rowHeights[r] * z + gy;
    }
    m_contentHeight = y;
}

bool ContinuousViewMode::FitPages(double& zoom, bool flag)
{
    // FitPage fits the current page's row with a gap above and below.
    double rowHeight = 0;
    if (!m_rowHeights.isEmpty()) {
        const quint32 page = std::max(1u, std::min(m_view->GetCurrentPageNo(), m_view->GetPageCount()));
        const int row = std::min(static_cast<int>((page - 1) / std::max(1u, m_columnCount)), m_rowCount - 1);
        rowHeight = m_rowHeights[row] + 2 * m_vGap;
    }
    return FitZoom(zoom, flag, m_contentWidth / Zoom(), rowHeight, [this] { CalculateLayout(); });
}

void ContinuousViewMode::GetNewScrollsState(int& vValue, int& vPageStep, int& vMax, int& hValue, int& hPageStep,
                                            int& hMax)
{
    const QSizeF viewport = m_view->GetViewportSize();
    const double w = viewport.width();
    const double h = CorrectedHeight(viewport.height(), w < std::ceil(m_contentWidth));
    double rh = 0;
    double rv = 0;
    ScrollRatios(rh, rv);
    const int count = m_positions.size();
    if (TakeFitPending() && count > 0) {
        const double Y = RowTop(m_positions, std::max(1u, std::min(m_view->GetCurrentPageNo(), quint32(count))));
        rh = 0.5;
        const double range = m_contentHeight - h;
        rv = range > 0 ? (Y - std::max(1.0, m_vGap * Zoom())) / range : 0;
    }
    SetScrollRanges(m_contentWidth, m_contentHeight, w, h, rh, rv, hValue, hPageStep, hMax, vPageStep, vMax);
    vValue = Clamp(Nearest(rv * vMax), vMax);
}

void ContinuousViewMode::GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                                      quint32& currentPage, double& zoom, bool& hOverflow, bool& vOverflow,
                                      bool readValues)
{
    zoom = Zoom();
    const QSizeF viewport = LayoutViewport(m_contentWidth, hOverflow, vOverflow);
    const double w = viewport.width();
    const double h = viewport.height();
    const double V = readValues ? m_view->GetScrollBarValue(Qt::Vertical) : m_view->GetScrollBarPosition(Qt::Vertical);
    const double oy = m_contentHeight < h ? std::floor((h - m_contentHeight) * 0.5) : 0;
    const double rh = HorizontalRatio(readValues, hOverflow);
    ClearLayout(positions, visible, prefetch, currentPage);
    const int count = m_positions.size();
    if (count == 0)
        return;
    auto height = [&](int i) { return m_pageSizes[i].height() * zoom; };
    int f = -1;
    for (int i = 0; i < count; ++i) {
        if (m_positions[i].y() + height(i) > V) {
            f = i;
            break;
        }
    }
    int l = 0;
    if (f < 0) {
        f = 0;
        l = 0;
    } else {
        l = f;
        for (int i = f; i < count; ++i) {
            if (m_positions[i].y() <= V + h)
                l = i;
            else if (m_columnCount == 2 && i % 2 == 0)
                continue;
            else
                break;
        }
    }
    positions.resize(count);
    for (int i = 0; i < count; ++i)
        positions[i] = QPointF(m_positions[i].x() - (m_contentWidth - w) * rh, m_positions[i].y() - V + oy);
    for (int i = f; i <= l; ++i)
        visible.insert(quint32(i + 1));

    const QRectF viewRect(0, 0, w, h);
    int best = 0;
    float bestArea = 0;
    QPointF bestCorner(0, 0);
    for (int i = f; i <= l; ++i) {
        const QRectF rect(positions[i], m_pageSizes[i] * zoom);
        const QRectF cut = rect.intersected(viewRect);
        const float area = cut.isEmpty() ? 0.0f : float(cut.width() * cut.height());
        bool replace = area - bestArea > 0.0001f;
        if (!replace && std::fabs(area - bestArea) <= 0.0001f) {
            const QPointF p = positions[i];
            replace = (p.x() < bestCorner.x() - 0.0001 && std::fabs(p.y() - bestCorner.y()) <= 0.0001) ||
                      (p.y() < bestCorner.y() - 0.0001 && std::fabs(p.x() - bestCorner.x()) <= 0.0001);
        }
        if (replace) {
            best = i;
            bestArea = area;
            bestCorner = cut.isEmpty() ? rect.topLeft() : cut.topLeft();
        }
    }
    currentPage = quint32(best + 1);

    if (f > 0) {
        prefetch.insert(quint32(f));
        if (m_columnCount == 2 && f > 1 && f % 2 == 0)
            prefetch.insert(quint32(f - 1));
    }
    if (l + 1 < count) {
        prefetch.insert(quint32(l + 2));
        if (m_columnCount == 2 && l + 2 < count && (l + 2) % 2 == 1)
            prefetch.insert(quint32(l + 3));
    }
}

void ContinuousViewMode::GoToPage(quint32 pageNo, int& vValue, int& hValue)
{
    const QSizeF viewport = m_view->GetViewportSize();
    const double z = Zoom();
    if (!HasPage(pageNo))
        return;
    const QPointF pos = m_positions[int(pageNo) - 1];
    vValue = m_contentHeight <= viewport.height()
                 ? 0
                 : Clamp(Nearest(pos.y() - z * m_vGap), m_view->GetScrollBarMaximum(Qt::Vertical));
    const int hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    hValue = m_contentWidth <= viewport.width() ? hMax / 2 : Clamp(Nearest(pos.x() - m_hGap * z), hMax);
}

void ContinuousViewMode::GoTo(quint32 pageNo, QPointF point, int& vValue, int& hValue)
{
    if (!HasPage(pageNo))
        return;
    const QSizeF viewport = m_view->GetViewportSize();
    const double z = Zoom();
    const QRectF box = m_view->GetPageItem(pageNo)->boundingRect();
    const QPointF pos = m_positions[int(pageNo) - 1];
    vValue = Clamp(Nearest(pos.y() + (point.y() - box.y()) * z - viewport.height() * 0.5),
                   m_view->GetScrollBarMaximum(Qt::Vertical));
    hValue = Clamp(Nearest(pos.x() + (point.x() - box.x()) * z - viewport.width() * 0.5),
                   m_view->GetScrollBarMaximum(Qt::Horizontal));
}

} // namespace KWB
} // namespace Corvanta
