/*
 * Edits and queries a vector path by passing each request to the layer's vector token inside a
 * guarded call that supplies the lock, the logging and the fallback value. Getters with reference
 * outputs let the layer write into locals first, so a call that fails halfway cannot leave the
 * caller with half a point. Indices go to the layer unchecked, and nothing is cached here, so a
 * read after an edit asks the layer again.
 */
#include "KWB/Token_Editing/Model/PdfVectorToken.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

// Both macros name the member m_vectorLog, so they work only inside member functions of this
// class.
#define VECTOR_SITE TOKEN_CALL_SITE(m_vectorLog.log)
#define VECTOR_TEXT m_vectorLog.log.unknownText

using TokenCall::Guarded;
using TokenCall::GuardedVoid;

// Supplies this class's own source name and its three texts for unknown exceptions: the general
// one, the one for GetPathMode and the one for IsInside.
PdfVectorToken::PdfVectorToken(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document)
    : PdfVectorToken(std::move(token), index, document,
                     VectorLog{TokenLog{"KWB/Token_Editing/pdfvectortoken", TokenCall::kUnknownException},
                               Wrappers::kUnknownException, "Unknown Exception is caught"})
{
}

// The base is initialised before the members, so it receives token while the pointer is still
// filled; only then is it moved into m_vector. Base and member therefore share one layer object,
// and a transformation made through the base acts on the same path that is edited here.
PdfVectorToken::PdfVectorToken(std::shared_ptr<DOD::DAL::VectorToken> token, unsigned int index, PdfDocument* document,
                               const VectorLog& log)
    : PdfPathToken(token, TokenTypeVector, index, document), m_vector(std::move(token)), m_vectorLog(log)
{
}

PdfVectorToken::~PdfVectorToken() = default;

// A failed read gives the mode numbered 0, which a caller cannot tell from a real answer of 0.
// Modes cross in both directions by plain casts, so the application's enumeration must keep the
// same numbers as the layer's.
PathMode PdfVectorToken::GetPathMode() const
{
    return Guarded(m_document, VECTOR_SITE, m_vectorLog.pathModeUnknownText, PathMode(0),
                   [&] { return PathMode(m_vector->GetPathMode()); });
}

void PdfVectorToken::SetPathMode(PathMode mode)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT,
                [&] { m_vector->SetPathMode(static_cast<DOD::DAL::PathMode>(mode)); });
}

RenderingMode PdfVectorToken::GetRenderingMode() const
{
    return Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, RenderingMode(0),
                   [&] { return RenderingMode(m_vector->GetRenderingMode()); });
}

// The cast checks no range: whatever number the caller's mode holds reaches the layer, and the
// same rule of equal numbering applies as for path modes.
void PdfVectorToken::SetRenderingMode(RenderingMode mode)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT,
                [&] { m_vector->SetRenderingMode(static_cast<DOD::DAL::RenderingMode>(mode)); });
}

quint32 PdfVectorToken::GetNumberOfSubPaths() const
{
    return Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, quint32(0), [&] { return m_vector->GetNumSubpaths(); });
}

void PdfVectorToken::DeleteSubpath(quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->DeleteSubpath(subPathIndex); });
}

void PdfVectorToken::AddSubpath(qreal x, qreal y)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->AddSubpath(x, y); });
}

void PdfVectorToken::CloseSubpath(quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->CloseSubpath(subPathIndex); });
}

// False means either an open subpath or a failed read; only the log tells them apart.
bool PdfVectorToken::IsSubpathClosed(quint32 subPathIndex) const
{
    return Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, false,
                   [&] { return m_vector->IsSubpathClosed(subPathIndex); });
}

quint32 PdfVectorToken::GetNumberOfLines(quint32 subPathIndex) const
{
    return Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, quint32(0),
                   [&] { return m_vector->GetNumLines(subPathIndex); });
}

void PdfVectorToken::DeleteLine(quint32 lineIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->DeleteLine(lineIndex, subPathIndex); });
}

// The outputs are written only when the layer gave both.
void PdfVectorToken::GetLineBegin(qreal& x, qreal& y, quint32 lineIndex, quint32 subPathIndex) const
{
    // The locals start with the caller's values, so an output the layer does not write keeps what
    // was passed in.
    double lx = x, ly = y;
    if (GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT,
                    [&] { m_vector->GetLineBegin(lx, ly, lineIndex, subPathIndex); })) {
        x = lx;
        y = ly;
    }
}

void PdfVectorToken::GetLineEnd(qreal& x, qreal& y, quint32 lineIndex, quint32 subPathIndex) const
{
    double lx = x, ly = y;
    if (GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT,
                    [&] { m_vector->GetLineEnd(lx, ly, lineIndex, subPathIndex); })) {
        x = lx;
        y = ly;
    }
}

void PdfVectorToken::SetLineBegin(qreal x, qreal y, quint32 lineIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->SetLineBegin(x, y, lineIndex, subPathIndex); });
}

void PdfVectorToken::SetLineEnd(qreal x, qreal y, quint32 lineIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->SetLineEnd(x, y, lineIndex, subPathIndex); });
}

quint32 PdfVectorToken::GetNumberOfPoints(quint32 subPathIndex) const
{
    return Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, quint32(0),
                   [&] { return m_vector->GetNumPoints(subPathIndex); });
}

void PdfVectorToken::MovePointTo(qreal x, qreal y, quint32 pointIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->MovePointTo(x, y, pointIndex, subPathIndex); });
}

void PdfVectorToken::DeletePoint(quint32 pointIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->DeletePoint(pointIndex, subPathIndex); });
}

void PdfVectorToken::GetPoint(qreal& x, qreal& y, quint32 pointIndex, quint32 subPathIndex) const
{
    // The layer writes to the locals only. If it set lx and then threw, x and y would both still
    // hold the caller's old point.
    double lx = x, ly = y;
    if (GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT,
                    [&] { m_vector->GetPoint(lx, ly, pointIndex, subPathIndex); })) {
        x = lx;
        y = ly;
    }
}

void PdfVectorToken::AddPoint(qreal x, qreal y, quint32 pointIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->AddPoint(x, y, pointIndex, subPathIndex); });
}

bool PdfVectorToken::GetControlPoints(qreal& x1, qreal& y1, qreal& x2, qreal& y2, quint32 lineIndex,
                                      quint32 subPathIndex) const
{
    // Filled with the caller's values because the layer takes these four by reference and may
    // write to them even when it answers false.
    double p[4] = {x1, y1, x2, y2};
    const bool curve = Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, false, [&] {
        return m_vector->GetControlPoints(p[0], p[1], p[2], p[3], lineIndex, subPathIndex);
    });
    // The outputs change only on a true answer. A caller that passes (1, 2) and (3, 4) and gets
    // false still has those numbers, whether the layer said no or the call failed.
    if (curve) {
        x1 = p[0];
        y1 = p[1];
        x2 = p[2];
        y2 = p[3];
    }
    return curve;
}

void PdfVectorToken::SetControlPoints(qreal x1, qreal y1, qreal x2, qreal y2, quint32 lineIndex, quint32 subPathIndex)
{
    GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT,
                [&] { m_vector->SetControlPoints(x1, y1, x2, y2, lineIndex, subPathIndex); });
}

bool PdfVectorToken::IsInside(qreal x, qreal y) const
{
    // A failed hit test counts as a miss, and an unknown exception is logged here with a text of
    // its own.
    return Guarded(m_document, VECTOR_SITE, m_vectorLog.isInsideUnknownText, false,
                   [&] { return m_vector->IsInside(x, y); });
}

QRectF PdfVectorToken::GetBoundingRectangle() const
{
    return Guarded(m_document, VECTOR_SITE, VECTOR_TEXT, QRectF(0, 0, 0, 0), [&] {
        DOD::DAL::RectangleDoubles r;
        m_vector->GetBoundingRectangle(r);
        // A layer rectangle reaching from y 10 to y 30 comes out reaching from -30 to -10.
        return Util::FlipY(r);
    });
}

void PdfVectorToken::GetBoundingArea(QRectF& rect, QTransform& transform) const
{
    DOD::DAL::RectangleDoubles r;
    DOD::Matrix m;
    if (!GuardedVoid(m_document, VECTOR_SITE, VECTOR_TEXT, [&] { m_vector->GetBoundingArea(r, m); })) {
        // The layer may have filled one of the two before it failed. Both are reset so that the
        // conversions below give the empty rectangle and the identity, never a mixed pair. Unlike
        // the point getters, this method therefore overwrites its outputs on failure too.
        r = DOD::DAL::RectangleDoubles();
        m = DOD::Matrix();
    }
    rect = Util::FlipY(r);
    transform = TokenUtil::ToQTransform(m);
}

} // namespace KWB
} // namespace Corvanta
