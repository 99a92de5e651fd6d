#include "converter/CAD/ODA.h"

#include "converter/CAD/RGBtoACI.h"
#include "converter/Error.h"
#include "converter/Util/File.h"
#include "platform/CADKit/CADKit.h"

#include <cerrno>
#include <mutex>

namespace Corvanta {
namespace VUD {

namespace Kit = Platform::CADKit;

namespace {
// Serialises the kit's start, stop and every conversion.
std::mutex l_CommonLock;
// The kit is started.
bool l_InitCount = false;
} // namespace

void ODA_Init()
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    if (l_InitCount)
        return;
    const Kit::CAD_Error code = Kit::Start();
    if (code != Kit::cCAD_OK)
        throw Error(ERR_ODA_TEIGHA, CORVANTA_HERE, static_cast<std::int64_t>(code));
    l_InitCount = true;
}

void ODA_UnInit()
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    if (!l_InitCount)
        return;
    Kit::Stop();
    l_InitCount = false;
}

bool ODA_IsInitialized()
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    return l_InitCount;
}

void ODA_DXFtoDWG(const std::wstring& dxfPath, const std::wstring& dwgPath, bool)
{
    if (dxfPath.empty() || dwgPath.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ODA_Init();
    Kit::CAD_Error code;
    int systemError = 0;
    {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        // Colours of R2000 are indexes: an entity that only names a true
        // colour takes the index nearest to it.
        code = Kit::ConvertDXFToDWG(FileTraits::ToU8(dxfPath), FileTraits::ToU8(dwgPath),
                                    [](std::uint32_t rgb) { return RGBtoACI(static_cast<Color>(rgb)); });
        systemError = errno;
    }
    if (code == Kit::cCAD_OK)
        return;
    const Error kit(ERR_ODA_TEIGHA, CORVANTA_HERE, static_cast<std::int64_t>(code));
    // The drawing's own file could not be made, written or put in place:
    // the kit's code comes with an entry that names the file and the
    // system's reason.
    if (code != Kit::cCAD_CreateOutput && code != Kit::cCAD_WriteOutput && code != Kit::cCAD_RenameOutput)
        throw kit;
    Error error(ERR_FILE_IO, CORVANTA_HERE, systemError ? systemError : EIO, FileTraits::ToU8(dwgPath));
    error.Push(kit);
    throw error;
}

} // namespace VUD
} // namespace Corvanta
