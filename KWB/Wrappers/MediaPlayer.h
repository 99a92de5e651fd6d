#pragma once
// Playing media embedded in a PDF: the one routine by which a rendition
// clip, a sound or a movie reaches the desktop's player.
//
// PlayMedia writes the media through `exporter` into a fresh file of the
// application's private temporary folder (KWB::GetTempFilePath, mode 0600)
// and opens it by the rules of KWB/Util/Model/PdfTargets.h: audio and video whose
// sniffed type is one of the media table's (and agrees with `mimeType`, the
// clip's own type, when it has one) go to the desktop at once under a fresh
// name with the table's extension; anything else only after a yes/no
// question naming `displayName` and the type found, under a fresh name
// ending in the table's extension, "pdf" or "bin". No text of the PDF
// becomes part of the path. A PDF clip opens in a tab through `openInTab`
// where there is one. With `exportedPath`, a file recorded there that
// still exists in the private folder is opened again instead of exporting
// anew, and the file handed to the desktop is recorded there. Answers
// whether the media was opened. GUI thread only; no lock is held while
// opening.

#include "KWB/Util/Model/PdfTargets.h"

#include <QString>

#include <functional>

class QWidget;

namespace Corvanta {
namespace KWB {

class MediaPlayer {
public:
    // Writes the media to the path given; true when it did.
    using Exporter = std::function<bool(const QString& path)>;

    static bool PlayMedia(const Exporter& exporter, const QString& mimeType, const QString& displayName,
                          QWidget* parent, QString* exportedPath = nullptr,
                          const Util::PdfTabOpener& openInTab = Util::PdfTabOpener());

    // A new file in the private temporary folder, without extension, holding
    // the media, mode 0600; empty when nothing was written (the failure is
    // logged).
    static QString ExportToTemporaryFile(const Exporter& exporter);
};

} // namespace KWB
} // namespace Corvanta
