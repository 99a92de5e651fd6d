#pragma once
// What the PDF library's loaders of libraries used on first use share
// (DOD/Util/Libtiff.h, Libjpeg.h, Libfreetype.h, Liblcms2.h).

#include "DOD/Util/Error.h"

#include "platform/System/SharedLibrary.h"

#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

// The entry points `find` answers. When there are none, the loader's
// reason: ERR_MISSING_RESOURCE when the library is not there (or not
// loadable); when the machine failed the load, ERR_NOT_ENOUGH_MEMORY (no
// memory to map it) or ERR_FILE_IO (its file could not be read), failures
// that no reader takes for a missing font or profile. The reason is asked
// for only then: this runs for every glyph or colour.
template <typename Entries>
const Entries& RequireEntries(const Entries* (*find)(std::string*), const char* function, unsigned line)
{
    if (const Entries* entries = find(nullptr))
        return *entries;
    std::string why;
    if (const Entries* entries = find(&why))
        return *entries; // loaded on this try
    switch (Platform::LoadFailureOf(why)) {
    case Platform::LoadFailure::Memory:
        throw Error(ERR_NOT_ENOUGH_MEMORY, function, line, why);
    case Platform::LoadFailure::Read:
        throw Error(ERR_FILE_IO, function, line, why);
    case Platform::LoadFailure::Missing:
        break;
    }
    throw Error(ERR_MISSING_RESOURCE, function, line, why);
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
