#include "KWB/BubbleHintController.h"

#include "KWB/MainWindow.h"

#include <QTimer>

namespace Corvanta {
namespace KWB {

BubbleHintController::BubbleHintController(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &BubbleHintController::HideBubble);
}

BubbleHintController::~BubbleHintController() = default;

MainWindow* BubbleHintController::GetMainWindow() const
{
    return qobject_cast<MainWindow*>(parent());
}

void BubbleHintController::AddBubble(BubbleHintDialog* bubble)
{
    m_bubbles.append(bubble);
}

QPoint BubbleHintController::CalculateBubblePosition(BubbleHintDialog::BubbleMeaning meaning) const
{
    const MainWindow* window = GetMainWindow();
    return window ? window->CalculateBubblesPosition(meaning) : QPoint();
}

void BubbleHintController::ShowBubble(BubbleHintDialog::BubbleMeaning meaning)
{
    if (!m_visible)
        return;
    const int index = int(meaning);
    if (index < 0 || index >= m_bubbles.size() || !m_bubbles.at(index))
        return;
    if (IsSomeBubbleActive() && m_active < m_bubbles.size() && m_bubbles.at(m_active) &&
        m_bubbles.at(m_active)->isVisible())
        m_bubbles.at(m_active)->hide();
    BubbleHintDialog* bubble = m_bubbles.at(index);
    QPoint corner = CalculateBubblePosition(meaning);
    if (meaning != BubbleHintDialog::Step1OpenFile)
        corner.rx() -= bubble->width() / 2;
    bubble->setGeometry(QRect(corner, bubble->size()));
    bubble->show();
    bubble->raise();
    m_active = index;
    m_timer->start(kHideAfterMs);
}

void BubbleHintController::HideBubble()
{
    if (IsSomeBubbleActive()) {
        if (m_active == BubbleHintDialog::Step3Convert)
            SetBubblesVisibility(false);
        if (m_active < m_bubbles.size() && m_bubbles.at(m_active))
            m_bubbles.at(m_active)->hide();
        m_active = kNoBubble;
    }
    if (m_timer->isActive())
        m_timer->stop();
}

void BubbleHintController::SetBubblesVisibility(bool visible)
{
    m_visible = visible;
    if (MainWindow* window = GetMainWindow())
        window->SetHintFlag(visible);
}

} // namespace KWB
} // namespace Corvanta
