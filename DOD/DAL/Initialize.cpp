#include "DOD/DAL/Initialize.h"

#include "DOD/ADP/Runtime.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/Util/Path.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

std::mutex l_Lock;
int l_InitCount = 0;
std::unique_ptr<std::vector<Util::U8String>> l_DataDirPaths;
MissingResourceHandlerStub l_MissResHandler;
MissingResourceHandler* l_MissResHandlerPtr = &l_MissResHandler;
ColorSpace l_DefaultGrayCS = CS_GRAY_GAMMA_1_8;
ColorSpace l_DefaultRGBCS = CS_SRGB;
ColorSpace l_DefaultCMYKCS = CS_ISO_COATED_V2;
bool l_MatchNewCSToDeviceCS = true;

// A resource name that could lead outside the data directories: absolute,
// climbing with "..", or cut short by a NUL byte when it reaches the system.
bool IsUnsafeResourceName(const Util::U8String& name)
{
    if (name.find('\0') != Util::U8String::npos)
        return true;
    if (!name.empty() && name[0] == '/')
        return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == Util::U8String::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// "Resource "<name>" not found in: <dir>, <dir>": what a missing resource's
// error says, so that a user (or an installer) sees which file is missing
// and where it was looked for.
std::string MissingResourceText(const Util::U8String& name, const std::vector<Util::U8String>& dirs)
{
    std::string text = "Resource \"" + name + "\" not found in: ";
    for (std::size_t i = 0; i < dirs.size(); ++i)
        text += (i ? ", " : "") + dirs[i];
    if (dirs.empty())
        text += "(no data folder)";
    return text;
}

// Whether anything exists at `path`. A query that fails for another reason
// than a missing entry (no permission on a folder, a name too long) counts
// as nothing there.
bool ExistsQuietly(const Util::U8String& path)
{
    int err = 0;
    const Util::PathKind kind = Util::QueryPath(path, err);
    return err == 0 && kind != Util::PathKind::Missing;
}

// The steps of a first start after the typed layer runs: the data
// directories, the handler and the checked defaults.
Error Configure(const std::vector<Util::U8String>& dataDirPaths, MissingResourceHandler* handler,
                ColorSpace defaultGray, ColorSpace defaultRGB, ColorSpace defaultCMYK)
{
    if (dataDirPaths.empty())
        return Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    auto paths = std::make_unique<std::vector<Util::U8String>>();
    for (const Util::U8String& path : dataDirPaths) {
        if (!path.empty())
            paths->push_back(path);
    }
    for (Util::U8String& path : *paths) {
        if (path.back() != g_DirDelimiterU8[0])
            path += g_DirDelimiterU8;
    }
    l_DataDirPaths = std::move(paths);

    l_MissResHandlerPtr = handler ? handler : &l_MissResHandler;

    const bool grayOk = defaultGray == CS_GRAY_GAMMA_1_8 || defaultGray == CS_GRAY_GAMMA_2_2;
    const bool rgbOk = defaultRGB == CS_SRGB || defaultRGB == CS_ADOBE_RGB_1998 || defaultRGB == CS_APPLE_RGB;
    if (!grayOk || !rgbOk || defaultCMYK != CS_ISO_COATED_V2)
        return Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Error();
}

} // namespace

Error Initialize(const std::vector<Util::U8String>& dataDirPaths, const Util::U8String& tempDirPath,
                 MissingResourceHandler* handler, ColorSpace defaultGray, ColorSpace defaultRGB, ColorSpace defaultCMYK,
                 bool matchNewCSToDeviceCS)
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> lock(l_Lock);
        if (l_InitCount > 0) {
            ++l_InitCount;
            return Error();
        }
        Error started = ADP::Initialize(tempDirPath);
        if (started.Failed())
            return started;
        // A start refused or failing from here on undoes the typed layer's
        // start and forgets the directories: a failed start leaves nothing
        // running.
        struct Undo {
            bool armed = true;
            ~Undo()
            {
                if (armed) {
                    l_DataDirPaths.reset();
                    l_MissResHandlerPtr = &l_MissResHandler;
                    ADP::UnInitialize();
                }
            }
        } undo;
        Error refused = Configure(dataDirPaths, handler, defaultGray, defaultRGB, defaultCMYK);
        if (refused.Failed())
            return refused;
        undo.armed = false;
        l_DefaultGrayCS = defaultGray;
        l_DefaultRGBCS = defaultRGB;
        l_DefaultCMYKCS = defaultCMYK;
        l_MatchNewCSToDeviceCS = matchNewCSToDeviceCS;
        l_InitCount = 1;
        return Error();
    });
}

Error UnInitialize()
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> lock(l_Lock);
        if (l_InitCount == 0)
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        if (l_InitCount > 1) {
            --l_InitCount;
            return Error();
        }
        Error stopped = ADP::UnInitialize();
        if (stopped.Failed())
            return stopped;
        // Nothing the host gave outlives the stop: its handler may be gone
        // by the next start, and the font index holds the data directories.
        l_DataDirPaths.reset();
        l_MissResHandlerPtr = &l_MissResHandler;
        Helpers::Fonts::FontCollector::Forget();
        l_InitCount = 0;
        return Error();
    });
}

bool IsInitialized()
{
    try {
        std::lock_guard<std::mutex> lock(l_Lock);
        return l_InitCount > 0;
    } catch (...) {
        return false;
    }
}

std::size_t GetDataDirPathsNum()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (!l_DataDirPaths)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return l_DataDirPaths->size();
}

Util::U8String GetDataDirPath(std::size_t index)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (!l_DataDirPaths)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (index >= l_DataDirPaths->size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return (*l_DataDirPaths)[index];
}

Util::U8String GetResourceFullPath(const Util::U8String& name, bool askHandler)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (!l_DataDirPaths)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (IsUnsafeResourceName(name))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    bool asked = false;
    for (;;) {
        for (const Util::U8String& dir : *l_DataDirPaths) {
            Util::U8String candidate = dir + name;
            if (ExistsQuietly(candidate))
                return candidate;
        }
        if (asked || !askHandler || !l_MissResHandlerPtr || !l_MissResHandlerPtr->GetMissingResource(name))
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, 0, MissingResourceText(name, *l_DataDirPaths));
        asked = true;
    }
}

MissingResourceHandler* GetMissingResourceHandler()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return l_MissResHandlerPtr;
}

ColorSpace GetDefaultGrayCS()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return l_DefaultGrayCS;
}

ColorSpace GetDefaultRGBCS()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return l_DefaultRGBCS;
}

ColorSpace GetDefaultCMYKCS()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return l_DefaultCMYKCS;
}

bool MatchNewCSToDeviceCS()
{
    std::lock_guard<std::mutex> lock(l_Lock);
    return l_MatchNewCSToDeviceCS;
}

bool IsCompatibleColorSpace(ColorModel model, ColorSpace space)
{
    switch (model) {
    case CM_GRAY:
        return space == CS_GRAY_GAMMA_1_8 || space == CS_GRAY_GAMMA_2_2;
    case CM_RGB:
        return space == CS_SRGB || space == CS_ADOBE_RGB_1998 || space == CS_APPLE_RGB;
    case CM_CMYK:
        return space == CS_ISO_COATED_V2;
    }
    return false;
}

namespace {

void PushShared(std::mutex& lock, Error& shared, const Error& error) noexcept
{
    // std::mutex::lock fails only for a fault of the program (EDEADLK);
    // noexcept ends the program then rather than lose the failure.
    std::lock_guard<std::mutex> guard(lock);
    try {
        shared.Push(error);
    } catch (...) {
        // No memory for the copy of the record (its description): the code
        // goes in alone, which takes none, so that a caller never finds its
        // record empty after a failure and takes the work as done.
        if (!shared.Failed()) {
            shared.entries[0].Clear();
            shared.entries[0].code = error.Failed() ? error.Code() : ERR_NOT_ENOUGH_MEMORY;
            if (shared.count == 0)
                shared.count = 1;
        }
        shared.complete = false;
    }
}

} // namespace

void SaveExceptionDetails(std::mutex& lock, Error& shared, const char*, int, const Error& caught) noexcept
{
    PushShared(lock, shared, caught);
}

void SaveExceptionDetails(std::mutex& lock, Error& shared, const char* function, int line,
                          const std::bad_alloc&) noexcept
{
    PushShared(lock, shared, Error(ERR_NOT_ENOUGH_MEMORY, function, static_cast<unsigned>(line)));
}

void SaveExceptionDetails(std::mutex& lock, Error& shared, const char* function, int line) noexcept
{
    PushShared(lock, shared, Error(ERR_UNKNOWN, function, static_cast<unsigned>(line)));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
