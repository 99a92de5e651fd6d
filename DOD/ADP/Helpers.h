#pragma once
// Conversions between PDFDocEncoding bytes and UTF-16 code units, the two
// forms a PDF text string (and a text stream) can be held in.

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Helpers {

// The code unit of a PDFDocEncoding byte. A byte the encoding leaves
// undefined gives 0 and false.
bool PDFDocEncodingDecode(unsigned char byte, unsigned short& unit);

// The byte of a code unit. The unit 0 gives the byte 0 and false; a unit the
// encoding cannot hold gives false and leaves `byte` alone.
bool PDFDocEncodingEncode(unsigned short unit, unsigned char& byte);

} // namespace Helpers
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
