// The tokenization of pages: a 1000-page plain-text document (every page
// drawn for conversion, its characters assembled into tokens, the page
// flushed again), and dense synthetic pages of 5,000 glyphs (two columns of
// text with numbers, a dot leader per line, a raised mark, every line drawn
// twice as fake bold) through the driver's reading-order passes, the gap
// grid, the assembly and the chain clean-up. Times are per page; no goal
// here.

#include "converter/Document.h"
#include "converter/Initialize.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/input/Text/Document.h"

#include "DOD/DAL/Initialize.h"

#include "bench/vud/BlankDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Corvanta;

namespace {

// The engine, started once for the program.
const std::string& EngineFolder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/vud-layout-bench-XXXXXX";
        if (!mkdtemp(name) ||
            DOD::DAL::Initialize({CORVANTA_DATA_DIR}, name, nullptr, DOD::DAL::CS_GRAY_GAMMA_2_2, DOD::DAL::CS_SRGB,
                                 DOD::DAL::CS_ISO_COATED_V2, true)
                .Failed() ||
            VUD::Initialize({}, std::wstring(name, name + std::char_traits<char>::length(name)), nullptr).Failed()) {
            std::fprintf(stderr, "cannot start the engine\n");
            std::abort();
        }
        return std::string(name);
    }();
    return folder;
}

// 1000 pages of 72 lines (the text layer's page at its default size):
// words, numbers in columns, a contents line.
const std::string& ThousandPageText()
{
    static const std::string path = [] {
        const std::string file = EngineFolder() + "/thousand.txt";
        std::ofstream out(file, std::ios::binary);
        for (int line = 0; line < 72000; ++line) {
            if (line % 72 == 71)
                out << "Chapter " << line / 72 << " ................ " << line << "\n";
            else
                out << "Line " << line << " holds some words, an amount " << line * 7 % 1000 << ".50 and " << line % 97
                    << "   " << line % 13 << " more words to the end\n";
        }
        return file;
    }();
    return path;
}

void BM_PlainTextThousandPages(benchmark::State& state)
{
    VUD::Text::Document document(
        VUD::Options(), VUD::Text::Document::Open(std::wstring(ThousandPageText().begin(), ThousandPageText().end())),
        nullptr);
    document.SelectAllPages();
    const VUD::PageNumber pages = document.GetPagesNum();
    std::size_t tokens = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        tokens = 0;
        for (VUD::PageNumber n = 1; n <= pages; ++n) {
            document.Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
            for (const VUD::Token* t = document.GetPage(n)->PageTokenizer->pFirst; t; t = t->pNext)
                ++tokens;
            document.GetPage(n)->Flush(true, true);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["pages"] = pages;
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["msPerPage"] = 1000.0 * seconds / static_cast<double>(state.iterations()) / pages;
}
BENCHMARK(BM_PlainTextThousandPages)->Unit(benchmark::kMillisecond)->Iterations(1);

// A source that hands a fixed list of glyphs to the collector.
class GlyphSource : public VUD::Draw {
public:
    GlyphSource(VUD::Document* document, std::vector<VUD::Glyph> glyphs) : Draw(document), m_glyphs(std::move(glyphs))
    {
    }
    VUD::ImageConverter::Ptr DrawThePage(VUD::PageNumber number, PageTokenizationType type, bool, bool, bool,
                                         VUD::Options::FormConversionMethod, VUD::ProgressMonitor*) override
    {
        const VUD::Page::Ptr page = pDocument->GetPage(number);
        page->Load();
        pPage = page;
        delete pGlyphSorter;
        pGlyphSorter = new VUD::GlyphSorter();
        for (const VUD::Glyph& g : m_glyphs)
            pGlyphSorter->AppendGlyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.uColor, g.pFont, g.iZOrder,
                                      g.iRotation);
        CompletePageTokenizationProcess(type);
        return nullptr;
    }

private:
    std::vector<VUD::Glyph> m_glyphs;
};

// 5,000 glyphs: two columns of 50 lines of about 45 glyphs, each line drawn
// twice 0.3 points apart, with numbers, a leader and a raised mark.
std::vector<VUD::Glyph> DensePage(const VUD::Font::Ptr& font)
{
    std::vector<VUD::Glyph> glyphs;
    const std::u16string text = u"Words of 12.50 and 7 more.... 42";
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < 50; ++line)
            for (int column = 0; column < 2 && glyphs.size() < 5000; ++column) {
                float x = 36.0f + column * 290.0f + pass * 0.3f;
                const float y = 60.0f + line * 14.0f;
                for (std::size_t i = 0; i < text.size() && glyphs.size() < 5000; ++i) {
                    VUD::Glyph g;
                    g.uChar = text[i];
                    g.fX = x;
                    g.fY = i + 1 == text.size() ? y - 3.0f : y;
                    g.fWidth = text[i] == u' ' ? 2.5f : 5.5f;
                    g.fHeight = i + 1 == text.size() ? 7.0f : 10.0f;
                    g.iZOrder = line + 1;
                    g.pFont = font.get();
                    glyphs.push_back(g);
                    x += g.fWidth;
                }
            }
    return glyphs;
}

void BM_DenseSyntheticPage(benchmark::State& state)
{
    CorvantaBench::BlankDocument document(1);
    auto font = std::make_shared<VUD::Font>();
    font->name = font->faceName = font->secondName = L"Liberation Serif";
    const std::vector<VUD::Glyph> glyphs = DensePage(font);
    document.Drawer = std::make_shared<GlyphSource>(&document, glyphs);
    document.SelectAllPages();
    std::size_t tokens = 0;
    for (auto _ : state) {
        document.Drawer->DrawSelectedPage(1, true, true, nullptr, VUD::Options::FormConversionNothing);
        tokens = 0;
        for (const VUD::Token* t = document.GetPage(1)->PageTokenizer->pFirst; t; t = t->pNext)
            tokens += t->bEmpty ? 0 : 1;
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["glyphs"] = static_cast<double>(glyphs.size());
    state.counters["tokens"] = static_cast<double>(tokens);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(glyphs.size()));
}
BENCHMARK(BM_DenseSyntheticPage)->Unit(benchmark::kMillisecond);

} // namespace
