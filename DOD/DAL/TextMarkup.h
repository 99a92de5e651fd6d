#pragma once
// Text-markup annotations: highlights, underlines, squiggly underlines and
// strike-outs, which mark runs of text by quadrilaterals (/QuadPoints, four
// points each, one quadrilateral per line of text).
//
// The quadrilateral operations serve those four subtypes only, whatever the
// class of the object; any other subtype (a caret included) fails with
// ERR_OBJ_NOT_SUPPORTED_OPERATION.

#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class TextMarkup : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<TextMarkup>;

    TextMarkup(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~TextMarkup() override;

    // Every quadrilateral of /QuadPoints, four points each in stored order.
    // ERR_INCONSISTENCY unless it holds 8n numbers, n at least 1.
    Points GetQuadPoints() const;
    // Replaces /QuadPoints by 4n points (n at least 1; ERR_INCONSISTENCY
    // otherwise), stamps /M and drops /AP, which showed the old ones.
    void SetQuadPoints(const Points& points);

private:
    const std::vector<double>& ReadQuadPoints() const;
    std::vector<double>& WriteQuadPoints();
};

class Highlight : public TextMarkup {
public:
    using Ptr = std::shared_ptr<Highlight>;
    using TextMarkup::TextMarkup;
    ~Highlight() override;
};

class Underline : public TextMarkup {
public:
    using Ptr = std::shared_ptr<Underline>;
    using TextMarkup::TextMarkup;
    ~Underline() override;
};

class Squiggly : public TextMarkup {
public:
    using Ptr = std::shared_ptr<Squiggly>;
    using TextMarkup::TextMarkup;
    ~Squiggly() override;
};

class StrikeOut : public TextMarkup {
public:
    using Ptr = std::shared_ptr<StrikeOut>;
    using TextMarkup::TextMarkup;
    ~StrikeOut() override;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
