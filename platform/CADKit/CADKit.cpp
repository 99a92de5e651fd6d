// The CAD kit's start, stop and conversion, with the staged write of the
// drawing: a new file beside the output, renamed over it when complete.

#include "platform/CADKit/CADKit.h"
#include "platform/CADKit/Drawing.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace Platform {
namespace CADKit {

namespace {

std::atomic<bool> g_started{false};
std::atomic<unsigned> g_serial{0};

CAD_Error ReadAll(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cCAD_OpenInput;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return cCAD_OpenInput;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return cCAD_OpenInput;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return cCAD_OK;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `bytes` to a new file in the folder of `path` and renames it over
// `path`; the new file is removed after any failure.
CAD_Error WriteStaged(const std::string& path, const std::string& bytes)
{
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string staged;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        staged = dir + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(g_serial++) + ".part";
        fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return cCAD_CreateOutput;
    }
    if (fd < 0)
        return cCAD_CreateOutput;
    const bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        error = errno;
    if (!written || !closed) {
        ::unlink(staged.c_str());
        errno = error;
        return cCAD_WriteOutput;
    }
    if (::rename(staged.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(staged.c_str());
        errno = error;
        return cCAD_RenameOutput;
    }
    return cCAD_OK;
}

} // namespace

const char* ErrorName(CAD_Error code)
{
    switch (code) {
    case cCAD_OK: return "no error";
    case cCAD_NotStarted: return "the kit is not started";
    case cCAD_InvalidParameter: return "invalid parameter";
    case cCAD_OpenInput: return "the DXF cannot be read";
    case cCAD_BadGroupCode: return "a group code is no number";
    case cCAD_Truncated: return "the DXF ends early";
    case cCAD_ValueTooLong: return "a value line is too long";
    case cCAD_BadNumber: return "a number value is broken";
    case cCAD_UnknownSection: return "an unknown or repeated section";
    case cCAD_UnknownHeaderVariable: return "an unknown header variable";
    case cCAD_UnknownTable: return "an unknown table or table record";
    case cCAD_UnknownEntity: return "an unknown entity";
    case cCAD_UnknownObject: return "an unknown object or class";
    case cCAD_UnknownGroup: return "a group the record never holds";
    case cCAD_CountMismatch: return "a count differs from what is present";
    case cCAD_Unsupported: return "a form the kit does not write";
    case cCAD_BadHandle: return "a missing, broken or repeated handle";
    case cCAD_MissingRecord: return "a record the drawing needs is missing";
    case cCAD_UnexpectedGroup: return "a group out of place";
    case cCAD_CreateOutput: return "the output cannot be created";
    case cCAD_WriteOutput: return "the output cannot be written";
    case cCAD_RenameOutput: return "the output cannot be put in place";
    case cCAD_TooLarge: return "a value too large for the drawing";
    default: return "unknown error";
    }
}

CAD_Error Start()
{
    g_started = true;
    return cCAD_OK;
}

void Stop()
{
    g_started = false;
}

bool IsStarted()
{
    return g_started;
}

CAD_Error ConvertDXFToDWG(const std::string& dxfPath, const std::string& dwgPath, const TrueColourToIndex& toIndex)
{
    if (!g_started)
        return cCAD_NotStarted;
    if (dxfPath.empty() || dwgPath.empty())
        return cCAD_InvalidParameter;
    std::string text;
    if (CAD_Error e = ReadAll(dxfPath, text); e != cCAD_OK)
        return e;
    Drawing drawing;
    if (CAD_Error e = ReadDXF(text, drawing); e != cCAD_OK)
        return e;
    text.clear();
    text.shrink_to_fit();
    std::string dwg;
    if (CAD_Error e = WriteDWG(drawing, toIndex, dwg); e != cCAD_OK)
        return e;
    return WriteStaged(dwgPath, dwg);
}

} // namespace CADKit
} // namespace Platform
} // namespace Corvanta
