/*
 * Joins the general token with the text properties: the overrides for skew, hit test, bounds and
 * translation forward to the Text functions of TextTokenProperties, in place of the base's
 * versions. Both bases work on the same layer token.
 */
#include "KWB/Token_Editing/Model/PdfTextToken.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

// PdfToken is the first base, so it copies the pointer before the second base moves it away.
// Swapping the bases in the class would hand PdfToken an empty pointer.
PdfTextToken::PdfTextToken(std::shared_ptr<DOD::DAL::TextToken> token, unsigned int index, PdfDocument* document)
    : PdfToken(token, TokenTypeText, index, document),
      TextTokenProperties(std::move(token), document,
                          TokenLog{"KWB/Token_Editing/pdftexttoken", Wrappers::kUnknownException})
{
}

PdfTextToken::~PdfTextToken() = default;

qreal PdfTextToken::GetSkewX() const
{
    return TextGetSkewX();
}

void PdfTextToken::SkewX(const QPointF& pivot, qreal angle)
{
    TextSkewX(pivot, angle);
}

qreal PdfTextToken::GetSkewY() const
{
    return TextGetSkewY();
}

void PdfTextToken::SkewY(const QPointF& pivot, qreal angle)
{
    TextSkewY(pivot, angle);
}

void PdfTextToken::GetSkew(qreal& x, qreal& y) const
{
    TextGetSkew(x, y);
}

void PdfTextToken::Skew(const QPointF& pivot, qreal x, qreal y)
{
    TextSkew(pivot, x, y);
}

void PdfTextToken::SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const
{
    // The signs change but the axes stay: layer (10, 5) becomes (-10, -5), where the base gives
    // (-5, -10).
    skewX = -layerX;
    skewY = -layerY;
}

bool PdfTextToken::IsInside(qreal x, qreal y) const
{
    return TextIsInside(x, y);
}

QRectF PdfTextToken::GetBoundingRectangle() const
{
    return TextBoundingRectangle();
}

void PdfTextToken::GetBoundingArea(QRectF& rect, QTransform& transform) const
{
    // Both outputs are reset, so a caller reusing its variables does not go on with the previous
    // token's area.
    if (!TextBoundingArea(rect, transform)) {
        rect = QRectF(0, 0, 0, 0);
        transform = QTransform();
    }
}

QPointF PdfTextToken::GetTranslate() const
{
    return TextTranslate();
}

} // namespace KWB
} // namespace Corvanta
