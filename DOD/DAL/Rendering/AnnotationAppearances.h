#pragma once
// The annotations of a page drawn over a picture of its content, as their
// normal appearances, the way a reader shows or prints the page.
//
// Which annotations are drawn depends on what the picture is for. An
// annotation flagged Hidden is never drawn; on the screen (and in pictures
// of pages) one flagged NoView is not drawn; on paper only those flagged
// Print are, whether NoView or not. Optional content decides as well, by
// the usage of the same name. The appearance is the annotation's /AP /N,
// or the state /AS names when /N holds states; an annotation without one
// draws nothing. Its box under its matrix is fitted onto /Rect. A widget
// whose field holds a value the user gave, not yet written into the
// document, is drawn by its field from that value, as the view draws it;
// so is a widget whose stored look leaves its value to the reader (the
// form's /NeedAppearances with a missing or empty stream, ValueLooks.h).

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/BoxAdjustment.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"
#include "DOD/Util/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// Whether an annotation with the flags /F is drawn for `usage`.
bool AnnotationDrawn(std::uint32_t flags, OptionalContent::Usage usage);

// The normal appearance of an annotation with the appearances `ap` in the
// state `state`; empty when there is none.
ADP::Stream_XObject_FormPtr NormalAppearance(const ADP::Dictionary_AppearancePtr& ap, const ADP::NamePtr& state);

// The scaling and shift `fit` (a, b, c, d, e, f) that puts the box
// (x1, y1, x2, y2) of a form, taken through its `matrix`, onto the
// rectangle `rect` (ordered x1, y1, x2, y2): the box's corners through the
// matrix, bounded, fill the rectangle. False for an empty or unusable box
// or rectangle.
bool FitAppearance(const double box[4], const double matrix[6], const double rect[4], double fit[6]);

// Which entries of the page's /Annots a picture draws, for a caller that
// draws some of them another way: the entry's position, whether it is a
// widget, and the subtype of an annotation that is none (unused for a
// widget). Empty: every entry.
using AnnotationChoice =
    std::function<bool(std::size_t index, bool widget, ADP::Dictionary_Annotation::Subtype subtype)>;

// Draws the appearances of the annotations of `page` that are shown for
// `usage` (and that `choice` takes) onto `array`, whose whole area is the page box (pageX1..pageX2,
// pageY1..pageY2) turned by `rotation`, as Renderer::Render maps it; only
// the render box is drawn, and the pixels the appearances leave alone keep
// what they hold. An annotation that cannot be read is left out; what an
// appearance lacks is left out as the renderer leaves it out of a page.
// ERR_ABORTED when the event is signalled.
void DrawAnnotationAppearances(const Core::Ptr& core, const ADP::Dictionary_PagePtr& page, PixArray array,
                               double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                               double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                               BoxAdjustment adjustment, const Event::Ptr& abortEvent, RenderingOptions options,
                               OptionalContent::Usage usage, const AnnotationChoice& choice = AnnotationChoice());

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
