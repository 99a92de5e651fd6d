/*
 * Adapts an image token to the common token-wrapper interface by forwarding hit tests and bounds
 * to ImageTokenOps, together with the document held by the base.
 */
#pragma once
// The image token's operations on the token-wrapper base.

#include "KWB/Token_Editing/Model/PdfImageToken.h"
#include "KWB/Token_Editing/Model/PdfTokenWrapper.h"

namespace Corvanta {
namespace KWB {

class ImageTokenWrapper : public PdfTokenWrapper {
public:
    // The base gets the token before it is moved into m_image, because bases are initialised
    // before members. The token must not be null, since the geometry methods dereference it.
    ImageTokenWrapper(std::shared_ptr<DOD::DAL::ImageToken> token, unsigned int index, PdfDocument* document)
        : PdfTokenWrapper(token, TokenTypeImage, index, document), m_image(std::move(token))
    {
    }
    ~ImageTokenWrapper() override = default;

    bool IsInside(qreal x, qreal y) const override { return ImageTokenOps::IsInside(m_document, *m_image, x, y); }
    QRectF GetBoundingRectangle() const override { return ImageTokenOps::GetBoundingRectangle(m_document, *m_image); }
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override
    {
        ImageTokenOps::GetBoundingArea(m_document, *m_image, rect, transform);
    }
    using PdfToken::GetBoundingArea;

    QImage GetImage() const { return QImage(); }
    void SetImage(const QImage&) {}

private:
    std::shared_ptr<DOD::DAL::ImageToken> m_image;
};

} // namespace KWB
} // namespace Corvanta
