// The page-content services of a PdfPage: the text areas under a dragged
// rectangle and a drawn path appended as a vector token.
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Rendering/OptionalContent.h"

#include <algorithm>
#include <unordered_set>

namespace Corvanta {
namespace KWB {

namespace {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/pdfpage")

// A point of the info in the library's user space.
QPointF Flipped(const PointInfoPtr& point)
{
    if (!point)
        throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
    return Util::FlipY(point->GetPosition());
}

// Subpath `s` of the token, which holds one point, becomes the drawn
// subpath: its points P0 to Pn in order (a closed one without the closing
// line's end, which is its begin point), then the curves' control points.
void BuildSubpath(DOD::DAL::VectorToken& token, const SubpathInfo& info, std::uint32_t s)
{
    const int n = info.segments.size();
    QVector<QPointF> points;
    points.reserve(n + 1);
    for (int j = 0; j < n; ++j) {
        const LineInfoPtr& line = info.segments[j];
        if (!line)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        if (j == 0)
            points.append(Flipped(line->GetBeginPoint()));
        if (!(info.closed && j == n - 1))
            points.append(Flipped(line->GetEndPoint()));
    }
    // The token's point 0 takes the last point; each point inserted before
    // it then lands at its own number, so the points stay in order.
    token.MovePointTo(points.last().x(), points.last().y(), 0, s);
    for (int k = 0; k + 1 < points.size(); ++k)
        token.AddPoint(points[k].x(), points[k].y(), std::uint32_t(k), s);
    if (info.closed)
        token.CloseSubpath(s);
    // Line j now runs from point j to point j + 1 (the closing line from the
    // last point back to the first): the segment it was drawn as.
    for (int j = 0; j < n; ++j) {
        const LineInfoPtr& line = info.segments[j];
        if (!line->IsCubic())
            continue;
        const QVector<PointInfoPtr> controls = line->GetControlPoints();
        if (controls.size() < 2)
            continue;
        const QPointF c1 = Flipped(controls[0]), c2 = Flipped(controls[1]);
        token.SetControlPoints(c1.x(), c1.y(), c2.x(), c2.y(), std::uint32_t(j), s);
    }
}

} // namespace

QVector<QRectF> PdfPage::SelectParagraphArea(const QRectF& query, Error* error) const
{
    QVector<QRectF> result;
    // One editor for the whole walk: each new one reads the content again.
    std::shared_ptr<DOD::DAL::ContentEditor> editor;
    // Text of layers that the document hides is not there to be chosen.
    std::unordered_set<const DOD::ADP::Content::Operator*> hidden;
    const quint32 count = Wrappers::Guarded(m_doc, KWB_SITE, error, quint32(0), [&] {
        editor = m_page->GetContentEditor();
        DOD::DAL::Rendering::OptionalContent shown(*m_page->GetCore());
        hidden = shown.HiddenOperators(editor->GetContent()->GetOperators(), editor->GetContent()->GetResources());
        return quint32(editor->GetNumberOfTextTokens());
    });
    for (quint32 i = 0; i < count; ++i) {
        DOD::DAL::RectangleDoubles area;
        area.x1 = area.y1 = area.x2 = area.y2 = 0;
        DOD::Matrix placement;
        const bool read = Wrappers::Guarded(m_doc, KWB_SITE, error, false, [&] {
            const DOD::DAL::TextToken::Ptr token = editor->GetTextToken(i);
            if (!hidden.empty() && hidden.count(*token->GetKeyOperator()))
                return false;
            token->GetBoundingArea(area, placement);
            return true;
        });
        if (!read)
            continue;
        // Left, top (user space), width, height; moved by the placement's
        // translation only.
        const double left = std::min(area.x1, area.x2), right = std::max(area.x1, area.x2);
        const double bottom = std::min(area.y1, area.y2), top = std::max(area.y1, area.y2);
        const QRectF text(left + placement.e, top + placement.f, right - left, top - bottom);
        if (!query.intersects(text))
            continue;
        const qreal from = std::max(query.x(), text.x());
        const qreal to = std::min(text.right(), query.right());
        result.append(QRectF(from, text.y(), to - from, text.height()));
    }
    return result;
}

void PdfPage::CreateVectorToken(VectorTokenToolInfoPtr info)
{
    if (info && info->templateKind >= 1 && info->templateKind <= 6)
        AddPointsToVectorToken(info);
}

void PdfPage::AddPointsToVectorToken(VectorTokenToolInfoPtr info, Error* error)
{
    Wrappers::GuardedVoid(m_doc, KWB_SITE, error, [&] {
        if (!info)
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        const DOD::DAL::VectorToken::Ptr token = m_page->GetContentEditor()->AddVectorTokenBack();
        // The token starts as one subpath of one point; a new subpath goes in
        // front of the others, so the subpaths are built last to first, each
        // as subpath 0, and stand in drawing order at the end.
        bool first = true;
        for (int s = info->subpaths.size() - 1; s >= 0; --s) {
            const SubpathInfoPtr& subpath = info->subpaths[s];
            if (!subpath || subpath->segments.isEmpty())
                continue;
            if (!first) {
                const LineInfoPtr& line = subpath->segments.first();
                const QPointF begin = Flipped(line ? line->GetBeginPoint() : PointInfoPtr());
                token->AddSubpath(begin.x(), begin.y());
            }
            BuildSubpath(*token, *subpath, 0);
            first = false;
        }
        token->SetTransformationMatrix(DOD::Matrix());
    });
}

} // namespace KWB
} // namespace Corvanta
