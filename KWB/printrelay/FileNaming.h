#pragma once
// Turning a print job's title into a file name, and finding a free numbered
// name when the wanted file exists.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace Corvanta {
namespace KWB {

// The file name of `path` (behind its last "/") without its extension.
std::wstring GetFileStemName(const std::wstring& path);

// `name` made a safe file name: a reserved device name or an empty name
// becomes "Document"; < > : " / \ | ? * and control characters become "_";
// a leading "." becomes "_"; the result is cut on a character boundary so
// that with " (n)" and ".pdf" it fits a file name's 255 bytes.
std::wstring RemoveInvalidFileNameChars(const std::wstring& name);

// Replaces `path` by stem + " (n)" + extension for the first n from 0 at
// which nothing exists. Without an extension or without a free name an error
// is shown (parent `parent`) and false returned, `path` unchanged.
bool GetAutoFileName(std::wstring& path, QWidget* parent);
// The same, passing over the names `taken` answers true for as well (the
// PDFs of conversions still running).
bool GetAutoFileName(std::wstring& path, QWidget* parent, const std::function<bool(const QString&)>& taken);

// `text` as an absolute, clean path; a relative one counts from `base`.
QString AbsoluteCleanPath(const QString& text, const QString& base);

// Makes the folder `folder` and its missing parents: 0, or the system's
// error number of the level that could not be made.
int MakeOutputFolder(const QString& folder);
// Whether `folder` takes a new PDF, tried for real: a hidden file is created
// there, written, synced and removed again. 0, or the system's error number
// of the step that failed (a missing folder gives ENOENT, a full disk
// ENOSPC, a folder the user may not write EACCES).
int ProbeOutputFolder(const QString& folder);
// Whether `folder` can take a PDF, made first when it is missing and `make`
// is set: an empty string, or what the user is told (the folder named and
// the system's reason).
QString OutputFolderFault(const QString& folder, bool make);

} // namespace KWB
} // namespace Corvanta
