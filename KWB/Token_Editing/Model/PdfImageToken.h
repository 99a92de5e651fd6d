#pragma once
// The content token of an image of the page: hit test and bounds over the
// layer's image token, in page coordinates like every other token. Its
// operations let a failure of the layer through as a KWB::Error. The image's
// pixels are not exposed: GetImage gives a null image, SetImage does
// nothing.

#include "KWB/Token_Editing/Model/PdfToken.h"

#include "DOD/DAL/ImageToken.h"

#include <QImage>

namespace Corvanta {
namespace KWB {

// The image operations the image token and the image token wrapper share.
namespace ImageTokenOps {
bool IsInside(PdfDocument* document, const DOD::DAL::ImageToken& token, qreal x, qreal y);
QRectF GetBoundingRectangle(PdfDocument* document, const DOD::DAL::ImageToken& token);
void GetBoundingArea(PdfDocument* document, const DOD::DAL::ImageToken& token, QRectF& rect, QTransform& transform);
} // namespace ImageTokenOps

class PdfImageToken : public PdfToken {
public:
    PdfImageToken(std::shared_ptr<DOD::DAL::ImageToken> token, unsigned int index, PdfDocument* document);
    ~PdfImageToken() override;

    bool IsInside(qreal x, qreal y) const override;
    QRectF GetBoundingRectangle() const override;
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override;
    using PdfToken::GetBoundingArea;

    QImage GetImage() const { return QImage(); }
    void SetImage(const QImage&) {}

private:
    std::shared_ptr<DOD::DAL::ImageToken> m_image;
};

} // namespace KWB
} // namespace Corvanta
