#pragma once
// Path strings and whole-file operations.
//
// Paths reach the operating system as UTF-8; "/" is the only separator and a
// directory path ends with "/". The PDF library has three operations on UTF-8
// paths (FileExists, RemoveFile, CopyFile); the two engines share one set on
// wide paths, `EnginePaths`, exposed in their namespaces and throwing their
// own `Error`.
//
// Copies never leave a half-written file behind: a copy is written to a new
// file and, when it replaces an existing one, renamed over it only once it is
// complete. Every write and close is checked.

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/StringConv.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace Corvanta {
namespace DOD {

// The separator of the library's UTF-8 paths.
constexpr char g_DirDelimiterU8[] = "/";

// True when anything (file, folder, other entry) exists at the path, links
// followed. A failure of the query other than a missing entry throws
// ERR_FILE_IO with the error number.
bool FileExists(const Util::U8String& path);

// Removes a file (or an empty folder) with the C library's remove; any
// failure, a missing file included, throws ERR_UNKNOWN.
void RemoveFile(const Util::U8String& path);

// Copies a file to a destination that must not exist yet; any failure throws
// ERR_FILE_CREATE with the error number, and leaves no destination behind.
void CopyFile(const Util::U8String& source, const Util::U8String& destination);

namespace Util {

// Cores shared by the libraries. They report the operating system's error
// number (0 on success) instead of throwing.

enum class PathKind { Missing, Directory, Other };
// The kind of entry at the path (links followed); `err` is set when the query
// failed for another reason than a missing entry.
PathKind QueryPath(const std::string& path, int& err);

// Removes a file, a link or an empty folder; a missing entry is no failure.
int RemovePath(const std::string& path);

// Copies the bytes of `source` to `destination`. Without `overwrite` an
// existing destination fails with EEXIST and stays as it is; with it, the copy
// replaces the destination by rename once complete. The copy gets the
// source's permission bits, plus owner write with `addOwnerWrite`.
int CopyFileData(const std::string& source, const std::string& destination, bool overwrite, bool addOwnerWrite);

// Creates the folder and its missing parents. `notADirectory` is set when
// something other than a folder is in the way.
int CreateDirectories(const std::string& path, bool& notADirectory);

enum class ReadStatus { Ok, OpenFailed, SeekFailed, Empty, TooLarge, ReadFailed };
// Reads a whole file into `content` (emptied first). `maxSize` 0 means no
// limit. `err` receives the error number of a failed open, seek or read (0
// for a read that came short without one: the file shrank).
ReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string& content, int& err);

enum class WriteMode {
    Replace,   // create or truncate
    CreateNew, // fail with EEXIST when anything exists; a failed write removes the file
    Append,    // create or append
};
enum class WriteStatus { Ok, Exists, OpenFailed, WriteFailed };
WriteStatus WriteWholeFile(const std::string& path, const std::string& content, WriteMode mode, int& err);

// The engines' shared path and file operations on wide paths. An empty path
// is refused with ERR_WRONG_PARAM everywhere.
template <typename ErrorT> struct EnginePaths {
    using Code = decltype(ErrorT::Entry::code);

    static std::string U8(const std::wstring& text)
    {
        std::string out;
        Detail::CheckConversion<ErrorT>(Detail::Transcode(text, out), CORVANTA_HERE);
        return out;
    }

    static std::wstring Wide(const std::string& utf8)
    {
        std::wstring out;
        Detail::CheckConversion<ErrorT>(Detail::Transcode(utf8, out), CORVANTA_HERE);
        return out;
    }

    static void RequirePath(const std::wstring& path, const char* function, unsigned line)
    {
        if (path.empty())
            throw ErrorT(Code::ERR_WRONG_PARAM, function, line);
    }

    static std::wstring AppendTrailingDelimIfMissing(const std::wstring& path)
    {
        RequirePath(path, CORVANTA_HERE);
        return path.back() == L'/' ? path : path + L'/';
    }

    // Removes one trailing "/"; "/" alone is refused.
    static std::wstring RemoveTrailingDelim(const std::wstring& path)
    {
        RequirePath(path, CORVANTA_HERE);
        if (path == L"/")
            throw ErrorT(Code::ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        return path.back() == L'/' ? path.substr(0, path.size() - 1) : path;
    }

    // The path up to and including its last "/"; empty when there is none.
    static std::wstring GetFileDirPath(const std::wstring& path)
    {
        RequirePath(path, CORVANTA_HERE);
        const std::size_t slash = path.rfind(L'/');
        return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    }

    // The last element's name without its extension; a path ending with "/"
    // names no file and is refused.
    static std::wstring GetFileStemName(const std::wstring& path)
    {
        RequireFilePath(path, CORVANTA_HERE);
        return Wide(std::filesystem::path(U8(path)).stem().string());
    }

    // The last element's extension without its ".", empty when it has none.
    static std::wstring GetFileExtension(const std::wstring& path)
    {
        RequireFilePath(path, CORVANTA_HERE);
        std::wstring extension = Wide(std::filesystem::path(U8(path)).extension().string());
        if (!extension.empty())
            extension.erase(0, 1);
        return extension;
    }

    static bool FileDirExists(const std::wstring& path)
    {
        RequirePath(path, CORVANTA_HERE);
        int err = 0;
        const PathKind kind = QueryPath(U8(path), err);
        if (err)
            throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE, err);
        return kind != PathKind::Missing;
    }

    static void FileRemove(const std::wstring& path)
    {
        RequirePath(path, CORVANTA_HERE);
        if (int err = RemovePath(U8(path)))
            throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE, err);
    }

    static void FileCopy(const std::wstring& source, const std::wstring& destination, bool failIfExists,
                         bool addOwnerWrite)
    {
        RequirePath(source, CORVANTA_HERE);
        RequirePath(destination, CORVANTA_HERE);
        if (int err = CopyFileData(U8(source), U8(destination), !failIfExists, addOwnerWrite))
            throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE, err);
    }

    // The C library's fopen of the path with the given mode ("rb", "w+", ...);
    // a file that cannot be opened gives a null handle, not an error. The
    // caller closes the handle.
    static std::FILE* FileOpen(const std::wstring& path, const std::wstring& mode)
    {
        RequirePath(path, CORVANTA_HERE);
        const std::string u8Path = U8(path);
        const std::string u8Mode = U8(mode);
        return std::fopen(u8Path.c_str(), u8Mode.c_str());
    }

    static void CreateDir(const std::wstring& path)
    {
        RequirePath(path, CORVANTA_HERE);
        bool notADirectory = false;
        const int err = CreateDirectories(U8(path), notADirectory);
        if (notADirectory)
            throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE);
        if (err)
            throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE, err);
    }

    // Reads a whole, non-empty file. `maxSize` 0 means no limit. A failed open
    // is ERR_FILE_OPEN, with the error number and the path when `detailed`.
    static void FileGetContent(const std::wstring& path, std::uint64_t maxSize, bool detailed, std::string& content)
    {
        RequirePath(path, CORVANTA_HERE);
        const std::string u8Path = U8(path);
        int err = 0;
        switch (ReadWholeFile(u8Path, maxSize, content, err)) {
        case ReadStatus::Ok:
            return;
        case ReadStatus::OpenFailed:
            if (detailed)
                throw ErrorT(Code::ERR_FILE_OPEN, CORVANTA_HERE, err, u8Path);
            throw ErrorT(Code::ERR_FILE_OPEN, CORVANTA_HERE);
        case ReadStatus::Empty:
            throw ErrorT(Code::ERR_WRONG_FORMAT, CORVANTA_HERE);
        case ReadStatus::TooLarge:
            throw ErrorT(Code::ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
        case ReadStatus::SeekFailed:
        case ReadStatus::ReadFailed:
            break;
        }
        throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE);
    }

    // Writes `content` as the whole file. With WriteMode::CreateNew an
    // existing entry is ERR_FILE_SAVE and stays untouched; a failed open is
    // ERR_FILE_CREATE (with the error number and the path when `detailed`);
    // a failed or short write or close is ERR_FILE_IO.
    static void FileSetContent(const std::wstring& path, const std::string& content, WriteMode mode, bool detailed)
    {
        RequirePath(path, CORVANTA_HERE);
        const std::string u8Path = U8(path);
        int err = 0;
        switch (WriteWholeFile(u8Path, content, mode, err)) {
        case WriteStatus::Ok:
            return;
        case WriteStatus::Exists:
            throw ErrorT(Code::ERR_FILE_SAVE, CORVANTA_HERE);
        case WriteStatus::OpenFailed:
            if (detailed)
                throw ErrorT(Code::ERR_FILE_CREATE, CORVANTA_HERE, err, u8Path);
            throw ErrorT(Code::ERR_FILE_CREATE, CORVANTA_HERE);
        case WriteStatus::WriteFailed:
            break;
        }
        throw ErrorT(Code::ERR_FILE_IO, CORVANTA_HERE, err);
    }

private:
    static void RequireFilePath(const std::wstring& path, const char* function, unsigned line)
    {
        RequirePath(path, function, line);
        if (path.back() == L'/')
            throw ErrorT(Code::ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    }
};

} // namespace Util
} // namespace DOD
} // namespace Corvanta

// The path operations the two engines share, expanded in an engine's
// namespace (which provides `Error`). FileCopy, FileGetContent and
// FileSetContent differ between the engines and are declared by each.
#define CORVANTA_ENGINE_PATH_FUNCTIONS                                                                                 \
    using EnginePathOps = ::Corvanta::DOD::Util::EnginePaths<Error>;                                                   \
    inline std::wstring AppendTrailingDelimIfMissing(const std::wstring& path)                                         \
    {                                                                                                                  \
        return EnginePathOps::AppendTrailingDelimIfMissing(path);                                                      \
    }                                                                                                                  \
    inline std::wstring RemoveTrailingDelim(const std::wstring& path)                                                  \
    {                                                                                                                  \
        return EnginePathOps::RemoveTrailingDelim(path);                                                               \
    }                                                                                                                  \
    inline std::wstring GetFileDirPath(const std::wstring& path)                                                       \
    {                                                                                                                  \
        return EnginePathOps::GetFileDirPath(path);                                                                    \
    }                                                                                                                  \
    inline std::wstring GetFileStemName(const std::wstring& path)                                                      \
    {                                                                                                                  \
        return EnginePathOps::GetFileStemName(path);                                                                   \
    }                                                                                                                  \
    inline std::wstring GetFileExtension(const std::wstring& path)                                                     \
    {                                                                                                                  \
        return EnginePathOps::GetFileExtension(path);                                                                  \
    }                                                                                                                  \
    inline bool FileDirExists(const std::wstring& path)                                                                \
    {                                                                                                                  \
        return EnginePathOps::FileDirExists(path);                                                                     \
    }                                                                                                                  \
    inline void FileRemove(const std::wstring& path)                                                                   \
    {                                                                                                                  \
        EnginePathOps::FileRemove(path);                                                                               \
    }                                                                                                                  \
    inline std::FILE* FileOpen(const std::wstring& path, const std::wstring& mode)                                     \
    {                                                                                                                  \
        return EnginePathOps::FileOpen(path, mode);                                                                    \
    }                                                                                                                  \
    inline void CreateDir(const std::wstring& path)                                                                    \
    {                                                                                                                  \
        EnginePathOps::CreateDir(path);                                                                                \
    }
