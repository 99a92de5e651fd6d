#pragma once
// The application's vector token: a path token (kind 2) over the layer's
// vector token, with its hit test and bounds in page coordinates and the
// editing of single path points. Point positions are the path's own
// coordinates (the operands as they stand, y up); failures are logged and
// change nothing.

#include "KWB/Token_Editing/PdfPathToken.h"

#include "DOD/DAL/VectorToken.h"

namespace Corvanta {
namespace KWB {

class PdfVectorToken : public PdfPathToken {
public:
    PdfVectorToken(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document);
    ~PdfVectorToken() override;

    bool IsInside(qreal x, qreal y) const override;
    QRectF GetBoundingRectangle() const override;
    void GetBoundingArea(QRectF& rect, QTransform& transform) const override;
    using PdfToken::GetBoundingArea;

    void MovePointTo(double x, double y, unsigned int pointIndex, unsigned int subPathIndex);
    void AddPoint(double x, double y, unsigned int pointIndex, unsigned int subPathIndex);
    void DeletePoint(unsigned int pointIndex, unsigned int subPathIndex);

    const std::shared_ptr<DOD::DAL::VectorToken>& GetDODVectorToken() const { return m_vector; }

private:
    std::shared_ptr<DOD::DAL::VectorToken> m_vector;
};

} // namespace KWB
} // namespace Corvanta
