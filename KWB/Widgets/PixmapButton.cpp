/*
 * Paints a tool button as a state image in a fixed box with optional text to its right. Both
 * constructors go through SetUp, which fixes the size policy and derives the image paths; sizeHint
 * and paintEvent then share HasText and the same spacing, so the text drawn fits the space asked
 * for.
 */
#include "KWB/Widgets/PixmapButton.h"

#include "KWB/Util/Model/UIScale.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Corvanta {
namespace KWB {

PixmapButton::PixmapButton(const QString& imageName, int width, int height, ModeManager* manager, QWidget* parent)
    : StateImageButton(QString(), false, QString(), parent), ModeObjectItem(manager), m_imageWidth(width),
      m_imageHeight(height), m_textSpacing(GetUIScaledSize(5)), m_textGiven(false)
{
    setFocusPolicy(Qt::NoFocus);
    SetUp(imageName);
}

PixmapButton::PixmapButton(const QString& imageName, int width, int height, const QString& text, ModeManager* manager,
                           QWidget* parent)
    : StateImageButton(QString(), false, text, parent), ModeObjectItem(manager), m_imageWidth(width),
      m_imageHeight(height), m_textSpacing(GetUIScaledSize(5)), m_textGiven(true)
{
    SetUp(imageName);
}

PixmapButton::~PixmapButton()
{
    ReleaseStateImages();
}

void PixmapButton::SetUp(const QString& imageName)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed, QSizePolicy::DefaultType));
    LoadPixmaps(imageName);
}

void PixmapButton::LoadPixmaps(const QString& imageName)
{
    if (imageName.isEmpty())
        return;
    SetStateImages(StateImagePaths::Derive(imageName, false));
}

// Null and empty differ here: setting "" later counts as a text and widens the hint by the
// spacing, while a null text does not.
bool PixmapButton::HasText() const
{
    return m_textGiven || !text().isNull();
}

QSize PixmapButton::sizeHint() const
{
    // A box of 24 by 24 with spacing 5 and a text 30 wide gives 59 by 24.
    int width = m_imageWidth;
    if (HasText())
        width += m_textSpacing + fontMetrics().horizontalAdvance(text());
    return QSize(width, m_imageHeight);
}

void PixmapButton::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
}

void PixmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFace(painter, QRect(0, 0, m_imageWidth, m_imageHeight));
    if (!HasText())
        return;
    // drawText takes the baseline, not the top. With a box 24 high and a capital 9 high, (24 + 9)
    // / 2 is 16.5, cut to 16, so the capital spans about 7 to 16.
    const qreal capital = QFontMetricsF(font()).boundingRect(QLatin1Char('M')).height();
    const int y = static_cast<int>((m_imageHeight + capital) / 2.0);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // This overload draws an "&" as it stands, without turning it into a mnemonic underline, and
    // sizeHint measures it the same way.
    painter.drawText(QPoint(m_imageWidth + m_textSpacing, y), text());
}

} // namespace KWB
} // namespace Corvanta
