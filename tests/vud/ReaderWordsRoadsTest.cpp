// The words a reader sees on pages of real-world kinds convert in every
// text format, through the engine (vudconvert) and through the
// application's road (kwbconvert: document factory, conversion document,
// conversion thread), against pdftotext's words (word-sequence similarity
// of at least 0.95), and both roads give the same words. The fixtures are
// written by tests/vud/TextLayerFixtures.py: a scan whose picture is drawn
// first and its recognised words in render mode 3 over it, with a visible
// footer; the same with the words drawn before the picture; an OCR page of
// words each at its own text matrix without blanks, in a font without
// glyphs stretched by Tz, with a footer; three lines under highlight
// annotations whose appearances fill boxes under Multiply; three lines
// under boxes the content fills under Multiply, Darken and [/Screen];
// words each shown with its own trailing blank at its own text matrix, the
// next word's run starting inside the blank's box, at -9 Tf on a page
// turned 180 degrees and at 9 Tf upright; Arabic in a CID TrueType font.
// The programs run in a UTF-8 locale, as a user's session does (the
// application takes it at start; the engine's letter rules must not). The
// application offers no XML document: XML goes through the engine only.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using FormatTextReaders::Format;
using FormatTextReaders::Shown;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/TextLayerFixtures.py";

// `words` without the directional marks pdftotext puts around a
// right-to-left line (U+202A to U+202E).
std::vector<std::string> WithoutEmbeddings(std::vector<std::string> words)
{
    for (std::string& w : words)
        for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
            for (std::size_t at; (at = w.find(mark)) != std::string::npos;)
                w.erase(at, 3);
    words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
    return words;
}

TEST(ReaderWords, EveryFormatOfBothRoadsHoldsPdftotextsWords)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "docx", "odt", "xlsx", "xml", "html"}, {FormatTextReaders::kDxf}),
        "xml", "xml-blocks");
    struct Case {
        const char* kind;
        // The words are set left to right as the glyphs stand: the drawing
        // (which keeps the content's order) reads a right-to-left line's
        // words back to front, and it is compared as a set of words.
        bool rightToLeft = false;
    } cases[] = {
        {"scan-over"}, {"scan-invisible"}, {"ocr-words"},  {"highlight"},
        {"blend"},     {"negative-words"}, {"blank-runs"}, {"arabic", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ScratchDir dir;
        const std::string pdf = dir / (std::string(c.kind) + ".pdf");
        const TestTools::Result made = TestTools::Run({"/usr/bin/python3", kScript, c.kind, pdf});
        ASSERT_EQ(made.status, 0) << made.output;
        const std::vector<std::string> peer = WithoutEmbeddings(NormalisedWordsOf(FormatTextReaders::PeerText(pdf)));
        ASSERT_GE(peer.size(), 18u) << Shown(peer);
        const auto comparable = [&](const Format& f, std::vector<std::string> words) {
            words = WithoutEmbeddings(NormalisedWordsOf(Shown(words)));
            if (c.rightToLeft && std::string(f.name) == "dxf") {
                for (std::string& w : words) {
                    // The word's characters in the other order.
                    std::vector<std::string> chars;
                    for (std::size_t i = 0; i < w.size();) {
                        std::size_t n = 1;
                        while (i + n < w.size() && (static_cast<unsigned char>(w[i + n]) & 0xC0) == 0x80)
                            ++n;
                        chars.insert(chars.begin(), w.substr(i, n));
                        i += n;
                    }
                    w.clear();
                    for (const std::string& ch : chars)
                        w += ch;
                }
                std::sort(words.begin(), words.end());
            }
            return words;
        };
        const auto expectedFor = [&](const Format& f) {
            std::vector<std::string> expected = peer;
            if (c.rightToLeft && std::string(f.name) == "dxf")
                std::sort(expected.begin(), expected.end());
            return expected;
        };
        // The engine's road, every format.
        const std::vector<std::vector<std::string>> engine =
            FormatTextReaders::ConvertAndReadBy(VUDCONVERT_PATH, pdf, dir, formats);
        ASSERT_EQ(engine.size(), formats.size());
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(std::string("engine ") + formats[i].name + ": " + Shown(engine[i]));
            EXPECT_GE(Similarity(comparable(formats[i], engine[i]), expectedFor(formats[i])), 0.95)
                << "expected: " << Shown(peer);
        }
        // The application's road, every format it offers, in a folder of
        // its own.
        std::vector<Format> offered;
        std::vector<std::vector<std::string>> engineOffered;
        for (std::size_t i = 0; i < formats.size(); ++i)
            if (std::string(formats[i].name) != "xml") {
                offered.push_back(formats[i]);
                engineOffered.push_back(engine[i]);
            }
        ScratchDir appDir;
        const std::vector<std::vector<std::string>> app =
            FormatTextReaders::ConvertAndReadBy(FormatTextReaders::KwbConvertPath(), pdf, appDir, offered);
        ASSERT_EQ(app.size(), offered.size());
        for (std::size_t i = 0; i < offered.size(); ++i) {
            SCOPED_TRACE(std::string("application ") + offered[i].name + ": " + Shown(app[i]));
            EXPECT_GE(Similarity(comparable(offered[i], app[i]), expectedFor(offered[i])), 0.95)
                << "expected: " << Shown(peer);
            EXPECT_EQ(Shown(app[i]), Shown(engineOffered[i])) << "the engine's road and the application's differ";
        }
    }
}

} // namespace
