#pragma once
// The appearances this library draws whole from an annotation's dictionary
// (screens, movies, sounds and carets), which other readers do not draw
// themselves: written when such an annotation is made, and drawn again
// whenever an entry they show changes (its rectangle, colour, inner indent
// or icon), so that no change leaves the annotation without its look.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/DAL/Core.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Whether the annotation is of a kind whose appearance this library draws
// and has one now (it is then drawn again after a change).
bool DrawsOwnAppearance(const ADP::Dictionary_AnnotationPtr& annotation);
// Draws the appearance of such an annotation again; nothing for another
// kind or an empty rectangle.
void DrawOwnAppearance(const ADP::Dictionary_AnnotationPtr& annotation, const ADP::Dictionary_PagePtr& page,
                       const Core::Ptr& core);

// New operators for an appearance of the document.
ADP::Content::Operators::Ptr NewAppearanceOperators(const Core& core);
// The width and height of the annotation's /Rect, whichever corner comes
// first; false when either is not above 0.
bool RectangleSize(const ADP::Dictionary_AnnotationPtr& annotation, double& width, double& height);
// Appends the colour operator of a device colour of one, three or four
// components (black for any other count), for stroking or filling.
void AppendDeviceColour(ADP::Content::Operators::OperatorList& list, const std::vector<double>& colour, bool stroke);
// Makes a form of /BBox [0 0 width height] of the operators (and the
// resources, when given), adds it to the document and puts it in place of
// the annotation's normal appearance (ReplaceNormalAppearance).
void PutOwnForm(Core& core, ADP::Dictionary_AnnotationPtr annotation, double width, double height,
                const ADP::Content::Operators::Ptr& operators,
                ADP::Dictionary_ResourcePtr resources = ADP::Dictionary_ResourcePtr());

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
