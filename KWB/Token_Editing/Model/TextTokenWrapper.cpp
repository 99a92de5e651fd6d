#include "KWB/Token_Editing/Model/TextTokenWrapper.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

namespace {
const TokenLog kTextWrapperLog{"KWB/Token_Editing/texttokenwrapper", TokenCall::kUnknownException};
} // namespace

TextTokenWrapper::TextTokenWrapper(std::shared_ptr<DOD::DAL::TextToken> token, unsigned int index,
                                   PdfDocument* document)
    : PdfTokenWrapper(token, TokenTypeText, index, document, kTextWrapperLog),
      TextTokenProperties(std::move(token), document, kTextWrapperLog)
{
}

TextTokenWrapper::~TextTokenWrapper() = default;

void TextTokenWrapper::ResetPropertiesToDefaults()
{
    TokenCall::GuardedVoid(m_document, TOKEN_CALL_SITE(m_log), m_log.unknownText,
                           [&] { m_text->ResetPropertiesToDefaults(); });
}

qreal TextTokenWrapper::GetSkewX() const
{
    return TextGetSkewX();
}

void TextTokenWrapper::SkewX(const QPointF& pivot, qreal angle)
{
    TextSkewX(pivot, angle);
}

qreal TextTokenWrapper::GetSkewY() const
{
    return TextGetSkewY();
}

void TextTokenWrapper::SkewY(const QPointF& pivot, qreal angle)
{
    TextSkewY(pivot, angle);
}

void TextTokenWrapper::Skew(const QPointF& pivot, qreal x, qreal y)
{
    TextSkew(pivot, x, y);
}

// GetSkew is the base's, which reads through this mapping.
void TextTokenWrapper::SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const
{
    skewX = -layerX;
    skewY = -layerY;
}

bool TextTokenWrapper::IsInside(qreal x, qreal y) const
{
    return TextIsInside(x, y);
}

QRectF TextTokenWrapper::GetBoundingRectangle() const
{
    return TextBoundingRectangle();
}

void TextTokenWrapper::GetBoundingArea(QRectF& rect, QTransform& transform) const
{
    TextBoundingArea(rect, transform);
}

QPointF TextTokenWrapper::GetTranslate() const
{
    return TextTranslate();
}

} // namespace KWB
} // namespace Corvanta
