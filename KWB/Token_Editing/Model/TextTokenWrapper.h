#pragma once
// The application's handle on one run of page text: the token wrapper's
// transformations and bounds over the layer's text token, with the run's
// text state (TextTokenProperties). Skews keep the layer's own axes, in
// Skew* and GetSkew* as in CalculateBoundingArea; failures are logged and
// answered as the wrapper base says (GetBoundingArea leaves its outputs as
// they were passed), except that ResetPropertiesToDefaults lets none
// through; CalculateBoundingArea with out-parameters is the base's and
// throws.

#include "KWB/Token_Editing/Model/PdfTokenWrapper.h"
#include "KWB/Token_Editing/Model/TextTokenProperties.h"

namespace Corvanta {
namespace KWB {

class TextTokenWrapper : public PdfTokenWrapper, public TextTokenProperties {
public:
    TextTokenWrapper(std::shared_ptr<DOD::DAL::TextToken> token, unsigned int index, PdfDocument* document);
    ~TextTokenWrapper() override;

    // Unlike the base, a failure is logged and kept from the caller.
    void ResetPropertiesToDefaults() override;
    qreal GetSkewX() const override;
    void SkewX(const QPointF& pivot, qreal angle) override;
    qreal GetSkewY() const override;
    void SkewY(const QPointF& pivot, qreal angle) override;
    void Skew(const QPointF& pivot, qreal x, qreal y) override;
    bool IsInside(qreal x, qreal y) const override;
    QRectF GetBoundingRectangle() const override;
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override;
    using PdfToken::GetBoundingArea;
    using PdfTokenWrapper::GetTranslate;
    virtual QPointF GetTranslate() const;

protected:
    void SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const override;
};

} // namespace KWB
} // namespace Corvanta
