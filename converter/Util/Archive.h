#pragma once
// The ZIP package writer of the conversion engine's Office Open XML and
// OpenDocument outputs. One entry is open at a time: ArchiveCurrentFileOpen,
// any number of writes, ArchiveCurrentFileClose; ArchiveClose finishes the
// package. Every failure throws VUD::Error; a failure of the package's file
// carries its path and the system's error number (ERR_FILE_CREATE when it
// cannot be made, ERR_FILE_IO after).

#include <cstdint>
#include <istream>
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

} // namespace VUD
} // namespace Corvanta
