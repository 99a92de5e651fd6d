#pragma once
// The tinting of the file-attachment and sound icons: every pixel of the
// picture multiplied by the colour (white takes the colour, black stays
// black), then given the picture's own alpha again, so the transparent
// ground stays transparent. GUI thread only (QPixmap).

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The picture at the resource path, read once per path (null when there is
// none; an empty path is no picture).
QPixmap LoadIconPicture(const QString& resourcePath);
// The tinted copy; a null picture stays null.
QPixmap TintIcon(const QPixmap& picture, const QColor& color);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
