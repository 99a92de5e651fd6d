#pragma once
// The application's vector token: a path token (kind 2) over the layer's
// vector token, editing the path subpath by subpath, line by line and
// point by point, its painting and clipping modes, with its hit test and
// bounds.
//
// Addressing is the layer's: subpaths, lines and points count from 0; an
// operation with two indices takes the line or point first and the subpath
// second. Points, control points and the point of IsInside are the path's
// own coordinates (its operands, y up), passed unchanged; only
// GetBoundingRectangle and GetBoundingArea give their rectangle in page
// coordinates (y negated), the matrix unflipped.
//
// Every operation is one call under the document's lock. A failure is
// logged and answered with 0, false, the outputs as they were passed, an
// empty rectangle (with the identity for GetBoundingArea); a setter then
// leaves the path as the layer left it.
//
// VectorTokenWrapper (its own header) is the same object under the name of
// the editing tools, logging under its own source name.

#include "KWB/Token_Editing/Model/PdfPathToken.h"

#include "DOD/DAL/VectorToken.h"

namespace Corvanta {
namespace KWB {

class PdfVectorToken : public PdfPathToken {
public:
    PdfVectorToken(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document);
    ~PdfVectorToken() override;

    PathMode GetPathMode() const;
    void SetPathMode(PathMode mode);
    RenderingMode GetRenderingMode() const;
    void SetRenderingMode(RenderingMode mode);
    quint32 GetNumberOfSubPaths() const;
    void DeleteSubpath(quint32 subPathIndex);
    void AddSubpath(qreal x, qreal y);
    void CloseSubpath(quint32 subPathIndex);
    bool IsSubpathClosed(quint32 subPathIndex) const;
    quint32 GetNumberOfLines(quint32 subPathIndex) const;
    void DeleteLine(quint32 lineIndex, quint32 subPathIndex);
    void GetLineBegin(qreal& x, qreal& y, quint32 lineIndex, quint32 subPathIndex) const;
    void GetLineEnd(qreal& x, qreal& y, quint32 lineIndex, quint32 subPathIndex) const;
    void SetLineBegin(qreal x, qreal y, quint32 lineIndex, quint32 subPathIndex);
    void SetLineEnd(qreal x, qreal y, quint32 lineIndex, quint32 subPathIndex);
    quint32 GetNumberOfPoints(quint32 subPathIndex) const;
    void MovePointTo(qreal x, qreal y, quint32 pointIndex, quint32 subPathIndex);
    void DeletePoint(quint32 pointIndex, quint32 subPathIndex);
    void GetPoint(qreal& x, qreal& y, quint32 pointIndex, quint32 subPathIndex) const;
    void AddPoint(qreal x, qreal y, quint32 pointIndex, quint32 subPathIndex);
    bool GetControlPoints(qreal& x1, qreal& y1, qreal& x2, qreal& y2, quint32 lineIndex, quint32 subPathIndex) const;
    void SetControlPoints(qreal x1, qreal y1, qreal x2, qreal y2, quint32 lineIndex, quint32 subPathIndex);

    bool IsInside(qreal x, qreal y) const override;
    QRectF GetBoundingRectangle() const override;
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override;
    using PdfToken::GetBoundingArea;

    const std::shared_ptr<DOD::DAL::VectorToken>& GetDODVectorToken() const { return m_vector; }

protected:
    // The source name and texts a vector class logs with.
    struct VectorLog {
        TokenLog log;
        const char* pathModeUnknownText;
        const char* isInsideUnknownText;
    };
    PdfVectorToken(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document,
                   const VectorLog& log);

private:
    std::shared_ptr<DOD::DAL::VectorToken> m_vector;
    VectorLog m_vectorLog;
};

} // namespace KWB
} // namespace Corvanta
