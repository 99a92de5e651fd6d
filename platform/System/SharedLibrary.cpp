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

LoadFailure LoadFailureOf(const std::string& why)
{
    // The dynamic loader's words (glibc): a segment it could not map or
    // zero-fill, memory it could not allocate; a file it could not read.
    for (const char* memory :
         {"failed to map segment", "cannot map zero-fill pages", "cannot allocate", "Cannot allocate memory"})
        if (why.find(memory) != std::string::npos)
            return LoadFailure::Memory;
    for (const char* read : {"cannot read file data", "Input/output error"})
        if (why.find(read) != std::string::npos)
            return LoadFailure::Read;
    return LoadFailure::Missing;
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
