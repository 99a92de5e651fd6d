#include "KWB/Views/MainDocView.h"

#include "KWB/Conversion/ConversionSelectionController.h"

namespace Corvanta {
namespace KWB {

MainDocView::MainDocView(IReadOnlyDoc* doc, QWidget* parent)
    : BasicDocView(doc, nullptr, MainView, nullptr, parent, 0), m_selectionController(new ConversionSelectionController(this))
{
}

MainDocView::~MainDocView() = default;

void MainDocView::SetViewMode(ViewMode viewMode)
{
    m_viewMode = viewMode;
}

} // namespace KWB
} // namespace Corvanta
