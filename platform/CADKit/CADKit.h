#pragma once
// The CAD kit: turns a DXF drawing, as the conversion engine's DXF writer
// produces it, into an AutoCAD 2000 (AC1015) DWG file.
//
// The kit reads the DXF with a group-code reader of its own into a small
// drawing model (header values, the table records, the block records, the
// named-object dictionary and the LWPOLYLINE, HATCH and MTEXT entities) and
// writes that model as a DWG R2000 file. Its scope is what the engine's DXF
// writer produces: any construct it does not know, and any broken one, is a
// failure with a code of its own, never silently dropped.
//
// Every operation answers cCAD_OK or one of the codes below; nothing is
// thrown across the kit except std::bad_alloc.

#include <cstdint>
#include <functional>
#include <string>

namespace Corvanta {
namespace Platform {
namespace CADKit {

using CAD_Error = int;

constexpr CAD_Error cCAD_OK = 0;
constexpr CAD_Error cCAD_NotStarted = 1;       // a conversion before Start
constexpr CAD_Error cCAD_InvalidParameter = 2; // an empty path
// Reading the DXF.
constexpr CAD_Error cCAD_OpenInput = 10;      // the DXF cannot be opened or read
constexpr CAD_Error cCAD_BadGroupCode = 11;   // a group code line that is no number in 0..1071
constexpr CAD_Error cCAD_Truncated = 12;      // the file ends inside a group, record or section, or before EOF
constexpr CAD_Error cCAD_ValueTooLong = 13;   // a value line longer than DXF allows (2049 bytes)
constexpr CAD_Error cCAD_BadNumber = 14;      // a number group whose value is no number, or out of range
constexpr CAD_Error cCAD_UnknownSection = 15; // a section other than HEADER .. OBJECTS, or a section twice
constexpr CAD_Error cCAD_UnknownHeaderVariable = 16;
constexpr CAD_Error cCAD_UnknownTable = 17;  // a table or table record the kit does not know
constexpr CAD_Error cCAD_UnknownEntity = 18; // an entity other than LWPOLYLINE, HATCH, MTEXT
constexpr CAD_Error cCAD_UnknownObject = 19; // an object the kit does not know, or a CLASS
constexpr CAD_Error cCAD_UnknownGroup = 20;  // a group a record of its kind never holds
constexpr CAD_Error cCAD_CountMismatch = 21; // a count (vertices, paths, edges, entries) other than what is present
constexpr CAD_Error cCAD_Unsupported = 22;   // a known record in a form the kit does not write (arc edges, ...)
constexpr CAD_Error cCAD_BadHandle = 23;     // a missing, malformed, zero or repeated handle
constexpr CAD_Error cCAD_MissingRecord = 24; // a layer, block record or table an entity or the header needs
constexpr CAD_Error cCAD_UnexpectedGroup = 25; // a group out of its place in the section structure
// Writing the DWG; after each of these errno holds the system's error.
constexpr CAD_Error cCAD_CreateOutput = 30; // the new file beside the output cannot be created
constexpr CAD_Error cCAD_WriteOutput = 31;  // writing or closing it failed
constexpr CAD_Error cCAD_RenameOutput = 32; // it cannot be renamed over the output path
constexpr CAD_Error cCAD_TooLarge = 33;     // a value the DWG cannot hold (a string over 32767 bytes, ...)

// A short English name of a code, for logs and test messages.
const char* ErrorName(CAD_Error code);

// Starts the kit; starting it again does nothing. The caller serialises
// Start, Stop and conversions.
CAD_Error Start();
// Stops the kit when it was started; does nothing otherwise.
void Stop();
bool IsStarted();

// Maps a DXF true colour (group 420, 0xRRGGBB) to the AutoCAD Color Index
// an AC1015 entity stores.
using TrueColourToIndex = std::function<int(std::uint32_t rgb)>;

// Reads the DXF file `dxfPath` and writes it as an AC1015 drawing at
// `dwgPath`. The drawing is written to a new file in the output's folder,
// created exclusively, and renamed over `dwgPath` only when it is complete
// and closed: after a failure the file that stood at `dwgPath` is as it was
// and no partial drawing is left. An entity carrying a true colour takes
// `toIndex` of it as its colour index when `toIndex` is given and the
// entity's own index (group 62) is 0 (by block); otherwise its group 62.
CAD_Error ConvertDXFToDWG(const std::string& dxfPath, const std::string& dwgPath,
                          const TrueColourToIndex& toIndex = TrueColourToIndex());

} // namespace CADKit
} // namespace Platform
} // namespace Corvanta
