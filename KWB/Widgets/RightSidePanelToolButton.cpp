#include "KWB/Widgets/RightSidePanelToolButton.h"

#include "KWB/Actions/Action.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ActionButtonLink.h"
#include "KWB/Widgets/ImageFile.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/Label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace Corvanta {
namespace KWB {
namespace RightSidePanel {

ToolButton::ToolButton(const QString& imagePath, int imageWidth, int imageHeight, const QString& text, QWidget* parent)
    : QPushButton(QString(), parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    if (imagePath.isEmpty() && text.isEmpty())
        return;
    auto* layout = new QHBoxLayout;
    const int margin = GetUIScaledSize(2);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(GetUIScaledSize(2));
    if (!imagePath.isEmpty()) {
        QString path = imagePath;
        if (path.contains(QLatin1String("%1")))
            path = path.arg(GetUIScaledResourceFormat());
        layout->addWidget(new ImageLabel(path, imageWidth, imageHeight, this), 0, Qt::AlignVCenter);
    }
    if (!text.isEmpty())
        layout->addWidget(new Label(text, this), 0, Qt::AlignVCenter);
    layout->addStretch();
    setLayout(layout);
}

ToolButton::~ToolButton() = default;

QString ToolButton::CurrentBackground() const
{
    if (!isEnabled())
        return QString();
    if (m_hovered && !m_pressed)
        return QString::fromLatin1(hoverImage);
    if (isChecked() || m_pressed)
        return QString::fromLatin1(pressedImage);
    return QString();
}

QSize ToolButton::sizeHint() const
{
    // Without icon and caption there is no layout: an empty button.
    return layout() ? layout()->sizeHint() : QSize(0, 0);
}

void ToolButton::paintEvent(QPaintEvent*)
{
    const QString image = CurrentBackground();
    if (image.isEmpty())
        return;
    QPainter painter(this);
    PaintImageFile(painter, image, true, QRect(0, 0, width(), height()));
}

void ToolButton::enterEvent(QEvent* event)
{
    m_hovered = true;
    QWidget::enterEvent(event);
    update();
}

void ToolButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QWidget::leaveEvent(event);
    update();
}

void ToolButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QPushButton::mousePressEvent(event);
    update();
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QPushButton::mouseReleaseEvent(event);
    update();
}

ModeToolButton::ModeToolButton(const QString& imagePath, int imageWidth, int imageHeight, const QString& text,
                               ModeManager* manager, QWidget* parent)
    : ToolButton(imagePath, imageWidth, imageHeight, text, parent), ModeObjectItem(manager)
{
}

ModeToolButton::~ModeToolButton() = default;

void ModeToolButton::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
}

ActionToolButton::ActionToolButton(Action* action, const QString& imagePath, int imageWidth, int imageHeight,
                                   const QString& text, QWidget* parent)
    : ModeToolButton(imagePath, imageWidth, imageHeight, text, nullptr, parent)
{
    SetAction(action);
}

ActionToolButton::~ActionToolButton() = default;

void ActionToolButton::SetAction(Action* action)
{
    Bind(this, action);
}

void ActionToolButton::SetInteractionMode(const DocumentInteractionMode&, const DocumentInteractionSubMode&) {}

} // namespace RightSidePanel
} // namespace KWB
} // namespace Corvanta
