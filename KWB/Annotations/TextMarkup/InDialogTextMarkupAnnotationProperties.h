#pragma once
// What the properties dialog of a text markup (highlight, underline,
// squiggly, strike-out) edits, handed from the page item to its controller
// as the values before and after the dialog. The stamp page item uses it
// too.

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogTextMarkupAnnotationProperties {
    InDialogTextMarkupAnnotationProperties() = default;
    InDialogTextMarkupAnnotationProperties(QColor color, double opacity, QString title, QString subject)
        : m_color(color), m_opacity(opacity), m_title(std::move(title)), m_subject(std::move(subject))
    {
    }

    QColor m_color;
    double m_opacity = 1.0;
    QString m_title;
    QString m_subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogTextMarkupAnnotationProperties)
