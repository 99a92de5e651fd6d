#pragma once
// libjpeg, loaded on first use. The DCT filter and the engine's JPEG writer
// code through it; a program that meets no JPEG neither maps libjpeg nor
// pays for it at start.
//
// The entry points are looked up once, under a lock, by the first caller;
// when the library or an entry point cannot be found that answer stays for
// the process. libjpeg's macros that call it (jpeg_create_compress,
// jpeg_create_decompress) are written out with CreateCompress and
// CreateDecompress.

#include "DOD/Util/Error.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

struct Libjpeg {
    decltype(&::jpeg_std_error) std_error;
    decltype(&::jpeg_CreateCompress) CreateCompress;
    decltype(&::jpeg_CreateDecompress) CreateDecompress;
    decltype(&::jpeg_destroy_compress) destroy_compress;
    decltype(&::jpeg_destroy_decompress) destroy_decompress;
    decltype(&::jpeg_finish_compress) finish_compress;
    decltype(&::jpeg_finish_decompress) finish_decompress;
    decltype(&::jpeg_mem_src) mem_src;
    decltype(&::jpeg_read_header) read_header;
    decltype(&::jpeg_read_scanlines) read_scanlines;
    decltype(&::jpeg_set_defaults) set_defaults;
    decltype(&::jpeg_set_quality) set_quality;
    decltype(&::jpeg_start_compress) start_compress;
    decltype(&::jpeg_start_decompress) start_decompress;
    decltype(&::jpeg_write_scanlines) write_scanlines;
};

// The entry points; null when libjpeg cannot be loaded, with the loader's
// reason in `why` (when given).
const Libjpeg* FindLibjpeg(std::string* why = nullptr);

// As FindLibjpeg; ERR_MISSING_RESOURCE with the reason when it cannot be
// loaded.
const Libjpeg& GetLibjpeg();

} // namespace Util
} // namespace DOD
} // namespace Corvanta
