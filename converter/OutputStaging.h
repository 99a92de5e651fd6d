#pragma once
// Putting a conversion's files in place whole or not at all.
//
// A conversion writes into a staging folder: a new folder made exclusively
// (mode 0700) in the folder of its outputs, hidden and named
// Staging::kPrefix (".~folivex-staging-") with six random characters,
// holding the lock file Staging::kLockName (".~folivex-staging.lock") on
// which the staging object keeps an exclusive flock for its life (see
// Staging::Create: the lock file never stands unlocked while its owner
// lives).
// The writer is given the staged path instead of the chosen one and writes
// there under the final names, so that references between its files (an
// HTML file's companion folder, the index page of images) come out as they
// will stand. Commit puts the whole set in place through Staging::CommitMoves
// (below): flushed, journalled, all of it or none, also when the process is
// killed in the middle (the next staging in that folder, or the same program
// at its next run there, takes an interrupted commit back first); a staging
// object that is not committed removes its folder with everything in it.
// Until Commit no existing file is touched: a failure, a cancel or a killed
// process leaves every existing file byte-identical and no new file under a
// final name. A staging folder left by a process that ended without
// cleaning up (killed, power loss) has a free lock: the next staging in that
// folder removes it.
//
// The constructor refuses, before anything is made:
// - an output that is the document's source (IsSourceOutput), or a
//   companion folder that holds the source: ERR_WRONG_PARAM, the path in
//   the description;
// - names that already exist, unless `replace`: ERR_FILE_CREATE when one of
//   them is a page file (OutputName::page), else ERR_FILE_SAVE, with the
//   error number EEXIST and every existing path in the description, one a
//   line ("\n" between them). A companion folder that stands as a folder
//   (not a link) is no such name: the conversion's files join it (below);
// - with `replace`, a name that cannot be replaced: a file name held by a
//   folder (EISDIR), a companion folder name held by anything else than a
//   folder (ENOTDIR), a companion folder that holds other entries than the
//   writers' files (ENOTEMPTY, IsReplaceableCompanionFolder): ERR_FILE_CREATE
//   with that error number and the path as description;
// - names in more than one folder, or none: ERR_WRONG_PARAM.
// A staging folder that cannot be made (a missing or read-only folder) is
// ERR_FILE_CREATE with the error number and the folder as description.
//
// Commit moves what the writer made: a name of the list the writer did not
// make (the XML companion folder of a document without pictures, a drawing
// page without entities) is not written, and whatever stands under it stays.
// An entry in the staging folder that is not on the list is an engine fault:
// ERR_INCONSISTENCY, nothing moved. Flushing fails with ERR_FILE_IO, moving
// with ERR_FILE_SAVE (each with the error number and the path); the names
// moved before the failure are moved back, so that the folder is as it was.
// Without `replace` nothing is ever moved over an existing name, also one
// that appeared after the constructor's check (EEXIST, with the code the
// constructor gives it), but for the files of a companion folder below.
// With it, a file that stood at the check is replaced in one exchange (a
// folder that appeared under a file's name is not: EEXIST); a name that was
// free at the check was agreed to nobody and is never replaced (EEXIST).
// A companion folder that stands there (left by an earlier conversion of
// the same base name into another format, made by one that runs at the
// same time, also in the moment of this commit, or by the user) stays:
// each file the writer made in it is moved into it, replacing only a file
// of the same name there (a picture of an earlier conversion), never a
// folder or link of that name (EEXIST, ERR_FILE_SAVE, undone as above).
// Without `replace` everything else the folder holds is left as it is.
// With it, the same commit takes out, after the new files stand, the files
// that no new file replaces among
// - the pictures the page it replaces shows: the file under the main name
//   that stands at the commit is read, and each reference in it to a file
//   directly inside the companion folder under a name the writers give
//   their files counts (nothing inside another folder, nothing by a path
//   that leaves the folder); the page that the commit then exchanges out
//   must be the one read, else the commit is planned again, so that a
//   conversion that replaced the page in between leaves none of its
//   pictures behind;
// - the files the folder held at the constructor's check, never one that
//   another conversion has put there since;
// but never a picture that another page of the same base name standing
// beside it shows (an XML document's beside the HTML page: a file beside
// the companion folder whose stem is the base name and whose text starts
// with "<"), and
// nothing when the writer made no companion folder. The engine's commits
// that put files into a companion folder take turns in its folder (an
// exclusive lock on that folder for the commit, waited for as long as the
// commit holding it lives, stopped or not: the system gives it up when its
// process ends), so that each reads the pages it replaces only once the
// commit before it is whole: conversions onto one name at the same time
// leave exactly the pictures of the pages that stand. Once the wait has
// lasted two seconds, Commit's monitor is told (a Show with
// ProgressMonitor::MSG_FOLDER_BUSY, hidden when the wait ends); its cancel
// ends the wait with ERR_ABORTED, and the limit of SetTurnWaitLimit (none
// unless set; the command-line programs set one) with ERR_OBJECT_BUSY
// (EWOULDBLOCK), the holder's process and the folder in the description.
// Nothing is moved then.
// An undo takes back only the entries this commit put in place: a file
// another conversion has since put under one of the names, or into a
// companion folder this commit made, stays (and so does that folder).
//
// Outputs whose folder is a staging folder of this process's own (the
// application has staged the job and commits it itself, with the same
// commit) are written there directly: nothing is staged twice, and Commit
// moves nothing.
//
// Paths are the engine's wide paths. One staging object serves one
// conversion on one thread.

#include "converter/OutputNames.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

// An entry of a folder as the system knows it: device and inode.
struct EntryId {
    dev_t dev;
    ino_t ino;
};

// Whether `output` names the file `source`: the same device and inode when
// both exist, else the same canonical path (folders resolved, the missing
// last part taken as it is). False for an empty source.
bool IsSourceOutput(const std::string& source, const std::wstring& output);
// ERR_WRONG_PARAM (the output path as description) when `output` is the
// source file of `doc` (Document::GetSourceFilePath); nothing for a document
// without source file.
void RefuseSourceOutput(const Document& doc, const std::wstring& output);
// RefuseSourceOutput for every name GetOutputNames(doc, format, path,
// htmlIndex) lists, before a writer opens anything; nothing for an empty
// path (a conversion into memory).
void RefuseSourceOutputs(const Document& doc, OutputFormat format, const std::wstring& path, bool htmlIndex = false);

// Creates the new, empty file `path` exclusively (mode 0666 less the umask),
// for a writer that then opens it by name: ERR_FILE_CREATE with the error
// number (EEXIST for anything at the path, also a link) and the path.
void CreateOutputFile(const std::wstring& path);

// What every staging of this system shares, the engine's OutputStaging
// below and the application's staged outputs (KWB::StagedOutput): the
// commit that puts a staging folder's entries in place as one set, and the
// recognition and clean-up of staging folders left by processes that are
// gone.
//
// One regular file into a name that holds nothing is committed by its one
// rename, which never replaces (RENAME_NOREPLACE): the file is flushed, moved
// and its folder flushed, with no journal, since a kill before the rename
// leaves the name free and one after it leaves the file whole. Any other set
// (several entries, a folder, a name to replace, entries to take out) keeps
// a journal: the commit first writes one into the staging folder (every
// move with the identity of the entry it puts in place, every path
// absolute; flushed, and named only once complete), records the commit in
// the user's folder (SetRecordFolder below), and then moves: a name that
// is free is taken with RENAME_NOREPLACE, so that a name that was not
// agreed is never replaced, also when an entry appears under it during the
// commit; an agreed name is
// exchanged with what stands there (RENAME_EXCHANGE), so that the old entry
// lies in the staging folder from that instant on. Any failure puts every
// entry back as it was before the commit (the old ones under their names,
// the new ones in the staging folder). Once every move is made (and the
// folders they were made in are flushed) the journal goes, and the old
// entries go with the staging folder. Every old entry is thus, at every
// instant, under its name or in the staging folder that the journal names;
// a commit that was killed is taken back by the next clean-up of that
// folder before anything else (RecoverInterrupted), so that the old set
// stands whole again.
namespace Staging {

// The prefix of every staging folder's name and the name of the lock file
// in it.
extern const char* const kPrefix;
extern const char* const kLockName;

// Where Create failed.
enum class CreateStep { Folder, Check, Lock };
// Makes a new staging folder in `folder` (a path, "" for the working
// folder), once the stale ones there are gone (SweepStale): made exclusively
// under a random name, with the sticky bit as the mark of a folder being
// made (mode 01700), checked to be a folder of the user's own and no link;
// its lock file is made without a name (O_TMPFILE), locked, given this
// process's id and a line break and only then linked under its name, so
// that it never stands unlocked while its owner lives; then the mark goes
// (mode 0700). On a file system without unnamed files the lock file is made
// under a first name and renamed once locked. A kill at any of these steps
// leaves a marked folder holding nothing or that first name, which the next
// sweep removes (a maker that still runs and finds its folder gone makes
// another). Answers 0 with the folder's path (no "/" at its end) and the
// lock's descriptor, or the error number with the step and the path
// concerned.
int Create(const std::string& folder, std::string* staging, int* lockFd, CreateStep* step, std::string* failed);

struct Move {
    std::string from; // in the staging folder
    std::string to;   // the final name
    // An entry at `to` may be replaced (the user agreed): it is exchanged
    // for the new one when it is of the same kind (file or folder); an entry
    // of the other kind is refused (EISDIR or ENOTDIR).
    bool mayReplace;
    // With mayReplace, only a regular file at `to` is replaced; a folder, a
    // link or anything else there is refused (EEXIST).
    bool filesOnly = false;
    // With checkReplaced, an entry exchanged out of `to` must be `replaced`
    // (the one the caller planned the commit for): another one (put there
    // meanwhile) is put back and the commit fails with ESTALE, nothing
    // changed.
    bool checkReplaced = false;
    EntryId replaced{};
    // The entry at `from` has been flushed already, as it stands (the
    // caller flushed it before waiting for its turn): not flushed again.
    bool flushed = false;
};
// An old entry under the user's names that the commit takes out (a file of
// a companion folder that the new set no longer has): moved into the
// staging folder once every move is made, only while `path` is still the
// entry `id`, and gone with the staging folder; journalled as the moves are,
// so that an interrupted commit puts it back too.
struct Removal {
    std::string path;
    EntryId id;
};
// The step a commit failed at: flushing the staged entries, writing the
// journal, a move (everything is put back), or flushing the folders of the
// final names once every entry stands (nothing can be put back then).
enum class CommitStep { Flush, Journal, Move, Sync };
// Told each entry flushed (renamed false, the staged path) and each entry
// moved into place (renamed true, the final path).
using StepObserver = std::function<void(bool renamed, const std::string& path)>;
// Flushes every entry of `moves` and then commits them, and `removals`
// after them, as above. Answers 0 or the error number, with the path
// concerned in `failed` and the step in `step`; on a failure before the
// Sync step nothing has changed under the final names. Without
// `syncTargets` the folders of the final names are not flushed (the caller
// does it later). A folder moved into a free name that is taken back gives
// back only the entries it was staged with: what another conversion has put
// into it since stays, and so does the folder then.
int CommitMoves(const std::string& staging, const std::vector<Move>& moves, const StepObserver& observe,
                std::string* failed, bool syncTargets = true, const std::vector<Removal>& removals = {},
                CommitStep* step = nullptr);
// Takes back an interrupted commit of the staging folder `staging` (one
// whose owner is gone): every entry its journal moved is put back, the old
// ones under their names. Nothing for a folder without journal.
void RecoverInterrupted(const std::string& staging);

// The commits that keep a journal are recorded in the user's settings
// folder, so that one a kill or a power failure cut off is taken back at
// the next start of any of the system's programs, not only by the next
// staging in its folder. Each such commit makes a record (a file of
// "<settingsFolder>/staging-commits", made exclusively, mode 0600, flushed
// with its folder) naming its staging folder before it writes its journal,
// and removes it once the journal is gone. A record that cannot be written
// costs the commit nothing but that: its folder's next staging still takes
// it back. Set by a program at its start ("" or never: no records).
void SetRecordFolder(const std::string& settingsFolder);
// Takes back every recorded commit whose owner is gone, as the next staging
// in its folder would (RecoverInterrupted, then the staging folder goes),
// and removes its record. A record is acted on only when it names, by its
// absolute path, a staging folder of this system's naming that is still the
// entry recorded (device and inode), whose lock can be taken and whose
// journal (or, cut off before any move, the journal not yet under its name)
// names entries of that folder's own folder only; a record of
// anything else is removed and leaves what it names alone, and the record of
// a commit whose owner still runs stays. Programs call it at their start,
// after SetRecordFolder, before anything else.
void RecoverRecorded();

// The call that flushes a file or folder to the disk: fsync unless set (a
// test counts a commit's flushes through it; null puts fsync back). Not
// while a commit runs.
using SyncCall = int (*)(int fd);
void SetSyncCall(SyncCall call);
// Whether the entry `name` of the folder `dirFd` is a staging folder of
// this system whose owner is gone: a folder of the user's own, mode 0700,
// whose name starts with `prefix`, holding the lock file
// `lockName` (a regular file, empty or holding its owner's process id and a
// line break) whose lock can be taken. A folder without that lock file is
// never taken for one, whatever its name and age. With true, `lockFd`
// holds the lock taken (the caller closes it once the folder is gone).
bool IsStaleStaging(int dirFd, const std::string& name, const std::string& prefix, const char* lockName, int* lockFd);
// Whether `folder` is a staging folder whose lock this very process holds.
bool IsOwnStaging(const std::string& folder);
// Removes every staging folder of `folder` that IsStaleStaging finds (with
// kPrefix and kLockName), after RecoverInterrupted, and every folder still
// marked as being made whose maker is gone (Create).
void SweepStale(const std::string& folder);
// The entries of the staging folder `staging` but its lock file. Answers 0
// or the error number.
int ListEntries(const std::string& staging, std::vector<std::string>* names);
// Removes the staging folder `staging` with everything in it (links not
// followed). Answers 0 or the first error number met; ENOMEM when there is
// no memory to list it, which leaves what is left of it (lock file
// included) to the next sweep.
int Remove(const std::string& staging) noexcept;
// Copies every entry of the staging folder `from` (regular files only, else
// EINVAL) into the staging folder `to` under its name, created exclusively
// with its mode, and removes it from `from` once copied. The lock file of
// either is no entry. Answers 0 or the error number, with the path
// concerned in `failed`.
int CopyEntries(const std::string& from, const std::string& to, std::string* failed);

// The staging folders of a run of outputs, one after the other, into a few
// folders (a batch). An output moved into place leaves its staging folder
// empty; it is given back and kept, with its lock, for the next output into
// the same folder rather than removed and made anew, and the output
// folders are flushed once, by Finish, for all the moves made in them:
// removing and creating a folder per file costs the disk far more than the
// small file itself. A kept folder serves again only while it is still the
// same empty folder of the user's own, mode 0700 and no link; one that
// something was dropped into is removed, and whatever stands under its name
// instead is neither written through nor removed. Once the run has begun
// its last output, EndReuse removes the idle folders at once, and every
// folder given back later is removed at once, so that the folders go while
// the last moves run. Any thread may call Take, Give and Moved; Finish
// comes after the last Give.
//
// A small output may be written into a staging folder on a memory file
// system (MemoryRoot: the user's runtime folder, else /dev/shm, while one
// with room to spare is there) and copied into a staging folder of its
// output's folder by its commit (CopyEntries), so that the thread that
// writes creates no file on the disk. Memory folders are kept as the
// others are, under their memory root.
class Folders {
public:
    Folders() = default;
    // Removes the kept folders (as Finish, without reporting).
    ~Folders();
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // A staging folder in `folder`: a kept one of that folder, else a new
    // one (Create, whose answer and outputs this is).
    int Take(const std::string& folder, std::string* staging, int* lockFd, CreateStep* step, std::string* failed);
    // Gives back the staging folder `staging` of `folder` with its lock once
    // its output is in place (or discarded): kept while reuse lasts, else
    // removed. A folder that is no folder now is not ours: only the lock
    // goes.
    void Give(const std::string& folder, const std::string& staging, int lockFd);
    // Entries were moved into `folder`: Finish flushes it.
    void Moved(const std::string& folder);
    // No output will be taken any more: removes the idle kept folders now;
    // folders given back later are removed at once.
    void EndReuse();
    // Removes the kept folders and flushes every folder that entries were
    // moved into since the last Finish; reuse starts again. Answers 0 or the
    // first error number (a folder that could not be removed, also by
    // EndReuse or a Give after it, comes first), with the path in `failed`;
    // `removing` tells whether it was a removal.
    int Finish(std::string* failed, bool* removing);
    // A folder on a memory file system that outputs may be written in, with
    // room to spare; "" when there is none.
    std::string MemoryRoot();

private:
    struct Kept {
        std::string folder;
        std::string staging;
        dev_t device;
        ino_t inode;
        int lockFd;
    };
    // Removes the kept folder `entry` (only the folder kept, never what may
    // stand under its name now) and closes its lock; answers 0 or the error
    // number.
    static int RemoveKept(const Kept& entry);
    void RemoveFailed(int error, const std::string& staging);
    // Takes the kept folders out and removes them; the first failure.
    int RemoveAll(std::string* failed);

    std::mutex m_lock;
    std::vector<Kept> m_kept;
    std::vector<std::string> m_unsynced;
    bool m_reuse = true;
    bool m_memoryLooked = false;
    std::string m_memoryRoot;
    int m_removeError = 0;
    std::string m_removeFailed;
};

} // namespace Staging

class OutputStaging {
public:
    // `source`: the source file's path ("" for none).
    OutputStaging(const std::string& source, const OutputNameList& names, bool replace);
    // With the source and the replace choice of `doc`.
    OutputStaging(const Document& doc, const OutputNameList& names);
    // Removes the staging folder and all it holds unless committed.
    ~OutputStaging();
    OutputStaging(const OutputStaging&) = delete;
    OutputStaging& operator=(const OutputStaging&) = delete;

    // The staging folder, ending with "/".
    const std::wstring& GetFolder() const { return m_staging; }
    // `path` (one of the listed names, or any path in their folder) moved
    // into the staging folder: the staging folder followed by its name.
    std::wstring Staged(const std::wstring& path) const;
    // `monitor` (may be null) hears of a wait for the folder's turn and
    // may cancel it.
    void Commit(ProgressMonitor* monitor = nullptr);
    // The longest any commit of this process waits for the turn of its
    // folder; 0 or less: as long as the commit holding it lives.
    static void SetTurnWaitLimit(std::chrono::milliseconds limit);

    // The prefix of staging folders' names and their lock file's name
    // (Staging::kPrefix and Staging::kLockName).
    static const char* const kPrefix;
    static const char* const kLockName;

private:
    void Remove() noexcept;
    // Notes the files of the companion folder `folder` that a replacing
    // commit removes.
    void RememberOldFiles(const std::string& folder);

    OutputNameList m_names;
    bool m_replace;
    std::wstring m_folder;  // the outputs' folder, "" or ending with "/"
    std::wstring m_staging; // ending with "/"
    int m_lock = -1;
    bool m_done = false;
    // The outputs' folder is a staging folder this process holds (the
    // application stages the job and commits it): the writer writes there
    // directly, and this object neither stages again nor moves anything.
    bool m_direct = false;
    // Replacing: the file and companion folder names that stood at the
    // check (the ones agreed to), and the files an existing companion folder
    // held then.
    std::vector<std::string> m_agreed;
    std::vector<std::pair<std::string, EntryId>> m_oldFiles;
};

} // namespace VUD
} // namespace Corvanta
