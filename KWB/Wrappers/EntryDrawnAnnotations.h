#pragma once
// Annotations without an appearance of their own, drawn from their entries
// onto a picture of their page, as other readers (poppler, MuPDF) draw them.
//
// The application makes its sticky notes, lines, polylines, polygons,
// squares, circles, ink and text markups without /AP, and an edit of such
// an annotation from a file drops its /AP, so that readers draw it from
// what it now holds. The library's pictures of a page draw appearances
// only; the printed page and the thumbnails would show none of these
// annotations. This draws them: the square and circle inside /Rect less
// half the border (/IC filling, /C stroking), the line of /L, the vertices
// of a polyline or polygon, each stroke of /InkList, highlights as /C
// multiplied over /QuadPoints, underlines, strike-outs and squiggles as
// strokes along them, a sticky note as a note of /C at the top left
// corner of /Rect, and a free text as its box (filled with /C, bordered in
// the text's colour) and /Contents in the font, size and colour of /DA,
// wrapped within the box; the border width is /BS /W or the third number of
// /Border (1 without either), /CA the opacity. An annotation flagged so
// that `usage` does not show it, one in optional content, and one that
// cannot be read are left out. GUI thread or the document's lock holder.

#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/OptionalContent.h"

#include <QImage>
#include <QRegion>

namespace Corvanta {
namespace KWB {

// `image` shows the page's box x1..x2, y1..y2 (PDF units, y up) unturned,
// its first row at y2; only `clip` (pixels; the whole image when empty) is
// drawn; only the annotations `choice` takes (all when it is empty).
void DrawAnnotationsFromEntries(QImage& image, DOD::DAL::Page& page, double x1, double x2, double y1, double y2,
                                DOD::DAL::Rendering::OptionalContent::Usage usage, const QRegion& clip = QRegion(),
                                const DOD::DAL::Rendering::AnnotationChoice& choice = {});

} // namespace KWB
} // namespace Corvanta
