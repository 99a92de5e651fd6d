// Feeds arbitrary bytes to the four image-file readers of PDF creation, as a
// file of each kind. Any failure must be a clean PCR::Error.

#include "tests/fuzz/FuzzTempDir.h"

#include "pdfcreator/ImageReaders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace Corvanta::PCR;

namespace {

// One file in this run's private folder, rewritten for every input.
std::string InputPath()
{
    const std::string folder = Corvanta::FuzzTest::TempDir("image-readers-fuzz");
    return folder.empty() ? std::string() : folder + "/input";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = InputPath();
    if (path.empty())
        return 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;
    const std::wstring wide(path.begin(), path.end());
    for (auto reader : {&ReadJPG, &ReadPNG, &ReadTIFF, &ReadBMP}) {
        ImageFrames frames;
        try {
            reader(wide, frames);
        } catch (const Error&) {
        }
    }
    return 0;
}
