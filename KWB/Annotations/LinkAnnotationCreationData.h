#pragma once
// The record of a new link (type 1) to a page of the document.

#include "KWB/Annotations/AnnotationCreationData.h"

namespace Corvanta {
namespace KWB {

struct LinkAnnotationCreationData : public AnnotationCreationData {
    LinkAnnotationCreationData(const int& pageNo, const QRectF& rect)
        : AnnotationCreationData(ANNOT_LINK, rect), pageNo(pageNo)
    {
    }

    // the target page as the user typed it, 1 for the first page
    int pageNo;
};

} // namespace KWB
} // namespace Corvanta
