#include "platform/System/SharedLibrary.h"

#include <dlfcn.h>

namespace Corvanta {
namespace Platform {

SharedLibrary::SharedLibrary(const char* soname) : m_soname(soname)
{
    m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* message = ::dlerror();
        m_why = message ? message : m_soname + ": cannot be loaded";
    }
}

void* SharedLibrary::Find(const char* name)
{
    if (!m_handle)
        return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(m_handle, name);
    if (!symbol) {
        const char* message = ::dlerror();
        m_why = m_soname + ": " + (message ? message : std::string("no ") + name);
    }
    return symbol;
}

} // namespace Platform
} // namespace Corvanta
