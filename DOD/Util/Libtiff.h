#pragma once
// libtiff, loaded on first use. The CCITT fax and LZW filters and the TIFF
// writers code through it; a program that never does so neither maps libtiff
// nor the libraries it brings along (zstd, lzma, webp, jbig, Lerc, deflate),
// which would cost every start.
//
// The entry points are looked up once, under a lock, by the first caller;
// when the library or an entry point cannot be found that answer stays for
// the process. Loading it also turns libtiff's process-wide message handlers
// off: its users report through their results and per-handle handlers.

#include "DOD/Util/Error.h"

#include <tiffio.h>

#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

struct Libtiff {
    decltype(&::TIFFClientOpenExt) ClientOpenExt;
    decltype(&::TIFFClientdata) Clientdata;
    decltype(&::TIFFClose) Close;
    decltype(&::TIFFFlush) Flush;
    decltype(&::TIFFFlushData) FlushData;
    decltype(&::TIFFOpenOptionsAlloc) OpenOptionsAlloc;
    decltype(&::TIFFOpenOptionsFree) OpenOptionsFree;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR;
    decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc;
    decltype(&::TIFFReadEncodedStrip) ReadEncodedStrip;
    decltype(&::TIFFScanlineSize) ScanlineSize;
    decltype(&::TIFFSetField) SetField;
    decltype(&::TIFFStripSize) StripSize;
    decltype(&::TIFFWriteDirectory) WriteDirectory;
    decltype(&::TIFFWriteEncodedStrip) WriteEncodedStrip;
};

// The entry points; null when libtiff cannot be loaded, with the loader's
// reason in `why` (when given).
const Libtiff* FindLibtiff(std::string* why = nullptr);

// As FindLibtiff; ERR_MISSING_RESOURCE with the reason when it cannot be
// loaded.
const Libtiff& GetLibtiff();

// Turns libtiff's process-wide message handlers off when libtiff is already
// in the process (linked into the program or loaded here); loads nothing.
void SilenceLibtiffIfLoaded();

} // namespace Util
} // namespace DOD
} // namespace Corvanta
