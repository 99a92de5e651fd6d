#pragma once
// The typed ink annotation: freehand strokes (/InkList, one list of points
// per stroke) drawn with a border style (/BS).
//
// Its operations fail with ERR_OBJ_NOT_SUPPORTED_OPERATION on a dictionary
// of another subtype.

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Ink : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<Ink>;

    Ink(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Ink() override;

    // /BS, as squares and circles have it.
    double GetLineWidth() const;
    void SetLineWidth(double width);
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    // /InkList as point lists; ERR_INCONSISTENCY for a stroke of an odd
    // count of numbers. The setter drops /AP and stamps /M.
    std::vector<Points> GetLines() const;
    void SetLines(std::vector<Points> lines);

private:
    const ADP::Dictionary_Annotation::Ink& ReadInk() const;
    ADP::Dictionary_Annotation::Ink& WriteInk();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
