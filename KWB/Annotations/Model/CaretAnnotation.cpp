#include "KWB/Annotations/Model/CaretAnnotation.h"

#include "KWB/Util/Model/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/Caret/caretannotation")

CaretAnnotation::CaretAnnotation(std::shared_ptr<DOD::DAL::Caret> annotation, PdfDocument* document, QObject* parent)
    : TextMarkupAnnotation(std::move(annotation), document, parent)
{
}

QRectF CaretAnnotation::GetInnerRect() const
{
    bool read = false;
    const DOD::DAL::InnerIndent indent =
        Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, DOD::DAL::InnerIndent(), [&] {
            Handle(); // unbound models fail here
            DOD::DAL::InnerIndent value = GetDODCaret()->GetInnerIndent();
            read = true;
            return value;
        });
    if (!read)
        return QRectF(0, 0, 0, 0);
    // The library answers -1 for each inset of a missing /RD: no inset.
    const double left = std::max(0.0, indent.left);
    const double top = std::max(0.0, indent.top);
    const double right = std::max(0.0, indent.right);
    const double bottom = std::max(0.0, indent.bottom);
    const QRectF outer = GetBoundingRect();
    return QRectF(outer.x() + left, outer.y() + top, outer.width() - left - right, outer.height() - top - bottom);
}

void CaretAnnotation::SetInnerRect(const QRectF& rect, bool announce)
{
    if (rect == GetInnerRect()) {
        if (announce)
            emit InnerRectChanged(rect);
        return;
    }
    const DOD::DAL::RectangleDoubles inner = Util::FlipY(rect);
    const DOD::DAL::RectangleDoubles outer = Util::FlipY(GetBoundingRect());
    DOD::DAL::InnerIndent indent;
    indent.left = std::min(inner.x1, inner.x2) - std::min(outer.x1, outer.x2);
    indent.top = std::max(outer.y1, outer.y2) - std::max(inner.y1, inner.y2);
    indent.right = std::max(outer.x1, outer.x2) - std::max(inner.x1, inner.x2);
    indent.bottom = std::min(inner.y1, inner.y2) - std::min(outer.y1, outer.y2);
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle();
        GetDODCaret()->SetInnerIndent(indent);
        return true;
    });
    if (written)
        emit InnerRectChanged(rect);
}

bool CaretAnnotation::IsParagraphSymbol() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle();
        return GetDODCaret()->IsParagraphSymbol();
    });
}

void CaretAnnotation::SetParagraphSymbol(bool on, bool announce)
{
    if (on == IsParagraphSymbol()) {
        if (announce)
            emit ParagraphSymbolChanged(on);
        return;
    }
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle();
        GetDODCaret()->SetParagraphSymbol(on);
        return true;
    });
    if (written)
        emit ParagraphSymbolChanged(on);
}

} // namespace KWB
} // namespace Corvanta
