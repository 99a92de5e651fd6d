#pragma once
// The base of the annotation creation tools: a finished gesture is handed
// over as a creation record made on the heap, with the page item it was made
// on. Whoever receives CreateAnnotationSignal owns the record.

#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/Annotation_AbstractTool.h"

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class CreateAnnotation : public Annotation_AbstractTool {
    Q_OBJECT
public:
    explicit CreateAnnotation(QGraphicsItem* parent) : Annotation_AbstractTool(parent) {}
    ~CreateAnnotation() override = default;

signals:
    void CreateAnnotationSignal(KWB::AnnotationCreationData* data, KWB::MainDocViewPageItem* pageItem);
};

} // namespace KWB
} // namespace Corvanta
