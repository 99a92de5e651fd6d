// Pages of real-world kinds whose text other readers read, converted to
// plain text, XLSX, ODS, ODT, ODP, DXF, DOCX, HTML and PPTX and read back by
// each format's own reader, against pdftotext's words (word-sequence
// similarity of at least 0.95). TextLayerFixtures.py writes them: a
// scanner's searchable page with its recognised words in fill mode (and in
// render mode 3) under a picture of the whole page and a visible footer of
// its own over it; an OCR layer of words each placed by its own Td without
// blanks; the same with its letters set apart by character spacing (in
// view in a simple font, and in render mode 3 under the page's picture in a
// CID font), whose word gaps are a word space wider than the letter
// spacing; the scan's picture drawn in strips edge to edge (words in fill
// mode and in render mode 3 under them are the page's text), and two
// pictures of half the page apart from each other (words under them stay
// hidden); Arabic in a CID TrueType font (Amiri, written by the script,
// and DejaVu Sans as LibreOffice prints a document and cairo rewrites its
// PDF); lines set at -9 Tf on a page turned 180 degrees. Words under a
// picture of part of the page stay hidden.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using FormatTextReaders::Format;
using FormatTextReaders::Shown;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/TextLayerFixtures.py";

// `words` without the directional embedding marks (U+202A to U+202E)
// pdftotext puts around a right-to-left line.
std::vector<std::string> WithoutEmbeddings(std::vector<std::string> words)
{
    for (std::string& w : words)
        for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
            for (std::size_t at; (at = w.find(mark)) != std::string::npos;)
                w.erase(at, 3);
    words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
    return words;
}

// The UTF-8 word `w` with its characters in the other order.
std::string Reversed(const std::string& w)
{
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < w.size();) {
        std::size_t n = 1;
        while (i + n < w.size() && (static_cast<unsigned char>(w[i + n]) & 0xC0) == 0x80)
            ++n;
        chars.push_back(w.substr(i, n));
        i += n;
    }
    std::string out;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        out += *it;
    return out;
}

// The words of the fixtures' text layer, as pdftotext reads them.
const std::vector<std::string> kLayerWords = {"Lorem",      "ipsum",    "dolor", "sit",    "amet",   "consetetur",
                                              "sadipscing", "elitr",    "sed",   "diam",   "nonumy", "eirmod",
                                              "tempor",     "invidunt", "ut",    "labore", "et",     "dolore",
                                              "magna",      "aliquyam", "erat",  "sed",    "diam",   "voluptua"};

TEST(TextLayersPeers, EachFormatHoldsTheWordsPdftotextReads)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Format> formats = FormatTextReaders::TextFlowFormats(
        {"txt", "docx", "odt", "ods", "xlsx", "html", "pptx", "odp"}, {FormatTextReaders::kDxf});
    struct Case {
        const char* kind;
        // Words pdftotext reads that the page does not show (covered by a
        // picture of part of the page): none of them converts.
        std::vector<std::string> covered;
        // The drawing places the glyphs left to right as they stand: a
        // right-to-left line's words read back to front there.
        bool rightToLeft = false;
    } cases[] = {
        {"scan-fill", {}},
        {"scan-invisible", {}},
        {"scan-partly",
         {"sadipscing", "elitr", "sed", "diam", "nonumy", "eirmod", "tempor", "invidunt", "ut", "labore", "et",
          "dolore"}},
        {"scan-strips", {}},
        {"scan-strips-invisible", {}},
        {"scan-apart", kLayerWords},
        {"ocr", {}},
        {"ocr-spaced", {}},
        {"scan-spaced", {}},
        {"arabic", {}, true},
        {"arabic-document", {}, true},
        {"negative", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ScratchDir dir;
        const std::string pdf = dir / (std::string(c.kind) + ".pdf");
        if (std::string(c.kind) == "arabic-document") {
            if (!TestTools::HaveProgram("pdftocairo") || !TestTools::HaveProgram("pdffonts")) {
                ADD_FAILURE() << "pdftocairo and pdffonts (poppler-utils) are needed";
                continue;
            }
            const TestTools::Result made =
                TestTools::Run({"/usr/bin/python3", kScript, c.kind, dir / "arabic-document.fodt"});
            ASSERT_EQ(made.status, 0) << made.output;
            const TestTools::Result printed = TestTools::Soffice(
                dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo", dir / "arabic-document.fodt"});
            ASSERT_SOFFICE_RAN(printed, dir / "profile");
            const TestTools::Result cairo = TestTools::Run({"pdftocairo", "-pdf", dir / "lo/arabic-document.pdf", pdf});
            ASSERT_EQ(cairo.status, 0) << cairo.output;
            // The words are in a CID TrueType font, as the case says.
            const TestTools::Result fonts = TestTools::Run({"pdffonts", pdf});
            ASSERT_NE(fonts.output.find("CID TrueType"), std::string::npos) << fonts.output;
        } else {
            const TestTools::Result made = TestTools::Run({"/usr/bin/python3", kScript, c.kind, pdf});
            ASSERT_EQ(made.status, 0) << made.output;
        }
        std::vector<std::string> peer = WithoutEmbeddings(NormalisedWordsOf(FormatTextReaders::PeerText(pdf)));
        ASSERT_GE(peer.size(), 18u) << Shown(peer);
        // What the page shows: pdftotext's words less the covered lines.
        if (!c.covered.empty()) {
            const auto first = std::search(peer.begin(), peer.end(), c.covered.begin(), c.covered.end());
            ASSERT_NE(first, peer.end()) << Shown(peer);
            peer.erase(first, first + static_cast<std::ptrdiff_t>(c.covered.size()));
        }
        FormatTextReaders::CheckEachFormat(pdf, dir, formats, [&](const Format& f, const std::vector<std::string>& w) {
            std::vector<std::string> words = WithoutEmbeddings(NormalisedWordsOf(Shown(w)));
            std::vector<std::string> expected = peer;
            if (c.rightToLeft && std::string(f.name) == "dxf") {
                for (std::string& word : words)
                    word = Reversed(word);
                std::sort(words.begin(), words.end());
                std::sort(expected.begin(), expected.end());
            }
            EXPECT_GE(Similarity(words, expected), 0.95) << "expected: " << Shown(expected);
            for (const char* hidden : {"sadipscing", "invidunt"}) {
                if (!c.covered.empty()) {
                    EXPECT_EQ(std::count(words.begin(), words.end(), std::string(hidden)), 0) << hidden;
                }
            }
        });
    }
}

} // namespace
