#pragma once
// The sixteen icons of a sticky note, with their PDF names (/Name), the
// pictures under ":/Images/Annotations/StickyNote/icons/" and the texts of
// the properties dialog's icon list.

#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {
namespace Annotations {

enum STICKY_NOTE_ICON_TYPE : quint32 {
    Comment = 0,
    Key = 1,
    Note = 2,
    Help = 3,
    NewParagraph = 4,
    Paragraph = 5,
    Insert = 6,
    Check = 7,
    CircleIcon = 8, // "Circle" (the name Circle is a line ending)
    Cross = 9,
    CrossHairs = 10,
    RightArrow = 11,
    RightPointer = 12,
    Star = 13,
    UpArrow = 14,
    UpLeftArrow = 15,
};

constexpr quint32 kStickyNoteIconCount = 16;

// The PDF name of a type (0 to 15); null for any other value.
const char* StickyNoteIconPdfName(STICKY_NOTE_ICON_TYPE type);
// The file name of the type's picture; "comment.png" outside 0 to 15.
const char* StickyNoteIconFile(STICKY_NOTE_ICON_TYPE type);
// The icon list's text (not translated); empty outside 0 to 15.
QString StickyNoteIconText(STICKY_NOTE_ICON_TYPE type);
// The type named exactly (byte for byte) by `name`; Comment for any other.
STICKY_NOTE_ICON_TYPE StickyNoteIconFromPdfName(const std::string& name);

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::Annotations::STICKY_NOTE_ICON_TYPE)
