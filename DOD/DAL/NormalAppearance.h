#pragma once
// Putting a newly drawn form in place of an annotation's normal appearance
// (/AP /N), for the annotations that draw their whole appearance anew (free
// text, polygon clouds).
//
// An appearance dictionary held by reference may be another annotation's
// too: the annotation gets a direct copy of it, and the old form is left
// alone. Otherwise the old form leaves the document unless something else
// still draws it (another annotation's appearance, this annotation's down
// or rollover appearance, a page's XObject resources), so that an
// annotation copied with its appearance keeps its own.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Core.h"

#include <functional>

namespace Corvanta {
namespace DOD {
namespace DAL {

// `form` must be an indirect object of the document already. Takes the
// write step of the annotation dictionary. /M is left.
void ReplaceNormalAppearance(Core& core, ADP::Dictionary_AnnotationPtr annotation, ADP::Stream_XObject_FormPtr form);

// Calls `visit` with every page of the document and an empty annotation,
// then with the page and each of its annotations (widgets left out), until
// it returns false. Pages and annotations that cannot be read are passed
// by.
void ForEachPageAnnotation(Core& core,
                           const std::function<bool(ADP::Dictionary_PagePtr&, ADP::Dictionary_AnnotationPtr)>& visit);

// A new form over `rect` whose content draws in page coordinates.
ADP::Stream_XObject_FormPtr NewPageSpaceForm(const std::array<double, 4>& rect);

// A test of one form.
using FormTest = std::function<bool(const ADP::Stream_XObject_FormPtr&)>;
// Whether `test` holds for a form of the appearance dictionary: /N, /R,
// /D, or a state of theirs; false for no dictionary.
bool AnyAppearanceForm(const ADP::Dictionary_AppearancePtr& ap, const FormTest& test);
// Whether `test` holds for a form XObject of the page's own resources.
bool AnyPageForm(const ADP::Dictionary_PagePtr& page, const FormTest& test);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
