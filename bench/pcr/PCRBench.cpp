// Speed of the PDF-creation engine beside the outside tools doing the same
// work, driven by bench/pcr/compare.sh:
//   pcr_bench photos DIR COUNT   writes COUNT JPEG and COUNT PNG photographs
//   pcr_bench programs DIR COUNT writes COUNT PostScript programs
//   pcr_bench create OUTDIR FILE...  PCR::Create on each file
//   pcr_bench ps2pdf OUTDIR FILE...  PCR::PS2PDF on each file
// The conversion modes print the seconds they took and the files per second.

#include "DOD/DAL/Initialize.h"
#include "pdfcreator/Create.h"
#include "pdfcreator/Initialize.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/PS2PDF.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

using namespace Corvanta;

namespace {

// A photograph-like picture: smooth light with a little grain.
std::vector<unsigned char> Photo(int width, int height, unsigned seed)
{
    // Packed RGB, row after row without padding, which both writers below rely on. The cast comes
    // first so that the product is computed in size_t, not int.
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    unsigned x = seed * 2654435761u;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width; ++i) {
            // One step per pixel, wrapping at 32 bits, so the seed fixes the grain. It is taken
            // from bits 16 to 19, as the low bits of such a generator repeat quickly, and spans -8
            // to 7: seed 0 steps to 12345, whose upper bits are 0, giving -8. All three channels
            // share it, which keeps the grain grey.
            x = x * 1103515245u + 12345u;
            const int grain = int((x >> 16) & 15) - 8;
            for (int c = 0; c < 3; ++c) {
                const double wave = std::sin(i * (0.004 + c * 0.001) + seed) * std::cos(y * 0.006 + c);
                // The wave lies within -1 and 1, so v stays between 28 - 8 = 20 and 228 + 7 = 235.
                // The clamp below matters only if the amplitude or the grain is raised.
                const int v = int(128 + 100 * wave) + grain;
                rgb[(std::size_t(y) * width + i) * 3 + c] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    return rgb;
}

void WriteJPEG(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Must be set before jpeg_create_compress, which already reports through it. The standard
    // handler prints a message and exits the process on a fatal error, so no call here returns a
    // failure for that.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Derives its settings from the input colour space, so that must be set before; the quality
    // comes after, or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[std::size_t(y) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the remaining compressed data to f, so the file has to stay open until here.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

void WritePNG(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed, which is how Photo lays them out.
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

std::string Program(unsigned seed)
{
    std::string out = "%!PS-Adobe-3.0\n";
    for (int page = 0; page < 6; ++page) {
        out += "<< /PageSize [612 792] >> setpagedevice /Times-Roman findfont 11 scalefont setfont\n";
        for (int line = 0; line < 60; ++line)
            out += "50 " + std::to_string(740 - line * 11) + " moveto (Line " + std::to_string(line) + " of page " +
                   std::to_string(page) + ", program " + std::to_string(seed) +
                   ": the quick brown fox jumps over the lazy dog.) show\n";
        // The negative height in the matrix puts the first of the 64 rows at the top. The
        // procedure returns all 4,096 bytes as one string, so a single call feeds the whole image.
        out += "gsave 400 600 translate 150 150 scale 64 64 8 [64 0 0 -64 0 64] {<";
        for (int i = 0; i < 64 * 64; ++i) {
            char hex[3];
            // The mask keeps each value to two digits, which fill hex with its terminator: i = 40
            // on page 1 with seed 2 gives 280 + 13 + 2 = 295, masked to 39, written "27".
            std::snprintf(hex, sizeof hex, "%02x", (i * 7 + page * 13 + int(seed)) & 0xFF);
            out += hex;
        }
        out += ">} image grestore showpage\n";
    }
    return out;
}

// Times the conversions alone, as main starts the engines before. The first error ends the run
// with 1 and prints no timing.
template <typename Convert> int Run(const std::string& outDir, int count, char** files, Convert convert)
{
    std::filesystem::create_directories(outDir);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path in(files[i]);
        // Appending keeps the old extension, so 0.jpg and 0.png become 0.jpg.pdf and 0.png.pdf
        // instead of sharing one name.
        const std::filesystem::path out = std::filesystem::path(outDir) / (in.filename().string() + ".pdf");
        std::filesystem::remove(out);
        try {
            convert(in.wstring(), out.wstring());
        } catch (const PCR::Error& e) {
            std::fprintf(stderr, "%s: engine error %d\n", files[i], int(e.Code()));
            return 1;
        } catch (const DOD::Error& e) {
            std::fprintf(stderr, "%s: library error %d\n", files[i], int(e.Code()));
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f seconds, %.2f files per second\n", seconds, count / seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s photos|programs DIR COUNT | create|ps2pdf OUTDIR FILE...\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string dir = argv[2];
    if (mode == "photos" || mode == "programs") {
        std::filesystem::create_directories(dir);
        // Text that is not a number gives 0, so nothing is written and the exit code is still 0.
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            const std::string stem = dir + "/" + std::to_string(i);
            if (mode == "programs") {
                std::ofstream(stem + ".ps") << Program(unsigned(i));
                continue;
            }
            WriteJPEG(stem + ".jpg", 2400, 1600, Photo(2400, 1600, unsigned(i)));
            WritePNG(stem + ".png", 1200, 800, Photo(1200, 800, unsigned(i) + 100));
        }
        return 0;
    }

    const std::string temp = (std::filesystem::temp_directory_path() / "pcr_bench").string();
    std::filesystem::create_directories(temp);
    if (PCR::Initialize(L"Bench", L"", L"/").Failed())
        return 1;
    if (DOD::DAL::Initialize({CORVANTA_DATA_DIR}, temp + "/", nullptr, DOD::DAL::CS_GRAY_GAMMA_2_2, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true)
            .Failed())
        return 1;
    const PCR::Options options;
    // Kept when the mode matches neither branch, giving the same exit code as a usage error.
    int result = 2;
    if (mode == "create")
        result = Run(dir, argc - 3, argv + 3,
                     [&](const std::wstring& in, const std::wstring& out) { PCR::Create(options, in, out, nullptr); });
    else if (mode == "ps2pdf")
        result = Run(dir, argc - 3, argv + 3, [&](const std::wstring& in, const std::wstring& out) {
            PCR::PS2PDF(options, in, out, L"", nullptr);
        });
    // Shut down in the reverse order of the start above.
    DOD::DAL::UnInitialize();
    PCR::UnInitialize();
    return result;
}
