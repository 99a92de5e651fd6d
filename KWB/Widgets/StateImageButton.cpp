#include "KWB/Widgets/StateImageButton.h"

#include "KWB/Widgets/ImageFile.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace Corvanta {
namespace KWB {

const char* const kUnderscoreStateSuffixes[5] = {"_normal", "_down", "_hover", "_disabled", "_focus"};
const char* const kHyphenStateSuffixes[5] = {"-Normal", "-Pressed", "-Hover", "-Disabled", "-Focus"};

StateImagePaths StateImagePaths::Derive(const QString& imageName, bool hyphenNaming)
{
    StateImagePaths paths;
    if (imageName.isEmpty())
        return paths;
    const QFileInfo info(imageName);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString ending = QLatin1Char('.') + info.suffix();
    const char* const* suffixes = hyphenNaming ? kHyphenStateSuffixes : kUnderscoreStateSuffixes;
    QString* targets[5] = {&paths.normal, &paths.pressed, &paths.hover, &paths.disabled, &paths.focus};
    for (int state = 0; state < 5; ++state)
        *targets[state] = stem + QLatin1String(suffixes[state]) + ending;
    paths.svg = IsSvgSuffix(info.suffix());
    return paths;
}

StateImageButton::StateImageButton(const QString& imageName, bool hyphenNaming, const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_images(StateImagePaths::Derive(imageName, hyphenNaming))
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

StateImageButton::~StateImageButton() = default;

const QString& StateImageButton::CurrentStateImage() const
{
    if (!isEnabled())
        return m_images.disabled;
    if (m_hovered && !m_pressed)
        return m_images.hover;
    if (isChecked() || m_pressed)
        return m_images.pressed;
    if (hasFocus())
        return m_images.focus;
    return m_images.normal;
}

void StateImageButton::PaintFace(QPainter& painter, const QRect& rect) const
{
    PaintImageFile(painter, CurrentStateImage(), m_images.svg, rect);
}

void StateImageButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const bool opensMenu = menu() && event->button() == Qt::LeftButton;
    // A menu runs its own event loop; what it triggers may delete the button.
    const QPointer<StateImageButton> alive(this);
    QPushButton::mousePressEvent(event);
    if (!alive)
        return;
    update();
    if (opensMenu) {
        m_hovered = false;
        m_pressed = false;
        update();
    }
}

void StateImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    const QPointer<StateImageButton> alive(this);
    QPushButton::mouseReleaseEvent(event); // emits the click signals
    if (alive)
        update();
}

void StateImageButton::enterEvent(QEvent* event)
{
    m_hovered = true;
    QPushButton::enterEvent(event);
    update();
}

void StateImageButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QPushButton::leaveEvent(event);
    update();
}

} // namespace KWB
} // namespace Corvanta
