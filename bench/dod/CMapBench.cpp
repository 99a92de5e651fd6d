// Font reference data: CMap look-ups per second on a large predefined
// encoding CMap (UniJIS-UCS2-H, codes to CIDs), a CID-to-Unicode CMap
// (Adobe-Japan1-UCS2) and a large embedded /ToUnicode CMap of single codes
// and ranges (codes to Unicode and back); the time to load those CMaps; and
// the time the installed-font index takes over the machine's font folders.

#include "DOD/DAL/Helpers/CMap.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/DAL/Initialize.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;

namespace {

// The layer started over the build's data directory.
class Setting {
public:
    Setting()
    {
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/cmap-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_temp = pattern;
        if (DAL::Initialize({CORVANTA_DATA_DIR}, m_temp, nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                            DAL::CS_ISO_COATED_V2, true)
                .Failed())
            throw std::runtime_error("the document access layer does not start");
    }
    ~Setting()
    {
        // The layer stops before its temporary folder is deleted. The error_code form of
        // remove_all reports a failed deletion there instead of throwing out of the destructor.
        DAL::UnInitialize();
        std::error_code ignored;
        std::filesystem::remove_all(m_temp, ignored);
    }

private:
    std::string m_temp;
};

Setting& TheSetting()
{
    // Built by the first benchmark that asks and kept until the program exits, so the start of the
    // layer is paid once. Each benchmark calls this ahead of its timed loop.
    static Setting setting;
    return setting;
}

// A /ToUnicode text as large subsets of CJK fonts have them: 6,000 single
// two-byte codes and 500 ranges.
std::string LargeToUnicode()
{
    // The one codespace range makes every code two bytes long, which is why the look-up benchmark
    // below passes two-byte strings.
    std::string text = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                       "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    char line[64];
    // Sixty blocks of 100 entries, as a bfchar block may hold no more than 100.
    for (int block = 0; block < 60; ++block) {
        text += "100 beginbfchar\n";
        for (int i = 0; i < 100; ++i) {
            const int code = block * 100 + i;
            // The remainder binds before the sum. Code 1 maps to 4E03, and the last code, 5999, to
            // 4E00 + 17997 = 944D, so the remainder does not wrap for these codes and no two of
            // them share a character.
            std::snprintf(line, sizeof line, "<%04X> <%04X>\n", code, 0x4E00 + code * 3 % 20000);
            text += line;
        }
        text += "endbfchar\n";
    }
    text += "100 beginbfrange\n";
    for (int i = 0; i < 500; ++i) {
        // Each range spans 64 codes and the next begins right after it: 8000 to 803F, then 8040 to
        // 807F, up to FCC0 to FCFF. They stay clear of the single codes, which end at 176F.
        std::snprintf(line, sizeof line, "<%04X> <%04X> <%04X>\n", 0x8000 + i * 64, 0x8000 + i * 64 + 63,
                      0xAC00 + i * 64);
        text += line;
    }
    return text + "endbfrange\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

void BM_LoadUniJIS(benchmark::State& state)
{
    TheSetting();
    for (auto _ : state) {
        // Made anew in each iteration, so every pass loads into an empty CMap.
        EncodingCMap cmap;
        cmap.LoadStandard("UniJIS-UCS2-H");
        benchmark::DoNotOptimize(cmap.GetCIDRanges().size());
    }
}
BENCHMARK(BM_LoadUniJIS)->Unit(benchmark::kMillisecond);

void BM_UniJISCharCode2CID(benchmark::State& state)
{
    TheSetting();
    EncodingCMap cmap;
    cmap.LoadStandard("UniJIS-UCS2-H");
    // Codes the CMap maps: the low and high codes of its ranges in turn.
    std::vector<std::string> codes;
    // Taking the codes from the loaded CMap keeps the loop on codes that have a mapping. There
    // must be at least one range, since the loop divides by the number of codes.
    for (const CIDRange& range : cmap.GetCIDRanges()) {
        codes.push_back(range.Low());
        codes.push_back(range.High());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // The list has an even length and the step is odd, so the indexes 7, 14, 21 and so on
        // alternate between high and low codes, also after wrapping.
        next = (next + 7) % codes.size();
        std::size_t length = 0;
        CID cid = 0;
        cmap.CharCode2CID(codes[next], length, cid);
        benchmark::DoNotOptimize(cid);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UniJISCharCode2CID);

void BM_UniJISCID2CharCode(benchmark::State& state)
{
    TheSetting();
    EncodingCMap cmap;
    cmap.LoadStandard("UniJIS-UCS2-H");
    CID cid = 0;
    for (auto _ : state) {
        // Runs through 1 to 20000 and then starts again at 1, so CID 0 is not asked for.
        cid = cid % 20000 + 1;
        std::string code;
        // A CID may have no code. An Error then leaves `code` empty and the loop goes on, with the
        // cost of the throw counted in the result.
        try {
            cmap.CID2CharCode(cid, code);
        } catch (const Error&) {
        }
        benchmark::DoNotOptimize(code);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UniJISCID2CharCode);

void BM_AdobeJapan1CID2Unicode(benchmark::State& state)
{
    TheSetting();
    CIDToUnicodeCMap cmap;
    cmap.LoadStandard("Adobe", "Japan1");
    CID cid = 0;
    for (auto _ : state) {
        // 131 shares no factor with 23000, so every CID from 0 to 22999 comes up once before any
        // repeats; after 22925 comes 56.
        cid = (cid + 131) % 23000;
        std::u16string text;
        try {
            cmap.CID2Unicode(cid, text);
        } catch (const Error&) {
        }
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdobeJapan1CID2Unicode);

void BM_AdobeJapan1Unicode2CID(benchmark::State& state)
{
    TheSetting();
    CIDToUnicodeCMap cmap;
    cmap.LoadStandard("Adobe", "Japan1");
    char16_t unit = 0x4E00;
    for (auto _ : state) {
        // The sum takes in the whole of `unit`, 4E00 (19968) included, so the offset moves by
        // 19968 + 97 - 20000 = 65 each time: 4E41, 4E82 and so on, staying between 4E00 and 9C1F.
        unit = static_cast<char16_t>(0x4E00 + (unit + 97) % 20000);
        std::size_t used = 0;
        CID cid = 0;
        try {
            cmap.Unicode2CID(std::u16string(1, unit), used, cid);
        } catch (const Error&) {
        }
        benchmark::DoNotOptimize(cid);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdobeJapan1Unicode2CID);

void BM_EmbeddedToUnicode(benchmark::State& state)
{
    TheSetting();
    const std::string text = LargeToUnicode();
    ToUnicodeCMap cmap;
    cmap.LoadEmbedded(text);
    std::string code(2, '\0');
    unsigned value = 0;
    for (auto _ : state) {
        // Half single codes, half range codes.
        value = (value + 1) % 12000;
        // Values 0 to 5999 are the single codes themselves. Values from 6000 step through the
        // ranges by 5: 6001 gives 8005 and 11999 gives F52B, below the last range's end at FCFF,
        // so every code has a mapping.
        const unsigned c = value < 6000 ? value : 0x8000 + (value - 6000) * 5;
        // High byte first, as the codes stand in the CMap text: 8005 becomes the bytes 80 05.
        code[0] = static_cast<char>(c >> 8);
        code[1] = static_cast<char>(c);
        std::size_t length = 0;
        std::u16string unicode;
        cmap.CharCode2Unicode(code, length, unicode);
        benchmark::DoNotOptimize(unicode);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmbeddedToUnicode);

void BM_EmbeddedToUnicodeReverse(benchmark::State& state)
{
    TheSetting();
    const std::string text = LargeToUnicode();
    ToUnicodeCMap cmap;
    cmap.LoadEmbedded(text);
    char16_t unit = 0;
    for (auto _ : state) {
        unit = static_cast<char16_t>(0xAC00 + (unit + 37) % 30000);
        std::size_t used = 0;
        std::string code;
        // Not every unit tried has a code in the CMap, so an Error is an expected outcome and its
        // cost is part of the timing.
        try {
            cmap.Unicode2CharCode(std::u16string(1, unit), used, code);
        } catch (const Error&) {
        }
        benchmark::DoNotOptimize(code);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmbeddedToUnicodeReverse);

void BM_LoadEmbeddedToUnicode(benchmark::State& state)
{
    TheSetting();
    // Built outside the loop, so only the loading of the text is timed.
    const std::string text = LargeToUnicode();
    for (auto _ : state) {
        ToUnicodeCMap cmap;
        cmap.LoadEmbedded(text);
        benchmark::DoNotOptimize(cmap.GetCharMappings().size());
    }
}
BENCHMARK(BM_LoadEmbeddedToUnicode)->Unit(benchmark::kMillisecond);

void BM_FontCollectorScan(benchmark::State& state)
{
    TheSetting();
    // The folders are listed once, before timing; each iteration then makes a new collector over
    // them.
    const auto folders = Fonts::FontCollector::SystemFontFolders();
    for (auto _ : state) {
        Fonts::FontCollector collector(folders);
        benchmark::DoNotOptimize(collector.GetRecords().size());
        // The time depends on the fonts installed, so results from two machines compare only
        // together with this count.
        state.counters["faces"] = static_cast<double>(collector.GetRecords().size());
    }
}
BENCHMARK(BM_FontCollectorScan)->Unit(benchmark::kMillisecond);

} // namespace
