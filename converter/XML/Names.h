#pragma once
// Element and attribute names written by the engine must be XML names, or the
// saved file could not be read back.

#include <string>

namespace Corvanta {
namespace VUD {
namespace XML {

// True when `name` (UTF-8) is an XML name: a letter, "_", ":" or a non-ASCII
// character first, then also digits, "-" and ".".
bool IsXMLName(const std::string& name);

// Throws ERR_WRONG_PARAM, naming the caller, when `name` is not an XML name.
void CheckElementName(const std::string& name, const char* function, unsigned line);

} // namespace XML
} // namespace VUD
} // namespace Corvanta
