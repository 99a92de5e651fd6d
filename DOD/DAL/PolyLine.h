#pragma once
// The typed polyline annotation: an open line through its vertices with
// line endings; see Polygon.h for what it shares with polygons.

#include "DOD/DAL/Polygon.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

class PolyLine : public PolygonAndPolyLine {
public:
    using Ptr = std::shared_ptr<PolyLine>;

    PolyLine(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~PolyLine() override;

    // Drops /AP, stamps /M and stores the points as /Vertices.
    void SetPoints(Points points) { WritePoints(points); }
};

// A new polyline of a page gets an empty vertex list.
void AnnotationAdded(PolyLine& polyline);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
