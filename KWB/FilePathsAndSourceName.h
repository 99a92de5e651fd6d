#pragma once
// A request to open a document: the file, the file a newly created PDF was
// made from (empty for an ordinary open) and the password to try (empty
// when none is known). A list of requests travels in queued signals as
// "FilePathsAndSourceNames".

#include <QMetaType>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct FilePathsAndSourceName {
    QString filePath;
    QString sourceFilePath;
    QString password;
};

using FilePathsAndSourceNames = QVector<FilePathsAndSourceName>;

// Registers "FilePathsAndSourceNames"; idempotent.
void RegisterFilePathsAndSourceNamesMetaType();

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::FilePathsAndSourceName)
Q_DECLARE_METATYPE(Corvanta::KWB::FilePathsAndSourceNames)
