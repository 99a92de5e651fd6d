#pragma once
// Libraries loaded when first used. Each library a program links costs every
// start its mapping, relocations and page faults, also in a run that never
// calls it; a library reached through these classes is mapped only by the
// first run that needs it, with the libraries it brings along.
//
// `LoadedLibrary` loads one library by its soname and binds the entry points
// its caller lists. Keep one in a function-local static: the first caller
// loads under the lock of the static's initialisation, callers on other
// threads wait for that one load, and the answer (the entry points, or the
// loader's reason why there are none) stays for the process, unless the
// machine failed the load (no memory to map the library, a failed read of
// its file): the next caller then tries again. The library is never closed:
// the entry points serve until the process ends.

#include <atomic>
#include <mutex>
#include <string>

namespace Corvanta {
namespace Platform {

class SharedLibrary {
public:
    // Loads `soname` (resolving every symbol now, visible to this handle
    // only). IsLoaded tells whether that worked, Why why not.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }

    // Points `slot` at the entry point `name`; false, with the reason kept
    // for Why, when the library has none (or is not loaded).
    template <typename T> bool Bind(const char* name, T& slot)
    {
        void* symbol = Find(name);
        if (!symbol)
            return false;
        slot = reinterpret_cast<T>(symbol);
        return true;
    }

    // The loader's reason for the last failure, naming the library.
    const std::string& Why() const { return m_why; }

private:
    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_why;

    void* Find(const char* name);
};

// Why a library could not be loaded, from the loader's reason: the library
// (or one it needs, or an entry point) is not there or not loadable, or the
// machine failed the load, for want of memory or by a failed read.
enum class LoadFailure { Missing, Memory, Read };
LoadFailure LoadFailureOf(const std::string& why);

// The entry points `Entries` (a struct of function pointers) of one library,
// bound by `bind`.
template <typename Entries> class LoadedLibrary {
public:
    using Binder = bool (*)(SharedLibrary&, Entries&);

    LoadedLibrary(const char* soname, Binder bind) : m_soname(soname), m_bind(bind) { Load(); }

    // Null, with the loader's reason in `why` (when given), when the library
    // or one of the entry points cannot be found.
    const Entries* Find(std::string* why = nullptr) const
    {
        if (m_ok.load(std::memory_order_acquire))
            return &m_entries;
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_ok.load(std::memory_order_relaxed) && LoadFailureOf(m_why) != LoadFailure::Missing)
            const_cast<LoadedLibrary*>(this)->Load();
        if (m_ok.load(std::memory_order_relaxed))
            return &m_entries;
        if (why)
            *why = m_why;
        return nullptr;
    }

private:
    void Load()
    {
        SharedLibrary library(m_soname);
        Entries entries{};
        if (library.IsLoaded() && m_bind(library, entries)) {
            m_entries = entries;
            m_why.clear();
            m_ok.store(true, std::memory_order_release);
        } else {
            m_why = library.Why();
        }
    }

    const char* m_soname;
    Binder m_bind;
    Entries m_entries{};
    std::atomic<bool> m_ok{false};
    mutable std::mutex m_lock;
    std::string m_why;
};

} // namespace Platform
} // namespace Corvanta
