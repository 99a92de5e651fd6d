#pragma once
// A stream over a new file that is to take the place of an existing one: it
// is made beside the file it replaces (so that a rename can put it there),
// under a new name, exclusively and private to the user. Until Commit the
// file it replaces is not touched; Commit flushes the new file to the disk
// and renames it over the old one in one step, so that the path holds the
// complete old file or the complete new one, whatever fails on the way. A
// stream that is never committed removes its file.
//
// The path may name a link to the file: the file it leads to is replaced and
// the link stays. The new file takes the old one's permission bits (and its
// owner and group, where the process may give them); other attributes (extra
// hard links, access control lists) are not carried over.

#include "DOD/IO/FileStream.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace IO {

class ReplacementFile : public FileStream {
public:
    using Ptr = std::shared_ptr<ReplacementFile>;

    // Creates the new, empty file beside `path` (which need not exist yet).
    // ERR_FILE_CREATE (error number as secondary code, the folder as
    // description) when it cannot be made. Input/output failures
    // (ERR_FILE_IO) carry the error number.
    explicit ReplacementFile(const Util::U8String& path);
    // Removes the new file unless it was committed.
    ~ReplacementFile() override;

    // Makes the complete new file the one at the path: flushed to the disk
    // (ERR_FILE_IO), then renamed over the old one (ERR_FILE_SAVE, error
    // number as secondary code). On failure the old file is as it was and
    // the new one is still this stream's; after success this stream is the
    // file at the path. A second call does nothing.
    void Commit();

    // The path the file takes (links resolved).
    const Util::U8String& GetPath() const { return m_target; }
    // Where the file stands until Commit.
    const Util::U8String& GetWorkPath() const { return m_work; }
    bool IsCommitted() const { return m_committed; }

private:
    Util::U8String m_target;
    Util::U8String m_work;
    // The descriptor the base class owns, kept for flushing and attributes.
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace IO
} // namespace DOD
} // namespace Corvanta
