#include "KWB/Wrappers/Actions/PDFRenditionAction.h"

#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/Actions/ActionHost.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/MediaClip.h"
#include "KWB/Wrappers/MediaPlayer.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"
#include "KWB/Wrappers/Rendition.h"

#include <QFileInfo>

#include <memory>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/Actions/pdfrenditionaction")

PDFRenditionAction::PDFRenditionAction(QObject* parent) : PDFAction(parent)
{
    SetActionType(PDF_ACTION_RENDITION);
}

PDFRenditionAction::PDFRenditionAction(Rendition* rendition, std::shared_ptr<ScreenAnnotation> screen,
                                       RenditionOperation operation, QString javaScript, QObject* parent)
    : PDFAction(parent)
{
    SetActionType(PDF_ACTION_RENDITION);
    PdfDocument* document = DocumentOf(parent);
    if (!document && screen)
        document = screen->GetDocument();
    SetDocument(document);
    const DOD::DAL::Rendition::Ptr library = rendition ? rendition->GetDODRendition() : DOD::DAL::Rendition::Ptr();
    const std::shared_ptr<DOD::DAL::Screen> dodScreen = screen ? screen->GetDODScreen() : nullptr;
    m_rendition = Wrappers::Throwing(document, KWB_SITE, Wrappers::kUnknownException, true, [&] {
        return std::make_shared<DOD::DAL::RenditionAction>(
            library, dodScreen, DOD::DAL::RenditionAction::Operation(operation), Util::ToPDLU16(javaScript));
    });
    SetDODAction(m_rendition);
}

PDFRenditionAction::PDFRenditionAction(std::shared_ptr<DOD::DAL::RenditionAction> action, PdfDocument* document,
                                       QObject* parent)
    : PDFAction(action, document, parent), m_rendition(std::move(action))
{
    SetActionType(PDF_ACTION_RENDITION);
}

Rendition* PDFRenditionAction::GetRendition(Error* error) const
{
    if (!m_rendition)
        return nullptr;
    const DOD::DAL::Rendition::Ptr rendition = Wrappers::Guarded(
        GetDocument(), KWB_SITE, error, DOD::DAL::Rendition::Ptr(), [&] { return m_rendition->GetRendition(); });
    if (!rendition)
        return nullptr;
    auto* self = const_cast<PDFRenditionAction*>(this);
    if (auto media = std::dynamic_pointer_cast<DOD::DAL::MediaRendition>(rendition))
        return new MediaRendition(std::move(media), GetDocument(), self);
    if (auto selector = std::dynamic_pointer_cast<DOD::DAL::SelectorRendition>(rendition))
        return new SelectorRendition(std::move(selector), GetDocument(), self);
    return nullptr;
}

ScreenAnnotation* PDFRenditionAction::GetParentAnnotation(Error* error) const
{
    if (!m_rendition)
        return nullptr;
    PdfDocument* document = GetDocument();
    const std::shared_ptr<DOD::DAL::Screen> screen = Wrappers::Guarded(
        document, KWB_SITE, error, std::shared_ptr<DOD::DAL::Screen>(), [&] {
            return m_rendition->GetParentScreenAnnotation();
        });
    if (!screen || !document)
        return nullptr;
    return new ScreenAnnotation(screen, document, nullptr);
}

RenditionOperation PDFRenditionAction::GetOperation(Error* error) const
{
    if (!m_rendition)
        return RENDITION_PLAY;
    return Wrappers::Guarded(GetDocument(), KWB_SITE, error, RENDITION_PLAY,
                             [&] { return RenditionOperation(m_rendition->GetOperation()); });
}

QString PDFRenditionAction::GetJavaScriptCode(Error* error) const
{
    if (!m_rendition)
        return QString();
    return Wrappers::Guarded(GetDocument(), KWB_SITE, error, QString(),
                             [&] { return Util::FromPDLU16(m_rendition->GetJavaScriptCode()); });
}

bool PDFRenditionAction::ExecuteAction(MainDocView* view)
{
    // The wrappers of one run go with it (the clip is the rendition's child).
    const std::unique_ptr<Rendition> rendition(GetRendition(nullptr));
    if (!rendition || rendition->GetRenditionType() != 1)
        return false;
    MediaClip* clip = static_cast<MediaRendition*>(rendition.get())->GetMediaClip();
    if (!clip || clip->GetMediaClipType() != 1)
        return false;
    auto* data = static_cast<MediaClipData*>(clip);
    const QString mimeType = data->GetMimeData();
    const QString name = data->GetFileName();
    MediaPlayer::PlayMedia([data](const QString& path) { return data->ExportEmbedFile(path); }, mimeType, name,
                           ActionHost::WindowOf(view), &m_exportedPath, ActionHost::TabOpenerOf(view));
    return false;
}

} // namespace KWB
} // namespace Corvanta
