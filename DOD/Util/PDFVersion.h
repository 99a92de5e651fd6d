#pragma once
// The PDF version a file is read or written in.

namespace Corvanta {
namespace DOD {

enum PDFVersion : int {
    PDF_VERSION_1_0 = 0,
    PDF_VERSION_1_1 = 1,
    PDF_VERSION_1_2 = 2, // first version with "#" escapes in names
    PDF_VERSION_1_3 = 3,
    PDF_VERSION_1_4 = 4,
    PDF_VERSION_1_5 = 5,
    PDF_VERSION_1_6 = 6,
    PDF_VERSION_1_7 = 7,
};

} // namespace DOD
} // namespace Corvanta
