#pragma once
// What the ink options dialog edits, handed from the page item to its
// controller as the values before and after the dialog.

#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogInkAnnotationProperties {
    InDialogInkAnnotationProperties() = default;
    InDialogInkAnnotationProperties(QColor lineColor, double lineWidth, double opacity, KWB::DashPattern dashPattern,
                                    QString title, QString subject)
        : lineColor(lineColor), lineWidth(lineWidth), opacity(opacity), dashPattern(std::move(dashPattern)),
          title(std::move(title)), subject(std::move(subject))
    {
    }

    QColor lineColor;
    double lineWidth = 1.0;
    double opacity = 1.0;
    KWB::DashPattern dashPattern;
    QString title;
    QString subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogInkAnnotationProperties)
