#pragma once
// The record of a new sticky note (type 0): where it goes; the controller
// centres the note of the default size on it.

#include "KWB/Annotations/AnnotationCreationData.h"

#include <QPointF>

namespace Corvanta {
namespace KWB {

struct StickyNoteAnnotationCreationData : public AnnotationCreationData {
    explicit StickyNoteAnnotationCreationData(const QPointF& position)
        : AnnotationCreationData(ANNOT_STICKY_NOTE, QRectF()), position(position)
    {
    }

    QPointF position;
};

} // namespace KWB
} // namespace Corvanta
