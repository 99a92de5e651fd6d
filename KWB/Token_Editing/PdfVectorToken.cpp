/*
 * Connects a path token to the layer's vector token for hit testing, bounds and edits of single
 * points. Calls go through Guarded or GuardedVoid with a fallback for failure. Two coordinate
 * conventions meet here: hit tests and bounds are flipped in y, whereas point edits are passed on
 * as given.
 */
#include "KWB/Token_Editing/PdfVectorToken.h"

#include "KWB/Util/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define VECTOR_SITE KWB_CALL_SITE("KWB/Token_Editing/pdfvectortoken")

using Wrappers::Guarded;
using Wrappers::GuardedVoid;

// The base takes its copy of the pointer before the move into m_vector, so both keep the same
// layer token alive.
PdfVectorToken::PdfVectorToken(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document)
    : PdfPathToken(token, TokenTypeVector, index, document), m_vector(std::move(token))
{
}

PdfVectorToken::~PdfVectorToken() = default;

bool PdfVectorToken::IsInside(qreal x, qreal y) const
{
    return Guarded(m_document, VECTOR_SITE, nullptr, false, [&] { return m_vector->IsInside(x, -y); });
}

QRectF PdfVectorToken::GetBoundingRectangle() const
{
    return Guarded(m_document, VECTOR_SITE, nullptr, QRectF(0, 0, 0, 0), [&] {
        DOD::DAL::RectangleDoubles r;
        m_vector->GetBoundingRectangle(r);
        return Util::FlipY(r);
    });
}

void PdfVectorToken::GetBoundingArea(QRectF& rect, QTransform& transform) const
{
    DOD::DAL::RectangleDoubles r;
    DOD::Matrix m;
    const bool ok = Guarded(m_document, VECTOR_SITE, nullptr, false, [&] {
        m_vector->GetBoundingArea(r, m);
        return true;
    });
    // Values half written by a failed call are dropped, so the caller gets an empty rectangle and
    // the identity.
    if (!ok) {
        r = DOD::DAL::RectangleDoubles();
        m = DOD::Matrix();
    }
    rect = Util::FlipY(r);
    transform = TokenUtil::ToQTransform(m);
}

// The y value is not negated here, unlike in IsInside: moving a point to (10, 700) passes exactly
// (10, 700). Callers holding page coordinates must flip them first.
void PdfVectorToken::MovePointTo(double x, double y, unsigned int pointIndex, unsigned int subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, nullptr, [&] { m_vector->MovePointTo(x, y, pointIndex, subPathIndex); });
}

void PdfVectorToken::AddPoint(double x, double y, unsigned int pointIndex, unsigned int subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, nullptr, [&] { m_vector->AddPoint(x, y, pointIndex, subPathIndex); });
}

void PdfVectorToken::DeletePoint(unsigned int pointIndex, unsigned int subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, nullptr, [&] { m_vector->DeletePoint(pointIndex, subPathIndex); });
}

} // namespace KWB
} // namespace Corvanta
