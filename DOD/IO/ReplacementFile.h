#pragma once
// A stream over a new file that is to take the place of an existing one: it
// is made in the folder of the file it replaces (so that a rename can put it
// there), exclusively and private to the user. Until Commit the file it
// replaces is not touched; Commit flushes the new file to the disk and
// renames it over the old one in one step, so that the path holds the
// complete old file or the complete new one, whatever fails on the way. A
// stream that is never committed removes its file.
//
// Where the file system allows it the new file has no name until Commit
// (O_TMPFILE): a process killed while writing it leaves nothing in the
// folder. Elsewhere it is a hidden file named after the target
// (".~NAME.XXXXXX", NAME cut short where the whole would not fit in a file
// name); the whole time it exists its stream holds an exclusive flock on it
// (where the file system has locks). Every such file carries a mark from its
// making on (an extended attribute naming the target), and a later
// ReplacementFile for the same target removes such files that carry the
// mark and whose lock it can take (their process is gone): never a file
// only because its name has this form (a user's own ".~doc.pdf.ABC123"
// stays). Where the file system has no extended attributes, left files
// stay. Commit gives the unnamed file that name for
// the instant before the rename, under the lock.
//
// The path may name a symbolic link (or a chain of them, also one that leads
// to no file yet): the file it leads to is replaced, in that file's folder,
// and the link stays. The new file takes the old one's permission bits
// (never the set-id bits) and, where the process may give them, its owner
// and group; a target that does not exist yet gets `newFileMode`. Other
// attributes are not carried over: extended attributes and access control
// lists are lost, and other hard links to the old file keep the old
// contents (the name is given a new file; the old one is not written).

#include "DOD/IO/FileStream.h"
#include "DOD/Util/StringTypes.h"

#include <sys/types.h>

namespace Corvanta {
namespace DOD {
namespace IO {

class ReplacementFile : public FileStream {
public:
    using Ptr = std::shared_ptr<ReplacementFile>;

    // Creates the new, empty file for `path` (which need not exist yet).
    // ERR_WRONG_PARAM (the path as description) for a path that names no
    // file (empty, ending in "/", "." or ".."); ERR_FILE_SAVE (EISDIR or
    // ELOOP as secondary code, the path as description) when a folder stands
    // at the path or its links do not end; ERR_FILE_CREATE (error number as
    // secondary code, the folder as description) when the folder takes no
    // new file. Input/output failures (ERR_FILE_IO) carry the error number and the path.
    explicit ReplacementFile(const Util::U8String& path, mode_t newFileMode = 0600);
    // Removes the new file unless it was committed.
    ~ReplacementFile() override;

    // Makes the complete new file the one at the path: flushed to the disk
    // (ERR_FILE_IO, error number), then renamed over the old one
    // (ERR_FILE_SAVE, error number as secondary code, the path as
    // description). On failure the old file is as it was and the new one is
    // still this stream's (an unnamed one has no name in the folder again);
    // after success this stream is the file at the path. A second call does nothing; a call
    // after Discard is ERR_INCONSISTENCY.
    void Commit();
    // Gives the new file up: whatever name it has in the folder goes now,
    // while the stream stays readable and writable until it is destroyed.
    // Nothing happens after Commit.
    void Discard();

    // The path the file takes (links resolved).
    const Util::U8String& GetPath() const { return m_target; }
    bool IsCommitted() const { return m_committed; }

private:
    // Removes the hidden files of earlier replacements of the target that
    // were left by processes that are gone.
    void RemoveLeftFiles() const;
    // Makes the new file under a new hidden name, locked; its descriptor.
    int MakeHiddenFile();
    // Links the unnamed file into the folder under a new hidden name (a
    // name that is taken is tried again with another).
    void GiveName();

    Util::U8String m_target;
    Util::U8String m_folder;
    // The hidden name the file has in the folder; empty while it has none.
    Util::U8String m_work;
    mode_t m_newFileMode;
    // The descriptor the base class owns, kept for flushing, locking and
    // attributes.
    int m_fd = -1;
    bool m_unnamed = false;
    bool m_committed = false;
    bool m_discarded = false;
};

// The path of the file on disk that `stream` is: an IO::File's, or a
// ReplacementFile's once it is in place; empty for any other stream.
Util::U8String PathOnDisk(const Stream* stream);

} // namespace IO
} // namespace DOD
} // namespace Corvanta
