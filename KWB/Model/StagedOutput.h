#pragma once
// Writing a user's output files so that nothing at the user's names changes
// until the new files are complete.
//
// A writer is pointed at a path inside a private staging folder, created in
// the output's own folder (exclusively, mode 0700, checked to be a directory
// of the effective user and not a link) under a hidden name. The writer uses
// the final file name there, so companion folders, page-file numbers and
// multi-page names come out as they will stand. Commit moves every entry of
// the staging folder over the name of the same entry in the output folder,
// all of them as one set (VUD::Staging::CommitMoves, the commit the engine
// shares): every entry is synced, a journal is written (but for one file
// into a name that holds nothing, whose one rename is the commit, and the
// commit is recorded in the user data folder so that any program's next
// start takes it back after a kill), a free name is taken
// without ever replacing what appears there meanwhile, an agreed one is
// exchanged with the entry standing there (a file for a file, a folder for
// a folder: an HTML file's companion folder is replaced whole); a failure
// puts everything back. The old entries go with the staging folder, which is
// removed last. Discard (also the destructor) removes the staging folder
// with whatever the writer left in it; the user's files are never touched
// then.
//
// Each staging folder holds a lock file (its owner's process id) on which
// its owner keeps an exclusive flock while the folder serves. A process that
// is killed leaves its folder behind with a lock anyone can take: Begin
// first takes back a commit such a folder's journal says was interrupted
// (the old set stands whole again) and then removes the folder. A folder
// without that lock file is never removed, whatever its name or age, but
// for one still marked as being made whose maker is gone
// (VUD::Staging::Create).
//
// A commit replaces any entry at the output's names unless LimitReplacing
// names the ones it may replace (the ones the user agreed to lose): it then
// refuses, before anything moves, when a staged entry would replace another
// one, or a folder the folder check does not accept. A protected file (the
// document being converted) is never replaced.
//
// Every step is checked; failures come back as KWB::Error entries of
// ERR_DIR_CREATE, ERR_FILE_IO or ERR_FILE_ACCESS_DENIED with the error number.
//
// A batch may have a small output written in memory first (StagingFolders):
// the writer's folder is then a private folder on a memory file system, and
// the commit copies its files into a staging folder of the output's folder
// before the move, so that the file system of the outputs sees no file made
// on the converting thread.

#include "KWB/Model/Error.h"

#include "converter/OutputStaging.h"

#include <QString>
#include <QStringList>

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Corvanta {
namespace KWB {

class StagedOutput {
public:
    StagedOutput() = default;
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Creates the staging folder beside `finalPath` (an absolute or relative
    // file path). False with the error filled when that fails.
    bool Begin(const QString& finalPath, Error* error);
    // The path the writer is to write: the final file name in the staging
    // folder. Empty before Begin.
    QString GetStagedPath() const { return m_stagedPath; }
    QString GetStagingDir() const { return m_stagingDir; }

    // Moves every staged entry into place, all or none; the staging folder
    // is removed either way.
    bool Commit(Error* error);
    // Removes the staging folder and its contents; the output folder is left
    // as it was. Throws nothing: a folder that cannot be removed for want of
    // memory is logged and left to the next start's sweep, as a killed
    // process leaves it.
    void Discard() noexcept;

    // The final paths (files and folders) that Commit may replace; without
    // a call every existing entry at a staged name may be replaced.
    void LimitReplacing(const QStringList& finalPaths);
    // With LimitReplacing: a folder at a final path is replaced only when
    // `check` accepts it (at the moment of the commit).
    void SetFolderCheck(bool (*check)(const QString& folderPath)) { m_folderCheck = check; }
    // The file at `path` (when it exists) is never replaced by Commit.
    void Protect(const QString& path);

    // At a program's start, before anything else: commits that keep a
    // journal are recorded in the user data folder (GetUserDataDirPath), and
    // every recorded commit that a kill cut off is taken back now
    // (VUD::Staging::SetRecordFolder, RecoverRecorded).
    static void RecoverInterruptedCommits();

    // Removes the stale staging folders in `dir`: folders of the user's own
    // under the staging prefix that hold a lock file no living job holds
    // (an interrupted commit in one is taken back first).
    static void RemoveStale(const QString& dir);

    // Whether an entry at `path` could be replaced by a commit: nothing
    // there, or a file (not a folder) in a folder the user may write.
    static bool CanReplace(const QString& path);

    // The prefix of every staging folder's name.
    static const char* StagingPrefix();

    // The steps of a commit on the disk, as an observer sees them: each
    // staged entry is synced, then renamed into place.
    enum class Step { Synced, Renamed };
    using StepObserver = void (*)(Step step, const std::string& path);
    // Installs an observer of the steps of every commit (null: none). Not
    // while a commit runs.
    static void SetStepObserver(StepObserver observer);

private:
    friend class StagingFolders;

    // Begin for the file `fileName` of the folder `dir`, in a staging folder
    // of `folders` (a kept one where there is one) or, without, a new one.
    bool BeginIn(const QString& dir, const QString& fileName, VUD::Staging::Folders* folders, Error* error);
    // Moves every staged entry into place, syncing the output folder after
    // the renames when `syncFolder`; the staging folder itself stays.
    bool MoveEntries(Error* error, bool syncFolder);
    // The name the output is to stand under.
    QString FinalPath() const;
    // Whether every staged entry `names` may be moved over what stands at its
    // final name (LimitReplacing, the folder check, Protect).
    bool MayMove(const std::vector<std::string>& names, Error* error) const;
    // Closes the lock of the staging folder (after the folder is gone).
    void ReleaseLock();
    // For an output written in memory: copies its files into the staging
    // folder of `disk` (begun for the same final path), each with its mode,
    // and empties the memory folder.
    bool CopyInto(const StagedOutput& disk, Error* error);

    QString m_targetDir;
    QString m_stagingDir;
    QString m_stagedPath;
    // m_stagingDir is a folder in memory, not in m_targetDir.
    bool m_inMemory = false;
    // The descriptor holding the staging folder's lock, -1 without.
    int m_lockFd = -1;
    bool m_limited = false;
    QStringList m_replaceable;
    bool (*m_folderCheck)(const QString&) = nullptr;
    std::vector<std::pair<dev_t, ino_t>> m_protected;
};

// The staging folders of a batch's outputs: VUD::Staging::Folders (the
// engine's, which says how folders are kept from output to output, how the
// output folders are flushed once by Finish, and how EndReuse ends the
// keeping) serving StagedOutput, with the failures as KWB::Error entries.
// Begin and Commit may be called on different threads; Finish after the
// last Commit has returned.
//
// An output begun with `inMemory` is written into a staging folder of the
// memory root (VUD::Staging::Folders::MemoryRoot) while one with room to
// spare is there; its Commit copies it into a staging folder of the
// output's folder and moves it from there as any other. Creating the file
// on the disk is then the committing thread's work: on a file system
// flushed by the moves of the outputs before, creating a file costs far
// more than writing it.
class StagingFolders {
public:
    StagingFolders();
    // Removes the kept folders (as Finish, without reporting).
    ~StagingFolders();
    StagingFolders(const StagingFolders&) = delete;
    StagingFolders& operator=(const StagingFolders&) = delete;

    // As output.Begin(finalPath, error), in a kept folder of that folder
    // where there is one. With `inMemory` (an output known to be small) in
    // a folder in memory where that can be had.
    bool Begin(StagedOutput& output, const QString& finalPath, Error* error, bool inMemory = false);
    // As output.Commit(error), except that the output folder is synced only
    // by Finish and the emptied staging folder is kept.
    bool Commit(StagedOutput& output, Error* error);
    // No output will be begun any more: removes the idle kept folders now;
    // later commits keep none. A folder that cannot be removed is reported
    // by Finish.
    void EndReuse();
    // Removes the kept folders and syncs every folder that an output was
    // moved into since the last Finish. False with the failure filled in
    // (the outputs stand, their folder may not be on the disk yet).
    bool Finish(Error* error);

private:
    // Begins `output` in a kept folder of `dir` or a new one there.
    bool BeginIn(StagedOutput& output, const QString& dir, const QString& fileName, Error* error);
    // Gives the emptied staging folder of a committed output back for the
    // next one.
    void Recycle(StagedOutput& output);

    VUD::Staging::Folders m_folders;
};

} // namespace KWB
} // namespace Corvanta
