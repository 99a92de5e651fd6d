#pragma once
// The content token of one run of page text (one text-showing operator):
// the base's transformations with the layer's own skew axes, its hit test
// and bounds, and the run's text state.
//
// Its text state and the layer-axis skews are those of TextTokenProperties.

#include "KWB/Token_Editing/Model/PdfToken.h"
#include "KWB/Token_Editing/Model/TextTokenProperties.h"

namespace Corvanta {
namespace KWB {

class PdfTextToken : public PdfToken, public TextTokenProperties {
public:
    PdfTextToken(std::shared_ptr<DOD::DAL::TextToken> token, unsigned int index, PdfDocument* document);
    ~PdfTextToken() override;

    qreal GetSkewX() const override;
    void SkewX(const QPointF& pivot, qreal angle) override;
    qreal GetSkewY() const override;
    void SkewY(const QPointF& pivot, qreal angle) override;
    // On failure both are left as the caller set them.
    void GetSkew(qreal& x, qreal& y) const override;
    void Skew(const QPointF& pivot, qreal x, qreal y) override;
    bool IsInside(qreal x, qreal y) const override;
    QRectF GetBoundingRectangle() const override;
    // On failure the rectangle (0, 0, 0, 0) and the identity.
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override;
    using PdfToken::GetBoundingArea;
    using PdfToken::GetTranslate;
    virtual QPointF GetTranslate() const;

protected:
    void SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const override;
};

} // namespace KWB
} // namespace Corvanta
