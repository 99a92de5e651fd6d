#pragma once
// What a creation tool hands over for a finished gesture: the kind of the
// annotation to make and its rectangle in model space (PDF units, y pointing
// down). Tools make the record on the heap; the add command that takes it
// owns it and deletes it. Point-based records carry an empty rectangle.

#include "KWB/Annotations/Annotation.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

struct AnnotationCreationData {
    AnnotationCreationData(ANNOTATION_TYPE annotationType, const QRectF& boundingRect)
        : type(annotationType), rect(boundingRect)
    {
    }
    virtual ~AnnotationCreationData() = default;
    AnnotationCreationData(const AnnotationCreationData&) = delete;
    AnnotationCreationData& operator=(const AnnotationCreationData&) = delete;

    ANNOTATION_TYPE type;
    QRectF rect;
};

} // namespace KWB
} // namespace Corvanta
