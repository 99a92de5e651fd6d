#pragma once
// The ZIP package writer of the conversion engine's Office Open XML and
// OpenDocument outputs. One entry is open at a time: ArchiveCurrentFileOpen,
// any number of writes, ArchiveCurrentFileClose; ArchiveClose finishes the
// package. Every failure throws VUD::Error; a failure of the package's file
// carries its path and the system's error number (ERR_FILE_CREATE when it
// cannot be made, ERR_FILE_IO after).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

extern "C" {
// The archive library opens its files through this function: `fopen` with a
// UTF-8 path.
FILE* Corv_VUD_utf8_fopen(const char* path, const char* mode);
}

namespace Corvanta {
namespace VUD {

class ProgressMonitor;

// An open archive of the ZIP library; null means none.
using ArchiveFilePtr = void*;

// Creates a new archive at `path` (an existing file is replaced).
ArchiveFilePtr ArchiveOpen(const std::wstring& path);
// Finishes the archive (central directory) and closes its file.
void ArchiveClose(ArchiveFilePtr archive);

// Opens a new entry; "\" in the name becomes "/". Entries are deflated at
// level 9 unless `compress` is false, which stores the bytes as they are (the
// OpenDocument "mimetype" entry must be stored).
void ArchiveCurrentFileOpen(ArchiveFilePtr archive, const std::wstring& name, bool compress = true);
void ArchiveCurrentFileClose(ArchiveFilePtr archive);

void ArchiveWrite(ArchiveFilePtr archive, const std::string& bytes);
void ArchiveWriteN(ArchiveFilePtr archive, const unsigned char* bytes, std::uint32_t length);
// Copies up to `count` bytes of `stream` from `offset` on; a shorter stream
// gives a shorter entry, a failing read ERR_FILE_IO. The stream's error state
// is cleared afterwards.
void ArchiveWriteN(ArchiveFilePtr archive, std::istream& stream, std::int32_t offset, std::uint32_t count);
// Copies a whole file into the open entry; a read error is reported.
void ArchiveWriteContentsOfFile(ArchiveFilePtr archive, const std::wstring& path);

// While an object lives, every write into a package on this thread first
// asks `monitor` (may be null: nobody) whether the user cancelled, and ends
// with ERR_ABORTED when so: a package written after its pages (pictures, a
// long document part) stops as soon as its pages would. Scopes nest.
class ArchiveInterruptionScope {
public:
    explicit ArchiveInterruptionScope(ProgressMonitor* monitor);
    ~ArchiveInterruptionScope();
    ArchiveInterruptionScope(const ArchiveInterruptionScope&) = delete;
    ArchiveInterruptionScope& operator=(const ArchiveInterruptionScope&) = delete;

private:
    ProgressMonitor* m_previous;
};

// The data of one entry deflated apart from the archive, as the archive
// deflates its entries (raw deflate at level 9), so that any thread can
// deflate an entry while the archive writes others: Write hands on the
// deflated bytes to `sink` as they come, Finish ends the data. The entry
// then goes into the archive through ArchiveDeflatedFileOpen, byte for byte
// as ArchiveWrite would have written it. ERR_NOT_ENOUGH_MEMORY when the
// deflater cannot start.
class ArchiveDeflated {
public:
    explicit ArchiveDeflated(std::function<void(const char* bytes, std::size_t size)> sink);
    ~ArchiveDeflated();
    ArchiveDeflated(const ArchiveDeflated&) = delete;
    ArchiveDeflated& operator=(const ArchiveDeflated&) = delete;

    void Write(const char* bytes, std::size_t size);
    void Finish();
    // The entry's CRC-32 and size before deflating; the size after it.
    std::uint32_t Crc() const { return m_crc; }
    std::uint64_t Size() const { return m_size; }
    std::uint64_t DeflatedSize() const { return m_deflatedSize; }

private:
    void Run(int flush);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    std::function<void(const char*, std::size_t)> m_sink;
    std::uint32_t m_crc = 0;
    std::uint64_t m_size = 0, m_deflatedSize = 0;
    bool m_finished = false;
};

// An entry whose data ArchiveDeflated made: opened, its deflated bytes
// written by ArchiveWriteN as they were made, and closed with the CRC-32
// and size of the data before deflating.
void ArchiveDeflatedFileOpen(ArchiveFilePtr archive, const std::wstring& name);
void ArchiveDeflatedFileClose(ArchiveFilePtr archive, std::uint32_t crc, std::uint64_t size);

} // namespace VUD
} // namespace Corvanta
