#include "KWB/Annotations/Model/ScreenAnnotation.h"

#include "KWB/Annotations/Model/LinkAnnotation.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/Actions/PDFAction.h"
#include "KWB/Wrappers/Actions/PDFRenditionAction.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/MediaClip.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/Rendition.h"

#include <memory>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/Screen/screenannotation")

ScreenAnnotation::ScreenAnnotation(std::shared_ptr<DOD::DAL::Screen> annotation, PdfDocument* document, QObject* parent)
    : Annotation(std::move(annotation), document, parent)
{
}

ScreenAnnotation::~ScreenAnnotation() = default;

QString ScreenAnnotation::GetTitle() const
{
    return GetAnnotationContent();
}

void ScreenAnnotation::SetTitle(const QString& title, bool notifyOnly)
{
    if (notifyOnly) {
        emit TitleChanged(title);
        return;
    }
    if (title == GetTitle())
        return;
    const bool written = Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, false, [&] {
        Handle().SetContents(Util::ToPDLU16(title));
        return true;
    });
    if (written)
        emit TitleChanged(title);
}

PDFAction* ScreenAnnotation::GetAction() const
{
    const DOD::DAL::Action::Ptr action =
        Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, DOD::DAL::Action::Ptr(), [&] {
            Handle();
            return GetDODScreen()->GetAction();
        });
    return action ? PDFActionFactory::CreateAction(action, GetDocument()) : nullptr;
}

void ScreenAnnotation::SetAction(PDFAction* action, bool notifyOnly)
{
    if (!action || action->GetActionType() != PDF_ACTION_RENDITION || notifyOnly || !action->GetDODAction())
        return;
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] {
        Handle();
        GetDODScreen()->SetAction(action->GetDODAction());
    });
}

qreal ScreenAnnotation::GetBorderLineWidth() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, qreal(0), [&] {
        Handle();
        return qreal(GetDODScreen()->GetBorderLineWidth());
    });
}

void ScreenAnnotation::SetBorderLineWidth(double width, bool emitIfUnchanged)
{
    BorderModel::WriteIfChanged(
        GetDocument(), KWB_SITE, GetBorderLineWidth(), qreal(width), emitIfUnchanged,
        [&] {
            Handle();
            GetDODScreen()->SetBorderLineWidth(width);
        },
        [this](qreal value) {
            emit BorderLineWidthChanged(value);
            emit AnnotationBorderLineWidthChanged(value);
        });
}

BORDER_LINE_STYLE ScreenAnnotation::GetBorderStyle() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, BORDER_LINE_SOLID, [&] {
        Handle();
        return BorderModel::ItemStyle(GetDODScreen()->GetBorderStyle());
    });
}

void ScreenAnnotation::SetBorderStyle(const BORDER_LINE_STYLE& style, bool emitIfUnchanged)
{
    BorderModel::WriteIfChanged(
        GetDocument(), KWB_SITE, GetBorderStyle(), style, emitIfUnchanged,
        [&] {
            Handle();
            GetDODScreen()->SetBorderStyle(DOD::ADP::Dictionary_BorderStyle::S(style));
        },
        [this](BORDER_LINE_STYLE value) { emit BorderStyleChanged(value); });
}

DashPattern ScreenAnnotation::GetLineDashPattern() const
{
    if (!GetDODAnnotation())
        return DashPattern();
    return BorderModel::ReadDashPattern(GetDocument(), KWB_SITE, *GetDODScreen());
}

void ScreenAnnotation::SetLineDashPattern(const DashPattern& pattern, bool emitIfUnchanged)
{
    if (!DashPatternsDiffer(pattern, GetLineDashPattern())) {
        if (emitIfUnchanged)
            emit LineDashPatternChanged(pattern);
        return;
    }
    if (GetDODAnnotation() && BorderModel::WriteDashPattern(GetDocument(), KWB_SITE, *GetDODScreen(), pattern))
        emit LineDashPatternChanged(pattern);
}

QColor ScreenAnnotation::GetLineColor() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QColor(Qt::transparent), [&] {
        Handle();
        const std::vector<double> rgb = GetDODScreen()->GetLineColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB);
        return rgb.size() == 3 ? QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0) : QColor(Qt::transparent);
    });
}

void ScreenAnnotation::SaveAppearanceStream()
{
    Wrappers::GuardedVoid(GetDocument(), KWB_SITE, nullptr, [&] {
        Handle();
        GetDODScreen()->SaveAppearanceStream();
    });
}

bool ScreenAnnotation::ExportEmbedFileStream(const QString& path)
{
    const std::unique_ptr<PDFAction> action(GetAction());
    if (!action || action->GetActionType() != PDF_ACTION_RENDITION)
        return false;
    const std::unique_ptr<Rendition> rendition(static_cast<PDFRenditionAction*>(action.get())->GetRendition(nullptr));
    if (!rendition || rendition->GetRenditionType() != 1)
        return false;
    MediaClip* clip = static_cast<MediaRendition*>(rendition.get())->GetMediaClip();
    if (!clip || clip->GetMediaClipType() != 1)
        return false;
    return static_cast<MediaClipData*>(clip)->ExportEmbedFile(path);
}

void ScreenAnnotation::MoveAnnotation(QPointF offset)
{
    MoveAnnotationRect(*this, offset);
}

} // namespace KWB
} // namespace Corvanta
