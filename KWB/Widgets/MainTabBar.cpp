/*
 * Dresses the tabs of a QTabBar with a name label and a close button, and turns clicks into close
 * requests. The plain name lives in the tab data, from which the label's text is rebuilt. A close
 * button's click passes through the signal mapper, which supplies the tab index, to
 * OnButtonClicked. Since the mapper stores plain indexes, insertion, removal and moving must each
 * renumber the buttons whose tabs shifted.
 */
#include "KWB/Widgets/MainTabBar.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalMapper>

namespace Corvanta {
namespace KWB {

MainTabBar::Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignHCenter);
    SetColor(true);
}

MainTabBar::Label::~Label() = default;

void MainTabBar::Label::SetColor(bool current)
{
    const QString sheet = current
                              ? QStringLiteral("QLabel{margin-left: %1px;color: white;font-size: %2px;}")
                              : QStringLiteral("QLabel{margin-left: %1px;color: rgb(128, 128 , 128);font-size: %2px;}");
    setStyleSheet(sheet.arg(GetUIScaledSize(5)).arg(GetUIScaledSize(11)));
}

MainTabBar::CloseButton::CloseButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/MainTabWidget/button.%1").arg(GetUIScaledResourceFormat()), UnderscoreNaming,
                  parent)
{
    setFixedSize(GetUIScaledSize(14), GetUIScaledSize(14));
    // A click must not take the keyboard focus from the widget that has it.
    setFocusPolicy(Qt::NoFocus);
}

MainTabBar::CloseButton::~CloseButton() = default;

MainTabBar::MainTabBar(QWidget* parent) : QTabBar(parent), m_signalMapper(new QSignalMapper(this))
{
    setDrawBase(false);
    // The built-in close buttons stay off because the bar puts its own on the right side of the
    // tabs.
    setTabsClosable(false);
    setDocumentMode(true);
    setExpanding(true);
    setMovable(true);
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &MainTabBar::OnButtonClicked);
    connect(this, &QTabBar::tabMoved, this, &MainTabBar::OnTabMoved);
    SetStyleSheet();
    setUsesScrollButtons(true);
}

MainTabBar::~MainTabBar() = default;

void MainTabBar::SetStyleSheet()
{
    // The arguments fill the markers in numeric order, not in order of appearance: the fifth is
    // the image suffix, and %4 is both the scroller's height and the tab's minimum width.
    setStyleSheet(
        QStringLiteral(
            "QTabBar{background: #e5e5e5;}"
            "QTabBar::scroller{height: %4px;width: %6px;}"
            "QTabBar::tab{background: rgb(200, 200, 200);border: 1px solid transparent;"
            "border-right: %1px solid rgb(160, 160, 160);border-bottom: %1px solid rgb(160, 160, 160);"
            "margin: 0px, 0px, %2px, 0px;min-height: %3px;min-width: %4px;}"
            "QTabBar::tab:hover{background: rgb(192, 192, 192);}"
            "QTabBar::tab:selected{background: rgb(51, 51, 51);border-bottom: 1px solid transparent;}"
            "QToolButton{background: rgb(223, 223, 223);border: 0px solid transparent;"
            "border-bottom: %1px solid rgb(160, 160, 160);}"
            "QToolButton::left-arrow{image: url(\":/Images/MainTabWidget/scroll_left_normal.%5\");}"
            "QToolButton::left-arrow:hover{image: url(\":/Images/MainTabWidget/scroll_left_hover.%5\");}"
            "QToolButton::left-arrow:pressed{image: url(\":/Images/MainTabWidget/scroll_left_down.%5\");}"
            "QToolButton::left-arrow:disabled{image: url(\":/Images/MainTabWidget/scroll_left_disabled.%5\");}"
            "QToolButton::right-arrow{image: url(\":/Images/MainTabWidget/scroll_right_normal.%5\");}"
            "QToolButton::right-arrow:hover{image: url(\":/Images/MainTabWidget/scroll_right_hover.%5\");}"
            "QToolButton::right-arrow:pressed{image: url(\":/Images/MainTabWidget/scroll_right_down.%5\");}"
            "QToolButton::right-arrow:disabled{image: url(\":/Images/MainTabWidget/scroll_right_disabled.%5\");}")
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(2))
            .arg(GetUIScaledSize(22))
            .arg(GetUIScaledSize(22))
            .arg(GetUIScaledResourceFormat())
            .arg(GetUIScaledSize(16)));
}

MainTabBar::Label* MainTabBar::GetLabel(int index) const
{
    // Null for an index out of range or a tab that has not been through TabInserted; callers must
    // check.
    return qobject_cast<Label*>(tabButton(index, QTabBar::LeftSide));
}

MainTabBar::CloseButton* MainTabBar::GetCloseButton(int index) const
{
    return qobject_cast<CloseButton*>(tabButton(index, QTabBar::RightSide));
}

// Makes the close buttons of tabs first to last report their present index. An empty range, as
// after the last tab is removed, does nothing.
void MainTabBar::Remap(int first, int last)
{
    for (int i = first; i <= last && i < count(); ++i)
        if (QWidget* button = tabButton(i, QTabBar::RightSide)) {
            m_signalMapper->removeMappings(button);
            m_signalMapper->setMapping(button, i);
        }
}

void MainTabBar::TabInserted(bool current, int index)
{
    KWB_LOG;
    // Tabs behind the new one have moved up by one: inserting at 1 among three turns old tabs 1
    // and 2 into 2 and 3.
    Remap(index + 1, count() - 1);

    // The name must be read before the text is cleared. A second call for the same tab would find
    // an empty text and lose the name.
    const QString name = tabText(index);
    setTabText(index, QString());
    setTabData(index, name);

    // The label is sized with the extra star when it is put on the tab. It is in no layout, so
    // setting the plain name afterwards keeps that width, and SetClean can add its star without
    // cutting the name.
    auto* label = new Label(name + QStringLiteral(" *"));
    label->SetColor(current);
    auto* close = new CloseButton();
    m_signalMapper->setMapping(close, index);
    connect(close, &QPushButton::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));

    setTabButton(index, QTabBar::LeftSide, label);
    setTabButton(index, QTabBar::RightSide, close);
    label->setText(name);
    QTabBar::tabInserted(index);
}

void MainTabBar::SetClean(int index, bool clean)
{
    Label* label = GetLabel(index);
    if (!label)
        return;
    // Starting from the stored name and not from the label keeps repeated calls from piling up
    // stars.
    QString name = tabData(index).toString();
    if (!clean && !name.startsWith(QLatin1Char('*')))
        name.prepend(QLatin1Char('*'));
    label->setText(name);
}

void MainTabBar::SetTabText(int index, const QString& text)
{
    Label* previous = GetLabel(index);
    if (!previous)
        return;
    // A fresh label, again measured with a star, lets the tab take the width of the new name;
    // changing the old label's text would keep the old width.
    auto* label = new Label(text + QLatin1Char('*'));
    setTabButton(index, QTabBar::LeftSide, label);
    label->setText(text);
    setTabData(index, text);
    // QTabBar only hides a replaced tab button, so the old label is deleted here.
    delete previous;
}

void MainTabBar::tabRemoved(int index)
{
    // The tab is already gone: after removing tab 1 of four, the buttons now at 1 and 2 still
    // report 2 and 3.
    Remap(index, count() - 1);
    QTabBar::tabRemoved(index);
}

void MainTabBar::OnTabMoved(int from, int to)
{
    // Only tabs between the two positions change index: a move from 3 to 1 renumbers 1, 2 and 3.
    Remap(std::min(from, to), std::max(from, to));
}

void MainTabBar::OnButtonClicked(int index)
{
    // The close runs after the click: closing the tab deletes the button
    // whose click is still being handled. The tab is found again by its
    // button, as tabs may have moved meanwhile.
    const QPointer<QWidget> button(tabButton(index, QTabBar::RightSide));
    QMetaObject::invokeMethod(
        this,
        [this, button] {
            // The pointer is null when the button was deleted before this queued call ran; then
            // there is nothing left to close.
            if (!button)
                return;
            for (int i = 0; i < count(); ++i)
                if (tabButton(i, QTabBar::RightSide) == button) {
                    emit tabCloseRequested(i);
                    // The receiver may have removed tabs during the signal, so the loop must not
                    // go on.
                    return;
                }
        },
        Qt::QueuedConnection);
}

void MainTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    QTabBar::mouseReleaseEvent(event);
    if (event->button() == Qt::MiddleButton) {
        const int index = tabAt(event->pos());
        // tabAt gives -1 beside the tabs, where a middle click closes nothing.
        if (index != -1)
            emit tabCloseRequested(index);
    }
}

void MainTabBar::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QTabBar opens its own on the same widget. The
        // background and bottom line come first so that the tabs are drawn over them.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(223, 223, 223));
        QPen pen(QColor(160, 160, 160));
        pen.setWidth(GetUIScaledSize(1));
        painter.setPen(pen);
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    QTabBar::paintEvent(event);
}

} // namespace KWB
} // namespace Corvanta
