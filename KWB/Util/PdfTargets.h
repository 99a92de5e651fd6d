#pragma once
// The one road by which what a PDF names or embeds reaches the desktop.
//
// OpenPdfUri hands an address to the system only when its scheme is http,
// https or mailto (a mailto carrying an "attach" or "attachment" parameter
// excepted); any other address gets an information message naming it and
// nothing is opened. OpenPdfTemporaryFile opens a file the application
// exported into its private temporary folder: at once when it is a PDF (its
// first 1024 bytes hold "%PDF-") or audio or video (an extension of the
// media table, else a content type audio/* or video/*), any other file only
// after a yes/no question (default No) naming the file and its type. Every
// text from the PDF is shown as plain text. Both answer whether the system
// was asked to open. GUI thread only.

#include <QString>

class QWidget;

namespace Corvanta {
namespace KWB {
namespace Util {

bool IsSafePdfUri(const QString& uri);
bool OpenPdfUri(const QString& uri, QWidget* parent = nullptr);
bool OpenPdfTemporaryFile(const QString& path, const QString& displayName, QWidget* parent = nullptr);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
