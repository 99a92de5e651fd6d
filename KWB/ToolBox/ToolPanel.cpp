/*
 * Builds a vertical column of tools and keeps the panel's size in step with them. Buttons, boxes
 * and other widgets all end in AddTool, which appends them to the column and makes the panel watch
 * their events; separators go straight into the column and are not watched. A watched tool that
 * changes height comes back through eventFilter, which re-fits the panel.
 */
#include "KWB/ToolBox/ToolPanel.h"

#include "KWB/ToolBox/SubToolBox.h"
#include "KWB/Widgets/ActionPixmapButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

ToolPanel::ToolPanel(ModeManager* manager, QWidget* parent)
    : QWidget(parent), ModeObjectItem(manager), m_group(new SubToolBoxGroup(this))
{
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_itemsLayout = new QVBoxLayout;
    m_itemsLayout->setContentsMargins(10, 5, 10, 18);
    m_itemsLayout->setSpacing(0);
    // The column has stretch factor 0 and the space after it 1, so in a panel taller than its
    // tools they stay together at the top.
    outer->addLayout(m_itemsLayout, 0);
    outer->addStretch(1);
    setLayout(outer);
}

ToolPanel::~ToolPanel() = default;

PixmapButton* ToolPanel::AddPixmapButton(const QString& image, int width, int height, const QString& text)
{
    auto* button = new PixmapButton(image, width, height, text, GetModeManager(), this);
    AddTool(button);
    return button;
}

ActionPixmapButton* ToolPanel::AddActionPixmapButton(Action* action, const QString& image, int width, int height,
                                                     const QString& text)
{
    auto* button = new ActionPixmapButton(action, image, width, height, text, this);
    AddTool(button);
    return button;
}

SubToolBox* ToolPanel::AddSubToolBox(const QString& image, int width, int height, const QString& text, QWidget* content)
{
    auto* box = new SubToolBox(image, width, height, text, GetModeManager(), this, nullptr);
    // The content goes in before the box joins the group and the column, so both get a filled box.
    box->SetWidget(content);
    m_group->Add(box);
    AddTool(box);
    return box;
}

void ToolPanel::AddWidget(QWidget* widget)
{
    if (widget)
        AddTool(widget);
}

void ToolPanel::AddSeparator()
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(QColor(QStringLiteral("#b9b9b9")));
    auto* line = new QLabel(this);
    line->setPixmap(QPixmap::fromImage(pixel));
    line->setFixedHeight(1);
    // The label scales its single pixel to the width the row gives it, so the line follows the
    // panel without being drawn again.
    line->setScaledContents(true);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(3);
    row->addWidget(line);
    row->addSpacing(3);
    m_itemsLayout->addSpacing(19);
    m_itemsLayout->addLayout(row, 0);
    m_itemsLayout->addSpacing(1);
}

void ToolPanel::AddTool(QWidget* tool)
{
    // Two tools of heights 40 and 30 make a column of 5 + 12 + 40 + 12 + 30 + 18 = 117 pixels.
    tool->installEventFilter(this);
    m_itemsLayout->addSpacing(12);
    m_itemsLayout->addWidget(tool, 0);
}

bool ToolPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a change of a tool's height re-fits the panel: a width that the
    // panel's own layout gives its tools must not shrink the panel to its
    // size hint, in which sub tool boxes (whose width is ignored) count
    // with no width at all.
    if (event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().height() != static_cast<QResizeEvent*>(event)->size().height()) {
        // The layout is recalculated first because adjustSize takes its size from it. A tool going
        // from 100 x 40 to 100 x 160 gets here, one going to 120 x 40 does not.
        layout()->activate();
        adjustSize();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace KWB
} // namespace Corvanta
