#pragma once
// What the properties dialog of an icon annotation (sticky note, file
// attachment, sound) edits: colour, opacity, the kind's icon (`Icon`,
// `kDefaultIcon` until set), title and subject. Each kind's record derives
// from it, so that each stays a type of its own for the meta-type system.

#include <QColor>
#include <QString>

#include <utility>

namespace Corvanta {
namespace KWB {

template <typename Icon, Icon kDefaultIcon> struct IconAnnotationProperties {
    IconAnnotationProperties() = default;
    IconAnnotationProperties(QColor color, double opacity, Icon icon, QString title, QString subject)
        : m_color(color), m_opacity(opacity), m_icon(icon), m_title(std::move(title)), m_subject(std::move(subject))
    {
    }

    QColor m_color;
    double m_opacity = 1.0;
    Icon m_icon = kDefaultIcon;
    QString m_title;
    QString m_subject;
};

} // namespace KWB
} // namespace Corvanta
