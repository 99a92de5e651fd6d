// The text conversion of every PDF fixture under tests/data, and of every
// PDF the installed Debian packages ship under /usr/share, against pdftotext
// (without -layout), page by page: the word-sequence similarity of the two,
// words normalised alike, is at least 0.95. Pages whose text pdftotext reads
// but no conversion can (text without a Unicode map, text outside the crop
// box, invisible text) are listed below with the reason, and so are files
// that pdftotext cannot read at all. Pages where pdftotext reads a listing's
// columns one after the other are compared with mutool's text instead, which
// reads them row by row. A conversion that fails on a file pdftotext reads
// fails the test.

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

// Pages exempt from the comparison with pdftotext: file (below tests/data,
// or a full path), page, why, and the peer compared instead (none when the
// page is not compared).
struct Exempt {
    const char* file;
    int page;
    const char* reason;
    const char* peer = nullptr;
};
constexpr const char* kMutool = "mutool";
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
    // Listings of two or more columns set as rows (an option and what it
    // does, a hex dump's offset, bytes and characters): pdftotext gives each
    // column as a block of its own, mutool reads them row by row, as the
    // conversion does.
    {"/usr/share/doc/libtasn1-doc/libtasn1.pdf", 10, "pdftotext reads an option list column by column", kMutool},
    // An index of two columns, the second one short: pdftotext reads some
    // letter headings apart from their entries (the row's two letters
    // first, then the entries under each); mutool reads the index column
    // by column, each entry under its letter, as the conversion does.
    {"/usr/share/doc/libtasn1-doc/libtasn1.pdf", 35, "pdftotext reads letter headings apart from their entries",
     kMutool},
    {"/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf", 10, "pdftotext reads a hex dump column by column",
     kMutool},
    {"/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf", 11, "pdftotext reads a hex dump column by column",
     kMutool},
    {"/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf", 12, "pdftotext reads a hex dump column by column",
     kMutool},
    // The manual of fig2dev (dvips and Ghostscript): the tables of the file
    // format's fields (type, field, units and values) read row by row in
    // mutool and in the conversion, column after column in pdftotext. Page
    // 2 is a figure drawn with pieces of the line and arrow fonts, whose
    // reading order pdftotext and mutool do not share (their words agree
    // at 0.26): not compared.
    {"/usr/share/doc/fig2dev/manual.pdf", 2, "a figure drawn with line-font pieces, read differently by each reader"},
    {"/usr/share/doc/fig2dev/manual.pdf", 3, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 7, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 14, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 15, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 16, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 17, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 18, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 19, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 20, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 21, "pdftotext reads a table of fields column by column", kMutool},
    {"/usr/share/doc/fig2dev/manual.pdf", 22, "pdftotext reads a table of fields column by column", kMutool},
    // Page 41 of the bmpsize package's documentation (qpdf's copy of the
    // page): a listing in a monospaced font, its comments right of its
    // code, a macro's name set out in the margin before the code, and code
    // lines numbered in the margin. pdftotext reads the line numbers apart
    // from their lines; mutool reads the listing row by row, each comment
    // after its code, as the conversion does.
    {"layout/listing-comments-beside-code.pdf", 1, "pdftotext reads a listing's line numbers apart from its lines",
     kMutool},
    // Two statistical tables of the table-rows test, checked there row by
    // row against the tables their publishers give. The first is set in
    // shaded cells with dot leaders: pdftotext reads parts of it column by
    // column; mutool reads it row by row, as the conversion does, but parts
    // each dot leader and footnote mark from the word it follows (0.94).
    // The second is right to left (Hebrew labels at the right): pdftotext
    // reads its figures column by column and mutool writes its Hebrew in
    // visual order, so neither reads its words in the conversion's order.
    {"tables/district_health.pdf", 1, "a table of shaded cells with dot leaders that each reader splits otherwise"},
    {"tables/indictb1h_14.pdf", 1, "a right-to-left table that neither reader reads in logical order"},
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

const Exempt* ExemptionOf(const std::string& file, int page)
{
    for (const Exempt& e : kExempt)
        if (file == e.file && (e.page == 0 || e.page == page))
            return &e;
    return nullptr;
}

// The PDFs below /usr/share, sorted.
std::vector<std::string> SystemDocuments()
{
    std::vector<std::string> out;
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share", options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && it->path().extension() == ".pdf")
            out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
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

// Compares pages 1 to `last` of `path` (known in the table as `file`);
// false when pdftotext cannot read the file.
bool ComparePages(const std::string& file, const std::string& path, int last)
{
    const int pages = PageCount(path);
    const TestTools::Result whole = TestTools::Run({"pdftotext", "-q", path, "-"});
    if (pages <= 0 || whole.status != 0) {
        std::printf("%s not compared: pdftotext cannot read it\n", file.c_str());
        return false;
    }
    ScratchDir dir;
    for (int page = 1; page <= std::min(pages, last); ++page) {
        SCOPED_TRACE(file + " page " + std::to_string(page));
        const std::string n = std::to_string(page);
        const Exempt* exempt = ExemptionOf(file, page);
        if (exempt && !exempt->peer) {
            std::printf("%s page %d not compared: %s\n", file.c_str(), page, exempt->reason);
            continue;
        }
        std::string theirs;
        if (exempt) {
            if (!TestTools::HaveProgram(exempt->peer)) {
                std::printf("%s page %d not compared: %s, and %s is missing\n", file.c_str(), page, exempt->reason,
                            exempt->peer);
                continue;
            }
            const std::string peerOut = dir / ("peer" + n + ".txt");
            TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", peerOut, path, n});
            theirs = ReadFile(peerOut);
        } else {
            theirs = TestTools::Run({"pdftotext", "-q", "-f", n, "-l", n, path, "-"}, TestTools::ErrorOutput::Passed)
                         .output;
        }
        const auto expected = NormalisedWordsOf(theirs);
        const std::string out = dir / ("page" + n + ".txt");
        const TestTools::Result ours =
            TestTools::Run({VUDCONVERT_PATH, "-p", n + "-" + n, "txt", path, out}, TestTools::ErrorOutput::Passed);
        // A page past the last one the page tree walk finds (a loop
        // dropped) has no text of ours: pdftotext must find none either.
        const bool past = ours.status == 1 && ours.output == "ERR_NO_SELECTION\n";
        EXPECT_TRUE(ours.status == 0 || past) << ours.output;
        if (ours.status != 0 && !past)
            continue;
        const auto words = past ? Corvanta::TestSupport::Words() : NormalisedWordsOf(ReadFile(out));
        EXPECT_GE(Similarity(words, expected), 0.95)
            << "ours: " << words.size() << " words, " << (exempt ? exempt->peer : "pdftotext") << ": "
            << expected.size();
    }
    return true;
}

bool HavePoppler()
{
    return TestTools::HaveProgram("pdftotext") && TestTools::HaveProgram("pdfinfo");
}

class FixtureTextPeers : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureTextPeers, EachPageReadsAsPdftotextReadsIt)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    const std::string file = GetParam();
    // The first pages only: the comparison is about reading, not length.
    if (!ComparePages(file, std::string(CORVANTA_TEST_DATA) + "/" + file, 6))
        GTEST_SKIP() << "pdftotext cannot read " << file;
}

// Every page of the documents that the packages scripts/setup installs ship
// (manuals made by DocBook and Texinfo tool chains, CUPS's banners and
// forms).
TEST(FixtureTextPeersSystem, EachPageOfTheInstalledDocumentsReadsAsPdftotextReadsIt)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    const std::vector<std::string> documents = SystemDocuments();
    if (documents.empty())
        GTEST_SKIP() << "no PDF below /usr/share";
    for (const std::string& path : documents)
        ComparePages(path, path, 1 << 20);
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
