#pragma once
// What a conversion job will write, and the checks made on those names
// before anything is written: the output dialog asks about the existing ones,
// the document converter limits its staged commit to them, and kwbconvert
// refuses them without -f. All three take the names from here, so that what
// is asked about is exactly what the writers write.
//
// Paths are file-system names: a path taken from outside (a command line)
// is used only when its bytes come back unchanged from QString
// (QFile::decodeName, then QFile::encodeName); any other would name another
// file than the one given.

#include "KWB/Conversion/Model/ConversionParams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

struct ConversionOutput {
    QString path;          // absolute
    bool isFolder = false; // a companion folder (an HTML file's NAME_files)
};

// Whether a job of this format writes files at an output path (the formats
// that only decide another one, or fill the clipboard, do not).
bool WritesFile(ConversionParams::TargetFormat format);

// The files and folders `job` writes for `document` with the output path
// `path` (the final one, its extension settled), in the writers' order.
// Empty for a format that writes no file.
QList<ConversionOutput> GetConversionOutputs(const ConversionParams& job, BasicConversionDocument& document,
                                             const QString& path);
// The pages that take part in a conversion of `document`: selected as a
// whole page or carrying a selection area, ascending, from 1.
QList<quint32> GetSelectedPages(const BasicConversionDocument& document);

// The entries of `outputs` that exist now (a link counts, whatever it points
// to), once the commits a kill interrupted in their folders are taken back
// (StagedOutput::RemoveStale).
QList<ConversionOutput> GetExistingOutputs(const QList<ConversionOutput>& outputs);

// Whether the existing companion folder at `path` may be replaced by a new
// one: it holds only names that the writer makes there, and no folder.
bool IsReplaceableCompanionFolder(const QString& path);

// Whether `output` names the file `source` (the document being converted):
// the same device and inode when it exists, else the same canonical path.
bool IsSameFile(const QString& output, const QString& source);
// The first output of `outputs` that names one of `sources` (empty paths are
// skipped); an empty string when none does.
QString FindSourceAmongOutputs(const QList<ConversionOutput>& outputs, const QStringList& sources);
// The files of `document` that a conversion must never write over: its file
// and the file it was made from.
QStringList GetDocumentFiles(const BasicConversionDocument& document);

// Whether the bytes of a path survive the trip through QString.
bool IsFaithfulPath(const QByteArray& bytes);

// The replace question about `existing` (never empty): its file name and
// " already exists." for one, the heading and up to ten names then "..."
// for more.
QString ReplaceQuestion(const QList<ConversionOutput>& existing);

} // namespace KWB
} // namespace Corvanta
