#pragma once
// What the properties dialog of a free text edits, handed from the page item
// to its controller as the values before and after the dialog.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogFreeTextAnnotationProperties {
    InDialogFreeTextAnnotationProperties() = default;
    InDialogFreeTextAnnotationProperties(QColor lineColor, QColor textColor, QColor fillColor, KWB::DashPattern dashPattern,
                                         double opacity, double lineWidth,
                                         Annotations::LINE_ENDING_STYLE calloutEndingStyle, QString title,
                                         QString subject)
        : lineColor(lineColor), textColor(textColor), fillColor(fillColor), dashPattern(std::move(dashPattern)),
          opacity(opacity), lineWidth(lineWidth), calloutEndingStyle(calloutEndingStyle), title(std::move(title)),
          subject(std::move(subject))
    {
    }

    QColor lineColor;
    QColor textColor;
    QColor fillColor;
    KWB::DashPattern dashPattern;
    double opacity = 1.0;
    double lineWidth = 1.0;
    Annotations::LINE_ENDING_STYLE calloutEndingStyle = Annotations::None;
    QString title;
    QString subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogFreeTextAnnotationProperties)
