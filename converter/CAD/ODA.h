#pragma once
// The CAD kit that turns the DXF the engine writes into DWG. The DWG writer
// starts it on its first conversion; the engine's shut-down stops it.

namespace Corvanta {
namespace VUD {

// Under the kit's own lock: stops the kit when it was started and marks it
// stopped; does nothing otherwise. Until the DWG writer exists nothing
// starts the kit, so this does nothing yet.
void ODA_UnInit();

} // namespace VUD
} // namespace Corvanta
