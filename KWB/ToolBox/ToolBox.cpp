#include "KWB/ToolBox/ToolBox.h"

#include "KWB/ToolBox/ToolBoxScrollArea.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

ToolBoxButton::ToolBoxButton(QWidget* parent)
    : QAbstractButton(parent), m_left(QString::fromLatin1(leftImage)), m_stretch(QString::fromLatin1(stretchImage)),
      m_right(QString::fromLatin1(rightImage)), m_openArrow(QString::fromLatin1(openArrowImage)),
      m_closedArrow(QString::fromLatin1(closedArrowImage))
{
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(m_stretch.height());
}

ToolBoxButton::~ToolBoxButton() = default;

void ToolBoxButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QSize ToolBoxButton::sizeHint() const
{
    QSize iconSize(8, 8);
    if (!icon().isNull()) {
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, parentWidget());
        iconSize += QSize(side + 2, side);
    }
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text()) + QSize(0, 8);
    const QSize total(iconSize.width() + textSize.width(), std::max(iconSize.height(), textSize.height()));
    return total.expandedTo(QApplication::globalStrut());
}

QSize ToolBoxButton::minimumSizeHint() const
{
    if (icon().isNull())
        return QSize();
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, parentWidget());
    return QSize(side + 8, side + 8);
}

void ToolBoxButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_stretch.isNull())
        painter.drawTiledPixmap(QRect(0, 0, width(), height()), m_stretch, QPoint(0, 0));
    painter.drawPixmap(0, 0, m_left);
    painter.drawPixmap(width() - 1, 0, m_right);
    QFont font;
    font.setWeight(75);
    painter.setFont(font);
    const QPixmap& arrow = m_selected ? m_openArrow : m_closedArrow;
    painter.drawPixmap(3, (height() - arrow.height()) / 2, arrow);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPoint(22, 18), text());
}

ToolBox::ToolBox(ModeManager* manager, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags), ModeObjectItem(manager)
{
    m_spacer = new QWidget(this);
    m_spacer->setMinimumHeight(0);
    m_spacer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_spacer, 0);
    setBackgroundRole(QPalette::Button);
}

ToolBox::~ToolBox()
{
    // The page widgets are deleted with their scroll areas after this body
    // has run; their destroyed() must not reach a tool box that is gone.
    for (Page* page : m_pages)
        disconnect(page->widget, &QObject::destroyed, this, &ToolBox::WidgetDestroyed);
    qDeleteAll(m_pages);
}

int ToolBox::InsertItem(int index, QWidget* widget, const QIcon& icon, const QString& text)
{
    if (!widget)
        return -1;
    connect(widget, &QObject::destroyed, this, &ToolBox::WidgetDestroyed);

    auto* page = new Page;
    page->widget = widget;
    page->button = new ToolBoxButton(this);
    connect(page->button, &QAbstractButton::clicked, this, &ToolBox::ButtonClicked);
    page->scrollArea = new ToolBoxScrollArea(this);
    page->scrollArea->SetWidget(widget);
    page->scrollArea->hide();
    setMinimumWidth(1 + std::max(minimumWidth(), page->scrollArea->minimumSizeHint().width()));
    page->button->setText(text);
    page->button->setIcon(icon);

    int result;
    if (index >= 0 && index < m_pages.size()) {
        m_pages.insert(index, page);
        Relayout();
        result = index;
        if (m_current) {
            // The open page moved down: it stays open and current at its new
            // index, whatever the policy.
            const int currentIndex = IndexOfPage(m_current);
            if (currentIndex >= index) {
                m_current = nullptr;
                SetCurrentIndex(currentIndex);
            }
        }
    } else {
        result = m_pages.size();
        m_pages.append(page);
        m_layout->removeWidget(m_spacer);
        m_layout->addWidget(page->button, 1);
        m_layout->addWidget(page->scrollArea, 1);
        m_layout->addWidget(m_spacer, 0);
        if (result == 0 && !m_activeItemPolicy)
            SetCurrentIndex(0);
    }
    page->button->show();
    UpdateTabs();
    itemInserted(result);
    return result;
}

void ToolBox::Relayout()
{
    delete m_layout;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 0, 0, 0);
    m_layout->setSpacing(0);
    for (Page* page : m_pages) {
        m_layout->addWidget(page->button, 1);
        m_layout->addWidget(page->scrollArea, 1);
    }
    m_layout->addWidget(m_spacer, 0);
}

void ToolBox::RemoveItem(int index)
{
    Page* page = GetPage(index);
    if (!page)
        return;
    QWidget* widget = page->widget;
    disconnect(widget, &QObject::destroyed, this, &ToolBox::WidgetDestroyed);
    widget->setParent(this);
    WidgetDestroyed(widget);
    itemRemoved(index);
}

void ToolBox::WidgetDestroyed(QObject* object)
{
    Page* page = nullptr;
    for (Page* candidate : m_pages)
        if (candidate->widget == object)
            page = candidate;
    if (!page)
        return;
    m_layout->removeWidget(page->scrollArea);
    m_layout->removeWidget(page->button);
    page->scrollArea->deleteLater();
    delete page->button;
    const bool wasCurrent = page == m_current;
    m_pages.removeOne(page);
    delete page;
    if (m_pages.isEmpty()) {
        m_current = nullptr;
        emit CurrentChanged(-1);
    } else if (wasCurrent) {
        m_current = nullptr;
        SetCurrentIndex(0);
    }
}

int ToolBox::IndexOfPage(const Page* page) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i) == page)
            return i;
    return -1;
}

int ToolBox::IndexOf(QWidget* widget) const
{
    return widget ? IndexOfPage(GetPage(widget)) : -1;
}

QWidget* ToolBox::Widget(int index) const
{
    const Page* page = GetPage(index);
    return page ? page->widget : nullptr;
}

int ToolBox::CurrentIndex() const
{
    return m_current ? IndexOfPage(m_current) : -1;
}

QWidget* ToolBox::CurrentWidget() const
{
    return m_current ? m_current->widget : nullptr;
}

ToolBox::Page* ToolBox::GetPage(QWidget* widget) const
{
    for (Page* page : m_pages)
        if (page->widget == widget)
            return page;
    return nullptr;
}

ToolBox::Page* ToolBox::GetPage(int index)
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

const ToolBox::Page* ToolBox::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

void ToolBox::SetCurrentIndex(int index)
{
    Page* page = GetPage(index);
    if (page && page != m_current) {
        page->button->setSelected(true);
        if (m_current) {
            m_current->scrollArea->hide();
            m_current->button->setSelected(false);
        }
        m_current = page;
        m_current->scrollArea->show();
        UpdateTabs();
        emit CurrentChanged(index);
        return;
    }
    if (!m_activeItemPolicy || !page || page != m_current)
        return;
    page->scrollArea->hide();
    page->button->setSelected(false);
    m_current = nullptr;
    m_spacer->show();
    emit ToolBoxPanelCollapsed(index);
}

void ToolBox::ButtonClicked()
{
    auto* button = qobject_cast<ToolBoxButton*>(sender());
    QWidget* widget = nullptr;
    for (Page* page : m_pages)
        if (page->button == button)
            widget = page->widget;
    SetCurrentIndex(IndexOf(widget));
}

void ToolBox::SetItemEnabled(int index, bool enabled)
{
    Page* page = GetPage(index);
    if (!page)
        return;
    page->button->setEnabled(enabled);
    if (enabled || page != m_current)
        return;
    // Look alternately below and above for the nearest enabled page.
    int found = -1;
    for (int distance = 1; found < 0; ++distance) {
        const int below = index + distance;
        const int above = index - distance;
        if (below >= m_pages.size() && above < 0)
            break;
        if (below < m_pages.size() && m_pages.at(below)->button->isEnabled())
            found = below;
        else if (above >= 0 && m_pages.at(above)->button->isEnabled())
            found = above;
    }
    SetCurrentIndex(found >= 0 ? found : index);
}

bool ToolBox::IsItemEnabled(int index) const
{
    const Page* page = GetPage(index);
    return page && page->button->isEnabled();
}

void ToolBox::SetItemText(int index, const QString& text)
{
    if (Page* page = GetPage(index))
        page->button->setText(text);
}

void ToolBox::SetItemIcon(int index, const QIcon& icon)
{
    if (Page* page = GetPage(index))
        page->button->setIcon(icon);
}

void ToolBox::SetItemToolTip(int index, const QString& toolTip)
{
    if (Page* page = GetPage(index))
        page->button->setToolTip(toolTip);
}

QString ToolBox::ItemText(int index) const
{
    const Page* page = GetPage(index);
    return page ? page->button->text() : QString();
}

QIcon ToolBox::ItemIcon(int index) const
{
    const Page* page = GetPage(index);
    return page ? page->button->icon() : QIcon();
}

QString ToolBox::ItemToolTip(int index) const
{
    const Page* page = GetPage(index);
    return page ? page->button->toolTip() : QString();
}

void ToolBox::UpdateTabs()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        ToolBoxButton* button = m_pages.at(i)->button;
        if (i > 0 && m_pages.at(i - 1) == m_current) {
            QWidget* widget = m_pages.at(i)->widget;
            QPalette palette = button->palette();
            palette.setColor(button->backgroundRole(), widget->palette().color(widget->backgroundRole()));
            button->setPalette(palette);
            button->update();
        } else if (button->backgroundRole() != QPalette::Window) {
            button->setBackgroundRole(QPalette::Window);
            button->update();
        }
    }
}

void ToolBox::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

void ToolBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#B3B3B3")));
    painter.setPen(QPen(QColor(8, 8, 8), 1, Qt::SolidLine));
    painter.drawLine(0, 0, 0, height());
}

void ToolBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        UpdateTabs();
    QFrame::changeEvent(event);
}

void ToolBox::itemInserted(int) {}

void ToolBox::itemRemoved(int) {}

} // namespace KWB
} // namespace Corvanta
