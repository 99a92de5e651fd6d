// The engine's fonts: building the installed-font list over this machine's
// fonts, choosing faces for real font names, and measuring a page of text
// through the output font table. No peer does this work; the times are
// reported for the glyph benchmark, which carries the goal that includes
// them.

#include "DOD/DAL/Helpers/Fonts.h" // first: it brings DOD/Util/Error.h
#include "DOD/DAL/Initialize.h"
#include "converter/FontEnum.h"
#include "converter/FontEnumList.h"
#include "converter/FontTrackers.h"
#include "converter/Initialize.h"
#include "converter/Util/StringConv.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

// Starts the access layer and the engine once for the whole run.
bool Started()
{
    static const bool started = [] {
        char pattern[] = "/tmp/vud-font-bench-XXXXXX";
        const char* temp = ::mkdtemp(pattern);
        if (!temp)
            return false;
        const DOD::Error dal = DOD::DAL::Initialize({CORVANTA_DATA_DIR}, temp, nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8,
                                                    DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
        if (dal.Failed())
            return false;
        return !VUD::Initialize({}, VUD::ToWStr(std::string(temp)), nullptr).Failed();
    }();
    return started;
}

// The installed faces as the PDF library's index gives them.
VUD::FontEnumDetail::SystemFontList CollectSystemFonts()
{
    VUD::FontEnumDetail::SystemFontList list;
    const auto collector = DOD::DAL::Helpers::Fonts::FontCollector::Instance();
    for (const auto& record : collector->GetRecords())
        list.push_back(VUD::FontEnumDetail::SystemFont{record.m_Name, record.m_Path, record.m_Family});
    return list;
}

const VUD::FontEnumDetail::SystemFontList& SystemFonts()
{
    static const VUD::FontEnumDetail::SystemFontList fonts = CollectSystemFonts();
    return fonts;
}

void BM_FontListBuild(benchmark::State& state)
{
    if (!Started())
        return state.SkipWithError("the engine did not start");
    // What FontEnum_Init does once the PDF library's index exists (its scan
    // of the font folders is that library's, done once per process).
    for (auto _ : state) {
        const VUD::FontEnumDetail::SystemFontList fonts = CollectSystemFonts();
        VUD::FontEnumDetail::FontList list;
        list.Build(fonts, VUD::FontEnumDetail::CommonFontAliases());
        benchmark::DoNotOptimize(list.Records().data());
    }
    state.counters["faces"] = static_cast<double>(SystemFonts().size());
}
BENCHMARK(BM_FontListBuild)->Unit(benchmark::kMillisecond);

// Real font names as documents carry them: the installed faces' names,
// subsets of them, styled forms, the standard 14 and names nothing matches.
std::vector<std::wstring> RequestNames()
{
    std::vector<std::wstring> names;
    for (const char* standard :
         {"Times-Roman", "Times-Bold", "Helvetica", "Helvetica-BoldOblique", "Courier", "Courier-BoldOblique", "Symbol",
          "ZapfDingbats", "ArialMT", "Arial-BoldMT", "TimesNewRomanPSMT", "ArialNarrow,Bold",
          "ABCDEF+Garamond-BoldItalic", "Calibri", "Cambria-Italic", "Verdana,Bold", "HelveticaNeue-Light"})
        names.push_back(VUD::ToWStr(std::string(standard)));
    for (const auto& font : SystemFonts()) {
        std::string psName = font.name;
        for (char& c : psName)
            if (c == ' ')
                c = '-';
        names.push_back(VUD::ToWStr(psName));
        names.push_back(VUD::ToWStr("QWERTY+" + psName));
        names.push_back(VUD::ToWStr(psName + ",Bold"));
    }
    return names;
}

void BM_MatchByName10000(benchmark::State& state)
{
    if (!Started())
        return state.SkipWithError("the engine did not start");
    const std::vector<std::wstring> names = RequestNames();
    std::wstring face, second, path;
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::size_t i = 0; i < 10000; ++i)
            found += VUD::FontEnum_GetBestMatch(names[i % names.size()], false, face, second, path);
        benchmark::DoNotOptimize(found);
    }
    state.counters["names"] = static_cast<double>(names.size());
}
BENCHMARK(BM_MatchByName10000)->Unit(benchmark::kMillisecond);

// A page of running text: about 3,500 characters, some of them above 255.
std::u16string PageText()
{
    const std::u16string paragraph =
        u"The quick brown fox jumps over the lazy dog \u2013 \u201Cquoted\u201D words, numbers 1234567890 "
        u"and accents: \u00E9t\u00E9, na\u00EFve, \u0141\u00F3d\u017A. ";
    std::u16string page;
    while (page.size() < 3500)
        page += paragraph;
    return page;
}

void Measure(benchmark::State& state, bool freshTable)
{
    if (!Started())
        return state.SkipWithError("the engine did not start");
    const std::u16string text = PageText();
    std::vector<VUD::Font::Ptr> fonts;
    for (const char* name : {"Times-Roman", "Times-Bold", "Helvetica", "Courier"}) {
        auto font = std::make_shared<VUD::Font>();
        font->name = VUD::ToWStr(std::string(name));
        VUD::FontEnum_GetBestMatch(font->name, false, font->faceName, font->secondName, font->fontPath);
        fonts.push_back(font);
    }
    auto table = std::make_unique<VUD::FontTrackers>();
    for (auto _ : state) {
        if (freshTable)
            table = std::make_unique<VUD::FontTrackers>();
        double width = 0;
        std::size_t i = 0;
        for (char16_t c : text) {
            // Runs of 40 characters in one font, size or colour.
            const std::size_t run = i++ / 40;
            const unsigned id =
                table->GetFontID(fonts[run % fonts.size()], 9.0 + static_cast<double>(run % 3), 0u, false);
            width += table->GetTrackerFromID(id)->GetHorAdvance(static_cast<unsigned short>(c), 0.5);
        }
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_AdvancesOfAPageWarm(benchmark::State& state)
{
    Measure(state, false);
}
BENCHMARK(BM_AdvancesOfAPageWarm)->Unit(benchmark::kMicrosecond);

// A new table for every page: the font files are read and opened again.
void BM_AdvancesOfAPageFreshTable(benchmark::State& state)
{
    Measure(state, true);
}
BENCHMARK(BM_AdvancesOfAPageFreshTable)->Unit(benchmark::kMicrosecond);

} // namespace
