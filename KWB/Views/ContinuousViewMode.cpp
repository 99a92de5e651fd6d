#include "KWB/DebugLogger.h"
#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QAbstractSlider>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

ContinuousViewMode::ContinuousViewMode(const BasicDocView* view)
    : AbstractViewMode(view), m_hGap(BasicDocView::PAGE_GAP * m_pixelsPerPointX),
      m_vGap(BasicDocView::PAGE_GAP * m_pixelsPerPointY), m_contentWidth(view->GetViewportSize().width()),
      m_contentHeight(view->GetViewportSize().height())
{
}

void ContinuousViewMode::InitLayout()
{
    m_columnCount = GetColumnsCount();
    m_pageSizes = MeasurePages();
    const int count = m_pageSizes.size();
    m_rowCount = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(m_columnCount)));
    m_columnWidths.fill(0.0, static_cast<int>(m_columnCount));
    m_rowHeights.fill(0.0, m_rowCount);
    for (int i = 0; i < count; ++i) {
        const int row = i / static_cast<int>(m_columnCount);
        const int column = i % static_cast<int>(m_columnCount);
        m_rowHeights[row] = std::max(m_rowHeights[row], m_pageSizes[i].height());
        m_columnWidths[column] = std::max(m_columnWidths[column], m_pageSizes[i].width());
    }
    CalculateLayout();
}

void ContinuousViewMode::CalculateLayout()
{
    const double z = m_zoom > 0 ? m_zoom : 1.0;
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
    const FittingMode mode = m_view->GetFittingMode();
    if (flag && mode != FitWidth && mode != FitPage) {
        const double previous = m_zoom;
        zoom = ClampZoom(zoom, m_zoom);
        m_zoom = zoom;
        CalculateLayout();
        return m_zoom != previous;
    }
    switch (mode) {
    case ActualSize:
        zoom = 1.0;
        m_zoom = 1.0;
        CalculateLayout();
        return true;
    case CustomZoom:
        if (m_zoom == 0)
            m_zoom = 1.0;
        return false;
    case FitWidth:
    case FitPage: {
        m_fitPending = true;
        const QSizeF viewport = m_view->GetViewportSize();
        const double w = viewport.width();
        double h = viewport.height();
        if (m_view->IsScollBarVisible(Qt::Horizontal))
            h += m_view->GetScrollBarThickness(Qt::Horizontal);
        const double current = m_zoom > 0 ? m_zoom : 1.0;
        double z = w / (m_contentWidth / current);
        if (mode == FitPage && !m_rowHeights.isEmpty()) {
            const quint32 page = std::max(1u, std::min(m_view->GetCurrentPageNo(), m_view->GetPageCount()));
            const int row = std::min(static_cast<int>((page - 1) / std::max(1u, m_columnCount)), m_rowCount - 1);
            const double H = m_rowHeights[row] + 2 * m_vGap;
            if (H > 0 && h < z * H)
                z = h / H;
        }
        zoom = ClampZoom(z, current);
        m_zoom = zoom;
        CalculateLayout();
        return true;
    }
    default:
        KWB_LOG << Message("Unhandled fitting mode:") << Message(QString::number(mode));
        return false;
    }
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
    if (m_fitPending) {
        const FittingMode mode = m_view->GetFittingMode();
        const int count = m_positions.size();
        if ((mode == FitWidth || mode == FitPage) && count > 0) {
            const quint32 p = std::max(1u, std::min(m_view->GetCurrentPageNo(), quint32(count)));
            double Y = m_positions[p - 1].y();
            if (m_columnCount == 2) {
                if (p % 2 == 1 && p < quint32(count))
                    Y = std::min(Y, m_positions[p].y());
                else if (p % 2 == 0)
                    Y = std::min(Y, m_positions[p - 2].y());
            }
            rh = 0.5;
            const double z = m_zoom > 0 ? m_zoom : 1.0;
            const double range = m_contentHeight - h;
            rv = range > 0 ? (Y - std::max(1.0, m_vGap * z)) / range : 0;
        }
        m_fitPending = false;
    }
    SetScrollRanges(m_contentWidth, m_contentHeight, w, h, rh, rv, hValue, hPageStep, hMax, vPageStep, vMax);
    vValue = Clamp(Nearest(rv * vMax), vMax);
}

void ContinuousViewMode::GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& visible, QSet<quint32>& prefetch,
                                      quint32& currentPage, double& zoom, bool& hOverflow, bool& vOverflow,
                                      bool readValues)
{
    zoom = m_zoom > 0 ? m_zoom : 1.0;
    const QSizeF viewport = m_view->GetViewportSize();
    const double w = viewport.width();
    double h = viewport.height();
    const double V = readValues ? m_view->GetScrollBarValue(Qt::Vertical) : m_view->GetScrollBarPosition(Qt::Vertical);
    const double Hz =
        readValues ? m_view->GetScrollBarValue(Qt::Horizontal) : m_view->GetScrollBarPosition(Qt::Horizontal);
    hOverflow = w < m_contentWidth;
    vOverflow = h < m_contentHeight;
    h = CorrectedHeight(h, hOverflow);
    const double oy = m_contentHeight < h ? std::floor((h - m_contentHeight) * 0.5) : 0;
    const int hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    double rh = hMax ? Hz / hMax : 0.5;
    if (!hOverflow)
        rh = 0.5;
    positions.clear();
    visible.clear();
    prefetch.clear();
    const int count = m_positions.size();
    currentPage = 0;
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

int ContinuousViewMode::VerticalAction(int action)
{
    const int v = m_view->GetScrollBarValue(Qt::Vertical);
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return v + m_vSingleStep;
    case QAbstractSlider::SliderSingleStepSub:
        return v - m_vSingleStep;
    case QAbstractSlider::SliderPageStepAdd:
        return v + m_vPageStep;
    case QAbstractSlider::SliderPageStepSub:
        return v - m_vPageStep;
    case QAbstractSlider::SliderMove:
        return m_view->GetScrollBarPosition(Qt::Vertical);
    default:
        return v;
    }
}

void ContinuousViewMode::GoToPage(quint32 pageNo, int& vValue, int& hValue)
{
    const QSizeF viewport = m_view->GetViewportSize();
    const double z = m_zoom > 0 ? m_zoom : 1.0;
    if (pageNo == 0 || int(pageNo) > m_positions.size())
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
    if (pageNo == 0 || int(pageNo) > m_positions.size())
        return;
    const QSizeF viewport = m_view->GetViewportSize();
    const double z = m_zoom > 0 ? m_zoom : 1.0;
    const QRectF box = m_view->GetPageItem(pageNo)->boundingRect();
    const QPointF pos = m_positions[int(pageNo) - 1];
    vValue = Clamp(Nearest(pos.y() + (point.y() - box.y()) * z - viewport.height() * 0.5),
                   m_view->GetScrollBarMaximum(Qt::Vertical));
    hValue = Clamp(Nearest(pos.x() + (point.x() - box.x()) * z - viewport.width() * 0.5),
                   m_view->GetScrollBarMaximum(Qt::Horizontal));
}

} // namespace KWB
} // namespace Corvanta
