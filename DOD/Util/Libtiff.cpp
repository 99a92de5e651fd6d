/*
 * Loads libtiff on first use, fills its table of entry points and turns its process-wide message
 * handlers off. Load builds the one Loaded object; FindLibtiff and GetLibtiff hand out its
 * entries. A successful load is also published in l_Loaded, through which SilenceLibtiffIfLoaded
 * reaches the handlers without causing a load itself.
 */
#include "DOD/Util/Libtiff.h"

#include "DOD/Util/LoadedLibraries.h"

#include "platform/System/SharedLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <type_traits>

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

// libtiff keeps the plain and the Ext handlers apart and calls each one that is set, so all four
// have to be cleared.
struct Handlers {
    decltype(&::TIFFSetWarningHandler) setWarning = nullptr;
    decltype(&::TIFFSetWarningHandlerExt) setWarningExt = nullptr;
    decltype(&::TIFFSetErrorHandler) setError = nullptr;
    decltype(&::TIFFSetErrorHandlerExt) setErrorExt = nullptr;

    // Calls the four pointers untested, so it may run only after BindHandlers returned true.
    void Silence() const
    {
        setWarning(nullptr);
        setWarningExt(nullptr);
        setError(nullptr);
        setErrorExt(nullptr);
    }
};

// `bind(name, slot)` points one slot at an entry point.
template <typename Binder> bool BindHandlers(Binder&& bind, Handlers& h)
{
    return bind("TIFFSetWarningHandler", h.setWarning) && bind("TIFFSetWarningHandlerExt", h.setWarningExt) &&
           bind("TIFFSetErrorHandler", h.setError) && bind("TIFFSetErrorHandlerExt", h.setErrorExt);
}

struct Loaded {
    Libtiff entries{};
    Handlers handlers;
    bool ok = false;
    std::string why;

    Loaded()
    {
        Platform::SharedLibrary library(kLibraryName);
        // The generic parameter lets one binder serve slots of different function types, here and
        // in BindHandlers.
        auto bind = [&library](const char* name, auto& slot) { return library.Bind(name, slot); };
        Libtiff& e = entries;
        // IsLoaded comes first, so no name is looked up in a library that did not open.
        ok = library.IsLoaded() && bind("TIFFClientOpenExt", e.ClientOpenExt) && bind("TIFFClientdata", e.Clientdata) &&
             bind("TIFFClose", e.Close) && bind("TIFFFlush", e.Flush) && bind("TIFFFlushData", e.FlushData) &&
             bind("TIFFOpenOptionsAlloc", e.OpenOptionsAlloc) && bind("TIFFOpenOptionsFree", e.OpenOptionsFree) &&
             bind("TIFFOpenOptionsSetErrorHandlerExtR", e.OpenOptionsSetErrorHandlerExtR) &&
             bind("TIFFOpenOptionsSetWarningHandlerExtR", e.OpenOptionsSetWarningHandlerExtR) &&
             bind("TIFFOpenOptionsSetMaxSingleMemAlloc", e.OpenOptionsSetMaxSingleMemAlloc) &&
             bind("TIFFReadEncodedStrip", e.ReadEncodedStrip) && bind("TIFFScanlineSize", e.ScanlineSize) &&
             bind("TIFFSetField", e.SetField) && bind("TIFFStripSize", e.StripSize) &&
             bind("TIFFWriteDirectory", e.WriteDirectory) && bind("TIFFWriteEncodedStrip", e.WriteEncodedStrip) &&
             BindHandlers(bind, handlers);
        if (ok)
            handlers.Silence();
        else
            why = library.Why();
    }
};

// Null until a load has succeeded, and still null after a failed one.
std::atomic<const Loaded*> l_Loaded{nullptr};

// The first call loads, under the lock of the local static's initialisation.
const Loaded& Load()
{
    // A failed load is kept too: later calls get the same `why` and do not try again.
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
    return RequireEntries(FindLibtiff, CORVANTA_HERE);
}

void SilenceLibtiffIfLoaded()
{
    // The acquire pairs with the release store in Load, so the handler pointers are seen complete.
    if (const Loaded* loaded = l_Loaded.load(std::memory_order_acquire)) {
        loaded->handlers.Silence();
        return;
    }
    // Linked into the program: found in its global scope.
    Handlers linked;
    // This lookup opens nothing. It does not find a library that was opened without RTLD_GLOBAL,
    // which is the case the l_Loaded branch covers.
    auto bind = [](const char* name, auto& slot) {
        void* symbol = ::dlsym(RTLD_DEFAULT, name);
        if (!symbol)
            return false;
        // `slot` is a reference, so decltype gives a reference type; decay_t reduces it to the
        // function pointer type the cast needs.
        slot = reinterpret_cast<std::decay_t<decltype(slot)>>(symbol);
        return true;
    };
    // Without libtiff in the global scope the first lookup fails and nothing is called.
    if (BindHandlers(bind, linked))
        linked.Silence();
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
