/*
 * Copies quad points between the library's point type and Qt's, in both directions and without
 * changing their order or coordinates. Library access runs inside Guarded, so a failed read gives
 * an empty list and a failed write emits no signal.
 */
#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/textmarkupannotation")

TextMarkupAnnotation::TextMarkupAnnotation(std::shared_ptr<DOD::DAL::TextMarkup> annotation, PdfDocument* document,
                                           QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

QVector<QPointF> TextMarkupAnnotation::GetQuadPoints() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QVector<QPointF>(), [&] {
        Handle(); // unbound models fail here
        QVector<QPointF> points;
        for (const DOD::DAL::Point& point : GetDODTextMarkup()->GetQuadPoints())
            points.append(QPointF(point.x, point.y));
        return points;
    });
}

void TextMarkupAnnotation::SetQuadPoints(const QVector<QPointF>& points)
{
    DOD::DAL::Points stored;
    stored.reserve(std::size_t(points.size()));
    for (const QPointF& point : points) {
        DOD::DAL::Point p;
        p.x = point.x();
        p.y = point.y();
        stored.push_back(p);
    }
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle();
        // Checked inside the guarded call, so that a NaN or infinite coordinate ends like a
        // library failure: the throw comes before the write, and the stored points stay as they
        // were.
        for (const DOD::DAL::Point& p : stored)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        GetDODTextMarkup()->SetQuadPoints(stored);
        return true;
    });
    if (written)
        emit QuadPointsChanged(points);
}

} // namespace KWB
} // namespace Corvanta
