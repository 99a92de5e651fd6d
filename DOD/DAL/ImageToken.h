#pragma once
// The token of one image painted by a page or form content: an inline image
// (BI ... ID ... EI) or a Do naming an image XObject. The image fills the
// unit square of its user space, so the token's geometry is that square
// carried through the CTM in force at its operator; it moves, rotates,
// scales and skews through the token base's edits.
//
// An image placed by a singular matrix covers no area: it is never hit and
// its bounds are the point (or line) it collapses to.

#include "DOD/DAL/Image.h"
#include "DOD/DAL/Token.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

class ImageToken : public Token {
public:
    using Ptr = std::shared_ptr<ImageToken>;
    using ConstPtr = std::shared_ptr<const ImageToken>;

    // ERR_WRONG_PARAM (the operator's type as the extra value) for an
    // operator that paints no image.
    ImageToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator);
    ~ImageToken() override = default;

    // A new handle on the painted image. A Do needs resources
    // (ERR_INCONSISTENCY) naming an image XObject under its name
    // (ERR_OBJECT_NOT_FOUND); image masks are not handed out
    // (ERR_OBJ_NOT_SUPPORTED_OPERATION).
    Image::Ptr GetImage() const;
    // Paints `image` in the token's place, with the token's placement: a
    // stream image as a Do of its XObject (entered into the resources as
    // "IMG<n>" unless there already), samples as an inline image (a colour
    // space other than an inline device space entered as "CS<n>").
    // ERR_WRONG_PARAM for an empty image, ERR_OBJECT_NOT_FOUND for one
    // without stream or samples.
    void SetImage(Image::ConstPtr image);

    using Token::GetBoundingArea;
    bool IsInside(double x, double y) const override;
    void GetBoundingRectangle(RectangleDoubles& rect) const override;
    // The bounds under the placement the file gave, and the token's own
    // decomposed edits as the matrix.
    void GetBoundingArea(RectangleDoubles& rect, Matrix& m) const override;

    // The bounds of the unit square under `m`.
    static RectangleDoubles UnitSquareBounds(const Matrix& m);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
