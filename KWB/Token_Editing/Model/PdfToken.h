#pragma once
// The application's object for one editable item of a page's content (a run
// of text, a vector path or an image): a thin, failure-proof front over the
// document access layer's token.
//
// Coordinates are the page coordinates of the token model: PDF user space
// with the y axis negated. Points and rectangles are flipped on the way in
// and out, angles (rotation, skew, shear) change sign, scale factors and
// lengths do not; the transformation matrix crosses unflipped.
//
// Every operation takes the document's lock (none for a null document)
// around its one call into the layer and releases it however the call ends.
// A failure of the layer is logged and answered with a neutral value: 0,
// 1 for scales, the identity matrix, an empty rectangle or list; a setter
// then changes nothing the layer had not changed. The one exception is
// CalculateBoundingArea with out-parameters, which throws a KWB::Error.
//
// Skews. The x skew of a token is the horizontal shear of its page
// coordinates (a point moves in x by its y), which is the layer's y skew;
// its y skew is the layer's x skew. The text token keeps the layer's own
// axes instead. Whatever a class maps, its getters, Skew and the skews of
// CalculateBoundingArea agree: Skew(p, a, 0) grows GetSkewX() by a.
//
// GUI thread; the token keeps no state but its last bounding rectangle, so
// two tokens over the same layer token always agree.

#include "KWB/Token_Editing/Model/TokenCall.h"
#include "KWB/Token_Editing/Model/TokenInfo.h"

#include "DOD/DAL/Token.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class PdfDocument;

class PdfToken : public QObject, public std::enable_shared_from_this<PdfToken> {
    Q_OBJECT

public:
    // `token` must not be null; `document` may be (then no lock is taken).
    PdfToken(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document);
    ~PdfToken() override;

    TokenInfo GetTokenInfo() const { return TokenInfo{m_type, qint32(m_index)}; }
    PdfDocument* GetDocument() const { return m_document; }
    const std::shared_ptr<DOD::DAL::Token>& GetDODToken() const { return m_token; }

    virtual void ResetPropertiesToDefaults();
    virtual QTransform GetTransformationMatrix() const;
    virtual void SetTransformationMatrix(const QTransform& matrix);
    virtual qreal GetTranslateX() const;
    virtual void TranslateX(qreal dx);
    virtual qreal GetTranslateY() const;
    virtual void TranslateY(qreal dy);
    virtual void GetTranslate(qreal& x, qreal& y) const;
    virtual void Translate(qreal dx, qreal dy);
    virtual qreal GetRotate() const;
    virtual void Rotate(const QPointF& pivot, qreal angle);
    virtual qreal GetScaleX() const;
    virtual void ScaleX(const QPointF& pivot, qreal factor);
    virtual qreal GetScaleY() const;
    virtual void ScaleY(const QPointF& pivot, qreal factor);
    virtual void GetScale(qreal& sx, qreal& sy) const;
    virtual void Scale(const QPointF& pivot, qreal sx, qreal sy);
    virtual qreal GetSkewX() const;
    virtual void SkewX(const QPointF& pivot, qreal angle);
    virtual qreal GetSkewY() const;
    virtual void SkewY(const QPointF& pivot, qreal angle);
    virtual void GetSkew(qreal& first, qreal& second) const;
    virtual void Skew(const QPointF& pivot, qreal first, qreal second);
    virtual void ShearX(const QPointF& pivot, qreal value);
    virtual void ShearY(const QPointF& pivot, qreal value);
    virtual void Shear(const QPointF& pivot, qreal x, qreal y);
    virtual void FlattenTransformation();
    // Hit test and bounds, in page coordinates.
    virtual bool IsInside(qreal x, qreal y) const = 0;
    virtual QRectF GetBoundingRectangle() const = 0;
    virtual void GetBoundingArea(QRectF& rect, QTransform& transform) const = 0;
    // The layer's bounding rectangle, flipped; stored as the last one. Empty
    // for a token without document or on failure.
    virtual QRectF CalculateBoundingRect();
    virtual QPolygonF CalculateBoundingPolygon();
    // Everything a selection box needs, read in one locked section: the
    // untransformed rectangle and the decomposed transformation (page
    // coordinates, radians). Failures are thrown as KWB::Error; the
    // out-parameters are then left alone.
    virtual void CalculateBoundingArea(QRectF& rect, qreal& rotation, qreal& scaleX, qreal& scaleY, qreal& skewX,
                                       qreal& skewY, qreal& translateX, qreal& translateY);

    // The four corners (left, bottom), (right, bottom), (right, top),
    // (left, top) of the token's own rectangle, mapped by its matrix and
    // flipped; empty on failure.
    QVector<QPointF> GetBoundingArea() const;
    QList<QPointF> CalculateBoundingArea();
    // Grows the accumulator (PDF user space) by the token's rectangle.
    DOD::DAL::RectangleDoubles& CalculateBoundingRect(DOD::DAL::RectangleDoubles& rect);

signals:
    void UpdatePageArea(QList<QRectF> rectList);

protected:
    // A token logging under its own source name and text.
    PdfToken(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index, PdfDocument* document,
             const TokenLog& log);

    // The application's skew pair from the layer's (x, y) skews.
    virtual void SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const;

    std::shared_ptr<DOD::DAL::Token> m_token;
    DOD::DAL::RectangleDoubles m_boundingRect;
    TokenType m_type;
    unsigned int m_index;
    PdfDocument* m_document;
    QPolygonF m_boundingPolygon;
    TokenLog m_log;
};

namespace TokenUtil {
// (x, y) -> (x, -y) as a layer point.
DOD::DAL::Point Flip(const QPointF& point);
QTransform ToQTransform(const DOD::Matrix& m);
DOD::Matrix ToMatrix(const QTransform& t);
} // namespace TokenUtil

} // namespace KWB
} // namespace Corvanta
