/*
 * Tests names byte by byte as UTF-8, without decoding them, and turns a bad one into an error.
 */
#include "converter/XML/Names.h"

#include "converter/Error.h"

namespace Corvanta {
namespace VUD {
namespace XML {

namespace {
bool IsNameStart(unsigned char c)
{
    // Each byte of a multi-byte character is 0x80 or more, so "é1" passes while "1é" fails on its
    // first byte.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
} // namespace

bool IsXMLName(const std::string& name)
{
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name) {
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    }
    return true;
}

void CheckElementName(const std::string& name, const char* function, unsigned line)
{
    if (!IsXMLName(name))
        throw Error(ERR_WRONG_PARAM, function, line);
}

} // namespace XML
} // namespace VUD
} // namespace Corvanta
