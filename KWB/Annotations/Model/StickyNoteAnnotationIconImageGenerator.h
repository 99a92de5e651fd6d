#pragma once
// The pictures of the sixteen sticky-note icons, tinted in a colour: the
// white parts of a picture take the colour, the black outlines stay black
// and the transparent ground stays transparent (the picture's own alpha).
// A colour with no alpha at all (the "No Color" choice) leaves the picture
// as drawn. GUI thread only (QPixmap).

#include "KWB/Annotations/Model/StickyNoteIconType.h"

#include <QColor>
#include <QPixmap>

namespace Corvanta {
namespace KWB {

class StickyNoteAnnotationIconImageGenerator {
public:
    // Loads the type's picture (Comment's for a value outside 0 to 15).
    StickyNoteAnnotationIconImageGenerator(Annotations::STICKY_NOTE_ICON_TYPE type, const QColor& color);

    QPixmap GetPicture() const { return m_picture; }
    QColor GetColor() const { return m_color; }
    // The loaded picture tinted in the stored colour.
    QPixmap Generate() const;

    static QPixmap GenerateIcon(Annotations::STICKY_NOTE_ICON_TYPE type, QColor color);

private:
    QPixmap m_picture;
    QColor m_color;
};

} // namespace KWB
} // namespace Corvanta
