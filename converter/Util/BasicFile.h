#pragma once
// The file wrappers shared by the conversion engine and the PDF-creation
// engine: one implementation, instantiated per engine with a traits type that
// supplies the engine's error record, codes and path functions. The file
// removal guard comes in the two forms the engines ask for.
//
// Traits must provide:
//   using Error; static constexpr codes kWrongParam, kFileCreate, kFileOpen,
//   kFileIO, kNotSupported;
//   static FILE* Open(const std::wstring& path, const std::wstring& mode);
//   static bool Exists(const std::wstring& path);
//   static void Remove(const std::wstring& path);
//   static std::string ToU8(const std::wstring& path);
//   static std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd);
// EngineFileTraits below is the one both engines use.

#include "DOD/Util/BasicError.h"
#include "DOD/Util/FileFailure.h"
#include "DOD/Util/Path.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>

namespace Corvanta {
namespace Common {

// The traits of an engine whose error record is `ErrorT`: its path
// operations (DOD::Util::EnginePaths) and `CreateTemp`, the engine's
// exclusive creation of a file in its temporary folder.
template <typename ErrorT, std::wstring (*CreateTemp)(const std::wstring&, const std::wstring&, int&)>
struct EngineFileTraits {
    using Error = ErrorT;
    using Code = decltype(ErrorT::Entry::code);
    using Paths = ::Corvanta::DOD::Util::EnginePaths<ErrorT>;

    static constexpr Code kWrongParam = Code::ERR_WRONG_PARAM;
    static constexpr Code kFileCreate = Code::ERR_FILE_CREATE;
    static constexpr Code kFileOpen = Code::ERR_FILE_OPEN;
    static constexpr Code kFileIO = Code::ERR_FILE_IO;
    static constexpr Code kNotSupported = Code::ERR_OBJ_NOT_SUPPORTED_OPERATION;

    static FILE* Open(const std::wstring& path, const std::wstring& mode) { return Paths::FileOpen(path, mode); }
    static bool Exists(const std::wstring& path) { return Paths::FileDirExists(path); }
    static void Remove(const std::wstring& path) { Paths::FileRemove(path); }
    static std::string ToU8(const std::wstring& path) { return Paths::U8(path); }
    static std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd)
    {
        return CreateTemp(prefix, extension, fd);
    }
};

// Operations on an open C stream shared by File and TempFile.
template <typename Traits> struct StreamOps {
    using Error = typename Traits::Error;

    static std::uint32_t Size(FILE* handle)
    {
        if (!handle)
            throw Error(Traits::kNotSupported, CORVANTA_HERE);
        const off_t saved = ftello(handle);
        if (saved < 0 || fseeko(handle, 0, SEEK_END) != 0)
            throw Error(Traits::kFileIO, CORVANTA_HERE, errno);
        const off_t end = ftello(handle);
        const int endErrno = errno;
        if (fseeko(handle, saved, SEEK_SET) != 0)
            throw Error(Traits::kFileIO, CORVANTA_HERE, errno);
        if (end < 0)
            throw Error(Traits::kFileIO, CORVANTA_HERE, endErrno);
        // The size is a 32-bit count: a larger file is refused, not truncated.
        if (static_cast<std::uint64_t>(end) > UINT32_MAX)
            throw Error(Traits::kFileIO, CORVANTA_HERE, EOVERFLOW);
        return static_cast<std::uint32_t>(end);
    }

    static void Read(FILE* handle, bool readable, void* buffer, std::uint32_t size)
    {
        if (!handle || !readable)
            throw Error(Traits::kNotSupported, CORVANTA_HERE);
        if (size == 0)
            return;
        if (!buffer)
            throw Error(Traits::kWrongParam, CORVANTA_HERE);
        errno = 0;
        if (std::fread(buffer, 1, size, handle) != size)
            throw Error(Traits::kFileIO, CORVANTA_HERE, errno);
    }

    static void Write(FILE* handle, bool writable, const void* data, std::uint32_t size)
    {
        if (!handle || !writable)
            throw Error(Traits::kNotSupported, CORVANTA_HERE);
        if (size == 0)
            return;
        if (!data)
            throw Error(Traits::kWrongParam, CORVANTA_HERE);
        errno = 0;
        if (std::fwrite(data, 1, size, handle) != size)
            throw Error(Traits::kFileIO, CORVANTA_HERE, errno);
    }

    // Closes the stream and clears the handle; a failed close (data that
    // could not be flushed) is reported.
    static void Close(FILE*& handle)
    {
        if (!handle)
            return;
        FILE* h = handle;
        handle = nullptr;
        errno = 0;
        if (std::fclose(h) != 0)
            throw Error(Traits::kFileIO, CORVANTA_HERE, errno ? errno : EIO);
    }
};

// An open C file whose open mode is chosen by four flags. A file the object
// created is removed with the object unless its owner closed it first, so that
// a file left half-written by a failure does not survive.
template <typename Traits> class BasicFile {
public:
    using Error = typename Traits::Error;
    using Size = std::uint32_t;
    using Ptr = std::shared_ptr<BasicFile>;

    BasicFile(const std::wstring& path, bool create, bool read, bool write, bool binary)
        : m_path(path), m_created(create), m_readable(read), m_writable(write)
    {
        if (!read && !write)
            throw Error(Traits::kWrongParam, CORVANTA_HERE);
        std::wstring mode;
        if (create) {
            if (!write)
                throw Error(Traits::kWrongParam, CORVANTA_HERE);
            if (Traits::Exists(path))
                throw Error(Traits::kFileCreate, CORVANTA_HERE);
            mode = read ? L"w+" : L"w";
        } else {
            if (!Traits::Exists(path))
                throw Error(Traits::kFileOpen, CORVANTA_HERE);
            mode = (read && !write) ? L"r" : L"r+";
        }
        if (binary)
            mode += L"b";
        // Created exclusively: a file that appeared since the test above is
        // refused, never truncated.
        if (create)
            mode += L"x";
        errno = 0;
        m_handle = Traits::Open(path, mode);
        if (!m_handle)
            throw Error(create ? Traits::kFileCreate : Traits::kFileOpen, CORVANTA_HERE, errno, Traits::ToU8(path));
    }

    ~BasicFile()
    {
        if (!m_handle)
            return;
        std::fclose(m_handle);
        m_handle = nullptr;
        if (m_created) {
            try {
                Traits::Remove(m_path);
            } catch (...) {
                // Not closed means not finished: the failure that left it so is
                // the caller's to report; a file that cannot be removed stays
                // behind.
            }
        }
    }

    BasicFile(const BasicFile&) = delete;
    BasicFile& operator=(const BasicFile&) = delete;

    Size GetSize() const
    {
        Size size = 0;
        Named([&] { size = StreamOps<Traits>::Size(m_handle); });
        return size;
    }

    FILE* GetHandle() const
    {
        if (!m_handle)
            throw Error(Traits::kNotSupported, CORVANTA_HERE);
        return m_handle;
    }

    void Read(void* buffer, const Size size) const
    {
        Named([&] { StreamOps<Traits>::Read(m_handle, m_readable, buffer, size); });
    }

    void Write(const void* data, const Size size)
    {
        Named([&] { StreamOps<Traits>::Write(m_handle, m_writable, data, size); });
    }

    // Closes the file; a second Close does nothing. A created file whose data
    // could not be flushed is removed and the failure reported.
    void Close() const
    {
        try {
            Named([&] { StreamOps<Traits>::Close(m_handle); });
        } catch (...) {
            if (m_created) {
                try {
                    Traits::Remove(m_path);
                } catch (...) {
                    // The flush's failure is rethrown below; a file that cannot
                    // be removed stays behind.
                }
            }
            throw;
        }
    }

private:
    // Runs `operation`; a failure of the stream names the file.
    template <typename Operation> void Named(Operation&& operation) const
    {
        try {
            operation();
        } catch (Error& error) {
            NameFailedFile(error, Traits::ToU8(m_path));
            throw;
        }
    }

    std::wstring m_path;
    bool m_created;
    bool m_readable;
    bool m_writable;
    mutable FILE* m_handle = nullptr;
};

// A new file in the engine's temporary folder, removed with its object (also
// after Close, so that its path can be handed on while the object lives).
template <typename Traits> class BasicTempFile {
public:
    using Error = typename Traits::Error;
    using Size = std::uint32_t;

    BasicTempFile(const std::wstring& prefix, const std::wstring& extension, bool read, bool binary) : m_readable(read)
    {
        // Created exclusively and private to the user by the engine's file
        // system: nothing is opened by a name that was only tested for
        // existence.
        int fd = -1;
        m_path = Traits::CreateTempFile(prefix, extension, fd);
        // The C stream is always opened for update; the readable flag decides
        // whether Read is allowed. Text and binary modes are alike here.
        (void)binary;
        m_handle = ::fdopen(fd, "w+");
        if (!m_handle) {
            const int err = errno;
            ::close(fd);
            try {
                Traits::Remove(m_path);
            } catch (...) {
                // The failure to open is thrown below; an empty temporary file
                // may stay behind.
            }
            throw Error(Traits::kFileCreate, CORVANTA_HERE, err, Traits::ToU8(m_path));
        }
    }

    ~BasicTempFile()
    {
        if (m_handle) {
            std::fclose(m_handle);
            m_handle = nullptr;
        }
        try {
            Traits::Remove(m_path);
        } catch (...) {
            // A temporary file that cannot be removed stays in the temporary
            // folder; nothing reads it.
        }
    }

    BasicTempFile(const BasicTempFile&) = delete;
    BasicTempFile& operator=(const BasicTempFile&) = delete;

    void Close() const { StreamOps<Traits>::Close(m_handle); }
    std::wstring GetFilePath() const { return m_path; }
    Size GetSize() const { return StreamOps<Traits>::Size(m_handle); }
    void Read(void* buffer, const Size size) const { StreamOps<Traits>::Read(m_handle, m_readable, buffer, size); }
    void Write(const void* data, const Size size) { StreamOps<Traits>::Write(m_handle, true, data, size); }

private:
    std::wstring m_path;
    bool m_readable;
    mutable FILE* m_handle = nullptr;
};

// Removes the attached file, when something exists at it, when it goes out of
// scope, unless detached; every failure there is swallowed. Two forms:
// - strict (Lenient false): Attach removes the file attached so far (its
//   failure propagates and the old path stays attached), then attaches
//   `path`; an empty path or one at which nothing exists raises
//   kWrongParam after it was attached.
// - lenient (Lenient true): an empty path raises kWrongParam and nothing
//   changes; otherwise the file attached so far is removed (failures
//   swallowed) and `path` attached, which need not exist yet. This form can
//   also be made attached to a path.
template <typename Traits, bool Lenient> class BasicFileAutoRemove {
public:
    using Error = typename Traits::Error;

    BasicFileAutoRemove() = default;
    template <bool L = Lenient, typename = std::enable_if_t<L>>
    explicit BasicFileAutoRemove(const std::wstring& path) : m_path(path)
    {
    }
    ~BasicFileAutoRemove() { RemoveQuietly(m_path); }

    BasicFileAutoRemove(const BasicFileAutoRemove&) = delete;
    BasicFileAutoRemove& operator=(const BasicFileAutoRemove&) = delete;

    void Attach(const std::wstring& path)
    {
        if constexpr (Lenient) {
            if (path.empty())
                throw Error(Traits::kWrongParam, CORVANTA_HERE);
            RemoveQuietly(m_path);
            m_path = path;
        } else {
            if (!m_path.empty())
                Traits::Remove(m_path);
            m_path = path;
            if (path.empty() || !Traits::Exists(path))
                throw Error(Traits::kWrongParam, CORVANTA_HERE);
        }
    }

    // Forgets the path; nothing is removed.
    void Detach() { m_path.clear(); }

private:
    static void RemoveQuietly(const std::wstring& path) noexcept
    {
        try {
            if (!path.empty() && Traits::Exists(path))
                Traits::Remove(path);
        } catch (...) {
            // The failure that left the file unfinished is the caller's to
            // report; a file that cannot be removed stays behind.
        }
    }

    std::wstring m_path;
};

} // namespace Common
} // namespace Corvanta
