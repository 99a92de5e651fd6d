#include "pdfcreator/Util/File.h"

#include "pdfcreator/Util/Path.h"

namespace Corvanta {
namespace PCR {

FilesAutoRemove::~FilesAutoRemove()
{
    for (const std::wstring& path : m_paths) {
        if (path.empty())
            continue;
        bool exists = false;
        try {
            exists = FileDirExists(path);
        } catch (...) {
            // The existence test itself failed: leave the rest alone.
            return;
        }
        if (!exists)
            continue;
        try {
            FileRemove(path);
        } catch (...) {
            // A temporary file that cannot be removed stays in the temporary
            // folder; the result does not depend on it.
        }
    }
}

void FilesAutoRemove::Add(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_paths.push_back(path);
}

void FilesAutoRemove::Clear()
{
    m_paths.clear();
}

} // namespace PCR
} // namespace Corvanta
