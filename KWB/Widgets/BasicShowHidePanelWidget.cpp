#include "KWB/Widgets/BasicShowHidePanelWidget.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/Label.h"

#include <QHBoxLayout>

namespace Corvanta {
namespace KWB {

BasicShowHidePanelWidget::CollapseButton::CollapseButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/PreviewPanel/button_left.%1").arg(GetUIScaledResourceFormat()),
                  UnderscoreNaming, parent)
{
    setFixedSize(GetUIScaledSize(28), GetUIScaledSize(21));
    setFocusPolicy(Qt::NoFocus);
}

BasicShowHidePanelWidget::MenuButton::MenuButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/PreviewPanel/menu_24x24.%1").arg(GetUIScaledResourceFormat()),
                  UnderscoreNaming, parent)
{
    setFixedSize(GetUIScaledSize(24), GetUIScaledSize(24));
    setFocusPolicy(Qt::NoFocus);
}

BasicShowHidePanelWidget::BasicShowHidePanelWidget(const QString& title, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), m_title(new Label(title, this)), m_collapseButton(new CollapseButton(this))
{
    auto* layout = new QHBoxLayout;
    const int margin = GetUIScaledSize(1);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (alignment == Qt::AlignLeft) {
        layout->addWidget(m_collapseButton, 0, Qt::AlignLeft);
        layout->addWidget(m_title, 0, Qt::AlignRight);
    } else {
        layout->addWidget(m_title, 0, Qt::AlignLeft);
        layout->addWidget(m_collapseButton, 0, Qt::AlignRight);
    }
    setLayout(layout);
    setSizePolicy(QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum, QSizePolicy::DefaultType));
}

BasicShowHidePanelWidget::~BasicShowHidePanelWidget() = default;

} // namespace KWB
} // namespace Corvanta
