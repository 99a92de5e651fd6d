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
//
// OpenPdfRemoteFile opens a file another document names: a relative path is
// taken from the folder of `documentPath`; a PDF (first 1024 bytes hold
// "%PDF-") opens at once, any other existing target only after a yes/no
// question naming its absolute path, a missing one gets a message.
// StartPdfProgram splits a command line at spaces (double quotes group),
// asks whether the program may be started with exactly these arguments and
// on yes starts it detached with that argument vector, never through a
// shell; a relative program path with a "/" is taken from the document's
// folder, which is also the working folder. It answers whether the program
// started; a failure is shown in the error box. IsPdfMediaFile: an audio or
// video file by its extension (the media table's) or its content.

#include <QString>

class QWidget;

namespace Corvanta {
namespace KWB {
namespace Util {

bool IsSafePdfUri(const QString& uri);
bool OpenPdfUri(const QString& uri, QWidget* parent = nullptr);
bool OpenPdfTemporaryFile(const QString& path, const QString& displayName, QWidget* parent = nullptr);
bool IsPdfMediaFile(const QString& path);
// The absolute, cleaned path of `path` (relative to the folder of
// `documentPath`); empty when a relative path has no document folder.
QString ResolvePdfPath(const QString& path, const QString& documentPath);
bool OpenPdfRemoteFile(const QString& path, const QString& documentPath, QWidget* parent = nullptr);
bool StartPdfProgram(const QString& commandLine, const QString& documentPath, QWidget* parent = nullptr);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
