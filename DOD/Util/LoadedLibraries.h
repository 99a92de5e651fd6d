#pragma once
// What the PDF library's loaders of libraries used on first use share
// (DOD/Util/Libtiff.h, Libjpeg.h, Libfreetype.h, Liblcms2.h).

#include "DOD/Util/Error.h"

#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

// The entry points `find` answers; ERR_MISSING_RESOURCE with the loader's
// reason when there are none. The reason is asked for only then: this runs
// for every glyph or colour.
template <typename Entries>
const Entries& RequireEntries(const Entries* (*find)(std::string*), const char* function, unsigned line)
{
    if (const Entries* entries = find(nullptr))
        return *entries;
    std::string why;
    find(&why);
    throw Error(ERR_MISSING_RESOURCE, function, line, why);
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
