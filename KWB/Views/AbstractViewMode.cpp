#include "KWB/Views/AbstractViewMode.h"

#include "KWB/DebugLogger.h"
#include "KWB/Util/UIScale.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/BasicPageItem.h"

#include <QAbstractSlider>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

AbstractViewMode::AbstractViewMode(const BasicDocView* view)
    : QObject(const_cast<BasicDocView*>(view)), m_view(view),
      m_pixelsPerPointX(PixelsPerInch() / 72.0), m_pixelsPerPointY(m_pixelsPerPointX)
{
}

quint32 AbstractViewMode::GetColumnsCount() const
{
    const int perRow = m_view->GetPagesPerRow();
    if (perRow == 0)
        return 1;
    if (perRow == 1)
        return m_view->GetPageCount() < 2 ? 1 : 2;
    KWB_LOG << Message("Invalid case: ") << Message(QString::number(perRow));
    return 1;
}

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

int AbstractViewMode::Clamp(int value, int maximum)
{
    return std::max(0, std::min(value, std::max(0, maximum)));
}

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
    double scale = m_view->GetPageItem(1)->scale();
    if (!(scale > 0))
        scale = 1.0;
    sizes.reserve(static_cast<int>(count));
    for (quint32 p = 1; p <= count; ++p)
        sizes.append(m_view->GetPageItem(p)->sceneBoundingRect().size() / scale);
    return sizes;
}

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

void AbstractViewMode::ScrollRatios(double& rh, double& rv) const
{
    const int hMax = m_view->GetScrollBarMaximum(Qt::Horizontal);
    const int vMax = m_view->GetScrollBarMaximum(Qt::Vertical);
    rh = m_view->GetScrollBarValue(Qt::Horizontal) / double(hMax ? hMax : 1);
    rv = m_view->GetScrollBarValue(Qt::Vertical) / double(vMax ? vMax : 1);
}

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

int AbstractViewMode::HorizontalStepAction(int action) const
{
    const int v = m_view->GetScrollBarValue(Qt::Horizontal);
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return v + m_hSingleStep;
    case QAbstractSlider::SliderSingleStepSub:
        return v - m_hSingleStep;
    case QAbstractSlider::SliderPageStepAdd:
        return v + m_hPageStep;
    case QAbstractSlider::SliderPageStepSub:
        return v - m_hPageStep;
    case QAbstractSlider::SliderMove:
        return m_view->GetScrollBarPosition(Qt::Horizontal);
    default:
        return v;
    }
}

} // namespace KWB
} // namespace Corvanta
