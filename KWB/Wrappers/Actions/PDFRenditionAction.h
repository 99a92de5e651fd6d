#pragma once
// A rendition action: plays a screen annotation's media. Running it exports
// the clip of a media rendition through KWB::MediaPlayer (a fresh file in
// the private temporary folder, opened by the desktop's player) and reuses
// that file while it exists. The operation and the script are kept but not
// consulted: every run opens the media. Selector renditions and clip
// sections are not played. It never reports success, so the executer
// announces no rendition action.

#include "KWB/Wrappers/Actions/PDFAction.h"

#include "DOD/DAL/RenditionAction.h"
#include "KWB/Model/Error.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class Rendition;
class ScreenAnnotation;

// /OP of a rendition action.
enum RenditionOperation : qint32 {
    RENDITION_PLAY = 0,
    RENDITION_STOP = 1,
    RENDITION_PAUSE = 2,
    RENDITION_RESUME = 3,
    RENDITION_PLAY_OR_RESUME = 4,
};

class PDFRenditionAction : public PDFAction {
    Q_OBJECT
public:
    explicit PDFRenditionAction(QObject* parent);
    // A new library action playing the rendition's library rendition in the
    // screen; the library refuses a missing screen (that error, and any
    // other refusal, passes to the caller). The document is `parent` when it
    // is one, else the screen's.
    PDFRenditionAction(Rendition* rendition, std::shared_ptr<ScreenAnnotation> screen, RenditionOperation operation,
                       QString javaScript, QObject* parent);
    PDFRenditionAction(std::shared_ptr<DOD::DAL::RenditionAction> action, PdfDocument* document, QObject* parent);

    // New wrappers (children of this action), or null.
    Rendition* GetRendition(Error* error) const;
    // A new model of the screen, owned by the caller, or null.
    ScreenAnnotation* GetParentAnnotation(Error* error) const;
    RenditionOperation GetOperation(Error* error) const;
    QString GetJavaScriptCode(Error* error) const;
    // The file the last run exported to (empty before).
    QString GetExportedMediaPath() const { return m_exportedPath; }

    // Exports and opens the media; always false.
    bool ExecuteAction(MainDocView* view) override;

signals:
    // Connected by the screen's page item; nothing emits it (media plays in
    // the desktop's player).
    void PlayMediaInBoundingRect(QString path);

private:
    std::shared_ptr<DOD::DAL::RenditionAction> m_rendition;
    QString m_exportedPath;
};

} // namespace KWB
} // namespace Corvanta
