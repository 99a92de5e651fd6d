#pragma once
// The index of installed fonts kept between processes, so that a new process
// reads one small file instead of opening every installed font.
//
// The file is "font-index-" and a key of the folders asked for (so that
// programs of two installations, whose data folders differ, each keep their
// own index instead of rebuilding one in turn) in the folder "corvanta" of
// the user's cache folder ($XDG_CACHE_HOME when it is an absolute path, else
// ~/.cache). That
// folder is created with mode 0700 and used only when it is a directory of
// the user's own that is no link; the file is read only when it is a regular
// file of the user's own (a link there is not followed). It is written to a
// new file of the same folder (created exclusively, mode 0600) that is then
// renamed over it, so a reader sees the old index or the new one, never a
// part.
//
// An index names the folders it was made of and holds the modification
// time of every folder walked, taken before the folder was read. It is
// current while the same folders are asked for and every folder still has
// its time: a font added, removed or renamed anywhere below changes the
// time of its folder. A file that does not check out in every byte (the
// version line, every count and length, the closing checksum) is not
// trusted at all.
//
// The cache only saves time: a cache that is missing, not trusted or cannot
// be written is left aside. A cache the machine fails to read (EIO, ENOMEM,
// no descriptor) is not: Load passes that failure on (ERR_FILE_IO,
// ERR_NOT_ENOUGH_MEMORY), as the scan that would replace it passes on its
// own read failures. Nothing else throws but std::bad_alloc.

#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class FontIndexCache {
public:
    // A folder and its modification time when it was read.
    struct Folder {
        Util::U8String path;
        bool exists = false;
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        bool operator==(const Folder& other) const
        {
            return path == other.path && exists == other.exists && seconds == other.seconds &&
                   nanoseconds == other.nanoseconds;
        }
    };
    // One indexed face: its name (words joined by single spaces), file,
    // face index and family.
    struct Face {
        std::string name;
        Util::U8String path;
        std::int32_t faceIndex = 0;
        // The family the font names itself (may be empty).
        std::string family;
        bool operator==(const Face& other) const
        {
            return name == other.name && path == other.path && faceIndex == other.faceIndex && family == other.family;
        }
    };
    struct Index {
        // The folders asked for, in order: the system's, then the data
        // directories' "Fonts" folders.
        std::vector<Util::U8String> systemFolders;
        std::vector<Util::U8String> dataFolders;
        // Every folder walked, the asked-for ones included.
        std::vector<Folder> folders;
        // In index order.
        std::vector<Face> faces;
    };

    // The cache file for these folders, its folder made ready; "" when no
    // usable folder can be had (no cache folder, one of another user, a link).
    static Util::U8String DefaultPath(const std::vector<Util::U8String>& systemFolders,
                                      const std::vector<Util::U8String>& dataFolders);

    // The folder's modification time now (exists false when it cannot be
    // asked).
    static Folder Stamp(const Util::U8String& path);
    // Whether a stamp was taken so shortly before now that a change in the
    // same clock tick could go unseen: an index holding one is not saved.
    static bool IsRecent(const Folder& folder);
    // Whether every folder of the index still has its time.
    static bool IsCurrent(const Index& index);

    // The index in the file; false for a missing, foreign or damaged file.
    static bool Load(const Util::U8String& path, Index& index);
    // Replaces the file by the index; false when it could not be written (a
    // temporary file left by the attempt is removed).
    static bool Save(const Util::U8String& path, const Index& index);

    // The file's bytes for an index, and back (false when they do not
    // check out).
    static std::string Serialize(const Index& index);
    static bool Parse(const std::string& bytes, Index& index);
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
