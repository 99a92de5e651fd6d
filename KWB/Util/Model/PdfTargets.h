#pragma once
// The one road by which what a PDF names or embeds reaches the desktop.
//
// A file opens without a question only when this system gave it its name
// and its bytes are what that name says:
// - A PDF document (its bytes start with "%PDF-", or hold it within the
//   first 1024 bytes and the library then opens the file with at least one
//   page) is opened by the application itself in a tab, never by the
//   desktop.
// - Audio or video is a file whose content type (sniffed from the bytes,
//   never from a name) is one of the media table's (KWB::MimeData),
//   compared through QMimeDatabase: the table's type by name, alias or a
//   type the sniffed one inherits. It is handed to the desktop under a
//   fresh name of the private temporary folder with the table's extension.
// Anything else is asked about first (yes/no, default No), naming the file
// and the kind the sniffing found (never a type the PDF signature in a file
// that is no PDF suggests). An exported file the user agrees to open gets a
// fresh name whose extension is the media table's for the detected type,
// "pdf" for a PDF, otherwise "bin"; no other extension is used and no file
// is ever marked executable. Every text from the PDF is shown as plain text.
// GUI thread only.
//
// OpenPdfUri hands an address to the system only when its scheme is http,
// https or mailto (a mailto carrying an "attach" or "attachment" key in any
// spelling excepted: "&" or ";" separated, percent-encoded, any case); any
// other address, one longer than an opener's argument can be, and one the
// desktop does not take get an information message naming it. Every text
// from a PDF in a question or message is one line (OneLine).
//
// OpenPdfRemoteFile opens a file another document names: a relative path is
// taken from the folder of `documentPath`. A PDF document opens in a tab (a
// file named ".pdf" as itself, any other under a private copy named
// ".pdf"); a program (a file with an execute bit, a script starting with
// "#!", a desktop entry) is never handed to the desktop, and a message says
// why; any other existing target is the user's own file and is handed to
// the desktop as itself only after the question, which shows its absolute
// path and type; a missing one gets a message.
//
// StartPdfProgram splits a command line at spaces (double quotes group),
// asks whether the program may be started with exactly these arguments and
// on yes starts it detached with that argument vector, never through a
// shell; a relative program path with a "/" is taken from the document's
// folder, which is also the working folder. It answers whether the program
// started; a failure is shown in the error box.
//
// Questions and messages reach the user through KWB/Util/Model/UserReplies.h.

#include <QString>

#include <functional>

class QWidget;

namespace Corvanta {
namespace KWB {
namespace Util {

// Opens the PDF at `path` in a tab of the application; `shownName` is empty
// for a user's own file that opens as itself, else the name the copy's tab
// is titled after (the copy is then saved only under a name the user
// chooses). Answers whether the opening was requested.
using PdfTabOpener = std::function<bool(const QString& path, const QString& shownName)>;

// What the bytes of a file are, for the rules above.
// The longest text from a PDF that a question or message shows.
constexpr int kLongestShownText = 300;
// A text from a PDF as one line of a question: newlines and every other
// control character as spaces, at most kLongestShownText characters (a
// longer one cut, its last character an ellipsis).
QString OneLine(const QString& text);
// A name a PDF gives (an attachment's, a clip's, a link's) as a plain file
// name: its last component ("/" and "\\" separate), without NUL, control
// characters, leading dots and blanks, at most 255 bytes in UTF-8 (cut
// before a short extension); "attachment" when nothing is left. It never
// names a folder.
QString PlainFileName(const QString& name);

struct PdfTargetContent {
    enum Kind { Pdf, Media, Other };
    Kind kind = Other;
    // The detected MIME type's name: "application/pdf" for a PDF, else the
    // type the bytes give with any PDF signature in them disregarded; empty
    // when they give none (or only the default type).
    QString type;
    QString extension; // "pdf", the media table's extension, or "bin"
};
PdfTargetContent SniffPdfTarget(const QString& path);
// The kind a question names: the type, or "unknown data".
QString KindText(const PdfTargetContent& content);
bool IsPdfDocumentFile(const QString& path);
// The media table's extension for a MIME type (a key of the table, or a
// type that QMimeDatabase finds equal to, or inheriting from, one of its
// types); empty for a type the table lacks.
QString MediaTableExtension(const QString& mimeType);

bool IsSafePdfUri(const QString& uri);
bool OpenPdfUri(const QString& uri, QWidget* parent = nullptr);

// Opens a file that the application exported into its private temporary
// folder (a clip, a sound, a movie, an attachment) by the rules above.
// `displayName` names it in the question; `claimedType` is the MIME type
// the PDF gives (empty for none: a content that does not match it is asked
// about). A file that is not opened is removed. `openedPath` gets the path
// under which the file now lies, or empty when it was removed or handed to
// a tab (which then owns it). Answers whether it was opened.
bool OpenPdfExportedFile(const QString& path, const QString& displayName, const QString& claimedType,
                         const PdfTabOpener& openInTab, QWidget* parent, QString* openedPath = nullptr);

// The absolute, cleaned path of `path` (relative to the folder of
// `documentPath`); empty when a relative path has no document folder.
QString ResolvePdfPath(const QString& path, const QString& documentPath);
bool OpenPdfRemoteFile(const QString& path, const QString& documentPath, const PdfTabOpener& openInTab,
                       QWidget* parent = nullptr);
bool StartPdfProgram(const QString& commandLine, const QString& documentPath, QWidget* parent = nullptr);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
