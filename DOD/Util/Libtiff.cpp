#include "DOD/Util/Libtiff.h"

#include <dlfcn.h>

#include <atomic>

// The header's ABI: libtiff 4.5 and later is soname 6 (the open options used
// here came with 4.5).
#if !TIFFLIB_AT_LEAST(4, 5, 0)
#error "libtiff 4.5 or later is needed"
#endif

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

const char kLibraryName[] = "libtiff.so.6";

struct Handlers {
    decltype(&::TIFFSetWarningHandler) setWarning = nullptr;
    decltype(&::TIFFSetWarningHandlerExt) setWarningExt = nullptr;
    decltype(&::TIFFSetErrorHandler) setError = nullptr;
    decltype(&::TIFFSetErrorHandlerExt) setErrorExt = nullptr;

    void Silence() const
    {
        setWarning(nullptr);
        setWarningExt(nullptr);
        setError(nullptr);
        setErrorExt(nullptr);
    }
};

template <typename T> bool Bind(void* library, const char* name, T& slot, std::string& why)
{
    ::dlerror();
    void* symbol = ::dlsym(library, name);
    if (!symbol) {
        const char* message = ::dlerror();
        why = std::string(kLibraryName) + ": " + (message ? message : std::string("no ") + name);
        return false;
    }
    slot = reinterpret_cast<T>(symbol);
    return true;
}

bool BindHandlers(void* library, Handlers& h, std::string& why)
{
    return Bind(library, "TIFFSetWarningHandler", h.setWarning, why) &&
           Bind(library, "TIFFSetWarningHandlerExt", h.setWarningExt, why) &&
           Bind(library, "TIFFSetErrorHandler", h.setError, why) &&
           Bind(library, "TIFFSetErrorHandlerExt", h.setErrorExt, why);
}

struct Loaded {
    Libtiff entries{};
    Handlers handlers;
    bool ok = false;
    std::string why;

    Loaded()
    {
        // Never closed: the entry points serve until the process ends.
        void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* message = ::dlerror();
            why = message ? message : std::string(kLibraryName) + ": cannot be loaded";
            return;
        }
        Libtiff& e = entries;
        ok = Bind(library, "TIFFClientOpenExt", e.ClientOpenExt, why) &&
             Bind(library, "TIFFClientdata", e.Clientdata, why) && Bind(library, "TIFFClose", e.Close, why) &&
             Bind(library, "TIFFFlush", e.Flush, why) && Bind(library, "TIFFFlushData", e.FlushData, why) &&
             Bind(library, "TIFFOpenOptionsAlloc", e.OpenOptionsAlloc, why) &&
             Bind(library, "TIFFOpenOptionsFree", e.OpenOptionsFree, why) &&
             Bind(library, "TIFFOpenOptionsSetErrorHandlerExtR", e.OpenOptionsSetErrorHandlerExtR, why) &&
             Bind(library, "TIFFOpenOptionsSetWarningHandlerExtR", e.OpenOptionsSetWarningHandlerExtR, why) &&
             Bind(library, "TIFFOpenOptionsSetMaxSingleMemAlloc", e.OpenOptionsSetMaxSingleMemAlloc, why) &&
             Bind(library, "TIFFReadEncodedStrip", e.ReadEncodedStrip, why) &&
             Bind(library, "TIFFScanlineSize", e.ScanlineSize, why) && Bind(library, "TIFFSetField", e.SetField, why) &&
             Bind(library, "TIFFStripSize", e.StripSize, why) &&
             Bind(library, "TIFFWriteDirectory", e.WriteDirectory, why) &&
             Bind(library, "TIFFWriteEncodedStrip", e.WriteEncodedStrip, why) && BindHandlers(library, handlers, why);
        if (ok)
            handlers.Silence();
    }
};

std::atomic<const Loaded*> l_Loaded{nullptr};

// The first call loads, under the lock of the local static's initialisation.
const Loaded& Load()
{
    static const Loaded loaded;
    if (loaded.ok)
        l_Loaded.store(&loaded, std::memory_order_release);
    return loaded;
}

} // namespace

const Libtiff* FindLibtiff(std::string* why)
{
    const Loaded& loaded = Load();
    if (!loaded.ok) {
        if (why)
            *why = loaded.why;
        return nullptr;
    }
    return &loaded.entries;
}

const Libtiff& GetLibtiff()
{
    std::string why;
    const Libtiff* entries = FindLibtiff(&why);
    if (!entries)
        throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, why);
    return *entries;
}

void SilenceLibtiffIfLoaded()
{
    if (const Loaded* loaded = l_Loaded.load(std::memory_order_acquire)) {
        loaded->handlers.Silence();
        return;
    }
    // Linked into the program: found in its global scope.
    Handlers linked;
    std::string ignored;
    if (BindHandlers(RTLD_DEFAULT, linked, ignored))
        linked.Silence();
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
