#pragma once
// Line endings of the annotations that have them (lines, polylines and
// polygons in /LE pairs, the callout of free text in one /LE), and the
// outline of a free-text callout's ending as content operators.
//
// The writer of /LE names only the ten styles Square to Slash: a value
// outside them is refused before anything changes.
//
// The outline of each style is a path of a fixed shape, computed by the
// caller from the callout's last segment; it is written and read back
// unchanged, so an outline read back can be written again:
//   Square        move, line, line, line, close      `re` of p0 and p2
//   Circle        move, cubic x 4                    `m`, `c` x 4, `h`
//   Diamond       move, line x 4, close              `m`, `l` x 4
//   (R)OpenArrow  move, line, line                   `m`, `l`, `l`
//   (R)ClosedArrow move, line, line, close           `m`, `l`, `l`
//   Butt, Slash   move, line                         `m`, `l`
// then `S`, or for the closed shapes `s`/`b` (`S`/`B` for squares and
// circles), `b` and `B` when the ending is filled. None has no outline.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/DAL/Path.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

using LineEndingStyle = ADP::Dictionary_Annotation::LineEndingStyle;

// Whether `style` names one of the ten styles.
bool IsLineEndingStyle(LineEndingStyle style);
// ERR_WRONG_PARAM, naming the caller, unless it does.
void CheckLineEndingStyle(LineEndingStyle style, const char* function, unsigned line);

// Appends the operators of `outline` for `style` at the end of `list`,
// filled when `filled`. ERR_WRONG_FORMAT, with `list` unchanged, when the
// outline is not of the style's shape; nothing for None.
void AppendLineEnding(ADP::Content::Operators& list, LineEndingStyle style, const Path& outline, bool filled);

// Checks `outline` against the shape of `style` as AppendLineEnding does
// (ERR_WRONG_FORMAT), without writing anything.
void CheckLineEndingOutline(LineEndingStyle style, const Path& outline);

// The outline of `style` from the operators starting at `from`: the path
// AppendLineEnding takes. ERR_PDF_SYNTAX when they are not the style's
// operators; an empty path for None.
void ReadLineEnding(const ADP::Content::Operators::OperatorList& list,
                    ADP::Content::Operators::OperatorList::const_iterator from, LineEndingStyle style, Path& outline);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
