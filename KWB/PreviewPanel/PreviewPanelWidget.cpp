#include "KWB/PreviewPanel/PreviewPanelWidget.h"

#include <QResizeEvent>

namespace Corvanta {
namespace KWB {

PreviewPanelWidget::PreviewPanelWidget(ModeManager* modeManager, QWidget* parent) : DockWidget(modeManager, parent)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    setWidget(new QWidget(this));
}

PreviewPanelWidget::~PreviewPanelWidget() = default;

void PreviewPanelWidget::DocumentChange(MainDocView*, MainDocView*) {}

void PreviewPanelWidget::resizeEvent(QResizeEvent* event)
{
    m_actualSize = event->size();
    DockWidget::resizeEvent(event);
}

} // namespace KWB
} // namespace Corvanta
