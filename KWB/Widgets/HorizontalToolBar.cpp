/*
 * Fills one horizontal box layout: each Add call appends at the end, so the order of the calls
 * sets the order of the items. The layout made in the constructor is the one that later calls go
 * to.
 */
#include "KWB/Widgets/HorizontalToolBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace Corvanta {
namespace KWB {

HorizontalToolBar::HorizontalToolBar(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Installing the layout hands it to the widget, which deletes it.
    setLayout(m_layout);
}

HorizontalToolBar::~HorizontalToolBar() = default;

void HorizontalToolBar::AddWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    m_layout->addWidget(widget, stretch, alignment);
}

void HorizontalToolBar::AddSpacing(int size)
{
    m_layout->addSpacing(size);
}

void HorizontalToolBar::AddStretch(int stretch)
{
    m_layout->addStretch(stretch);
}

void HorizontalToolBar::SetSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void HorizontalToolBar::AddSeparator()
{
    auto* separator = new QLabel(this);
    // The height is taken once: a later resize leaves the column as it is, and at height 0 the
    // label stays empty.
    const int columnHeight = height();
    if (columnHeight > 0) {
        QPixmap column(1, columnHeight);
        column.fill(Qt::transparent);
        QPainter painter(&column);
        // The pixmap clips the 3 pixel pen to its single column.
        painter.setPen(QPen(Qt::gray, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(0, 0, 0, columnHeight);
        painter.end();
        separator->setPixmap(column);
    }
    m_layout->addWidget(separator, 0, Qt::Alignment());
}

} // namespace KWB
} // namespace Corvanta
