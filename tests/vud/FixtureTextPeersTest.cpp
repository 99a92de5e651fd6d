// The text conversion of every PDF fixture under tests/data against
// pdftotext (without -layout), page by page: the word-sequence similarity of
// the two, words normalised alike, is at least 0.95. Pages whose text
// pdftotext reads but no conversion can (text without a Unicode map, text
// outside the crop box, invisible text) are listed below with the reason,
// and so are files that pdftotext cannot read at all. A conversion that
// fails on a file pdftotext reads fails the test.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;

// Pages exempt from the comparison: file (below tests/data), page, why.
struct Exempt {
    const char* file;
    int page;
    const char* reason;
};
const Exempt kExempt[] = {
    // Poppler makes up a look for a Line annotation without an appearance
    // and draws its caption ("line"); neither the application nor the
    // conversion draws a Line's caption. (The FreeText there, also without
    // an appearance, shows its text in both, and converts.) Appearances the
    // file holds convert as the page's content, and so do the values of
    // text and choice fields and the captions of push buttons that readers
    // draw.
    {"fuzz/typed_dictionaries/annotations.pdf", 1, "the caption of a Line annotation without an appearance"},
    // Poppler draws the first line only of a button's caption of two lines
    // ("Kid" of "Kid\nline"); the conversion draws both lines, as mutool
    // does. The caption that is one lone surrogate draws nothing in both.
    {"fuzz/form_fields/push-buttons.pdf", 1, "a caption of two lines"},
    // A text field whose parent chain loops shows its value in poppler, and
    // the conversion reads no field of a chain that loops; poppler draws no
    // list box whose options hold a number, the conversion shows its other
    // options.
    {"fuzz/form_fields/damaged-fields.pdf", 1, "a field of a looping chain, a list box of a damaged option"},
    // The only text lies outside the clip path, which pdftotext ignores.
    {"fuzz/vud_draw/mixed.pdf", 1, "text outside the clip"},
    // Page 1 shows its one character before any Tf: pdftotext and mutool
    // drop it, the conversion reads it in its fallback font. Page 3's
    // "Hi" lies below the crop box (text at 0 0, the box from 10 20).
    {"fuzz/pdf_source/hostile-tree.pdf", 1, "text shown before any font is set"},
    {"fuzz/pdf_source/hostile-tree.pdf", 3, "text outside the crop box"},
};

std::vector<std::string> Fixtures()
{
    std::vector<std::string> out;
    const std::filesystem::path root(CORVANTA_TEST_DATA);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".pdf")
            out.push_back(std::filesystem::relative(it->path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

const char* ExemptReason(const std::string& file, int page)
{
    for (const Exempt& e : kExempt)
        if (file == e.file && (e.page == 0 || e.page == page))
            return e.reason;
    return nullptr;
}

int PageCount(const std::string& path)
{
    const TestTools::Result r = TestTools::Run({"pdfinfo", path});
    if (r.status != 0)
        return -1;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        int n = 0;
        if (std::sscanf(line.c_str(), "Pages: %d", &n) == 1)
            return n;
    }
    return -1;
}

class FixtureTextPeers : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureTextPeers, EachPageReadsAsPdftotextReadsIt)
{
    if (!TestTools::HaveProgram("pdftotext") || !TestTools::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "poppler-utils missing";
    const std::string file = GetParam();
    const std::string path = std::string(CORVANTA_TEST_DATA) + "/" + file;
    const int pages = PageCount(path);
    const TestTools::Result whole = TestTools::Run({"pdftotext", "-q", path, "-"});
    if (pages <= 0 || whole.status != 0)
        GTEST_SKIP() << "pdftotext cannot read " << file;
    ScratchDir dir;
    // The first pages only: the comparison is about reading, not length.
    for (int page = 1; page <= std::min(pages, 6); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string n = std::to_string(page);
        const auto expected = NormalisedWordsOf(
            TestTools::Run({"pdftotext", "-q", "-f", n, "-l", n, path, "-"}, TestTools::ErrorOutput::Passed).output);
        const std::string out = dir / ("page" + n + ".txt");
        const TestTools::Result ours =
            TestTools::Run({VUDCONVERT_PATH, "-p", n + "-" + n, "txt", path, out}, TestTools::ErrorOutput::Passed);
        if (const char* reason = ExemptReason(file, page)) {
            std::printf("%s page %d not compared: %s\n", file.c_str(), page, reason);
            continue;
        }
        // A page past the last one the page tree walk finds (a loop
        // dropped) has no text of ours: pdftotext must find none either.
        const bool past = ours.status == 1 && ours.output == "ERR_NO_SELECTION\n";
        ASSERT_TRUE(ours.status == 0 || past) << ours.output;
        const auto words = past ? Corvanta::TestSupport::Words() : NormalisedWordsOf(ReadFile(out));
        EXPECT_GE(Similarity(words, expected), 0.95)
            << "ours: " << words.size() << " words, pdftotext: " << expected.size();
    }
}

INSTANTIATE_TEST_SUITE_P(TestData, FixtureTextPeers, ::testing::ValuesIn(Fixtures()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
