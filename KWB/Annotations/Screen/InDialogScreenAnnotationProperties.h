#pragma once
// What the screen options dialog edits, handed from the screen page item to
// the screen controller as the values before and after the dialog. The
// style follows from the dash pattern (solid for the solid pattern).

#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QMetaType>

namespace Corvanta {
namespace KWB {

struct InDialogScreenAnnotationProperties {
    InDialogScreenAnnotationProperties() = default;
    InDialogScreenAnnotationProperties(QColor colour, double width, DashPattern pattern)
        : m_color(colour), m_borderLineWidth(width), m_dashPattern(pattern)
    {
    }

    QColor m_color;
    double m_borderLineWidth = 1.0;
    DashPattern m_dashPattern;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogScreenAnnotationProperties)
