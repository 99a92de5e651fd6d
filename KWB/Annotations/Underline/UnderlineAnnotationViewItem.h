#pragma once
// The page item of a underline annotation: a text markup item of that kind
// (KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h).

#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h"
#include "KWB/Annotations/Model/UnderlineAnnotation.h"

namespace Corvanta {
namespace KWB {

class UnderlineAnnotationViewItem
    : public TypedTextMarkupAnnotationViewItem<UnderlineAnnotation, TextMarkupAnnotationViewItem::Kind::Underline> {
public:
    using TypedTextMarkupAnnotationViewItem::TypedTextMarkupAnnotationViewItem;

    std::shared_ptr<UnderlineAnnotation> GetUnderlineAnnotation() const { return GetTypedAnnotation(); }
};

} // namespace KWB
} // namespace Corvanta
