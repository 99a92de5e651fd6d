#pragma once
// What the open-shape options dialog edits for a line or a polyline,
// handed from the page item to its controller as the values before and
// after the dialog. The thickness is kept as given (1.5 stays 1.5).

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogOpenShapeProperties {
    InDialogOpenShapeProperties() = default;
    InDialogOpenShapeProperties(QColor lineColor, QColor fillColor, double thickness, double opacity,
                                KWB::DashPattern dashPattern, Annotations::LINE_ENDING_STYLE startStyle,
                                Annotations::LINE_ENDING_STYLE endStyle, QString title, QString subject)
        : lineColor(lineColor), fillColor(fillColor), thickness(thickness), opacity(opacity),
          dashPattern(std::move(dashPattern)), startStyle(startStyle), endStyle(endStyle), title(std::move(title)),
          subject(std::move(subject))
    {
    }

    QColor lineColor;
    QColor fillColor;
    double thickness = 1.0;
    double opacity = 1.0;
    KWB::DashPattern dashPattern;
    Annotations::LINE_ENDING_STYLE startStyle = Annotations::None;
    Annotations::LINE_ENDING_STYLE endStyle = Annotations::None;
    QString title;
    QString subject;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogOpenShapeProperties)
