#include "KWB/Views/BasicDocView.h"

#include "KWB/IReadOnlyDoc.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

BasicDocView::BasicDocView(IReadOnlyDoc* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {}

BasicDocView::~BasicDocView() = default;

quint32 BasicDocView::GetCurrentPageNo() const
{
    return m_doc ? m_doc->GetCurrentPage() : 0;
}

quint32 BasicDocView::GetPageCount() const
{
    return m_doc ? m_doc->GetPageCount() : 0;
}

void BasicDocView::SetZoom(QVariant zoom)
{
    if (zoom.userType() == QMetaType::Double) {
        m_zoom = std::min(MAX_ZOOM, std::max(MIN_ZOOM, zoom.toDouble()));
        m_fittingMode = CustomZoom;
    } else if (zoom.userType() == QMetaType::Int) {
        switch (zoom.toInt()) {
        case 16:
            m_fittingMode = FitWidth;
            break;
        case 15:
            m_fittingMode = FitPage;
            break;
        case 14:
            m_fittingMode = ActualSize;
            m_zoom = 1.0;
            break;
        case 0:
            m_fittingMode = CustomZoom;
            m_zoom = 1.0;
            break;
        default:
            return;
        }
    } else {
        return;
    }
    setFocus();
}

void BasicDocView::GoToPage(quint32 pageNo, bool viewModeChanged)
{
    Q_UNUSED(viewModeChanged);
    if (!m_doc || pageNo == 0 || pageNo > GetPageCount())
        return;
    if (m_doc->GetCurrentPage() == pageNo)
        return;
    m_doc->SetCurrentPage(pageNo);
    emit CurrentPageNoChanged(pageNo);
}

} // namespace KWB
} // namespace Corvanta
