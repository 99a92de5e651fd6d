#include "converter/Util/Archive.h"

#include "converter/Error.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/DateTime.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

extern "C" FILE* Corv_VUD_utf8_fopen(const char* path, const char* mode)
{
    // The file system takes UTF-8 paths as they are.
    return std::fopen(path, mode);
}

namespace Corvanta {
namespace VUD {

namespace {

// An open package: the library's handle, the file's path and the first
// system error its file functions met, so that every failure names both.
struct Archive {
    zipFile zip = nullptr;
    std::string path;
    int error = 0;
};

thread_local ProgressMonitor* t_interruption = nullptr;

void Remember(voidpf opaque, int code)
{
    auto* archive = static_cast<Archive*>(opaque);
    if (archive && archive->error == 0)
        archive->error = code ? code : EIO;
}

voidpf OpenArchiveFile(voidpf opaque, const void* filename, int mode)
{
    const char* fopenMode = nullptr;
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        fopenMode = "rb";
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        fopenMode = "r+b";
    else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        fopenMode = "wbx"; // a new file only: an existing one is never truncated
    if (!filename || !fopenMode)
        return nullptr;
    errno = 0;
    FILE* file = Corv_VUD_utf8_fopen(static_cast<const char*>(filename), fopenMode);
    if (!file)
        Remember(opaque, errno);
    return file;
}

uLong ReadArchiveFile(voidpf opaque, voidpf stream, void* buffer, uLong size)
{
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, size, static_cast<FILE*>(stream));
    if (got != size && std::ferror(static_cast<FILE*>(stream)))
        Remember(opaque, errno);
    return static_cast<uLong>(got);
}

uLong WriteArchiveFile(voidpf opaque, voidpf stream, const void* buffer, uLong size)
{
    errno = 0;
    const std::size_t done = std::fwrite(buffer, 1, size, static_cast<FILE*>(stream));
    if (done != size)
        Remember(opaque, errno);
    return static_cast<uLong>(done);
}

ZPOS64_T TellArchiveFile(voidpf opaque, voidpf stream)
{
    errno = 0;
    const off_t at = ftello(static_cast<FILE*>(stream));
    if (at < 0)
        Remember(opaque, errno);
    return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long SeekArchiveFile(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin)
{
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        whence = SEEK_CUR;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        whence = SEEK_END;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    errno = 0;
    if (fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence) != 0) {
        Remember(opaque, errno);
        return -1;
    }
    return 0;
}

int CloseArchiveFile(voidpf opaque, voidpf stream)
{
    errno = 0;
    const int result = std::fclose(static_cast<FILE*>(stream));
    if (result != 0)
        Remember(opaque, errno);
    return result;
}

int ArchiveFileError(voidpf, voidpf stream)
{
    return std::ferror(static_cast<FILE*>(stream));
}

Archive& Open(ArchiveFilePtr archive)
{
    if (!archive || !static_cast<Archive*>(archive)->zip)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return *static_cast<Archive*>(archive);
}

// The user's cancel, asked before each write.
void CheckInterruption(const Archive&)
{
    if (t_interruption && t_interruption->InterruptionRequested())
        throw Error(ERR_ABORTED, CORVANTA_HERE);
}

// A failure of the library on `archive`: its file and the system's error
// when the file functions met one.
[[noreturn]] void Fail(const Archive& archive, const char* function, int line)
{
    throw Error(ERR_FILE_IO, function, line, archive.error, archive.path);
}

constexpr unsigned long kFileAttributes = 420; // 0x1A4
constexpr unsigned long kUTF8NameFlag = 1ul << 11;

bool IsASCII(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

ArchiveFilePtr ArchiveOpen(const std::wstring& path)
{
    auto archive = std::make_unique<Archive>();
    archive->path = ToU8(path);
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenArchiveFile;
    functions.zread_file = ReadArchiveFile;
    functions.zwrite_file = WriteArchiveFile;
    functions.ztell64_file = TellArchiveFile;
    functions.zseek64_file = SeekArchiveFile;
    functions.zclose_file = CloseArchiveFile;
    functions.zerror_file = ArchiveFileError;
    functions.opaque = archive.get();
    archive->zip = zipOpen2_64(archive->path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive->zip)
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, archive->error, archive->path);
    return archive.release();
}

void ArchiveClose(ArchiveFilePtr handle)
{
    if (!handle)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The handle is gone whatever the outcome: the library frees its state
    // and closes the file also when finishing fails.
    std::unique_ptr<Archive> archive(static_cast<Archive*>(handle));
    const int result = zipClose(archive->zip, nullptr);
    archive->zip = nullptr;
    if (result != ZIP_OK)
        Fail(*archive, CORVANTA_HERE);
}

namespace {

// Opens entry `name`, deflated at level 9 or stored; `raw`: its data come
// deflated already.
void OpenEntry(ArchiveFilePtr archive, const std::wstring& name, bool compress, bool raw)
{
    Archive& open = Open(archive);
    std::wstring entryName = name;
    WStrReplace(entryName, L"\\", L"/");
    const std::string u8Name = ToU8(entryName);

    std::tm now{};
    TimeLocal(now);
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(now.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(now.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(now.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(now.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(now.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(now.tm_year);
    info.dosDate = 0;
    info.internal_fa = kFileAttributes;
    info.external_fa = kFileAttributes;

    const int method = compress ? Z_DEFLATED : 0;
    const int level = compress ? 9 : 0;
    // Names outside ASCII carry the language-encoding flag, so that readers
    // take them as UTF-8 rather than as the old DOS code page.
    const unsigned long flags = IsASCII(u8Name) ? 0 : kUTF8NameFlag;
    const int result =
        zipOpenNewFileInZip4_64(open.zip, u8Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level,
                                raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, 0);
    if (result != ZIP_OK)
        Fail(open, CORVANTA_HERE);
}

} // namespace

void ArchiveCurrentFileOpen(ArchiveFilePtr archive, const std::wstring& name, bool compress)
{
    if (!archive)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpenEntry(archive, name, compress, false);
}

void ArchiveCurrentFileClose(ArchiveFilePtr archive)
{
    Archive& open = Open(archive);
    if (zipCloseFileInZip(open.zip) != ZIP_OK)
        Fail(open, CORVANTA_HERE);
}

void ArchiveWrite(ArchiveFilePtr archive, const std::string& bytes)
{
    Archive& open = Open(archive);
    if (bytes.empty())
        return;
    CheckInterruption(open);
    // Written in pieces: the library takes 32-bit lengths.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, 1u << 30);
        if (zipWriteInFileInZip(open.zip, bytes.data() + done, static_cast<unsigned>(piece)) != ZIP_OK)
            Fail(open, CORVANTA_HERE);
        done += piece;
    }
}

void ArchiveWriteN(ArchiveFilePtr archive, const unsigned char* bytes, std::uint32_t length)
{
    Archive& open = Open(archive);
    if (!bytes)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (length == 0)
        return;
    CheckInterruption(open);
    if (zipWriteInFileInZip(open.zip, bytes, length) != ZIP_OK)
        Fail(open, CORVANTA_HERE);
}

void ArchiveWriteN(ArchiveFilePtr archive, std::istream& stream, std::int32_t offset, std::uint32_t count)
{
    if (!archive || offset < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (count == 0)
        return;
    struct ClearOnExit {
        std::istream& s;
        ~ClearOnExit() { s.clear(); }
    } clearOnExit{stream};

    std::vector<unsigned char> buffer(std::min<std::uint32_t>(count, 65536));
    stream.clear();
    stream.seekg(offset, std::ios::beg);
    std::uint32_t remaining = count;
    while (remaining > 0 && stream) {
        const std::uint32_t want = std::min<std::uint32_t>(remaining, static_cast<std::uint32_t>(buffer.size()));
        stream.read(reinterpret_cast<char*>(buffer.data()), want);
        const std::streamsize got = stream.gcount();
        if (got <= 0)
            break;
        ArchiveWriteN(archive, buffer.data(), static_cast<std::uint32_t>(got));
        remaining -= static_cast<std::uint32_t>(got);
    }
    // The end of the data cuts the entry short by design; a failing read of
    // the stream must not pass for it.
    if (stream.bad())
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
}

void ArchiveWriteContentsOfFile(ArchiveFilePtr archive, const std::wstring& path)
{
    if (!archive)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    errno = 0;
    FILE* raw = FileOpen(path, L"rb");
    if (!raw)
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno, ToU8(path));
    std::unique_ptr<FILE, int (*)(FILE*)> file(raw, &std::fclose);
    unsigned char buffer[1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got == 0)
            break;
        ArchiveWriteN(archive, buffer, static_cast<std::uint32_t>(got));
    }
    // A read error must not pass for the end of the file: the entry would
    // silently be cut short.
    if (std::ferror(file.get()))
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO, ToU8(path));
}

ArchiveInterruptionScope::ArchiveInterruptionScope(ProgressMonitor* monitor) : m_previous(t_interruption)
{
    t_interruption = monitor;
}

ArchiveInterruptionScope::~ArchiveInterruptionScope()
{
    t_interruption = m_previous;
}

struct ArchiveDeflated::Stream {
    z_stream z{};
};

ArchiveDeflated::ArchiveDeflated(std::function<void(const char* bytes, std::size_t size)> sink)
    : m_stream(std::make_unique<Stream>()), m_sink(std::move(sink))
{
    // The archive's own settings for a deflated entry.
    if (deflateInit2(&m_stream->z, 9, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    m_crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
}

ArchiveDeflated::~ArchiveDeflated()
{
    deflateEnd(&m_stream->z);
}

void ArchiveDeflated::Run(int flush)
{
    unsigned char out[1 << 16];
    z_stream& z = m_stream->z;
    for (;;) {
        z.next_out = out;
        z.avail_out = sizeof out;
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, result);
        const std::size_t made = sizeof out - z.avail_out;
        if (made > 0) {
            m_deflatedSize += made;
            m_sink(reinterpret_cast<const char*>(out), made);
        }
        if (flush == Z_FINISH ? result == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
            return;
    }
}

void ArchiveDeflated::Write(const char* bytes, std::size_t size)
{
    if (m_finished)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    while (size > 0) {
        const uInt piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        m_crc = static_cast<std::uint32_t>(crc32(m_crc, reinterpret_cast<const Bytef*>(bytes), piece));
        m_size += piece;
        m_stream->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        m_stream->z.avail_in = piece;
        Run(Z_NO_FLUSH);
        bytes += piece;
        size -= piece;
    }
}

void ArchiveDeflated::Finish()
{
    if (m_finished)
        return;
    m_stream->z.next_in = nullptr;
    m_stream->z.avail_in = 0;
    Run(Z_FINISH);
    m_finished = true;
}

void ArchiveDeflatedFileOpen(ArchiveFilePtr archive, const std::wstring& name)
{
    if (!archive)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpenEntry(archive, name, true, true);
}

void ArchiveDeflatedFileClose(ArchiveFilePtr archive, std::uint32_t crc, std::uint64_t size)
{
    Archive& open = Open(archive);
    if (zipCloseFileInZipRaw64(open.zip, static_cast<ZPOS64_T>(size), crc) != ZIP_OK)
        Fail(open, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
