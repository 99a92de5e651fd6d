#pragma once
// The table from annotation subtype to the class the document access layer
// makes for it. A subtype whose own class is not built yet is made as its
// nearest base that is (MarkupAnnotation for markup subtypes, Annotation
// for the others), so that lists, counts and removals already see every
// annotation; nothing is made for PrinterMark, TrapNet, Watermark (whose
// objects only the page's watermark members make), 3D and unknown subtypes.
// A class registers itself by replacing its subtype's line in
// AnnotationFactory.cpp with MakeAnnotation<ItsClass>.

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
