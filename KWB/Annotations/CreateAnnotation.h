#pragma once
// The base of the annotation creation tools: a finished gesture is handed
// over as a creation record made with `new`, with the tool's own page item.
// Whoever receives CreateAnnotationSignal owns the record; the tool keeps no
// pointer to it.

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
    void CreateAnnotationSignal(KWB::AnnotationCreationData* data, KWB::MainDocViewPageItem* targetPage);

protected:
    // Emits `data` (made with `new`) with the tool's page item.
    void Emit(AnnotationCreationData* data) { emit CreateAnnotationSignal(data, GetPageItem()); }
};

} // namespace KWB
} // namespace Corvanta
