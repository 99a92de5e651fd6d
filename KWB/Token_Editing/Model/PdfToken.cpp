/*
 * Wraps a layer token and converts between page coordinates and the layer's, whose y axis runs the
 * other way. Positions therefore change the sign of y, and rotations, skews and shears change
 * theirs, while scale factors pass unchanged. Most calls go through Guarded or GuardedVoid with a
 * neutral fallback; the CalculateBoundingArea with eight outputs uses Throwing instead. The raw
 * matrix calls do no mirroring. Subclasses can change the skew axes through SkewFromLayer and the
 * log data through the second constructor.
 */
#include "KWB/Token_Editing/Model/PdfToken.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

// Reads m_log, so it works only inside members; a subclass that passes its own log data is
// reported under that.
#define TOKEN_SITE TOKEN_CALL_SITE(m_log)

using TokenCall::Guarded;
using TokenCall::GuardedVoid;
using TokenUtil::Flip;

namespace TokenCall {
const char* const kUnknownException = "Unknown exception is caught";
} // namespace TokenCall

namespace TokenUtil {

// Mirrors a page point for the layer: (10, 20) becomes (10, -20). Pivots must go through this, or
// the operation turns about the mirrored point.
DOD::DAL::Point Flip(const QPointF& point)
{
    DOD::DAL::Point p;
    p.x = point.x();
    p.y = -point.y();
    return p;
}

QTransform ToQTransform(const DOD::Matrix& m)
{
    // QTransform takes its entries row by row, so the translation e, f goes into the third row. No
    // sign changes: the result is in the layer's axes.
    return QTransform(m.a, m.b, 0, m.c, m.d, 0, m.e, m.f, 1);
}

DOD::Matrix ToMatrix(const QTransform& t)
{
    // The third column is dropped, so a perspective part of the transform is lost.
    return DOD::Matrix(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
}

} // namespace TokenUtil

// Delegates with the default log data, so the members are set up in one place.
PdfToken::PdfToken(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document)
    : PdfToken(std::move(token), type, index, document,
               TokenLog{"KWB/Token_Editing/pdftoken", Wrappers::kUnknownException})
{
}

PdfToken::PdfToken(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document,
                   const TokenLog& log)
    : m_token(std::move(token)), m_type(type), m_index(index), m_document(document), m_log(log)
{
}

PdfToken::~PdfToken() = default;

void PdfToken::ResetPropertiesToDefaults()
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->ResetPropertiesToDefaults(); });
}

QTransform PdfToken::GetTransformationMatrix() const
{
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, QTransform(), [&] {
        DOD::Matrix m;
        m_token->GetTransformationMatrix(m);
        return TokenUtil::ToQTransform(m);
    });
}

void PdfToken::SetTransformationMatrix(const QTransform& matrix)
{
    // Expects the layer's axes, as GetTransformationMatrix returns them, so a matrix read can be
    // written back unchanged.
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText,
                [&] { m_token->SetTransformationMatrix(TokenUtil::ToMatrix(matrix)); });
}

qreal PdfToken::GetTranslateX() const
{
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(0), [&] { return m_token->GetTranslateX(); });
}

void PdfToken::TranslateX(qreal dx)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->TranslateX(dx); });
}

qreal PdfToken::GetTranslateY() const
{
    // Mirrored like TranslateY, so both use the page's direction.
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(0), [&] { return -m_token->GetTranslateY(); });
}

void PdfToken::TranslateY(qreal dy)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->TranslateY(-dy); });
}

void PdfToken::GetTranslate(qreal& x, qreal& y) const
{
    double lx = 0, ly = 0;
    const bool ok = Guarded(m_document, TOKEN_SITE, m_log.unknownText, false, [&] {
        m_token->GetTranslate(lx, ly);
        return true;
    });
    // Without the check, a value set before a failure could be returned beside a default; both
    // outputs are 0 instead.
    x = ok ? lx : 0;
    y = ok ? -ly : 0;
}

void PdfToken::Translate(qreal dx, qreal dy)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->Translate(dx, -dy); });
}

qreal PdfToken::GetRotate() const
{
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(0), [&] { return -m_token->GetRotate(); });
}

void PdfToken::Rotate(const QPointF& pivot, qreal angle)
{
    // Mirroring an axis reverses the sense of rotation, so 30 degrees on the page is -30 in the
    // layer.
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->Rotate(Flip(pivot), -angle); });
}

qreal PdfToken::GetScaleX() const
{
    // The fallback is 1, the factor that changes nothing, where translation and angles use 0.
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(1), [&] { return m_token->GetScaleX(); });
}

void PdfToken::ScaleX(const QPointF& pivot, qreal factor)
{
    // Only the pivot is converted: mirroring leaves the size along an axis as it is.
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->ScaleX(Flip(pivot), factor); });
}

qreal PdfToken::GetScaleY() const
{
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(1), [&] { return m_token->GetScaleY(); });
}

void PdfToken::ScaleY(const QPointF& pivot, qreal factor)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->ScaleY(Flip(pivot), factor); });
}

void PdfToken::GetScale(qreal& sx, qreal& sy) const
{
    double lx = 1, ly = 1;
    const bool ok = Guarded(m_document, TOKEN_SITE, m_log.unknownText, false, [&] {
        m_token->GetScale(lx, ly);
        return true;
    });
    sx = ok ? lx : 1;
    sy = ok ? ly : 1;
}

void PdfToken::Scale(const QPointF& pivot, qreal sx, qreal sy)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->Scale(Flip(pivot), sx, sy); });
}

qreal PdfToken::GetSkewX() const
{
    // The skew axes are swapped as well as negated: the page's X skew is the layer's Y skew. SkewX
    // below makes the same swap, so getter and setter agree.
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(0), [&] { return -m_token->GetSkewY(); });
}

void PdfToken::SkewX(const QPointF& pivot, qreal angle)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->SkewY(Flip(pivot), -angle); });
}

qreal PdfToken::GetSkewY() const
{
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, qreal(0), [&] { return -m_token->GetSkewX(); });
}

void PdfToken::SkewY(const QPointF& pivot, qreal angle)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->SkewX(Flip(pivot), -angle); });
}

void PdfToken::GetSkew(qreal& first, qreal& second) const
{
    double lx = 0, ly = 0;
    const bool ok = Guarded(m_document, TOKEN_SITE, m_log.unknownText, false, [&] {
        m_token->GetSkew(lx, ly);
        return true;
    });
    // Layer values (-5, -10) give first = 10 and second = 5.
    first = ok ? -ly : 0;
    second = ok ? -lx : 0;
}

void PdfToken::Skew(const QPointF& pivot, qreal first, qreal second)
{
    // The inverse of GetSkew: 10 and 5 are sent as -5 and -10. Changing the order in one of them
    // alone would break reading back what was set.
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->Skew(Flip(pivot), -second, -first); });
}

void PdfToken::ShearX(const QPointF& pivot, qreal value)
{
    // Unlike the skews, the shears keep their axis and change only the sign.
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->ShearX(Flip(pivot), -value); });
}

void PdfToken::ShearY(const QPointF& pivot, qreal value)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->ShearY(Flip(pivot), -value); });
}

void PdfToken::Shear(const QPointF& pivot, qreal x, qreal y)
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->Shear(Flip(pivot), -x, -y); });
}

void PdfToken::FlattenTransformation()
{
    GuardedVoid(m_document, TOKEN_SITE, m_log.unknownText, [&] { m_token->FlattenTransformation(); });
}

QVector<QPointF> PdfToken::GetBoundingArea() const
{
    return Guarded(m_document, TOKEN_SITE, m_log.unknownText, QVector<QPointF>(), [&] {
        DOD::DAL::Points points;
        m_token->GetBoundingArea(points);
        QVector<QPointF> out;
        out.reserve(int(points.size()));
        // The corners keep their order, so the mirrored outline runs the opposite way round.
        for (const DOD::DAL::Point& p : points)
            out.append(QPointF(p.x, -p.y));
        return out;
    });
}

QList<QPointF> PdfToken::CalculateBoundingArea()
{
    return GetBoundingArea().toList();
}

QRectF PdfToken::CalculateBoundingRect()
{
    // Without a document the token is not asked and the result is a null rectangle, the same as
    // after a failure.
    if (!m_document)
        return QRectF();
    DOD::DAL::RectangleDoubles r;
    const bool ok = Guarded(m_document, TOKEN_SITE, m_log.unknownText, false, [&] {
        m_token->GetBoundingRectangle(r);
        return true;
    });
    if (!ok)
        return QRectF();
    // The member keeps the layer's coordinates and is set only on success; the caller gets the
    // mirrored rectangle.
    m_boundingRect = r;
    return Util::FlipY(r);
}

// Grows the caller's rectangle to take in this token, so one rectangle can be passed along many
// tokens. Everything stays in layer coordinates, and m_boundingRect is not touched. From x 0 to
// 10, y 0 to 10, a token with x 5 to 12, y -2 to 8 gives x 0 to 12, y -2 to 10. A failed read
// leaves the rectangle as it was.
DOD::DAL::RectangleDoubles& PdfToken::CalculateBoundingRect(DOD::DAL::RectangleDoubles& rect)
{
    DOD::DAL::RectangleDoubles r;
    const bool ok = Guarded(m_document, TOKEN_SITE, m_log.unknownText, false, [&] {
        m_token->GetBoundingRectangle(r);
        return true;
    });
    if (!ok)
        return rect;
    // Strict comparisons: a NaN coordinate never replaces the accumulator's.
    if (rect.x1 > r.x1)
        rect.x1 = r.x1;
    if (r.x2 > rect.x2)
        rect.x2 = r.x2;
    if (rect.y1 > r.y1)
        rect.y1 = r.y1;
    if (r.y2 > rect.y2)
        rect.y2 = r.y2;
    return rect;
}

QPolygonF PdfToken::CalculateBoundingPolygon()
{
    return m_boundingPolygon;
}

void PdfToken::SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const
{
    // The same swap as in GetSkew, kept virtual because text uses the layer's own axes.
    skewX = -layerY;
    skewY = -layerX;
}

void PdfToken::CalculateBoundingArea(QRectF& rect, qreal& rotation, qreal& scaleX, qreal& scaleY, qreal& skewX,
                                     qreal& skewY, qreal& translateX, qreal& translateY)
{
    DOD::DAL::RectangleDoubles r;
    double rotate = 0, tx = 0, ty = 0, sx = 1, sy = 1, kx = 0, ky = 0;
    // All reads share one block and the outputs are written after it, so a failure that throws
    // leaves every caller variable unchanged instead of half of them.
    Wrappers::Throwing(m_document, TOKEN_SITE, m_log.unknownText, false, [&] {
        DOD::Matrix unused;
        m_token->GetBoundingArea(r, unused);
        rotate = m_token->GetRotate();
        m_token->GetTranslate(tx, ty);
        m_token->GetScale(sx, sy);
        m_token->GetSkew(kx, ky);
    });
    rect = Util::FlipY(r);
    rotation = -rotate;
    scaleX = sx;
    scaleY = sy;
    // The virtual call lets a subclass put its own skew axes into this result; the other values
    // are converted alike for all tokens.
    SkewFromLayer(kx, ky, skewX, skewY);
    translateX = tx;
    translateY = -ty;
}

} // namespace KWB
} // namespace Corvanta
