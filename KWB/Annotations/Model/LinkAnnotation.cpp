/*
 * Reads and writes a link's action, highlight mode and border entries through guarded library
 * calls. The border setters and the highlight setter pass the value just read to a shared compare,
 * write and announce step, while the dash pattern has its own comparison because its current value
 * can come from two places. Each guarded access calls Handle() or tests the library annotation
 * first, so that an unbound model does not reach a null pointer. Moving is a free function, as it
 * needs nothing but the bounding rectangle.
 */
#include "KWB/Annotations/Model/LinkAnnotation.h"

#include "KWB/Wrappers/Actions/PDFAction.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <cmath>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/Link/linkannotation")

LinkAnnotation::LinkAnnotation(std::shared_ptr<DOD::DAL::Link> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

LinkAnnotation::~LinkAnnotation() = default;

PDFAction* LinkAnnotation::GetAction() const
{
    const DOD::DAL::Action::Ptr action =
        Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, DOD::DAL::Action::Ptr(), [&] {
            Handle();
            return GetDODLink()->GetAction();
        });
    // The guarded call covers only the read of /A. The wrapper is made after it has returned, and
    // a null result, whether from a missing /A or a failed read, never reaches the factory.
    return action ? PDFActionFactory::CreateAction(action, GetDocument()) : nullptr;
}

void LinkAnnotation::SetAction(PDFAction* action)
{
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] {
        Handle();
        GetDODLink()->SetAction(action ? action->GetDODAction() : DOD::DAL::Action::Ptr());
    });
}

LINK_HIGHLIGHT_MODE LinkAnnotation::GetHighlightMode() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, LINK_HIGHLIGHT_NONE, [&] {
        Handle();
        const int mode = int(GetDODLink()->GetHighlightMode());
        // Numbers outside 1 to 3 read as no highlight: 2 gives outline, 7 gives none. Without the
        // range test the cast would produce a value that has no enumerator.
        return mode >= 1 && mode <= 3 ? LINK_HIGHLIGHT_MODE(mode) : LINK_HIGHLIGHT_NONE;
    });
}

void LinkAnnotation::SetHighlightMode(LINK_HIGHLIGHT_MODE mode, bool emitIfUnchanged)
{
    BorderModel::WriteIfChanged(
        GetDocument(), KWB_SITE, GetHighlightMode(), mode, emitIfUnchanged,
        [&] {
            Handle();
            GetDODLink()->SetHighlightMode(DOD::ADP::Dictionary_Annotation::Link::H(mode));
        },
        [this](LINK_HIGHLIGHT_MODE value) { emit HighlightModeChanged(value); });
}

BORDER_LINE_STYLE LinkAnnotation::GetBorderStyle() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, BORDER_LINE_SOLID, [&] {
        Handle();
        // Without /BS the border is solid (asked for every link on loading,
        // so not through the library's refusal).
        if (!GetDODLink()->HasBorderStyle())
            return BORDER_LINE_SOLID;
        return BorderModel::ItemStyle(GetDODLink()->GetBorderStyle());
    });
}

void LinkAnnotation::SetBorderStyle(const BORDER_LINE_STYLE& style, bool emitIfUnchanged)
{
    BorderModel::WriteIfChanged(
        GetDocument(), KWB_SITE, GetBorderStyle(), style, emitIfUnchanged,
        [&] {
            Handle();
            // The cast keeps the number, which works because BORDER_LINE_STYLE uses the library's
            // numbering.
            GetDODLink()->SetBorderStyle(DOD::ADP::Dictionary_BorderStyle::S(style));
        },
        [this](BORDER_LINE_STYLE value) { emit BorderStyleChanged(value); });
}

DashPattern LinkAnnotation::GetLineDashPattern() const
{
    // The last line dereferences GetDODLink() while building its argument, before any guard is
    // entered, so an unbound model has to leave here.
    if (!GetDODAnnotation())
        return DashPattern();
    // No dashes of its own without /BS.
    if (!Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] { return GetDODLink()->HasBorderStyle(); }))
        return DashPattern();
    return BorderModel::ReadDashPattern(GetDocument(), KWB_SITE, *GetDODLink());
}

void LinkAnnotation::SetLineDashPattern(const DashPattern& pattern, bool emitIfUnchanged)
{
    // A link without /BS has the dashes of its /Border (solid without any):
    // an equal pattern writes nothing.
    DashPattern current = GetLineDashPattern();
    // With neither /BS nor /Border, setting {1, 0} compares equal and writes nothing, while {3, 2}
    // differs and is written with the dashed style.
    if (current.dashes.isEmpty())
        current = GetBorderDashPattern();
    if (!DashPatternsDiffer(pattern, current)) {
        if (emitIfUnchanged)
            emit LineDashPatternChanged(pattern);
        return;
    }
    // WriteDashPattern refuses arrays such as {0, 0} or {-1, 2} and returns false, so no signal
    // goes out for them.
    if (GetDODAnnotation() && BorderModel::WriteDashPattern(GetDocument(), KWB_SITE, *GetDODLink(), pattern))
        emit LineDashPatternChanged(pattern);
}

qreal LinkAnnotation::GetLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(1), [&] {
        Handle();
        return qreal(GetDODLink()->GetLineWidth());
    });
}

void LinkAnnotation::SetLineWidth(qreal width, bool emitIfUnchanged)
{
    BorderModel::WriteIfChanged(
        GetDocument(), KWB_SITE, GetLineWidth(), width, emitIfUnchanged,
        [&] {
            Handle();
            GetDODLink()->SetLineWidth(width);
        },
        [this](qreal value) { emit LineWidthChanged(value); });
}

void LinkAnnotation::MoveAnnotation(QPointF offset)
{
    MoveAnnotationRect(*this, offset);
}

void MoveAnnotationRect(Annotation& annotation, QPointF offset)
{
    const QRectF rect = annotation.GetBoundingRect();
    // An offset of (1e-13, 0) counts as zero, and the same rectangle is set again with the flag
    // that has it announced. Both coordinates must be within the tolerance: (0, 4) moves the
    // rectangle.
    if (std::fabs(offset.x()) <= 1e-12 && std::fabs(offset.y()) <= 1e-12) {
        annotation.SetBoundingRect(rect, true);
        return;
    }
    annotation.SetBoundingRect(rect.translated(offset), false);
}

} // namespace KWB
} // namespace Corvanta
