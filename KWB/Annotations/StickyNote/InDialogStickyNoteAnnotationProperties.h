#pragma once
// What the sticky note's properties dialog edits, handed from the page item
// to its controller as the values before and after the dialog.

#include "KWB/Annotations/StickyNote/StickyNoteIconType.h"

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogStickyNoteAnnotationProperties {
    InDialogStickyNoteAnnotationProperties() = default;
    InDialogStickyNoteAnnotationProperties(QColor color, double opacity, Annotations::STICKY_NOTE_ICON_TYPE icon,
                                           QString title, QString subject)
        : m_color(color), m_opacity(opacity), m_icon(icon), m_title(std::move(title)), m_subject(std::move(subject))
    {
    }

    QColor m_color;
    double m_opacity = 1.0;
    Annotations::STICKY_NOTE_ICON_TYPE m_icon = Annotations::Comment;
    QString m_title;
    QString m_subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogStickyNoteAnnotationProperties)
