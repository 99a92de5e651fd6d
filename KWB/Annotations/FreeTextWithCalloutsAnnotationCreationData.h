#pragma once
// The record of a new free text with a callout (type 2): `rect` holds the
// text box and the callout together.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct FreeTextWithCalloutsAnnotationCreationData : public AnnotationCreationData {
    FreeTextWithCalloutsAnnotationCreationData(const QVector<QPointF>& calloutPoints, const QRectF& textRect,
                                               const QRectF& rect)
        : AnnotationCreationData(ANNOT_FREE_TEXT, rect), textRect(textRect), calloutPoints(calloutPoints)
    {
    }

    QRectF textRect;
    // end point, knee, point on the text box
    QVector<QPointF> calloutPoints;
};

} // namespace KWB
} // namespace Corvanta
