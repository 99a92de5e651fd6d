#include "KWB/Widgets/StatusBar.h"

#include "KWB/Util/Model/UIScale.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), m_container(new QWidget(this))
{
    auto* layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(GetUIScaledSize(kFooterToolBarHeight));
    setSizeGripEnabled(false);
}

StatusBar::~StatusBar() = default;

void StatusBar::setWidget(QWidget* widget)
{
    m_container->layout()->addWidget(widget);
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::red);
}

void StatusBar::resizeEvent(QResizeEvent* event)
{
    m_container->resize(event->size());
    QStatusBar::resizeEvent(event);
}

} // namespace KWB
} // namespace Corvanta
