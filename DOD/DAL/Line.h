#pragma once
// The typed line annotation: a line between two points (/L) with line
// endings (/LE), an interior colour for closed endings (/IC), leader lines
// (/LL, /LLE, /LLO), a caption (/Cap, /CP, /CO) and a border style (/BS).
//
// Every line operation fails with ERR_OBJ_NOT_SUPPORTED_OPERATION on a
// dictionary of another subtype.

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Line : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<Line>;
    using LineEndingStyle = ADP::Dictionary_Annotation::LineEndingStyle;
    using CP = ADP::Dictionary_Annotation::Line::CP;

    Line(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Line() override;

    // /L: start x, y, end x, y. ERR_OBJECT_NOT_FOUND when the line has none.
    // The setter drops /AP; /Rect stays.
    RectangleDoubles GetLineCoordinates() const;
    void SetLineCoordinates(const RectangleDoubles& line);
    // /LL, /LLE, /LLO: ERR_OBJECT_NOT_FOUND when absent. Extension and
    // offset refuse a negative value (ERR_WRONG_PARAM); the length takes any.
    double GetLeaderLineLength() const;
    void SetLeaderLineLength(double length);
    double GetLeaderLineExtensionLength() const;
    void SetLeaderLineExtensionLength(double length);
    double GetLeaderLineOffsetLength() const;
    void SetLeaderLineOffsetLength(double length);
    // /Cap: ERR_OBJECT_NOT_FOUND when absent.
    bool GetDisplayCaption() const;
    void SetDisplayCaption(bool display);
    // /CP: inline when absent. The setter refuses a value above top
    // (ERR_WRONG_PARAM); an unchanged value changes nothing.
    CP GetCaptionPositioning() const;
    void SetCaptionPositioning(CP position);
    // /CO, horizontal or vertical: ERR_INCONSISTENCY unless it holds two
    // numbers. The setter makes an absent /CO [0 0] first.
    double GetCaptionOffset(bool horizontal) const;
    void SetCaptionOffset(double value, bool horizontal);
    // /LE start and end; None when absent. The setter refuses a style above
    // Slash (ERR_WRONG_PARAM), always drops /AP and changes nothing else
    // when both are unchanged.
    void GetLineEnding(LineEndingStyle& start, LineEndingStyle& end) const;
    void SetLineEnding(LineEndingStyle start, LineEndingStyle end);
    // /IC, as Annotation's colour /C.
    std::vector<double> GetInteriorColor(ColorModel model, ColorSpace space);
    void SetInteriorColor(ColorModel model, ColorSpace space, const std::vector<double>& components);
    // /BS: dash array (ERR_OBJECT_NOT_FOUND without /BS; a phase other than
    // 0 is ERR_WRONG_FORMAT), width (1 without /BS; ERR_PDF_SYNTAX when
    // negative; a negative width is refused), style (ERR_NOT_INITIALIZED
    // without /BS; a style above underline is refused; a /BS made here takes
    // /Border's width and dashes, an existing one keeps its own).
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    double GetLineWidth() const;
    void SetLineWidth(double width);
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);

private:
    const ADP::Dictionary_Annotation::Line& ReadLine() const;
    ADP::Dictionary_Annotation::Line& WriteLine();
    double ReadNumber(ADP::NumberPtr ADP::Dictionary_Annotation::Line::*member) const;
    void WriteNumber(ADP::NumberPtr ADP::Dictionary_Annotation::Line::*member, double value);
};

// A new line of a page gets coordinates, so that its /L is one.
void AnnotationAdded(Line& line);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
