#pragma once
// The model of a polygon annotation: its vertices (/Vertices, a closed ring
// whose repeated first vertex the model leaves out), line width and dash
// pattern (/BS), interior colour (/IC) and intent (/IT). Points are in model
// space (PDF user space, y negated).
//
// Getters and setters follow the rules of KWB/Annotations/Model/Annotation.h:
// vertex lists are equal with the same count and every point within 1e-12;
// an unreadable interior colour counts as different, so a valid one
// replaces it. The constructor touches nothing of the document.

#include "KWB/Annotations/Model/MarkupAnnotation.h"

#include "DOD/DAL/Polygon.h"

#include <QColor>
#include <QPolygonF>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The library's intent values: none, /PolygonCloud, /PolygonDimension.
enum POLY_INTENT : qint32 {
    PolyIntentNone = 0,
    PolyIntentCloud = 1,
    PolyIntentDimension = 2,
};

} // namespace Annotations

class PolygonAnnotation : public MarkupAnnotation {
    Q_OBJECT
public:
    PolygonAnnotation(std::shared_ptr<DOD::DAL::Polygon> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~PolygonAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_POLYGON; }
    std::shared_ptr<DOD::DAL::Polygon> GetDODPolygon() const { return Typed<DOD::DAL::Polygon>(); }

    // Empty when /Vertices is unreadable (an odd count among others).
    QPolygonF GetPolygon() const;
    // 1 without /BS.
    qreal GetLineWidth() const;
    DashPattern GetLineDashPattern() const;
    QColor GetInnerColor() const;
    // None when unreadable.
    Annotations::POLY_INTENT GetIntention() const;

    void SetLineWidth(qreal width, bool force);
    void SetLineDashPattern(const KWB::DashPattern& dashPattern, bool force);
    void SetInnerColor(const QColor& color, bool force);
    // Stored as a closed ring: the first vertex repeated at the end unless
    // the polygon already ends on it.
    void SetPolygon(const QPolygonF& polygon, bool force);

    // Moves /Rect and every vertex; a null offset only announces.
    void MoveAnnotation(QPointF offset) override;

signals:
    void LineWidthChanged(qreal width);
    void LineDashPatternChanged(KWB::DashPattern dashPattern);
    void InnerColorChanged(QColor color);
    void PolygonPositionChanged(QPolygonF polygon);

private:
    DOD::DAL::Polygon& Dal() const;
};

} // namespace KWB
} // namespace Corvanta
