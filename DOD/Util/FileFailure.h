#pragma once
// The rule every file stream of the engines keeps: a failure of an operation
// on a file (open, read, write, seek, flush) records the path of that file,
// so that every caller's message names the file without knowing it. The path
// goes into the description of the newest entry when that entry records
// nothing else. The PDF library's streams (DOD/IO) and the other engines'
// file wrappers (converter/Util/BasicFile.h) keep it alike.

#include <string>

namespace Corvanta {
namespace Common {

// `error` with `path` recorded as the rule says; an empty path records
// nothing.
template <typename ErrorT> ErrorT& NameFailedFile(ErrorT& error, const std::string& path)
{
    if (error.count > 0 && error.entries[0].description.empty() && !path.empty())
        error.entries[0].description = path;
    return error;
}

} // namespace Common
} // namespace Corvanta
