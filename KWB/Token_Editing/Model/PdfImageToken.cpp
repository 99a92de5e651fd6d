/*
 * Answers hit tests and bounds for an image by asking the layer's token and mirroring y between
 * page and layer coordinates. The work sits in free functions that take the token as an argument,
 * and the class methods only pass their own token and document to them.
 */
#include "KWB/Token_Editing/Model/PdfImageToken.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define IMAGE_SITE KWB_CALL_SITE("KWB/Token_Editing/pdfimagetoken")

namespace ImageTokenOps {

bool IsInside(PdfDocument* document, const DOD::DAL::ImageToken& token, qreal x, qreal y)
{
    // The layer's y axis runs the other way, so page point (10, 20) is tested as (10, -20).
    return Wrappers::Throwing(document, IMAGE_SITE, Wrappers::kUnknownException, false,
                              [&] { return token.IsInside(x, -y); });
}

QRectF GetBoundingRectangle(PdfDocument* document, const DOD::DAL::ImageToken& token)
{
    return Wrappers::Throwing(document, IMAGE_SITE, Wrappers::kUnknownException, false, [&] {
        DOD::DAL::RectangleDoubles r;
        token.GetBoundingRectangle(r);
        return Util::FlipY(r);
    });
}

void GetBoundingArea(PdfDocument* document, const DOD::DAL::ImageToken& token, QRectF& rect, QTransform& transform)
{
    // The results go into locals first, so a failure that leaves through Throwing does not touch
    // the caller's rectangle and transform.
    DOD::DAL::RectangleDoubles r;
    DOD::Matrix m;
    Wrappers::Throwing(document, IMAGE_SITE, Wrappers::kUnknownException, false, [&] { token.GetBoundingArea(r, m); });
    rect = Util::FlipY(r);
    // Only the rectangle is mirrored; the matrix entries are carried over unchanged.
    transform = TokenUtil::ToQTransform(m);
}

} // namespace ImageTokenOps

// The base is initialised before m_image, so it copies the pointer before the move empties it;
// both then share one token.
PdfImageToken::PdfImageToken(std::shared_ptr<DOD::DAL::ImageToken> token, unsigned int index, PdfDocument* document)
    : PdfToken(token, TokenTypeImage, index, document), m_image(std::move(token))
{
}

PdfImageToken::~PdfImageToken() = default;

bool PdfImageToken::IsInside(qreal x, qreal y) const
{
    return ImageTokenOps::IsInside(m_document, *m_image, x, y);
}

QRectF PdfImageToken::GetBoundingRectangle() const
{
    return ImageTokenOps::GetBoundingRectangle(m_document, *m_image);
}

void PdfImageToken::GetBoundingArea(QRectF& rect, QTransform& transform) const
{
    ImageTokenOps::GetBoundingArea(m_document, *m_image, rect, transform);
}

} // namespace KWB
} // namespace Corvanta
