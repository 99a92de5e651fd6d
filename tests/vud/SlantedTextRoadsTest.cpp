// Words on tilted lines, on lines turned by a degree or two, and under
// pictures that let what lies under them show, convert word for word
// through the engine (vudconvert) and the application's road (kwbconvert).
// The fixtures are written by tests/vud/SlantFixtures.py, one case a page,
// every word of a page ending in that page's letter:
// - the text layer of a scan fed a little askew: each word at its own text
//   matrix, no blanks, its baseline a step of 3 to 15 per cent of the size
//   lower or higher than the word before's, in render mode 3 over the
//   page's picture or in view; judged against pdftotext's words, or
//   mutool's where its order is the lines' (a rising line read from its
//   start);
// - lines turned by half a degree to two degrees either way, in view and in
//   render mode 3 over the page's picture: every word stays text in every
//   writer;
// - a picture over four of five lines in view that masks itself (its own
//   soft mask, lets none or 39 per cent show; a colour-key mask; a JPEG
//   2000 opacity channel), or a picture or a fill under the graphics
//   state's soft mask or a constant alpha: the words stay; a plain opaque
//   picture still hides its lines.
// tests/data/layout/tilted-ocr-layer.pdf is a scanner's OCR layer of a page
// fed askew (a public test file of pdf.js): each word at its own text
// matrix in render mode 3, no blanks, on lines that fall by about a word's
// height over the page's width; pdftotext reads 145 words.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::Words;
using FormatTextReaders::Format;
using FormatTextReaders::Shown;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/SlantFixtures.py";

// Writes the fixture of `kind` into `dir`, a page for each case.
std::string MakeFixture(const ScratchDir& dir, const std::string& kind, const std::vector<std::string>& cases)
{
    const std::string pdf = dir / (kind + ".pdf");
    std::vector<std::string> args = {"/usr/bin/python3", kScript, kind, pdf};
    args.insert(args.end(), cases.begin(), cases.end());
    const TestTools::Result made = TestTools::Run(args);
    EXPECT_EQ(made.status, 0) << made.output;
    return pdf;
}

// The words of `words` that page `page` (from 0) holds: those ending in its
// letter.
Words OfPage(const Words& words, std::size_t page)
{
    const char letter = static_cast<char>('a' + page);
    Words out;
    for (const std::string& w : words)
        if (!w.empty() && w.back() == letter)
            out.push_back(w);
    return out;
}

// What pdftotext and mutool read on page `page` (from 0) of `pdf`.
Words PdftotextPage(const std::string& pdf, std::size_t page)
{
    const std::string n = std::to_string(page + 1);
    return NormalisedWordsOf(TestTools::Run({"pdftotext", "-f", n, "-l", n, pdf, "-"}).output);
}

Words MutoolPage(const std::string& pdf, std::size_t page)
{
    // Its warnings (that it has no colour management) come on lines of
    // their own.
    std::istringstream lines(
        TestTools::Run({"mutool", "draw", "-F", "txt", "-o", "-", pdf, std::to_string(page + 1)}).output);
    std::string text;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning:", 0) != 0)
            text += line + '\n';
    return NormalisedWordsOf(text);
}

// Whether `words` holds every word of `wanted` as often as it does.
bool HoldsAll(const Words& words, const Words& wanted, std::string& missing)
{
    std::map<std::string, int> count;
    for (const std::string& w : words)
        ++count[w];
    missing.clear();
    for (const std::string& w : wanted)
        if (--count[w] < 0)
            missing += w + ' ';
    return missing.empty();
}

// The formats the application offers among `formats` (it writes no XML
// document, and calls the RTF without frames "rtf-text").
std::vector<Format> Offered(const std::vector<Format>& formats)
{
    std::vector<Format> offered;
    for (Format f : formats) {
        const std::string name = f.name;
        if (name == "xml" || name == "xml2003" || name == "fixed-csv" || name == "txt-memory")
            continue;
        if (name == "rtf-simple")
            f.name = "rtf-text";
        offered.push_back(f);
    }
    return offered;
}

// Converts `pdf` to `formats` through the engine's road and to those the
// application offers through its road, and calls `check` with the road,
// the format and the words its reader gives, under a trace naming them.
void EachRoad(const std::string& pdf, const std::vector<Format>& formats,
              const std::function<void(const Format&, const Words&)>& check)
{
    const std::vector<Format> offered = Offered(formats);
    for (const bool engine : {true, false}) {
        const std::vector<Format>& these = engine ? formats : offered;
        ScratchDir dir;
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndReadBy(
            engine ? std::string(VUDCONVERT_PATH) : FormatTextReaders::KwbConvertPath(), pdf, dir, these);
        ASSERT_EQ(read.size(), these.size());
        for (std::size_t i = 0; i < these.size(); ++i) {
            SCOPED_TRACE(std::string(engine ? "engine " : "application ") + these[i].name);
            check(these[i], NormalisedWordsOf(Shown(read[i])));
        }
    }
}

bool Missing()
{
    return !FormatTextReaders::Missing().empty() || !TestTools::HaveProgram("mutool");
}

TEST(SlantedText, WordsOnTiltedLinesKeepTheirGapsInEveryFormat)
{
    if (Missing())
        GTEST_SKIP() << "a reader or mutool is not installed";
    std::vector<std::string> cases;
    for (const char* step : {"3", "8", "11", "15"})
        for (const char* way : {"down", "up"})
            for (const char* mode : {"scan", "visible"})
                cases.push_back(std::string(step) + " " + way + " " + mode);
    ScratchDir dir;
    const std::string pdf = MakeFixture(dir, "tilted", cases);
    std::vector<Words> pdftotext, mutool;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        pdftotext.push_back(PdftotextPage(pdf, k));
        mutool.push_back(MutoolPage(pdf, k));
        ASSERT_EQ(pdftotext.back().size(), 40u) << Shown(pdftotext.back());
    }
    const std::vector<Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "docx", "odt", "xlsx", "xml", "html"}, {FormatTextReaders::kDxf}),
        "xml", "xml-blocks");
    EachRoad(pdf, formats, [&](const Format&, const Words& words) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Words page = OfPage(words, k);
            SCOPED_TRACE(cases[k] + ": " + Shown(page));
            EXPECT_GE(std::max(Similarity(page, pdftotext[k]), Similarity(page, mutool[k])), 0.95)
                << "pdftotext: " << Shown(pdftotext[k]) << "\nmutool: " << Shown(mutool[k]);
        }
    });
}

TEST(SlantedText, ScannedTiltedPageGivesPdftotextsWordsInEveryFormat)
{
    if (Missing())
        GTEST_SKIP() << "a reader or mutool is not installed";
    const std::string pdf = std::string(CORVANTA_TEST_DATA) + "/layout/tilted-ocr-layer.pdf";
    const Words peer = NormalisedWordsOf(FormatTextReaders::PeerText(pdf));
    ASSERT_EQ(peer.size(), 145u) << Shown(peer);
    const std::vector<Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kDxf}), "xml", "xml-blocks");
    EachRoad(pdf, formats, [&](const Format&, const Words& words) {
        // pdftotext's words that the format holds, each as often as both do.
        std::map<std::string, int> count;
        for (const std::string& w : words)
            ++count[w];
        int held = 0;
        for (const std::string& w : peer)
            held += count[w]-- > 0;
        EXPECT_GE(held, 140) << Shown(words);
    });
}

TEST(SlantedText, LinesTurnedByADegreeOrTwoStayTextInEveryWriter)
{
    if (Missing())
        GTEST_SKIP() << "a reader or mutool is not installed";
    std::vector<std::string> cases;
    for (const char* angle : {"-2", "-1", "-0.5", "0.5", "1", "2"})
        for (const char* mode : {"scan", "visible"})
            cases.push_back(std::string(angle) + " " + mode);
    ScratchDir dir;
    const std::string pdf = MakeFixture(dir, "turned", cases);
    // mutool reads each turned line whole (pdftotext parts words where the
    // baseline steps across a pixel row).
    std::vector<Words> expected;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        expected.push_back(MutoolPage(pdf, k));
        ASSERT_EQ(expected.back().size(), 40u) << Shown(expected.back());
    }
    const std::vector<Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kDxf}), "xml", "xml-blocks");
    EachRoad(pdf, formats, [&](const Format&, const Words& words) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Words page = OfPage(words, k);
            std::string missing;
            EXPECT_TRUE(HoldsAll(page, expected[k], missing))
                << cases[k] << ": missing " << missing << "\nread: " << Shown(page);
        }
    });
}

TEST(SlantedText, TextUnderPicturesThatMaskThemselvesIsKept)
{
    if (Missing())
        GTEST_SKIP() << "a reader or mutool is not installed";
    const std::vector<std::string> cases = {"smask0", "smask39", "colourkey", "smaskindata",
                                            "gsmask", "gsfill",  "alphafill", "opaque"};
    ScratchDir dir;
    const std::string pdf = MakeFixture(dir, "masked", cases);
    std::vector<Words> peer;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        peer.push_back(PdftotextPage(pdf, k));
        ASSERT_EQ(peer.back().size(), 40u) << Shown(peer.back());
    }
    const std::vector<Format> formats = FormatTextReaders::TextFlowFormats({"txt", "docx", "html"});
    EachRoad(pdf, formats, [&](const Format&, const Words& words) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Words page = OfPage(words, k);
            std::string missing;
            if (cases[k] != "opaque") {
                EXPECT_TRUE(HoldsAll(page, peer[k], missing)) << cases[k] << ": missing " << missing;
                continue;
            }
            // The opaque picture hides the first four lines, the fifth
            // stays.
            const Words fifth(peer[k].end() - 8, peer[k].end());
            EXPECT_TRUE(HoldsAll(page, fifth, missing)) << "missing " << missing;
            EXPECT_EQ(page.size(), 8u) << Shown(page);
        }
    });
}

} // namespace
