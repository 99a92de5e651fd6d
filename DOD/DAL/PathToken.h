#pragma once
// The base of the tokens that paint with the graphics state (vector and
// text tokens): their stroke and fill colours and their line style.
//
// Nothing is stored in the token. A getter walks back from the token's
// operator to the operator that sets the value (a gs when its ExtGState has
// the key), resolving named colour spaces and ExtGStates through the
// content's resources, and falls back to the initial values of the PDF
// graphics state. A setter rewrites that operator in place when nothing but
// the token uses it; otherwise it inserts a new operator just before the
// token, first wrapping the token in q/Q when the new value would reach
// later drawing. Every change goes through the content's editing calls (one
// undo step takes it back), and all checks come before the first change.
// Values that are not finite are refused.
//
// A text token cannot be wrapped in q/Q (they may not stand inside a text
// object): a colour setter sets the colour in force again right after it
// instead; a line-style setter that would need a pair fails, changing
// nothing. A clipping path is not wrapped either, since the Q would end its
// clip for what is drawn after it: the value in force is set again right
// after it.

#include "DOD/DAL/Token.h"
#include "DOD/DAL/Types.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

enum LineCapStyle : std::int32_t {
    ButtCap = 0,
    RoundCap = 1,
    ProjectingSquareCap = 2,
};

enum LineJoinStyle : std::int32_t {
    MiterJoin = 0,
    RoundJoin = 1,
    BevelJoin = 2,
};

class PathToken : public Token {
public:
    using Ptr = std::shared_ptr<PathToken>;
    using ConstPtr = std::shared_ptr<const PathToken>;

    PathToken(Type type, Core::Ptr core, Content::Ptr content, const OpIt& keyOperator);
    ~PathToken() override = default;

    // The colour in force converted into `model` and its output `space`.
    void GetStrokeColor(ColorModel model, ColorSpace space, std::vector<double>& out) const;
    void GetFillColor(ColorModel model, ColorSpace space, std::vector<double>& out) const;
    // Makes `components` (of `model`, meant in `space`) the token's colour.
    // ERR_WRONG_PARAM for a count other than the model's or a value that is
    // not finite.
    void SetStrokeColor(ColorModel model, ColorSpace space, const std::vector<double>& components);
    void SetFillColor(ColorModel model, ColorSpace space, const std::vector<double>& components);

    // The colour space in force, the operators that set it and the colour
    // (the list's end for the initial values) and the components in it.
    // ERR_PDF_UNSUPPORTED_FEATURE for the Pattern space; named spaces need
    // resources (ERR_PDF_STRUCTURE) holding the name (ERR_PDF_STREAM_CORRUPTED).
    ADP::ColorSpacePtr GetStrokeColor(OpIt& spaceOp, OpIt& colourOp, std::vector<double>& components) const;
    ADP::ColorSpacePtr GetFillColor(OpIt& spaceOp, OpIt& colourOp, std::vector<double>& components) const;

    double GetLineWidth() const;
    double GetLineWidth(OpIt& op) const;
    // ERR_OUT_OF_RANGE below 0, ERR_WRONG_PARAM when not finite.
    void SetLineWidth(double width);
    LineCapStyle GetLineCap() const;
    LineCapStyle GetLineCap(OpIt& op) const;
    // ERR_WRONG_PARAM above 2.
    void SetLineCap(LineCapStyle cap);
    LineJoinStyle GetLineJoin() const;
    LineJoinStyle GetLineJoin(OpIt& op) const;
    void SetLineJoin(LineJoinStyle join);
    double GetMiterLimit() const;
    double GetMiterLimit(OpIt& op) const;
    void SetMiterLimit(double limit);
    LineDashPattern GetLineDashPattern() const;
    LineDashPattern GetLineDashPattern(OpIt& op) const;
    // ERR_WRONG_PARAM for a negative or non-finite element, a non-finite phase, or an
    // array of zeros only (which draws nothing).
    void SetLineDashPattern(LineDashPattern pattern);

    // Identity placement, black stroke and fill (RGB); the line style stays.
    void ResetPropertiesToDefaults() override;

    // The operators and bits of the stroke or the fill side.
    struct ColourSide;

protected:
    ADP::ColorSpacePtr GetColour(const ColourSide& side, OpIt& spaceOp, OpIt& colourOp,
                                 std::vector<double>& components) const;
    void SetColour(const ColourSide& side, ColorModel model, ColorSpace space, const std::vector<double>& components);
    // Keeps a colour set just before the token from reaching later drawing:
    // q/Q around the token, or for a text token and a clipping path (whose
    // clip a Q would end) the colour in force (set by the given operators)
    // set again right after it.
    void Protect(const OpIt& spaceOp, const OpIt& colourOp, bool stroke);
    // The operator that sets `parameter` for the token, searched from the
    // operator before its own; the list's end when none does.
    OpIt FindSetter(GSParameter parameter) const;
    // Rewrites `inForce` when it is of `ownType` and nothing else uses it,
    // else inserts `replacement` before the token, wrapped in q/Q when later
    // drawing would see it; a clipping path is not wrapped but followed by
    // `restore`, which sets the value in force again. Owns both operators.
    void WriteLineParameter(GSParameter bit, std::int32_t ownType, const OpIt& inForce,
                            ADP::Content::Operator* replacement, ADP::Content::Operator* restore);
    ADP::Dictionary_GraphicsStateParameterPtr ExtGStateOf(const OpIt& op) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
