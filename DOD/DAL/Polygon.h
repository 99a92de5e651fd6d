#pragma once
// The typed polygon and polyline annotations: a list of vertices
// (/Vertices), line endings (/LE), an interior colour (/IC), a border style
// (/BS), a border effect (/BE) and an intent (/IT); a polygon also reads and
// writes the cloud outline of its appearance.
//
// The two classes read and write only the dictionaries of their own
// subtype (ERR_OBJ_NOT_SUPPORTED_OPERATION for another one).

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/BorderEffectEntry.h"
#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// /IT: none, PolygonCloud, or the dimension name of the class
// (PolygonDimension, PolyLineDimension).
enum PoligonAndPolylineIntent : std::int32_t { PPI_NONE = 0, PPI_CLOUD = 1, PPI_DIMENSION = 2 };

// What polygons and polylines share.
// Its border effect accessors (/BE /S and /I, as free text has them):
// BorderEffectEntry.h.
class PolygonAndPolyLine : public MarkupAnnotation, public BorderEffectAccessors<PolygonAndPolyLine> {
    friend class BorderEffectAccessors<PolygonAndPolyLine>;

public:
    using LineEndingStyle = ADP::Dictionary_Annotation::LineEndingStyle;

    ~PolygonAndPolyLine() override;

    // /Vertices as points; ERR_INCONSISTENCY for an odd count of numbers.
    Points GetPoints() const;
    // /BS: width (1 without /BS; ERR_PDF_SYNTAX when negative; a negative
    // width is refused), dash array (ERR_OBJECT_NOT_FOUND without /BS; a
    // phase other than 0 is ERR_WRONG_FORMAT), style (ERR_NOT_INITIALIZED
    // without /BS; a /BS made here takes /Border's width and dashes, an
    // existing one keeps its own). Width and dash drop /AP.
    double GetLineWidth() const;
    void SetLineWidth(double width);
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    // /IC, as Annotation's colour /C.
    std::vector<double> GetInteriorColor(ColorModel model, ColorSpace space);
    void SetInteriorColor(ColorModel model, ColorSpace space, const std::vector<double>& components);
    // /IT: none when absent, ERR_PDF_SYNTAX for a name other than the two
    // of the class. The setter takes cloud or dimension only
    // (ERR_WRONG_PARAM) and writes a direct name.
    PoligonAndPolylineIntent GetIntent() const;
    void SetIntent(PoligonAndPolylineIntent intent);
    // /LE start and end; None when absent. The setter refuses a style
    // outside the ten (ERR_WRONG_PARAM), always drops /AP and changes
    // nothing else when both are unchanged.
    void GetLineEnding(LineEndingStyle& start, LineEndingStyle& end) const;
    void SetLineEnding(LineEndingStyle start, LineEndingStyle end);

protected:
    PolygonAndPolyLine(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core,
                       ADP::Dictionary_Annotation::Subtype subtype, const char* dimensionName);

    const ADP::Dictionary_Annotation::PolygonAndPolyLine& ReadPoly() const;
    ADP::Dictionary_Annotation::PolygonAndPolyLine& WritePoly();
    const ADP::Dictionary_BorderEffectPtr& BorderEffectToRead() const { return ReadPoly().m_BE; }
    ADP::Dictionary_BorderEffectPtr& BorderEffectToWrite() { return WritePoly().m_BE; }
    // Drops /AP, stamps /M and stores the points.
    void WritePoints(const Points& points);

private:
    const ADP::Dictionary_Annotation::Subtype m_OwnSubtype;
    const char* const m_DimensionName;
};

class Polygon : public PolygonAndPolyLine {
public:
    using Ptr = std::shared_ptr<Polygon>;
    using ArrayOfDoubles = std::vector<double>;

    Polygon(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Polygon() override;

    void SetPoints(const Points& points) { WritePoints(points); }

    // The cloud outline of the active appearance: [x0 y0] of the first `m`,
    // then [x1 y1 x2 y2 x3 y3] of each `c` up to the first `h`.
    // ERR_OBJECT_NOT_FOUND without an appearance.
    std::vector<ArrayOfDoubles> GetCloudPath() const;
    // Draws the outline in that form as a new appearance: stroked in /C
    // (black without) with the border's width and dashes, filled with /IC
    // when there is one. ERR_WRONG_PARAM unless the first array holds two
    // numbers and every other six; an empty outline removes the appearance.
    // /M is kept.
    void SetCloudPath(std::vector<ArrayOfDoubles> path);
};

// A new polygon of a page gets an empty vertex list.
void AnnotationAdded(Polygon& polygon);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
