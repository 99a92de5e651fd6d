#pragma once
// The table from annotation subtype to the class the document access layer
// makes for it (AnnotationFactory.cpp, one line per subtype). Nothing is
// made for PrinterMark, TrapNet, Watermark (whose objects only the page's
// watermark members make), 3D and unknown subtypes.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Core.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Annotation;

using AnnotationMaker = std::shared_ptr<Annotation> (*)(const ADP::Dictionary_AnnotationPtr&,
                                                        const ADP::Dictionary_PagePtr&, const Core::Ptr&);

template <typename T>
std::shared_ptr<Annotation> MakeAnnotation(const ADP::Dictionary_AnnotationPtr& annotation,
                                           const ADP::Dictionary_PagePtr& page, const Core::Ptr& core)
{
    return std::make_shared<T>(annotation, page, core);
}

// Null for a subtype without class.
AnnotationMaker GetAnnotationMaker(ADP::Dictionary_Annotation::Subtype subtype);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
