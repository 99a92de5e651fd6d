#pragma once
// What the caret's properties dialog edits, handed from the page item to its
// controller as the values before and after the dialog.

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogCaretAnnotationProperties {
    InDialogCaretAnnotationProperties() = default;
    InDialogCaretAnnotationProperties(QColor color, double opacity, bool paragraphSymbol, QString title,
                                      QString subject)
        : m_color(color), m_opacity(opacity), m_paragraphSymbol(paragraphSymbol), m_title(std::move(title)),
          m_subject(std::move(subject))
    {
    }

    QColor m_color;
    double m_opacity = 1.0;
    bool m_paragraphSymbol = false;
    QString m_title;
    QString m_subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogCaretAnnotationProperties)
