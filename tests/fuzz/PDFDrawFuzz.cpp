// Opens arbitrary bytes as a PDF conversion document and runs the content
// interpreter's glyph pass and background pass on every page (at a low
// resolution); after the glyph pass, the analysis of rows, paragraphs and
// tables runs on the page's tokens with both spreadsheet flags. Every
// failure must be a clean error of the engine or the PDF library; damaged
// operators are recorded and skipped, so a page that opens must draw to its
// end.

#include "tests/fuzz/FuzzTempDir.h"

#include "converter/Initialize.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Page.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/StringBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Corvanta;

namespace {

void Start()
{
    const std::string folder = FuzzTest::TempDir("vud-draw-fuzz");
    if (folder.empty() ||
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, folder, nullptr, DOD::DAL::CS_GRAY_GAMMA_2_2, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true)
            .Failed() ||
        VUD::Initialize({}, std::wstring(folder.begin(), folder.end()), nullptr).Failed()) {
        std::fprintf(stderr, "cannot start the engine\n");
        std::abort();
    }
}

// The page's tokens through the analysis and both reading orders, as the
// writers take them; each step may refuse cleanly.
void ReadingOrders(VUD::Document& doc, VUD::PageNumber n)
{
    const VUD::Page::Ptr page = doc.GetPage(n);
    if (!page->PageTokenizer)
        return;
    VUD::Tokenizer& tokenizer = *page->PageTokenizer;
    doc.MarkAllSelectedTokens(n);
    for (const bool wordProcessor : {false, true}) {
        try {
            tokenizer.CalculateConversion(false, false);
            if (wordProcessor)
                tokenizer.CalculateTokenPositionsNew(0, page, true);
            else
                tokenizer.CalculateTokenPositions(nullptr, true);
        } catch (const VUD::Error&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Start(), true);
    (void)started;
    // The buffer reads this string in place: it outlives the document.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<VUD::PDF::Document> doc;
    try {
        auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::StringBuffer>(bytes), nullptr,
                                                            DOD::DAL::DocumentOptions());
        VUD::Options options;
        options.SetBackgroundImageSPI(18);
        doc = std::make_unique<VUD::PDF::Document>(options, library, false, nullptr);
    } catch (const VUD::Error&) {
        return 0;
    } catch (const DOD::Error&) {
        return 0;
    }
    doc->SelectAllPages();
    auto* draw = dynamic_cast<VUD::PDF::Draw*>(doc->Drawer.get());
    if (!draw)
        std::abort();
    const std::size_t pages = std::min<std::size_t>(doc->Pages.size(), 8);
    for (std::size_t n = 1; n <= pages; ++n) {
        for (const bool background : {false, true}) {
            try {
                // The background pass runs as the writers run it, with lines
                // and shapes to output; the glyph pass is followed by the
                // recognition of ruled tables over the lines it recorded.
                doc->LinesToOutput = background;
                if (background) {
                    draw->DrawThePage(static_cast<VUD::PageNumber>(n), VUD::Draw::BackgroundImage, true, true, false,
                                      VUD::Options::FormConversionNothing, nullptr);
                } else {
                    draw->DrawThePage(static_cast<VUD::PageNumber>(n), VUD::Draw::TokensWithGaps, false, true, false,
                                      VUD::Options::FormConversionNothing, nullptr);
                    doc->GetPDFPage(static_cast<VUD::PageNumber>(n))->RecognizeVgrTables();
                    // The analysis of rows, paragraphs and tables on the
                    // page's tokens, as the writers run it.
                    doc->MarkAllSelectedTokens(static_cast<VUD::PageNumber>(n));
                    if (const auto tokenizer = doc->GetPage(static_cast<VUD::PageNumber>(n))->PageTokenizer) {
                        tokenizer->CalculateConversion(false, false);
                        tokenizer->CalculateConversion(true, true);
                    }
                    ReadingOrders(*doc, static_cast<VUD::PageNumber>(n));
                }
            } catch (const VUD::Error&) {
            } catch (const DOD::Error&) {
            }
        }
    }
    return 0;
}
