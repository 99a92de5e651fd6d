/*
 * Makes a collapsible section, a checkable header button above a content widget, and a group that
 * closes its other sections when one opens. A click on the header leads to SetOpen, which shows or
 * hides the content, refits the section and emits OpenChanged; the group answers by calling
 * SetOpen on the others. These calls nest, so the new state is recorded before it is signalled.
 */
#include "KWB/ToolBox/SubToolBox.h"

#include "KWB/Actions/Action.h"

#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

// Activates a widget's layout, fits the widget to it and lets the parent's
// layout know.
void RefitWidget(QWidget* widget)
{
    if (widget->layout())
        widget->layout()->activate();
    widget->adjustSize();
    widget->updateGeometry();
}

} // namespace

SubToolBoxButton::SubToolBoxButton(const QString& image, int width, int height, const QString& text,
                                   ModeManager* manager, QWidget* parent)
    : PixmapButton(image, width, height, text, manager, parent), m_closedArrow(QString::fromLatin1(closedArrowImage)),
      m_openArrow(QString::fromLatin1(openArrowImage))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SubToolBoxButton::~SubToolBoxButton() = default;

QSize SubToolBoxButton::sizeHint() const
{
    return PixmapButton::sizeHint() + QSize(34, 0);
}

void SubToolBoxButton::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class paints, since a widget can have
        // only one active painter at a time.
        const QPixmap& arrow = isChecked() ? m_openArrow : m_closedArrow;
        if (!arrow.isNull()) {
            QPainter painter(this);
            // Keeps 12 free at the right edge, within the 34 added by sizeHint: a 10 × 10 arrow on
            // a 200 × 30 button goes to (178, 9).
            painter.drawPixmap(width() - 12 - arrow.width(), (height() - arrow.height()) / 2 - 1, arrow);
        }
    }
    PixmapButton::paintEvent(event);
}

SubToolBox::SubToolBox(const QString& image, int width, int height, const QString& text, ModeManager* manager,
                       QWidget* parent, Action* action)
    : QWidget(parent), ModeObjectItem(manager), m_action(action)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_button = new SubToolBoxButton(image, width, height, text, manager, this);
    m_button->setCheckable(true);
    // Set before the connection below, so the initial state does not run SetOpen.
    m_button->setChecked(m_open);
    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_button);
    setLayout(m_layout);
    connect(m_button, &QAbstractButton::toggled, this, &SubToolBox::OnButtonToggled);
}

SubToolBox::~SubToolBox() = default;

void SubToolBox::SetOpen(bool open)
{
    if (open == m_open || !m_content)
        return;
    // Recorded first: setChecked below emits toggled, which comes back here and has to find the
    // state already equal.
    m_open = open;
    m_content->setVisible(open);
    m_button->setChecked(open);
    Refit();
    emit OpenChanged(open);
    if (m_action)
        m_action->trigger();
}

void SubToolBox::SetWidget(QWidget* content)
{
    if (!content)
        return;
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = content;
    // The horizontal policy ignores the size hint, so the content's minimum is set here; a hint of
    // -1 (none given) becomes 0.
    setMinimumWidth(std::max(0, content->minimumSizeHint().width()));
    m_layout->addWidget(content);
    content->setVisible(m_open);
    Refit();
}

QSize SubToolBox::minimumSizeHint() const
{
    // Hidden content takes no room in the layout, so a closed box is as high as its button.
    return QSize(m_content ? std::max(0, m_content->minimumSizeHint().width()) : 0, m_layout->sizeHint().height());
}

void SubToolBox::OnButtonToggled(bool checked)
{
    SetOpen(checked);
}

void SubToolBox::Refit()
{
    RefitWidget(this);
}

SubToolBoxGroup::SubToolBoxGroup(QObject* parent) : QObject(parent) {}

SubToolBoxGroup::~SubToolBoxGroup() = default;

void SubToolBoxGroup::Add(SubToolBox* box)
{
    if (!box)
        return;
    // A newcomer is closed if a box is already open; connecting afterwards keeps that closing from
    // reaching the group.
    if (m_openBox)
        box->SetOpen(false);
    else if (box->IsOpen())
        m_openBox = box;
    m_boxes.append(box);
    connect(box, &SubToolBox::OpenChanged, this, &SubToolBoxGroup::OnSubToolBoxOpenChanged);
}

QList<SubToolBox*> SubToolBoxGroup::GetBoxes() const
{
    QList<SubToolBox*> boxes;
    for (const QPointer<SubToolBox>& box : m_boxes)
        if (box)
            boxes.append(box);
    return boxes;
}

void SubToolBoxGroup::OnSubToolBoxOpenChanged(bool open)
{
    auto* sender = qobject_cast<SubToolBox*>(QObject::sender());
    if (!open) {
        // Only the recorded box closing leaves the group without an open one.
        if (sender == m_openBox)
            m_openBox = nullptr;
        return;
    }
    // Recorded before the others close, so their closing signals do not match it and leave it in
    // place.
    m_openBox = sender;
    const QList<QPointer<SubToolBox>> boxes = m_boxes;
    for (const QPointer<SubToolBox>& box : boxes)
        if (box && box != sender)
            box->SetOpen(false);
}

} // namespace KWB
} // namespace Corvanta
