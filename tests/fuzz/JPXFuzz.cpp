// Feeds arbitrary bytes to the JPX filter, with an image dictionary of the
// codestream's own size (so decoding gets past the size check), as an
// image, an image mask and an indexed image. Any failure must be a clean
// DOD::Error.

#include "DOD/COS/Filter/JPXFilter.h"
#include "DOD/COS/Filter/JPXStream.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/Error.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

ObjectPtr Number(long long v)
{
    return std::make_shared<Object>(v);
}

void Decode(const std::string& bytes, std::uint32_t width, std::uint32_t height, int variant)
{
    Object image;
    image.MakeStream("");
    image.dictionary.Set("Width", Number(width));
    image.dictionary.Set("Height", Number(height));
    if (variant == 1)
        image.dictionary.Set("ImageMask", std::make_shared<Object>(true));
    if (variant == 2) {
        auto cs = std::make_shared<Object>();
        cs->MakeArray();
        cs->array.PushBack(std::make_shared<Object>(std::string("Indexed"), true));
        image.dictionary.Set("ColorSpace", cs);
    }
    std::string data = bytes;
    std::string opacity;
    try {
        Filter::JPXDecode(data, image, nullptr, &opacity);
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        Initialize("", 1 << 20);
        Filter::SetOutputLimit(16 << 20);
        return true;
    }();
    (void)started;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::uint32_t width = 1, height = 1;
    {
        Filter::JpxStream probe(std::make_shared<IO::ConstStringBuffer>(bytes), IO::MemBuffer::Ptr());
        if (probe.DecompressStart() == 0 && probe.SetDecompProperties() == 0 && probe.GetProperties() == 0) {
            width = probe.Width();
            height = probe.Height();
        }
    }
    // Pictures beyond four million pixels would only make the runs slow.
    if (std::uint64_t(width) * height > (4u << 20))
        return 0;
    for (int variant = 0; variant < 3; ++variant)
        Decode(bytes, width, height, variant);
    return 0;
}
