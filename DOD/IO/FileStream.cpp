/*
 * Reads and writes an open file at absolute positions and keeps parts of it in memory: one large
 * window for single bytes and several smaller blocks for short reads. Writes go to the descriptor
 * and then patch the held bytes, or drop them beforehand, so that later reads agree with the file.
 * Range checks rest on the length kept here, which writes and Resize update; the file is not
 * measured again. A file found shorter than that length is reported as an input/output failure.
 */
#include "DOD/IO/FileStream.h"

#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"
#include "DOD/IO/StreamRules.h"
#include "DOD/IO/TempFile.h"
#include "DOD/Util/FileFailure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <unistd.h>

namespace Corvanta {
namespace DOD {
namespace IO {

namespace {

// The file a stream's failure names: an IO::File's path, a temporary file's,
// and for a ReplacementFile the file it is to replace (the one the user
// knows; the new file has no name of its own yet, or a hidden one).
Util::U8String FailurePath(const FileStream* stream)
{
    if (const auto* file = dynamic_cast<const File*>(stream))
        return file->GetPath();
    if (const auto* file = dynamic_cast<const ReplacementFile*>(stream))
        return file->GetPath();
    if (const auto* file = dynamic_cast<const TempFile*>(stream))
        return file->GetFilePath();
    return Util::U8String();
}

} // namespace

FileStream::FileStream(bool readOnly, bool errnoInErrors)
    : m_fd(-1), m_length(-1), m_readOnly(readOnly), m_errnoInErrors(errnoInErrors)
{
}

void FileStream::Attach(int fd, int64 length)
{
    Close();
    m_fd = fd;
    m_length = length;
    // Close leaves the window and the blocks filled, so without this the bytes of an earlier file
    // would be served as the new one's.
    Forget(0, std::numeric_limits<int64>::max() - 1);
}

FileStream::~FileStream()
{
    Close();
}

void FileStream::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_length = -1;
}

// Called before the arguments are looked at, so a read-only stream gives its own error even for a
// wrong position or an empty write.
void FileStream::CheckWritable() const
{
    if (m_readOnly) {
        Error error(ERR_FILE_READ_ONLY, CORVANTA_HERE);
        throw Common::NameFailedFile(error, FailurePath(this));
    }
}

int64 FileStream::GetLength() const
{
    return m_length;
}

bool FileStream::IsReadOnly() const
{
    return m_readOnly;
}

// Callers pass 0 when no system call failed, as when the file ends too early. A stream made
// without `errnoInErrors` reports 0 in every case.
void FileStream::FailIO(const char* function, unsigned line, int err) const
{
    Error error(ERR_FILE_IO, function, line, m_errnoInErrors ? err : 0);
    throw Common::NameFailedFile(error, FailurePath(this));
}

void FileStream::ReadAt(int64 pos, std::size_t n, char* buffer) const
{
    if (n <= kLargestBlockRead) {
        // Small blocks come out of memory: a reader stepping through the
        // file object by object then costs one system call per block, not
        // one per object.
        while (n > 0) {
            const char* from = nullptr;
            int64 end = 0;
            // Each turn copies what one source holds and goes on behind it. With the window
            // elsewhere, 100 bytes from 32700 take 68 from the block ending at 32768, then 32 from
            // the next block.
            if (pos >= m_first && pos < m_end) {
                from = m_window.get() + (pos - m_first);
                end = m_end;
            } else {
                const Block& block = BlockAt(pos);
                from = block.data.get() + (pos - block.first);
                end = block.end;
            }
            const std::size_t take = static_cast<std::size_t>(std::min<int64>(static_cast<int64>(n), end - pos));
            std::memcpy(buffer, from, take);
            buffer += take;
            pos += static_cast<int64>(take);
            n -= take;
        }
        return;
    }
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(m_fd, buffer + done, n - done, static_cast<off_t>(pos + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            FailIO(CORVANTA_HERE, errno);
        }
        if (got == 0) // the file ends before the length the stream knows
            FailIO(CORVANTA_HERE, 0);
        done += static_cast<std::size_t>(got);
    }
}

// Unlike ReadAt, the end of the file is no failure here: callers ask for a whole aligned part, and
// the last part of a file is usually short. They must check that the count covers the position
// they need.
std::size_t FileStream::Fill(int64 first, char* buffer, std::size_t n) const
{
    std::size_t filled = 0;
    while (filled < n) {
        const ssize_t got = ::pread(m_fd, buffer + filled, n - filled, static_cast<off_t>(first + filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            FailIO(CORVANTA_HERE, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

const FileStream::Block& FileStream::BlockAt(int64 pos) const
{
    ++m_useCount;
    Block* victim = &m_blocks[0];
    for (Block& block : m_blocks) {
        if (pos >= block.first && pos < block.end) {
            block.used = m_useCount;
            return block;
        }
        // The count is raised before use, so a loaded block has at least 1 and one never loaded
        // has 0. Blocks still unused are therefore taken before a loaded one is given up.
        if (block.used < victim->used)
            victim = &block;
    }
    if (!victim->data) {
        victim->data.reset(new (std::nothrow) char[kBlockSize]);
        if (!victim->data)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    // Marked empty before Fill writes over the bytes: if the read throws, the old range must not
    // stand over new data. The 0 also makes the block an early choice for the next load.
    victim->first = victim->end = -1;
    victim->used = 0;
    const int64 first = pos - pos % static_cast<int64>(kBlockSize);
    const std::size_t filled = Fill(first, victim->data.get(), kBlockSize);
    if (pos >= first + static_cast<int64>(filled)) // the file is shorter than the stream's length
        FailIO(CORVANTA_HERE, 0);
    victim->first = first;
    victim->end = first + static_cast<int64>(filled);
    victim->used = m_useCount;
    return *victim;
}

// Both ends are inclusive. The window is dropped even when the range only touches its end; a block
// is dropped only when they share a byte.
void FileStream::Forget(int64 first, int64 last) const
{
    if (first <= m_end && last >= m_first)
        EmptyWindow();
    for (Block& block : m_blocks)
        if (first < block.end && last >= block.first)
            block.first = block.end = -1;
}

// Touches neither the kept length nor the bytes in memory; callers see to both.
void FileStream::WriteAt(int64 pos, const char* data, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(m_fd, data + done, n - done, static_cast<off_t>(pos + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            FailIO(CORVANTA_HERE, errno);
        }
        // No error number comes with a count of 0, so a full disk is reported; going on could loop
        // without end.
        if (put == 0)
            FailIO(CORVANTA_HERE, ENOSPC);
        done += static_cast<std::size_t>(put);
    }
}

void FileStream::LoadWindow(int64 pos) const
{
    if (!m_window) {
        m_window.reset(new (std::nothrow) char[kWindowSize]);
        if (!m_window)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    // Emptied first for the same reason as in BlockAt: a failed read must not leave the old range
    // valid.
    EmptyWindow();
    // Position 300000, for example, loads the part starting at 262144.
    const int64 first = pos - pos % kWindowSize;
    const std::size_t filled = Fill(first, m_window.get(), static_cast<std::size_t>(kWindowSize));
    if (filled == 0)
        FailIO(CORVANTA_HERE, 0);
    m_first = first;
    m_end = first + static_cast<int64>(filled);
    if (pos >= m_end) // the file is shorter than the stream's length
        FailIO(CORVANTA_HERE, 0);
}

char FileStream::GetChar(int64 pos) const
{
    Detail::CheckPosition(pos, m_length);
    if (pos < m_first || pos >= m_end)
        LoadWindow(pos);
    return m_window[pos - m_first];
}

void FileStream::GetChars(int64 pos, std::size_t n, Std::String& out) const
{
    // Checked before the string is sized, so a wrong `n` neither allocates memory nor changes
    // `out`. A read that fails later leaves `out` already overwritten.
    Detail::CheckReadRange(pos, n, m_length);
    try {
        out.assign(n, '\0');
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    ReadAt(pos, n, &out[0]);
}

void FileStream::GetChars(int64 pos, std::size_t n, void* buffer) const
{
    if (!buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Detail::CheckReadRange(pos, n, m_length);
    ReadAt(pos, n, static_cast<char*>(buffer));
}

int64 FileStream::FindString(const Std::String& pattern, int64 from, int64 to, Direction direction) const
{
    // A closed stream has length -1, which would be no usable bound for the search.
    if (m_length < 0)
        throw Error(ERR_FILE_NOT_OPEN, CORVANTA_HERE);
    const std::size_t m = pattern.size();
    return Detail::FindPattern(pattern, from, to, direction, m_length, [&](int64 at) {
        for (std::size_t i = 0; i < m; ++i)
            if (GetChar(at + static_cast<int64>(i)) != pattern[i])
                return false;
        return true;
    });
}

void FileStream::PutChar(int64 pos, char c)
{
    CheckWritable();
    // The largest position is refused because the length after the write, `pos + 1`, would
    // overflow.
    if (pos < 0 || pos == std::numeric_limits<int64>::max())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    WriteAt(pos, &c, 1);
    if (pos >= m_first && pos < m_end)
        m_window[pos - m_first] = c;
    // No early exit, since two blocks can overlap. One loaded when the file ended at 100 holds 0
    // to 99; after growth to 200, reading 150 loads 0 to 199 into another, and both need the new
    // byte.
    for (Block& block : m_blocks)
        if (pos >= block.first && pos < block.end)
            block.data[pos - block.first] = c;
    m_length = std::max(m_length, pos + 1);
}

void FileStream::PutChars(int64 pos, const Std::String& data)
{
    PutChars(pos, data.data(), data.size());
}

void FileStream::PutChars(int64 pos, const void* data, std::size_t n)
{
    CheckWritable();
    if (n == 0)
        return;
    // A negative `pos` is ruled out before the subtraction, which then cannot overflow. The bound
    // also keeps `last + 1` within range.
    if (!data || pos < 0 ||
        static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<int64>::max() - pos))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const int64 last = pos + static_cast<int64>(n) - 1;
    // Dropped before the write, because one that fails halfway may have changed part of the file
    // already.
    Forget(pos, last);
    WriteAt(pos, static_cast<const char*>(data), n);
    m_length = std::max(m_length, last + 1);
}

bool FileStream::Resize(int64 length, char fill)
{
    CheckWritable();
    if (length < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (length == m_length)
        return false;
    const int64 old = m_length;
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        FailIO(CORVANTA_HERE, errno);
    // Set before the fill bytes are written, so if one of those writes fails the length still
    // matches the file's new size.
    m_length = length;
    if (length < old) {
        // Bytes cut off must never be served again, even after the file has
        // grown back over them.
        Forget(0, old);
    } else if (fill != '\0') {
        // The extension reads as zero bytes already; other fill bytes are
        // written in blocks.
        const std::size_t block = static_cast<std::size_t>(std::min<int64>(length - old, 65536));
        const std::string bytes(block, fill);
        // Growing from 10 to 100010 writes 65536 bytes at 10, then the remaining 34464 at 65546.
        for (int64 at = old; at < length; at += static_cast<int64>(block)) {
            const std::size_t n = static_cast<std::size_t>(std::min<int64>(length - at, static_cast<int64>(block)));
            PutChars(at, bytes.data(), n);
        }
    }
    return true;
}

} // namespace IO
} // namespace DOD
} // namespace Corvanta
