#pragma once
// The page item of a squiggly annotation: a text markup item of that kind
// (KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h).

#include "KWB/Annotations/Model/SquigglyAnnotation.h"
#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

class SquigglyAnnotationViewItem
    : public TypedTextMarkupAnnotationViewItem<SquigglyAnnotation, TextMarkupAnnotationViewItem::Kind::Squiggly> {
public:
    using TypedTextMarkupAnnotationViewItem::TypedTextMarkupAnnotationViewItem;

    std::shared_ptr<SquigglyAnnotation> GetSquigglyAnnotation() const { return GetTypedAnnotation(); }
};

} // namespace KWB
} // namespace Corvanta
