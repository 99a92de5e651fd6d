// Feeds arbitrary bytes to the four image-file readers of PDF creation, as a
// file of each kind. Any failure must be a clean PCR::Error.

#include "pdfcreator/ImageReaders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace Corvanta::PCR;

namespace {

// One private file per run of the target, rewritten for every input.
const std::string& InputPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/image-readers-fuzz-XXXXXX";
        const int fd = ::mkstemp(&pattern[0]);
        if (fd >= 0)
            ::close(fd);
        std::atexit([] { std::remove(InputPath().c_str()); });
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = InputPath();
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
