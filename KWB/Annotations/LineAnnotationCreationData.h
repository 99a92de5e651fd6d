#pragma once
// The record of a new line (type 3): its end points and the rectangle they
// span.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>

namespace Corvanta {
namespace KWB {

struct LineAnnotationCreationData : public AnnotationCreationData {
    LineAnnotationCreationData(const QLineF& line, const QRectF& rect)
        : AnnotationCreationData(ANNOT_LINE, rect), line(line)
    {
    }

    QLineF line;
};

} // namespace KWB
} // namespace Corvanta
