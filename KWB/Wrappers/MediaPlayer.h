#pragma once
// Playing media embedded in a PDF: the one routine by which a rendition
// clip, a sound or a movie reaches the desktop's player.
//
// PlayMedia writes the media through `exporter` into a fresh file of the
// application's private temporary folder (KWB::GetTempFilePath, mode 0600)
// and asks the desktop to open it (QDesktopServices::openUrl of the file's
// URL, which tests intercept with a "file" URL handler). The file's
// extension is the media table's for `mimeType` (KWB::MimeData), else
// `extension` (the last extension of the clip's file name, a sound's /CO)
// reduced to ASCII letters and digits, at most 8, else none; no other text
// of the PDF becomes part of the path. Audio and video (an extension of the
// media table, else a content type audio/* or video/*) open at once; any
// other file only after a yes/no question (default No) naming the type
// found. With `exportedPath`, a file recorded there that still exists in the
// private folder is opened again instead of exporting anew, and a new export
// is recorded there. Answers whether the desktop was asked to open the file.
// GUI thread only; no lock is held while opening.

#include <QString>

#include <functional>

class QWidget;

namespace Corvanta {
namespace KWB {

class MediaPlayer {
public:
    // Writes the media to the path given; true when it did.
    using Exporter = std::function<bool(const QString& path)>;

    static bool PlayMedia(const Exporter& exporter, const QString& mimeType, const QString& extension,
                          QWidget* parent, QString* exportedPath = nullptr);

    // The exported file's extension by the rule above (empty for none).
    static QString MediaExtension(const QString& mimeType, const QString& extension);
    // A new file in the private temporary folder holding the media, mode
    // 0600; empty when nothing was written (the failure is logged).
    static QString ExportToTemporaryFile(const Exporter& exporter, const QString& mimeType, const QString& extension);
    // Opens an exported file: audio and video at once, anything else after
    // the question.
    static bool OpenTemporaryFile(const QString& path, QWidget* parent);
};

} // namespace KWB
} // namespace Corvanta
