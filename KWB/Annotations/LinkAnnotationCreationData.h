#pragma once
// What the creation tool hands over for a finished gesture (annotation type
// ANNOT_LINK); see AnnotationCreationData.h.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct LinkAnnotationCreationData : public AnnotationCreationData {
    explicit LinkAnnotationCreationData(quint32 pageNo)
        : AnnotationCreationData(ANNOT_LINK, QRectF()), pageNo(pageNo)
    {
    }

    // the page the link goes to, from 1
    quint32 pageNo = 0;
};

} // namespace KWB
} // namespace Corvanta
