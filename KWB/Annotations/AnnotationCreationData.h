#pragma once
// What a creation tool hands over for a finished gesture: the kind of the
// annotation to make and its rectangle in page user space (page-item
// coordinates divided by the pixels per unit: PDF user space with y pointing
// down), as top-left corner and size. The tool makes the record with `new`
// as its most derived class and emits it; the receiver owns it from then on.
// Point-placed records (sticky note, stamp, file attachment, sound, movie)
// carry an empty rectangle. The records check nothing: what the tool passes
// is stored unchanged.

#include "KWB/Annotations/Model/Annotation.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

struct AnnotationCreationData {
    AnnotationCreationData(ANNOTATION_TYPE annotationType, const QRectF& rect)
        : rect(rect), annotationType(annotationType)
    {
    }
    virtual ~AnnotationCreationData() = default;
    AnnotationCreationData(const AnnotationCreationData&) = delete;
    AnnotationCreationData& operator=(const AnnotationCreationData&) = delete;

    QRectF rect;
    ANNOTATION_TYPE annotationType;
};

} // namespace KWB
} // namespace Corvanta
