#pragma once
// The CAD kit that turns the DXF the engine writes into DWG. The DWG writer
// starts it on its first conversion; the engine's shut-down stops it.

#include <string>

namespace Corvanta {
namespace VUD {

// Under the kit's lock: starts the kit once; later calls do nothing.
void ODA_Init();

// Under the kit's lock: stops the kit when it was started; does nothing
// otherwise.
void ODA_UnInit();

// Converts the DXF file `dxfPath` into the DWG file `dwgPath`, replacing an
// existing file only with a complete drawing. Both kinds are written as
// AutoCAD 2000 (AC1015): `autoCAD2004` asks for the true-colour kind, whose
// entity colours R2000 holds as colour indexes. An empty path is
// ERR_WRONG_PARAM, before the kit is touched; a failure of the kit is
// ERR_ODA_TEIGHA with the kit's code as the extra value, and leaves the file
// at `dwgPath` as it was.
void ODA_DXFtoDWG(const std::wstring& dxfPath, const std::wstring& dwgPath, bool autoCAD2004);

// Whether the kit is started, for tests.
bool ODA_IsInitialized();

} // namespace VUD
} // namespace Corvanta
