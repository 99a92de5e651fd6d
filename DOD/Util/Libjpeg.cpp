/*
 * Fills a table of libjpeg entry points from the shared library at run time, once per process.
 * FindLibjpeg reports a failed load as null, GetLibjpeg as an exception.
 */
#include "DOD/Util/Libjpeg.h"

#include "DOD/Util/LoadedLibraries.h"

#include "platform/System/SharedLibrary.h"

// The header's ABI: libjpeg 6.2 (libjpeg-turbo's default) is soname 62.
#if JPEG_LIB_VERSION != 62
#error "the libjpeg 6.2 interface is needed"
#endif

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

// The names are the exported functions: jpeg_CreateCompress can be looked up, while
// jpeg_create_compress is a macro and has no symbol.
bool Bind(Platform::SharedLibrary& l, Libjpeg& e)
{
    return l.Bind("jpeg_std_error", e.std_error) && l.Bind("jpeg_CreateCompress", e.CreateCompress) &&
           l.Bind("jpeg_CreateDecompress", e.CreateDecompress) && l.Bind("jpeg_destroy_compress", e.destroy_compress) &&
           l.Bind("jpeg_destroy_decompress", e.destroy_decompress) &&
           l.Bind("jpeg_finish_compress", e.finish_compress) && l.Bind("jpeg_finish_decompress", e.finish_decompress) &&
           l.Bind("jpeg_mem_src", e.mem_src) && l.Bind("jpeg_read_header", e.read_header) &&
           l.Bind("jpeg_read_scanlines", e.read_scanlines) && l.Bind("jpeg_set_defaults", e.set_defaults) &&
           l.Bind("jpeg_set_quality", e.set_quality) && l.Bind("jpeg_start_compress", e.start_compress) &&
           l.Bind("jpeg_start_decompress", e.start_decompress) && l.Bind("jpeg_write_scanlines", e.write_scanlines);
}

} // namespace

const Libjpeg* FindLibjpeg(std::string* why)
{
    // Callers lay out libjpeg's structures as the header declares them, so the soname has to match
    // the JPEG_LIB_VERSION tested above. Another soname would mean another structure layout.
    static const Platform::LoadedLibrary<Libjpeg> loaded("libjpeg.so.62", Bind);
    return loaded.Find(why);
}

const Libjpeg& GetLibjpeg()
{
    return RequireEntries(FindLibjpeg, CORVANTA_HERE);
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
