#pragma once
// The CAD kit that turns the DXF the engine writes into DWG. The DWG writer
// starts it on its first conversion; the engine's shut-down stops it.

#include <string>

namespace Corvanta {
namespace VUD {

// Under the kit's own lock: stops the kit when it was started and marks it
// stopped; does nothing otherwise. Until the DWG writer exists nothing
// starts the kit, so this does nothing yet.
void ODA_UnInit();

// Converts the DXF file `dxfPath` into the DWG file `dwgPath` (AutoCAD 2004
// when `autoCAD2004`, else AutoCAD 2000), replacing an existing file. An
// empty path is ERR_WRONG_PARAM. The DWG writer is not part of the kit yet:
// every conversion fails with ERR_NOT_IMPLEMENTED and writes nothing.
void ODA_DXFtoDWG(const std::wstring& dxfPath, const std::wstring& dwgPath, bool autoCAD2004);

} // namespace VUD
} // namespace Corvanta
