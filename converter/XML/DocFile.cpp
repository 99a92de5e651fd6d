// Reading and writing XML documents as files.

#include "converter/XML/Doc.h"

#include "converter/Error.h"
#include "converter/Util/Path.h"

#include <Poco/DOM/Document.h>

namespace Corvanta {
namespace VUD {
namespace XML {

Doc::Doc(const std::wstring& filePath, unsigned)
{
    Load(filePath);
}

void Doc::Load(const std::wstring& filePath)
{
    std::string bytes;
    FileGetContent(filePath, bytes);
    Load(bytes);
}

void Doc::Save(const std::wstring& filePath) const
{
    if (m_Doc.isNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // Existing files are never overwritten: callers remove them first.
    if (filePath.empty() || FileDirExists(filePath))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::string bytes;
    Save(bytes);
    FileSetContent(filePath, bytes);
}

} // namespace XML
} // namespace VUD
} // namespace Corvanta
