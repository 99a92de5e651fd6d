/*
 * Writes the new content to a randomly named file beside the target, then renames that file over
 * the target, trying up to 16 names. SaveSettingsFile calls ReplaceFileContent and turns its
 * result and system error number into the program's error record.
 */
#include "KWB/Options/Model/ReplaceFile.h"

#include "KWB/Util/Model/RandomString.h"
#include "platform/UserFiles/NewFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace Corvanta {
namespace KWB {

ReplaceFileResult ReplaceFileContent(const QString& path, const QByteArray& content, int* systemError)
{
    int ignored = 0;
    int& err = systemError ? *systemError : ignored;
    err = 0;
    const QFileInfo target(path);
    const std::string bytes(content.constData(), static_cast<std::size_t>(content.size()));
    // A hidden new file beside the target; a name already taken is tried
    // again with another.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The new file shares the target's folder, which keeps the rename within one file system.
        const QString newPath = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                QStringLiteral(".") + RandomString::GetRandomString(8);
        const std::string newName = QFile::encodeName(newPath).toStdString();
        Platform::NewFileStep failed = Platform::NewFileStep::None;
        const int written = Platform::WriteNewFile(newName, bytes, failed);
        switch (failed) {
        case Platform::NewFileStep::None:
            if (std::rename(newName.c_str(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0)
                return ReplaceFileResult::Ok;
            // errno is taken before std::remove runs, because that call may overwrite it.
            err = errno;
            std::remove(newName.c_str());
            return ReplaceFileResult::WriteFailed;
        case Platform::NewFileStep::Exists:
            // This continues the for loop, not the switch, so the next attempt draws another name.
            continue;
        case Platform::NewFileStep::Create:
            err = written;
            return ReplaceFileResult::FolderRefused;
        case Platform::NewFileStep::Write:
        case Platform::NewFileStep::Link:
            err = written;
            return ReplaceFileResult::WriteFailed;
        }
    }
    // All 16 names were taken, which is reported as a folder that accepts no new file.
    err = EEXIST;
    return ReplaceFileResult::FolderRefused;
}

KWB::Error SaveSettingsFile(const QString& path, const QByteArray& content, const char* function, unsigned int line)
{
    int err = 0;
    switch (ReplaceFileContent(path, content, &err)) {
    case ReplaceFileResult::Ok:
        return KWB::Error();
    case ReplaceFileResult::FolderRefused:
        return KWB::Error(ERR_FILE_ACCESS_DENIED, function, line, err,
                          QFile::encodeName(QFileInfo(path).absolutePath()).toStdString());
    case ReplaceFileResult::WriteFailed:
        break;
    }
    return KWB::Error(ERR_FILE_SAVE, function, line, err, QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

} // namespace KWB
} // namespace Corvanta
