// Feeds arbitrary bytes to the JBIG2 filter: as a page stream, as globals
// in front of a page stream, and as a bitmap that must come back unchanged
// through our encoder and the decoder. Any failure must be a clean
// DOD::Error.

#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/Util/Error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

// Serves one stream, stored without filters, as object 1.
class GlobalsDocument : public IndirectObjectSource, public Filter::StreamDecodingSource {
public:
    explicit GlobalsDocument(std::string data) : m_globals(std::make_shared<Object>())
    {
        m_globals->MakeStream(std::move(data));
    }
    ObjectPtr ReadIndirectObject(ObjectNumber, GenerationNumber) const override
    {
        return std::make_shared<Object>(*m_globals);
    }
    bool DecodeIndirectObject(Object&) const override { return true; }

private:
    ObjectPtr m_globals;
};

void DecodeQuietly(std::string data, ConstObjectPtr parms, const IndirectObjectSource* doc)
{
    try {
        Filter::JBIG2Decode(data, parms, doc);
    } catch (const Error&) {
    }
}

// The bytes as a bitmap of at most 256 x 256 pixels must survive coding.
void RoundTrip(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return;
    const std::uint32_t width = 1 + data[0];
    const std::size_t rowBytes = (width + 7) / 8;
    const std::uint32_t height = static_cast<std::uint32_t>(std::min<std::size_t>((size - 2) / rowBytes, 256));
    if (height == 0)
        return;
    std::string bitmap(reinterpret_cast<const char*>(data + 2), rowBytes * height);
    // The decoder gives white pad bits.
    if (width % 8)
        for (std::uint32_t y = 0; y < height; ++y)
            bitmap[y * rowBytes + rowBytes - 1] |= static_cast<char>(0xFF >> (width % 8));
    std::string coded = bitmap;
    ObjectPtr parms;
    Filter::JBIG2Encode(coded, parms, width, height, 1);
    Filter::JBIG2Decode(coded, ConstObjectPtr(), nullptr);
    if (coded != bitmap) {
        std::fprintf(stderr, "JBIG2 round trip of %ux%u differs\n", width, height);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        // A small scratch buffer and output limit keep every run short.
        Initialize("", 1 << 20);
        Filter::SetOutputLimit(8 << 20);
        return true;
    }();
    (void)started;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DecodeQuietly(bytes, ConstObjectPtr(), nullptr);
    if (size > 1) {
        // The first byte says where the globals end.
        const std::size_t split = 1 + data[0] % (size - 1);
        const GlobalsDocument doc(bytes.substr(1, split - 1));
        auto parms = std::make_shared<Object>();
        parms->MakeDictionary();
        parms->dictionary.Set("JBIG2Globals", std::make_shared<Object>(1ull, GenerationNumber(0)));
        DecodeQuietly(bytes.substr(split), parms, &doc);
    }
    RoundTrip(data, size);
    return 0;
}
