#pragma once
// The page item of a highlight annotation: a text markup item of that kind
// (KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h).

#include "KWB/Annotations/Model/HighlightAnnotation.h"
#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

class HighlightAnnotationViewItem
    : public TypedTextMarkupAnnotationViewItem<HighlightAnnotation, TextMarkupAnnotationViewItem::Kind::Highlight> {
public:
    using TypedTextMarkupAnnotationViewItem::TypedTextMarkupAnnotationViewItem;

    std::shared_ptr<HighlightAnnotation> GetHighlightAnnotation() const { return GetTypedAnnotation(); }
};

} // namespace KWB
} // namespace Corvanta
