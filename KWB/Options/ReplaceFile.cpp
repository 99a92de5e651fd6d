/*
 * Writes the content to a hidden, randomly named file beside the target and renames that file over
 * it, so a reader finds either the old content or the new. The steps reported by the file writer
 * decide whether to retry, give up or go on to the rename.
 */
#include "KWB/Options/ReplaceFile.h"

#include "KWB/Util/RandomString.h"
#include "platform/UserFiles/NewFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace Corvanta {
namespace KWB {

ReplaceFileResult ReplaceFileContent(const QString& path, const QByteArray& content)
{
    const QFileInfo target(path);
    const std::string bytes(content.constData(), static_cast<std::size_t>(content.size()));
    // A hidden new file beside the target; a name already taken is tried
    // again with another.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The same folder normally means the same file system, which rename needs. For
        // "/home/u/a.xml" the name is "/home/u/.a.xml." followed by the random text.
        const QString newPath = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                QStringLiteral(".") + RandomString::GetRandomString(8);
        const std::string newName = QFile::encodeName(newPath).toStdString();
        Platform::NewFileStep failed = Platform::NewFileStep::None;
        Platform::WriteNewFile(newName, bytes, failed);
        switch (failed) {
        case Platform::NewFileStep::None:
            if (std::rename(newName.c_str(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0)
                return ReplaceFileResult::Ok;
            // The new file is complete at this point but could not take the target's place, so it
            // is removed here.
            std::remove(newName.c_str());
            return ReplaceFileResult::WriteFailed;
        case Platform::NewFileStep::Exists:
            // Continues the loop, not the switch. After 16 taken names the function ends with
            // FolderRefused.
            continue;
        case Platform::NewFileStep::Create:
            return ReplaceFileResult::FolderRefused;
        case Platform::NewFileStep::Write:
        case Platform::NewFileStep::Link:
            return ReplaceFileResult::WriteFailed;
        }
    }
    return ReplaceFileResult::FolderRefused;
}

} // namespace KWB
} // namespace Corvanta
