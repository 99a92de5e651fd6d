#include "converter/Util/File.h"

#include "converter/Util/FileSystem.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"

namespace Corvanta {
namespace VUD {

FILE* FileTraits::Open(const std::wstring& path, const std::wstring& mode)
{
    return FileOpen(path, mode);
}

bool FileTraits::Exists(const std::wstring& path)
{
    return FileDirExists(path);
}

void FileTraits::Remove(const std::wstring& path)
{
    FileRemove(path);
}

std::string FileTraits::ToU8(const std::wstring& path)
{
    return VUD::ToU8(path);
}

std::wstring FileTraits::CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd)
{
    return VUD::CreateTempFile(prefix, extension, fd);
}

FileAutoRemove::~FileAutoRemove()
{
    if (m_path.empty())
        return;
    try {
        FileRemove(m_path);
    } catch (...) {
    }
}

void FileAutoRemove::Attach(const std::wstring& path)
{
    if (!m_path.empty())
        FileRemove(m_path);
    m_path = path;
    if (path.empty() || !FileDirExists(path))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

void FileAutoRemove::Detach()
{
    m_path.clear();
}

} // namespace VUD
} // namespace Corvanta
