#pragma once
// Start-up of the document access layer and its process-wide settings: the
// data directories that resource files ("ICCs", "CMaps", "Fonts" folders) are
// looked up in, the host's missing-resource handler, and the default output
// colour space of each colour model.
//
// Starts are counted: a second Initialize only counts, and as many
// UnInitialize calls end it; the last one stops the typed object layer too.
// Initialize and UnInitialize never throw; the other functions throw
// DOD::Error. Everything but IsCompatibleColorSpace and SaveExceptionDetails
// runs under one process-wide, non-recursive lock.

#include "DOD/DAL/Types.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// The handler in place while no host handler is named: it never finds
// anything.
class MissingResourceHandlerStub : public MissingResourceHandler {
public:
    bool GetMissingResource(const Util::U8String&) override { return false; }
};

// Starts the layer (the typed object layer with `tempDirPath`, empty for the
// system's temporary directory) or counts one more start, in which case the
// arguments are not looked at. Empty strings among `dataDirPaths` are left
// out and a "/" is appended where one is missing. A null `handler` means
// none: the stub above answers. ERR_WRONG_PARAM for no data directories or a
// default outside gray 1-2, RGB 3-5, CMYK 6; the typed layer's errors are
// returned as they are. A failed start leaves the typed layer as it found it
// and no handler in place.
Error Initialize(const std::vector<Util::U8String>& dataDirPaths, const Util::U8String& tempDirPath,
                 MissingResourceHandler* handler, ColorSpace defaultGray, ColorSpace defaultRGB, ColorSpace defaultCMYK,
                 bool matchNewCSToDeviceCS);
// Counts one start down; the last stops the typed object layer (which
// refuses with ERR_OBJECT_BUSY while typed documents exist; the layer then
// stays started) and forgets the data directories, the host's handler and
// the font index made of those directories. ERR_NOT_INITIALIZED when not
// started.
Error UnInitialize();
bool IsInitialized();

// The data directories, each ending in "/". ERR_INCONSISTENCY while none
// are stored; ERR_WRONG_PARAM for an index out of range.
std::size_t GetDataDirPathsNum();
Util::U8String GetDataDirPath(std::size_t index);

// The full path of an existing resource: the first data directory, in order,
// under which `name` exists. When none has it and `askHandler` is true, the
// handler is asked once and the directories searched again.
// ERR_OBJECT_NOT_FOUND when it is found nowhere, and at once (no file access,
// no handler) for a name that could reach outside the data directories: an
// absolute one, one with a ".." component or a NUL byte.
// ERR_INCONSISTENCY while no data directories are stored.
Util::U8String GetResourceFullPath(const Util::U8String& name, bool askHandler);

MissingResourceHandler* GetMissingResourceHandler();
ColorSpace GetDefaultGrayCS();
ColorSpace GetDefaultRGBCS();
ColorSpace GetDefaultCMYKCS();
// Whether a colour space made for an output space that is its model's
// default becomes that model's device colour space.
bool MatchNewCSToDeviceCS();

// Whether `space` is one of `model`'s output spaces. Takes no lock.
bool IsCompatibleColorSpace(ColorModel model, ColorSpace space);

// For work whose failures are gathered into one shared error: called inside
// a catch block, pushes the caught error (or ERR_NOT_ENOUGH_MEMORY, or
// ERR_UNKNOWN for anything else, raised at `function` and `line`) in front of
// `shared` under `lock`. Never throws.
void SaveExceptionDetails(std::mutex& lock, Error& shared, const char* function, int line,
                          const Error& caught) noexcept;
void SaveExceptionDetails(std::mutex& lock, Error& shared, const char* function, int line,
                          const std::bad_alloc& caught) noexcept;
void SaveExceptionDetails(std::mutex& lock, Error& shared, const char* function, int line) noexcept;

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
