/*
 * Keeps the result of a font scan as one checksummed text file and tells whether it still holds.
 * DefaultPath picks the file, Save writes what Serialize produces, and Load reads the bytes back
 * and hands them to Parse, which fills the Index only when everything checks out. Load judges the
 * file alone: whether the walked folders still have their times is the separate question IsCurrent
 * answers, by stamping them again. The folder lists asked for are stored too, but neither function
 * compares them.
 */
#include "DOD/DAL/Helpers/FontIndexCache.h"

#include "DOD/Util/MachineFailure.h"

#include "platform/System/PrivateTemp.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// The number has to change together with the layout in Serialize and Parse, so that a file of the
// earlier layout fails at the first Literal.
const char kHeader[] = "corvanta font index 2\n";
const char kFilePrefix[] = "font-index-";
// Far above the index of any machine (a record is well under 1 KB).
constexpr std::size_t kMaxFileSize = 64u << 20;
// A folder changed this close before its stamp may change again in the same
// tick of the file system's clock without its time moving.
constexpr std::int64_t kRacySeconds = 2;

std::uint64_t Checksum(const char* data, std::size_t size)
{
    // FNV-1a, 64 bits.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        // Where char is signed, a byte from 0x80 up would be sign-extended without the cast and
        // would flip the upper bits of the hash too, giving another sum for the same bytes.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The length in front lets a path or name hold spaces, colons or line feeds without escaping:
// "Arial Bold" is written as 10:Arial Bold.
void PutBytes(std::string& out, const std::string& bytes)
{
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
}

// Reads the file's fields strictly: anything unexpected fails the read.
class Reader {
public:
    // `end` may lie before the end of `bytes`: Parse passes the start of the check line, so no
    // field can run into it. Only a reference is kept, so the string must outlive the reader.
    Reader(const std::string& bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}

    bool Literal(const char* text)
    {
        for (; *text; ++text, ++m_at)
            if (m_at >= m_end || m_bytes[m_at] != *text)
                return false;
        return true;
    }
    bool Number(std::int64_t& value)
    {
        bool negative = false;
        if (m_at < m_end && m_bytes[m_at] == '-') {
            negative = true;
            ++m_at;
        }
        const std::size_t start = m_at;
        std::uint64_t v = 0;
        while (m_at < m_end && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9') {
            // Eighteen digits stay below 10^18, which fits both 64-bit types, so neither the sum
            // nor the negation can overflow; a nineteenth digit fails the read.
            if (m_at - start >= 18)
                return false;
            v = v * 10 + static_cast<std::uint64_t>(m_bytes[m_at] - '0');
            ++m_at;
        }
        if (m_at == start)
            return false;
        value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
        return true;
    }
    // A count of items each taking at least `minBytes` of what is left.
    bool Count(std::size_t& count, std::size_t minBytes)
    {
        std::int64_t v = 0;
        // Bounds the count before a caller allocates for it: with 90 bytes left and `minBytes` 9,
        // a count of 11 fails. `minBytes` must not be zero.
        if (!Number(v) || v < 0 || static_cast<std::uint64_t>(v) > (m_end - m_at) / minBytes)
            return false;
        count = static_cast<std::size_t>(v);
        return true;
    }
    bool Bytes(std::string& out)
    {
        std::int64_t length = 0;
        if (!Number(length) || length < 0 || !Literal(":"))
            return false;
        if (static_cast<std::uint64_t>(length) > m_end - m_at)
            return false;
        out.assign(m_bytes, m_at, static_cast<std::size_t>(length));
        m_at += static_cast<std::size_t>(length);
        return true;
    }
    bool AtEnd() const { return m_at == m_end; }

private:
    const std::string& m_bytes;
    std::size_t m_end;
    std::size_t m_at = 0;
};

bool ParseFolderList(Reader& in, std::vector<Util::U8String>& folders)
{
    std::size_t count = 0;
    // Three bytes are the least an entry can take up: "0:" and its line feed. The loop below then
    // refuses empty and relative paths.
    if (!in.Count(count, 3) || !in.Literal("\n"))
        return false;
    folders.assign(count, Util::U8String());
    for (Util::U8String& folder : folders)
        if (!in.Bytes(folder) || folder.empty() || folder[0] != '/' || !in.Literal("\n"))
            return false;
    return true;
}

} // namespace

Util::U8String FontIndexCache::DefaultPath(const std::vector<Util::U8String>& systemFolders,
                                           const std::vector<Util::U8String>& dataFolders)
{
    // FNV-1a over both lists, each folder and each list closed by a byte no
    // path holds: a name, not a check (the file names its folders itself).
    std::uint64_t key = 14695981039346656037ull;
    const auto add = [&key](unsigned char c) {
        key ^= c;
        key *= 1099511628211ull;
    };
    // Order counts: the same folders in another order, or moved from one list to the other, feed
    // different bytes into the key and so lead to another file name.
    for (const std::vector<Util::U8String>* list : {&systemFolders, &dataFolders}) {
        for (const Util::U8String& folder : *list) {
            for (const char c : folder)
                add(static_cast<unsigned char>(c));
            add(0);
        }
        add(1);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));

    std::string base;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative or empty value is passed over in favour of HOME, which must be absolute as well.
    if (cache && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return Util::U8String();
        base = std::string(home) + "/.cache";
    }
    // The cache folder itself is made when missing (as the user's own), but
    // not its parents.
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST)
        return Util::U8String();
    std::string dir;
    if (Platform::MakePrivateDirs(base, {"corvanta"}, dir) != 0)
        return Util::U8String();
    // No slash is added here, so `dir` has to end with one for the file to land inside the folder.
    return dir + kFilePrefix + hex;
}

// stat follows links, so a linked font folder carries the time of its target. A path that is
// missing or no directory keeps zero times, which makes two such stamps equal: an index that
// recorded an absent folder stays current until the folder appears.
FontIndexCache::Folder FontIndexCache::Stamp(const Util::U8String& path)
{
    Folder folder;
    folder.path = path;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        folder.exists = true;
        folder.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
        folder.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    }
    return folder;
}

// With the clock at 102, a folder time of 100 is still recent and 99 is not. A time in the future
// counts as recent too, while a missing folder never does.
bool FontIndexCache::IsRecent(const Folder& folder)
{
    if (!folder.exists)
        return false;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    return folder.seconds >= seconds - kRacySeconds;
}

bool FontIndexCache::IsCurrent(const Index& index)
{
    for (const Folder& folder : index.folders)
        if (!(Stamp(folder.path) == folder))
            return false;
    return true;
}

// Writes the header, the two lists of folders asked for, the folder stamps, the faces and the
// check line, each group led by its count. Parse reads the same fields with the same separators,
// so the two have to change together.
std::string FontIndexCache::Serialize(const Index& index)
{
    std::string out = kHeader;
    for (const std::vector<Util::U8String>* list : {&index.systemFolders, &index.dataFolders}) {
        out += std::to_string(list->size()) + "\n";
        for (const Util::U8String& folder : *list) {
            PutBytes(out, folder);
            out += '\n';
        }
    }
    out += std::to_string(index.folders.size()) + "\n";
    for (const Folder& folder : index.folders) {
        out += folder.exists ? "1 " : "0 ";
        out += std::to_string(folder.seconds) + " " + std::to_string(folder.nanoseconds) + " ";
        PutBytes(out, folder.path);
        out += '\n';
    }
    out += std::to_string(index.faces.size()) + "\n";
    for (const Face& face : index.faces) {
        out += std::to_string(face.faceIndex) + " ";
        PutBytes(out, face.path);
        out += ' ';
        PutBytes(out, face.name);
        out += ' ';
        PutBytes(out, face.family);
        out += '\n';
    }
    char check[32];
    // Padding to 16 digits gives this line a fixed length of 23 characters, by which Parse finds
    // it from the end of the file.
    std::snprintf(check, sizeof check, "check %016llx\n",
                  static_cast<unsigned long long>(Checksum(out.data(), out.size())));
    return out + check;
}

bool FontIndexCache::Parse(const std::string& bytes, Index& index)
{
    // The closing line: "check " and 16 hex digits over all bytes before it.
    constexpr std::size_t kCheckLine = 6 + 16 + 1;
    // A shorter input could make the subtraction below wrap around. The -1 leaves out the
    // terminating zero that sizeof counts.
    if (bytes.size() < sizeof kHeader - 1 + kCheckLine)
        return false;
    const std::size_t body = bytes.size() - kCheckLine;
    if (bytes.compare(body, 6, "check ") != 0 || bytes.back() != '\n')
        return false;
    char hex[17];
    bytes.copy(hex, 16, body + 6);
    hex[16] = '\0';
    // strtoull alone would also take leading spaces, a sign, "0x" or capitals, none of which
    // "%016llx" writes.
    for (int i = 0; i < 16; ++i) {
        const char c = hex[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    if (std::strtoull(hex, nullptr, 16) != Checksum(bytes.data(), body))
        return false;

    // Everything is read into a local index that is moved out at the very end, so the caller's
    // index is untouched when any check fails.
    Index read;
    Reader in(bytes, body);
    if (!in.Literal(kHeader) || !ParseFolderList(in, read.systemFolders) || !ParseFolderList(in, read.dataFolders))
        return false;
    std::size_t count = 0;
    // The shortest stamp record has 9 bytes: "0 0 0 0:" and a line feed.
    if (!in.Count(count, 9) || !in.Literal("\n"))
        return false;
    read.folders.resize(count);
    for (Folder& folder : read.folders) {
        std::int64_t exists = 0;
        if (!in.Number(exists) || (exists != 0 && exists != 1) || !in.Literal(" ") || !in.Number(folder.seconds) ||
            !in.Literal(" ") || !in.Number(folder.nanoseconds) || !in.Literal(" ") || !in.Bytes(folder.path) ||
            !in.Literal("\n") || folder.path.empty() || folder.path[0] != '/')
            return false;
        folder.exists = exists == 1;
    }
    if (!in.Count(count, 9) || !in.Literal("\n"))
        return false;
    read.faces.resize(count);
    for (Face& face : read.faces) {
        std::int64_t faceIndex = 0;
        // The range is tested while the value is still 64 bits wide: 2147483648 fails here instead
        // of turning negative in the cast below.
        if (!in.Number(faceIndex) || faceIndex < 0 || faceIndex > std::numeric_limits<std::int32_t>::max() ||
            !in.Literal(" ") || !in.Bytes(face.path) || !in.Literal(" ") || !in.Bytes(face.name) || !in.Literal(" ") ||
            !in.Bytes(face.family) || !in.Literal("\n") || face.path.empty() || face.path[0] != '/' ||
            face.name.empty())
            return false;
        face.faceIndex = static_cast<std::int32_t>(faceIndex);
    }
    // Bytes left between the last face and the check line fail the read. So does an index without
    // faces, although Serialize can write one.
    if (!in.AtEnd() || read.faces.empty())
        return false;
    index = std::move(read);
    return true;
}

bool FontIndexCache::Load(const Util::U8String& path, Index& index)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && IsMachineErrno(errno))
        ThrowReadFailure(errno, path, CORVANTA_HERE);
    if (fd < 0)
        return false;
    std::string bytes;
    struct stat info;
    // The checks go through the descriptor and not the path, so they hold for the very file that
    // is read, even if the name is replaced meanwhile. The size limit comes before the buffer is
    // allocated.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              static_cast<std::uint64_t>(info.st_size) <= kMaxFileSize;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && IsMachineErrno(errno)) {
                // close may overwrite errno, so the value is kept for the exception.
                const int err = errno;
                ::close(fd);
                ThrowReadFailure(err, path, CORVANTA_HERE);
            }
            // An early end or any other read error leaves `done` short, which the length test
            // after the loop turns into a failed load.
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // A file that grew or shrank while being read is not the one stat saw.
        char more;
        ok = done == bytes.size() && ::read(fd, &more, 1) == 0;
    }
    ::close(fd);
    return ok && Parse(bytes, index);
}

bool FontIndexCache::Save(const Util::U8String& path, const Index& index)
{
    if (path.empty())
        return false;
    const std::string bytes = Serialize(index);
    // Shared by all threads, so that together with the process id it gives simultaneous saves of
    // one process different temporary names.
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int failed = Platform::CreatePrivateFile(temporary, fd);
        // A name already taken, perhaps left behind by an ended process with the same id, is tried
        // again with the next counter value, nine attempts in all. Any other error gives up at
        // once.
        if (failed != 0 && (failed != EEXIST || attempt == 8))
            return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Writing nothing counts as a failure, so the loop cannot spin; a short write goes on from
        // `done`.
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // close stands first so that the descriptor is released after a failed write too. Its own
    // result counts because some file systems report a delayed write error only there, and the old
    // index must not be replaced by a partial one.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
