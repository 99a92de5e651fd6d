#include "KWB/Widgets/RightSideWidget.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/PushButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

RightSideWidgetGroupBox::RightSideWidgetGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(
        QStringLiteral(
            "QGroupBox{font-size: %1px;background-color: rgb(235, 235, 235);border: %2px solid rgb(192, 192 "
            ",192);margin-top: %3px; /* leave space at the top for the title */border-radius: "
            "%4px;}QGroupBox::title{subcontrol-origin: margin;subcontrol-position: top left;left: %5px;}")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(8))
            .arg(GetUIScaledSize(2))
            .arg(GetUIScaledSize(10)));
}

RightSideWidgetGroupBox::~RightSideWidgetGroupBox() = default;

RightSideWidget::RightSideWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_mainLayout(new QVBoxLayout)
{
    setMinimumSize(GetUIScaledSize(10), GetUIScaledSize(10));
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
}

RightSideWidget::~RightSideWidget()
{
    // Never installed when FinishLayout was not called.
    if (m_mainLayout && m_mainLayout->parent() == nullptr)
        delete m_mainLayout;
}

void RightSideWidget::FinishLayout(PushButton* first, PushButton* second)
{
    auto* row = new QHBoxLayout;
    const int gap = GetUIScaledSize(10);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);
    row->addStretch(0);
    if (first)
        row->addWidget(first, 0);
    if (second)
        row->addWidget(second, 0);
    m_mainLayout->addLayout(row);
    m_mainLayout->addStretch(0);
    m_mainLayout->setStretch(0, 1000000000);
    m_mainLayout->setStretch(1, 0);
    m_mainLayout->setStretch(2, 1);
    setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding, QSizePolicy::DefaultType));
    setLayout(m_mainLayout);
}

void RightSideWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), QColor(223, 223, 223, 255));
}

} // namespace KWB
} // namespace Corvanta
