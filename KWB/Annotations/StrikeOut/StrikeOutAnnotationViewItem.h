#pragma once
// The page item of a strike-out annotation: a text markup item of that kind
// (KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h).

#include "KWB/Annotations/Model/StrikeOutAnnotation.h"
#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

class StrikeOutAnnotationViewItem
    : public TypedTextMarkupAnnotationViewItem<StrikeOutAnnotation, TextMarkupAnnotationViewItem::Kind::StrikeOut> {
public:
    using TypedTextMarkupAnnotationViewItem::TypedTextMarkupAnnotationViewItem;

    std::shared_ptr<StrikeOutAnnotation> GetStrikeOutAnnotation() const { return GetTypedAnnotation(); }
};

} // namespace KWB
} // namespace Corvanta
