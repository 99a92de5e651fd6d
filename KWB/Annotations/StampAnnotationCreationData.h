#pragma once
// The record of a new stamp (type 12): which stamp and where it goes.

#include "KWB/Annotations/AnnotationCreationData.h"

#include "KWB/Annotations/Model/StampType.h"

#include <QPointF>

namespace Corvanta {
namespace KWB {

struct StampAnnotationCreationData : public AnnotationCreationData {
    StampAnnotationCreationData(const STAMP_TYPE& stampType, const QPointF& position)
        : AnnotationCreationData(ANNOT_STAMP, QRectF()), stampType(stampType), position(position)
    {
    }

    STAMP_TYPE stampType;
    QPointF position;
};

} // namespace KWB
} // namespace Corvanta
