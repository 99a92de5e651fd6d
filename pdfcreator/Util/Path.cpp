/*
 * Narrows the shared file operations to the forms this engine offers: each function fixes or picks
 * the options, and EnginePathOps does the file work.
 */
#include "pdfcreator/Util/Path.h"

namespace Corvanta {
namespace PCR {

void FileCopy(const std::wstring& source, const std::wstring& destination, bool failIfExists, bool addOwnerWrite)
{
    EnginePathOps::FileCopy(source, destination, failIfExists, addOwnerWrite);
}

void FileGetContent(const std::wstring& path, unsigned maxSize, std::string& content)
{
    if (path.empty() || maxSize == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    EnginePathOps::FileGetContent(path, maxSize, false, content);
}

void FileSetContent(const std::wstring& path, const std::string& content)
{
    EnginePathOps::FileSetContent(path, content, DOD::Util::WriteMode::Replace, false);
}

void WriteToTextFile(const std::string& text, const std::wstring& path, bool overwrite)
{
    // Empty text is refused even with `overwrite`, so this function cannot empty a file;
    // FileSetContent makes no such test of its content here.
    if (text.empty() || path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    EnginePathOps::FileSetContent(path, text, overwrite ? DOD::Util::WriteMode::Replace : DOD::Util::WriteMode::Append,
                                  false);
}

} // namespace PCR
} // namespace Corvanta
