#pragma once
// Ordering of a page's drawing shapes for the writers.
//
// The page keeps its shapes in one list with new records inserted at the
// front, and its cursor at the first record ever added, so stepping with
// operator-- from the cursor visits the records in drawing order. Here
// "forward" and "next" mean that direction. A basic shape is either one
// polygon (its head record of kind 1 and the following records of kind 2 or
// 3) or one run of consecutive line records (kind 0) with equal z-order.
// Every operation moves whole basic shapes and keeps the order of the records
// inside one; a record of kind 2 or 3 where a basic shape must start is
// ERR_UNKNOWN.

#include "converter/Layout/Iterator.h"
#include "converter/Shape.h"

#include <list>
#include <memory>

namespace Corvanta {
namespace VUD {

class FontTrackers;
class Token;

using Shapes = ShapeRecords;

enum ShapeKind { SK_LINE = 0, SK_POLY = 1, SK_VERTEX = 2, SK_POLY_END = 3 };

// The extent of the basic shape that starts at the position (twips). A
// polygon's head holds its box; a line run folds its segments; a vertex
// record gives its own value.
int iShapMinY(Iterator<Shapes> it);
int iShapMaxY(Iterator<Shapes> it);
int iShapMinX(Iterator<Shapes> it);
int iShapMaxX(Iterator<Shapes> it);

// The last record of the basic shape that starts at the position.
Iterator<Shapes> LastShapeInBasic(Iterator<Shapes> it);
// Moves the position to the first record after its basic shape (the end
// when none follows).
void GoToNextBasicShape(Iterator<Shapes>& it);

// Sorts the basic shapes from the position on by their smallest y; equal
// values keep drawing order. The position is left at the first record of the
// sorted sequence (invalid when there was nothing to sort).
void SortShapesByYMin(Iterator<Shapes>& it);
// Splits the shapes from the position on into bands of vertically
// overlapping shapes (a shape joins when its top lies at or above the band's
// bottom), appends each band's extent to `blocks` (x 0, y1 top, y2 bottom,
// the rest 0) and orders every band by z-order, equal z-orders keeping their
// order. The position is left at the first record of the result; unchanged
// when at the end or invalid. ERR_WRONG_PARAM for no block list.
void SeparateAndSortShapesByZord(Iterator<Shapes>& it, const std::shared_ptr<Shapes>& blocks);
// Sorts the basic shapes from the position on by z-order, stable.
void SortShapesByZord(Iterator<Shapes>& it);
// Turns isolated thin horizontal strokes under the text of a token of the
// chain from `first` into underlined fonts of the characters they underline,
// and erases those strokes. The position is left at the first remaining
// record.
void ReplaceHLinesWithUnderLinedFont(Iterator<Shapes>& it, Token* first, FontTrackers& trackers);

} // namespace VUD
} // namespace Corvanta
