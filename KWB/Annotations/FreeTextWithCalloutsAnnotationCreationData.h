#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_FREE_TEXT); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct FreeTextWithCalloutsAnnotationCreationData : public AnnotationCreationData {
    FreeTextWithCalloutsAnnotationCreationData(const QRectF& textEditRect, const QVector<QPointF>& calloutPoints)
        : AnnotationCreationData(ANNOT_FREE_TEXT, textEditRect), textEditRect(textEditRect), calloutPoints(calloutPoints)
    {
    }

    // the rectangle of the text
    QRectF textEditRect;
    // the callout line, from its end at the target; at least two points
    QVector<QPointF> calloutPoints;
};

} // namespace KWB
} // namespace Corvanta
