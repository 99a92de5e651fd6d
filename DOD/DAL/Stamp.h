#pragma once
// The typed rubber-stamp annotation: the stamp's name (/Name, "Draft" when
// absent) and the geometry of its picture, the bounding box and matrix of
// the form XObject that is its normal appearance (/AP /N).
//
// The name operations fail with ERR_OBJ_NOT_SUPPORTED_OPERATION on a
// dictionary of another subtype; the geometry operations read and write
// /AP /N of whatever dictionary the object wraps.
//
// The geometry setters change a form that is already there in place, after
// making it this annotation's own (a form drawn by other annotations too is
// copied first, so only this stamp moves). Without a form they give /AP a
// new /N holding just the value set: an empty form with that bounding box,
// or with that matrix and /FormType 1. They neither compare with the old
// value nor stamp /M.

#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/Util/Matrix.h"
#include "DOD/Util/StringTypes.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Stamp : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<Stamp>;

    Stamp(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Stamp() override;

    // /Name as bytes; "Draft" when absent.
    Std::String GetStampName() const;
    // Drops /AP on every call (the picture shows the old name); an
    // unchanged name keeps /Name and /M.
    void SetStampName(const Std::String name);

    // /Rect; unlike other subtypes the appearance stays: it is the
    // stamp's picture, which readers map into the new rectangle.
    void SetCoordinates(const RectangleDoubles& rect) override;

    // /BBox of the /N form, in its stored order. ERR_NOT_INITIALIZED
    // without /AP, when /N is no form or the form has no /BBox.
    RectangleDoubles GetAPBoundingBox() const;
    // The four numbers as given, neither checked nor reordered.
    void SetAPBoundingBox(RectangleDoubles rect);
    // /Matrix of the /N form (identity when it has none).
    // ERR_NOT_INITIALIZED without /AP or when /N is no form.
    Matrix GetTransformationMatrix() const;
    void SetTransformationMatrix(const Matrix& matrix);

    // Writes the normal appearance of a stamp of this kind: a frame of
    // `rgb` (three components, each 0 to 1) around a light tint of it,
    // filling /Rect, and `word` (printable ASCII; anything else shows as
    // "?") centred in it in Helvetica-Bold of that colour, /BBox [0 0 width
    // height]. ERR_WRONG_PARAM for a colour of another size or an empty
    // /Rect.
    void WriteWordAppearance(const std::string& word, const std::vector<double>& rgb);

private:
    // The /N form made this annotation's own and marked modified; a new
    // indirect form (with /FormType 1 when `formType`) in /AP /N when there
    // is none.
    ADP::Stream_XObject_FormPtr EditNormalForm(bool formType);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
