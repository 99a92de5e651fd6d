#pragma once
// What the properties dialog of a file attachment edits, handed from the
// page item to its controller as the values before and after the dialog.

#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotation.h"

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogFileAttachAnnotationProperties {
    InDialogFileAttachAnnotationProperties() = default;
    InDialogFileAttachAnnotationProperties(QColor color, double opacity, Annotations::FILE_ATTACHMENT_ICON icon,
                                           QString title, QString subject)
        : m_color(color), m_opacity(opacity), m_icon(icon), m_title(std::move(title)), m_subject(std::move(subject))
    {
    }

    QColor m_color;
    double m_opacity = 1.0;
    Annotations::FILE_ATTACHMENT_ICON m_icon = Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN;
    QString m_title;
    QString m_subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogFileAttachAnnotationProperties)
