#pragma once
// The application's own settings around a PDF made from a print job: whether
// progress is shown, what happens with the finished PDF, whether the user
// confirms where it goes, how its proposed path is formed, the last PDF
// created, the default output folder and what to do when the output file
// exists. One process-wide instance (GetInstance), kept in
// "Options.PDFCreation.xml" of the user data directory and shared by both
// programs without locking: the last writer wins.
//
// The setters store any value; only Load checks what it reads. Loading and
// saving never report anything: a missing or damaged file gives the standard
// values (the last file path keeps its value), a value that is missing or
// out of range keeps its standard value, and a save that fails leaves the old
// file as it was (the new file replaces it only when it is complete, mode
// 0600). Plain copyable value; GUI thread.

#include "KWB/Model/Error.h"
#include <QString>

namespace Corvanta {
namespace KWB {

class PDFCreationOptions {
public:
    enum OpenResultAction : int {
        OpenInApplication = 0,
        OpenInDefaultReader = 1,
        OpenContainingFolder = 2,
        DoNothing = 3,
    };
    enum DefaultFileName : int {
        DefaultLocationAndName = 0,
        LastLocationAndName = 1,
        LastLocationDefaultName = 2,
    };
    enum ReplaceExistingAction : int {
        Replace = 0,
        AskForAction = 1,
        AlterFileName = 2,
    };

    PDFCreationOptions();
    virtual ~PDFCreationOptions();

    static PDFCreationOptions& GetInstance();

    bool GetShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool value) { m_showProgress = value; }
    OpenResultAction GetOpenResultAction() const { return m_openResultAction; }
    void SetOpenResultAction(OpenResultAction value) { m_openResultAction = value; }
    bool GetPromptDestination() const { return m_promptDestination; }
    void SetPromptDestination(bool value) { m_promptDestination = value; }
    DefaultFileName GetDefaultFileName() const { return m_defaultFileName; }
    void SetDefaultFileName(DefaultFileName value) { m_defaultFileName = value; }
    QString GetLastFilePath() const { return m_lastFilePath; }
    void SetLastFilePath(const QString& path) { m_lastFilePath = path; }
    QString GetOutputDirPath() const { return m_outputDirPath; }
    // Stored without one trailing "/".
    void SetOutputDirPath(const QString& path);
    ReplaceExistingAction GetReplaceExistingAction() const { return m_replaceExistingAction; }
    void SetReplaceExistingAction(ReplaceExistingAction value) { m_replaceExistingAction = value; }

    // The standard values; the last file path keeps its value.
    void Reset();
    void LoadStandard();
    // An empty path or no file there changes nothing.
    void Load(const QString& path);
    Error Save(const QString& path) const;
    void LoadDefault();
    // The empty record, or why the file could not be written.
    Error SaveDefault() const;
    // The user data directory followed by "Options.PDFCreation.xml".
    static QString DefaultPath();
    // The settings file of the user data directory with `path` as its last
    // file path, its other values as it holds them: the empty record, or why
    // it could not be written. A file that could not be read now for a
    // failure of the machine is left as it is (one log line).
    static Error StoreLastFilePath(const QString& path);
    // The last load did not read its file for a failure of the machine
    // (SettingsFile::IsLeftUnread), or ended in one: the values are the
    // defaults, and a save the program makes of itself leaves the file.
    bool IsFileLeftUnread() const { return m_fileLeftUnread; }

    // The largest settings file read, in bytes; a larger one is damage.
    static constexpr qint64 kMaxFileSize = 1048576;

private:
    bool m_showProgress;
    OpenResultAction m_openResultAction;
    bool m_promptDestination;
    DefaultFileName m_defaultFileName;
    QString m_lastFilePath;
    QString m_outputDirPath;
    ReplaceExistingAction m_replaceExistingAction;
    bool m_fileLeftUnread = false;
};

} // namespace KWB
} // namespace Corvanta
