#include "KWB/Annotations/FreeText/FreeTextAnnotation.h"

#include "KWB/Util/Geometry.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/FreeText/freetextannotation")

FreeTextAnnotation::FreeTextAnnotation(std::shared_ptr<DOD::DAL::FreeText> annotation, PdfDocument* document,
                                       QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
}

void FreeTextAnnotation::Init()
{
    m_textEditRect = GetTextEditRect();
}

QRectF FreeTextAnnotation::GetTextEditRect() const
{
    const std::shared_ptr<DOD::DAL::FreeText> freeText = GetDODFreeText();
    const QRectF bounds = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QRectF(0, 0, 0, 0), [&] {
        if (!freeText)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return Util::FlipY(freeText->GetCoordinates()).normalized();
    });
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, bounds, [&] {
        if (!freeText)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        const DOD::DAL::InnerIndent indent = freeText->GetInnerIndent();
        // All four -1: the annotation has no indents.
        auto value = [](double v) { return v < 0 ? 0.0 : v; };
        const double left = value(indent.left), top = value(indent.top);
        return QRectF(bounds.x() + left, bounds.y() + top, bounds.width() - left - value(indent.right),
                      bounds.height() - top - value(indent.bottom));
    });
}

} // namespace KWB
} // namespace Corvanta
