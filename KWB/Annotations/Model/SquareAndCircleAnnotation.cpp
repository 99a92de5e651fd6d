#include "KWB/Annotations/Model/SquareAndCircleAnnotation.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Annotations/Model/OpenShapeModelSupport.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/GeometricalShapeAnnotations/squareandcircleannotation")

using namespace OpenShapeModel;

namespace {

// The library answers -1 for each difference of a missing /RD.
double Inset(double difference)
{
    return difference > 0.0 ? difference : 0.0;
}

} // namespace

SquareAndCircleAnnotation::SquareAndCircleAnnotation(std::shared_ptr<DOD::DAL::SquareAndCircle> annotation,
                                                     PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

DOD::DAL::SquareAndCircle& SquareAndCircleAnnotation::Dal() const
{
    Handle(); // unbound models fail here
    return *Typed<DOD::DAL::SquareAndCircle>();
}

qreal SquareAndCircleAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1), [&] { return Dal().GetLineWidth(); });
}

QRectF SquareAndCircleAnnotation::GetInnerRect() const
{
    Error error;
    const DOD::DAL::InnerIndent indent = Wrappers::Guarded(GetDocument(), KWB_SITE, &error, DOD::DAL::InnerIndent(),
                                                           [&] { return Dal().GetInnerIndent(); });
    if (!error.IsEmpty())
        return QRectF(0, 0, 0, 0);
    const QRectF box = GetBoundingRect();
    const double left = Inset(indent.left), top = Inset(indent.top), right = Inset(indent.right),
                 bottom = Inset(indent.bottom);
    return QRectF(box.x() + left, box.y() + top, box.width() - left - right, box.height() - top - bottom);
}

DashPattern SquareAndCircleAnnotation::GetLineDashPattern() const
{
    return ReadDashPattern(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::SquareAndCircle& { return Dal(); });
}

QColor SquareAndCircleAnnotation::GetInnerColor() const
{
    return ReadInteriorColor(GetDocument(), KWB_SITE, [this]() -> DOD::DAL::SquareAndCircle& { return Dal(); });
}

void SquareAndCircleAnnotation::SetLineWidth(qreal width, bool force)
{
    SetIfChanged(GetLineWidth() == width, force, GetDocument(), KWB_SITE, [&] { WriteLineWidth(Dal(), width); },
                 [&] { emit LineWidthChanged(width); });
}

void SquareAndCircleAnnotation::SetInnerRect(const QRectF& rect, bool force)
{
    if (!(GetInnerRect() != rect)) {
        if (force)
            emit InnerRectChanged(rect);
        return;
    }
    if (Written(GetDocument(), KWB_SITE, [&] {
            if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
                !std::isfinite(rect.height()))
                throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
            const DOD::DAL::RectangleDoubles inner = Util::FlipY(rect);
            const DOD::DAL::RectangleDoubles outer = Dal().GetCoordinates();
            DOD::DAL::InnerIndent indent;
            indent.left = std::min(inner.x1, inner.x2) - std::min(outer.x1, outer.x2);
            indent.right = std::max(outer.x1, outer.x2) - std::max(inner.x1, inner.x2);
            indent.top = std::max(outer.y1, outer.y2) - std::max(inner.y1, inner.y2);
            indent.bottom = std::min(inner.y1, inner.y2) - std::min(outer.y1, outer.y2);
            Dal().SetInnerIndent(indent);
        }))
        emit InnerRectChanged(rect);
}

void SquareAndCircleAnnotation::SetLineDashPattern(const KWB::DashPattern& pattern, bool force)
{
    SetDashPatternIfChanged(GetDocument(), KWB_SITE, pattern, force, [this]() -> DOD::DAL::SquareAndCircle& { return Dal(); },
                            [&] { emit LineDashPatternChanged(pattern); });
}

void SquareAndCircleAnnotation::SetInnerColor(const QColor& color, bool force)
{
    SetInteriorColorIfChanged(GetDocument(), KWB_SITE, color, force, [this]() -> DOD::DAL::SquareAndCircle& { return Dal(); },
                              [&] { emit InnerColorChanged(color); });
}

void SquareAndCircleAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
