#include "KWB/Widgets/ProgressWidgets.h"

#include "KWB/Util/Model/UIScale.h"

#include <QTimer>

namespace Corvanta {
namespace KWB {
namespace Progress {

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent, Qt::WindowFlags())
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(QStringLiteral("QLabel{color: white;font-size:%1px;}").arg(GetUIScaledSize(11)));
}

ProgressLabel::ProgressLabel(QWidget* parent) : Label(QString(), parent)
{
    setText(QStringLiteral("0%"));
    setAlignment(Qt::AlignTop);
}

void ProgressLabel::SetValue(int value)
{
    const qint64 range = qint64(m_maximum) - qint64(m_minimum);
    if (range == 0)
        return;
    setText(QString::number(qint64(value) * 100 / range) + QLatin1Char('%'));
}

void ProgressLabel::SetRange(int minValue, int maxValue)
{
    m_minimum = minValue;
    m_maximum = maxValue;
}

void ProgressLabel::SetInitialValue(int value)
{
    setText(QString::number(value) + QLatin1Char('%'));
}

AnimatedDotsLabel::AnimatedDotsLabel(const QString& message, QWidget* parent)
    : Label(QString(), parent), m_message(message), m_timer(new QTimer(this))
{
    m_timer->setInterval(250);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &AnimatedDotsLabel::OnTimer);
}

void AnimatedDotsLabel::SetText(const QString& message)
{
    QString stored = message;
    while (stored.endsWith(QLatin1Char('.')))
        stored.chop(1);
    m_message = stored;
}

void AnimatedDotsLabel::StartAnimation()
{
    m_timer->start();
}

void AnimatedDotsLabel::StopAnimation()
{
    m_timer->stop();
    m_dots = 0;
}

void AnimatedDotsLabel::OnTimer()
{
    m_dots = (m_dots + 1) % 6;
    if (m_dots == 0)
        setText(m_message);
    else
        setText(m_message + QLatin1Char(' ') + QString(m_dots, QLatin1Char('.')));
}

StandardButton::StandardButton(const QString& text, QWidget* parent)
    : PushButton(QStringLiteral(":/Images/Dialog/StandardButton.svg"), HyphenNaming, text, GetUIScaledSize(11), parent)
{
    setFixedSize(GetUIScaledSize(100), GetUIScaledSize(26));
    setFocusPolicy(Qt::NoFocus);
}

CloseButton::CloseButton(QWidget* parent)
    : ImageButton(QStringLiteral(":/Images/MainTabWidget/close.%1").arg(GetUIScaledResourceFormat()), UnderscoreNaming,
                  parent)
{
    setFixedSize(GetUIScaledSize(14), GetUIScaledSize(14));
    setFocusPolicy(Qt::NoFocus);
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setAlignment(Qt::AlignCenter);
    setFixedSize(GetUIScaledSize(300), GetUIScaledSize(10));
    setStyleSheet(QStringLiteral("QProgressBar{border: %1px solid gray;border-radius: %1px;color: black;}"
                                 "QProgressBar::chunk{background-color: rgb(0, 164, 212);}")
                      .arg(GetUIScaledSize(1)));
}

QString ProgressBar::text() const
{
    return m_text + QProgressBar::text();
}

} // namespace Progress
} // namespace KWB
} // namespace Corvanta
