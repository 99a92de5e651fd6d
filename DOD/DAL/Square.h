#pragma once
// The typed square and circle annotations: a border style (/BS), an
// interior colour (/IC) and an inner indent (/RD) between /Rect and the drawn
// shape; a circle also reads and rewrites the outline of its appearance.
//
// Their operations fail with ERR_OBJ_NOT_SUPPORTED_OPERATION on a dictionary
// of a subtype other than Square or Circle.

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

// What squares and circles share.
class SquareAndCircle : public MarkupAnnotation {
public:
    SquareAndCircle(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~SquareAndCircle() override;

    // /BS: width (1 without /BS; ERR_PDF_SYNTAX when negative; a negative
    // width is refused), style (ERR_NOT_INITIALIZED without /BS; a /BS made
    // here takes /Border's width and dashes, an existing one keeps its own),
    // dash array (ERR_OBJECT_NOT_FOUND without /BS; a phase other than 0 is
    // ERR_WRONG_FORMAT).
    double GetLineWidth() const;
    void SetLineWidth(double width);
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    // /RD, checked against /Rect (ERR_INCONSISTENCY); the setter stamps /M.
    InnerIndent GetInnerIndent() const;
    void SetInnerIndent(const InnerIndent& indent);
    // /IC, as Annotation's colour /C.
    std::vector<double> GetInteriorColor(ColorModel model, ColorSpace space);
    void SetInteriorColor(ColorModel model, ColorSpace space, const std::vector<double>& components);

protected:
    const ADP::Dictionary_Annotation::SquareAndCircle& ReadShape() const;
    ADP::Dictionary_Annotation::SquareAndCircle& WriteShape();
};

class Square : public SquareAndCircle {
public:
    using Ptr = std::shared_ptr<Square>;
    using SquareAndCircle::SquareAndCircle;
    ~Square() override;

    // The application's name for SetLineDashPattern.
    void SetLineDashPatern(const LineDashPattern& pattern) { SetLineDashPattern(pattern); }
};

class Circle : public SquareAndCircle {
public:
    using Ptr = std::shared_ptr<Circle>;
    using SquareAndCircle::SquareAndCircle;
    ~Circle() override;

    // The outline of the active appearance: the first `m` and the `c`s after
    // it up to `h` or the end, as 1 + 3k points. ERR_OBJECT_NOT_FOUND
    // without an appearance; ERR_PDF_STRUCTURE for another operator there.
    Points GetBezierPoints() const;
    // Writes 1 + 3k points (k at least 0; ERR_WRONG_PARAM otherwise) over
    // that outline, inserting curves where it has fewer; an outline the
    // stream lacks goes in front of everything. A shared appearance is
    // copied first. /AP stays; /M is kept.
    void SetBezierPoints(const Points& points);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
