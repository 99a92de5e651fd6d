/*
 * Removes the attached file at scope end; an empty path means nothing is attached, and the
 * destructor swallows removal errors because an exception leaving it would terminate the program.
 */
#include "converter/Util/File.h"

#include "converter/Util/Path.h"

namespace Corvanta {
namespace VUD {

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
