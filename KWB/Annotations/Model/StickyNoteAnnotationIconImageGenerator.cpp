/*
 * Holds the table of sticky-note icons with its lookups, and produces tinted pictures from it. A
 * generator's constructor fetches the icon's picture from a cache shared by all generators, and
 * Generate tints a copy of it, so one generator can be used repeatedly. GenerateIcon does both
 * steps in one call.
 */
#include "KWB/Annotations/Model/StickyNoteAnnotationIconImageGenerator.h"

#include <QImage>
#include <QPainter>

namespace Corvanta {
namespace KWB {
namespace Annotations {

namespace {

struct IconEntry {
    const char* pdfName;
    const char* file;
    const char* text;
};

// Indexed by the enum value, so the order must match STICKY_NOTE_ICON_TYPE. The three names of a
// row can differ: value 7 is "Check" in the PDF, "checkmark.png" on disk and "Check Mark" in the
// list.
const IconEntry kIcons[kStickyNoteIconCount] = {
    {"Comment", "comment.png", "Comment"},
    {"Key", "key.png", "Key"},
    {"Note", "textNote.png", "Note"},
    {"Help", "help.png", "Help"},
    {"NewParagraph", "newParagraph.png", "New Paragraph"},
    {"Paragraph", "paragraph.png", "Paragraph"},
    {"Insert", "insertText.png", "Insert"},
    {"Check", "checkmark.png", "Check Mark"},
    {"Circle", "circle.png", "Circle"},
    {"Cross", "cross.png", "Cross"},
    {"CrossHairs", "crosshairs.png", "Cross Hair"},
    {"RightArrow", "rightArrow.png", "Right Arrow"},
    {"RightPointer", "rightPointer.png", "Right Pointer"},
    {"Star", "star.png", "Star"},
    {"UpArrow", "upArrow.png", "Up Arrow"},
    {"UpLeftArrow", "upLeftArrow.png", "Up-Left Arrow"},
};

} // namespace

const char* StickyNoteIconPdfName(STICKY_NOTE_ICON_TYPE type)
{
    // The enum is unsigned, so this one comparison covers both ends of the range.
    return type < kStickyNoteIconCount ? kIcons[type].pdfName : nullptr;
}

const char* StickyNoteIconFile(STICKY_NOTE_ICON_TYPE type)
{
    return kIcons[type < kStickyNoteIconCount ? type : Comment].file;
}

QString StickyNoteIconText(STICKY_NOTE_ICON_TYPE type)
{
    return type < kStickyNoteIconCount ? QString::fromLatin1(kIcons[type].text) : QString();
}

STICKY_NOTE_ICON_TYPE StickyNoteIconFromPdfName(const std::string& name)
{
    for (quint32 i = 0; i < kStickyNoteIconCount; ++i)
        if (name == kIcons[i].pdfName)
            return STICKY_NOTE_ICON_TYPE(i);
    return Comment;
}

} // namespace Annotations

StickyNoteAnnotationIconImageGenerator::StickyNoteAnnotationIconImageGenerator(Annotations::STICKY_NOTE_ICON_TYPE type,
                                                                               const QColor& color)
    : m_color(color)
{
    // Each picture is read from the resources once (GUI thread only): a
    // page of many notes makes one generator per note.
    // Images, not pixmaps: they may outlive the application object.
    static QImage pictures[Annotations::kStickyNoteIconCount];
    const quint32 index = type < Annotations::kStickyNoteIconCount ? quint32(type) : quint32(Annotations::Comment);
    // A failed load leaves the entry null, so the next generator of that type tries again.
    if (pictures[index].isNull())
        pictures[index].load(QStringLiteral(":/Images/Annotations/StickyNote/icons/") +
                             QString::fromLatin1(Annotations::StickyNoteIconFile(type)));
    m_picture = QPixmap::fromImage(pictures[index]);
}

QPixmap StickyNoteAnnotationIconImageGenerator::Generate() const
{
    // A copy, because the untouched picture is needed below as the mask.
    QPixmap tinted = m_picture.copy();
    if (tinted.isNull())
        return tinted;
    QPainter painter(&tinted);
    // Multiplying by the colour turns white into it and keeps black: with (255, 200, 0), a channel
    // of 255 becomes 255 * 200 / 255 = 200, while 0 stays 0. The fill also colours the transparent
    // ground.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(tinted.rect(), m_color);
    // Scales the result by the picture's own alpha, which clears the ground that the fill has just
    // coloured.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(0, 0, m_picture);
    // Painting must end before the pixmap is handed out; the painter's destructor would run only
    // after the return value is made.
    painter.end();
    return tinted;
}

QPixmap StickyNoteAnnotationIconImageGenerator::GenerateIcon(Annotations::STICKY_NOTE_ICON_TYPE type, QColor color)
{
    return StickyNoteAnnotationIconImageGenerator(type, color).Generate();
}

} // namespace KWB
} // namespace Corvanta
