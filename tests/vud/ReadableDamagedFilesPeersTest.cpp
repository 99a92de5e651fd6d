// Files every other reader opens, though an object or a structure in them
// is odd or damaged, and files whose encryption takes crypt filters in the
// forms other writers use: each opens, gives the page count qpdf gives
// (pdfinfo where qpdf cannot read the file), renders every page with
// dodrender at its box's size, and converts to text with the words
// pdftotext reads.

#include "support/CryptFilterFixtures.h"
#include "support/DamagedObjectFixtures.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace TS = Corvanta::TestSupport;

// qpdf's page count, or pdfinfo's when qpdf cannot read the file.
unsigned PeerPageCount(const std::string& pdf, const std::string& password)
{
    std::vector<std::string> args = {"qpdf", "--show-npages"};
    if (!password.empty())
        args.push_back("--password=" + password);
    args.push_back(pdf);
    const TestTools::Result q = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    if ((q.status == 0 || q.status == 3) && !q.output.empty())
        return static_cast<unsigned>(std::stoul(q.output));
    args = {"pdfinfo"};
    if (!password.empty())
        args.insert(args.end(), {"-upw", password});
    args.push_back(pdf);
    std::smatch m;
    const std::string info = TestTools::Run(args, TestTools::ErrorOutput::Passed).output;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoul(m[1]) : 0u;
}

std::string PdftotextWords(const std::string& pdf, const std::string& password)
{
    std::vector<std::string> args = {"pdftotext"};
    if (!password.empty())
        args.insert(args.end(), {"-upw", password});
    args.insert(args.end(), {pdf, "-"});
    return TestTools::Run(args, TestTools::ErrorOutput::Passed).output;
}

// The width and height of a PNG file, 0 x 0 when it is none.
std::pair<unsigned, unsigned> PngSize(const std::string& path)
{
    const std::string png = TS::ReadFile(path);
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0)
        return {0, 0};
    const auto be = [&](std::size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    return {be(16), be(20)};
}

// Renders every page at 72 dpi; the size of each page's image in order.
std::vector<std::pair<unsigned, unsigned>> Rendered(const std::string& pdf, const std::string& root,
                                                    const std::string& password, std::string& log)
{
    std::vector<std::string> args = {DODRENDER_PATH, "-r", "72"};
    if (!password.empty())
        args.insert(args.end(), {"-upw", password});
    args.insert(args.end(), {pdf, root});
    const TestTools::Result r = TestTools::Run(args);
    log = r.output;
    std::vector<std::pair<unsigned, unsigned>> sizes;
    if (r.status != 0)
        return sizes;
    for (int page = 1;; ++page) {
        std::string path = root + "-" + std::to_string(page) + ".png";
        if (!TS::Exists(path))
            path = root + "-0" + std::to_string(page) + ".png";
        if (!TS::Exists(path))
            break;
        sizes.push_back(PngSize(path));
    }
    return sizes;
}

// The width and length of each page as the conversion measures it (vuddump's
// page records); empty with `log` set when the file does not open.
std::vector<std::pair<unsigned, unsigned>> ConvertedPageSizes(const std::string& pdf, std::string& log)
{
    const TestTools::Result r = TestTools::Run({VUDDUMP_PATH, pdf}, TestTools::ErrorOutput::Passed);
    log = r.output;
    std::vector<std::pair<unsigned, unsigned>> sizes;
    if (r.status != 0)
        return sizes;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        unsigned number = 0, width = 0, length = 0;
        if (fields >> kind >> number >> width >> length && kind == "page")
            sizes.emplace_back(width, length);
    }
    return sizes;
}

// The words vudconvert's text conversion gives; "" with `log` set when it fails.
std::string ConvertedWords(const std::string& pdf, const std::string& out, const std::string& password,
                           std::string& log)
{
    std::vector<std::string> args = {VUDCONVERT_PATH, "-f"};
    if (!password.empty())
        args.insert(args.end(), {"-P", password});
    args.insert(args.end(), {"txt", pdf, out});
    const TestTools::Result r = TestTools::Run(args);
    log = r.output;
    return r.status == 0 ? TS::ReadFile(out) : std::string();
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words)
        out += w + "\n";
    return out;
}

} // namespace

TEST(ReadableDamagedFilesPeers, EachOpensRendersAndConvertsItsReadablePages)
{
    if (const std::string missing = TestTools::MissingProgram({"qpdf", "pdfinfo", "pdftotext"}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    TS::ScratchDir dir;
    // The size each page renders at, where the fixture's boxes decide it.
    const std::vector<std::pair<unsigned, unsigned>> boxSizes = {{612, 792}, {612, 792}, {400, 500}, {300, 300}};
    for (const TS::DamagedObjectFixture& f : TS::DamagedObjectFixtures()) {
        SCOPED_TRACE(f.name);
        const std::string pdf = dir / (std::string(f.name) + ".pdf");
        TS::WriteFile(pdf, f.pdf);
        EXPECT_EQ(PeerPageCount(pdf, ""), f.pageWords.size());

        std::string log;
        const auto sizes = Rendered(pdf, dir / f.name, "", log);
        ASSERT_EQ(sizes.size(), f.pageWords.size()) << log;
        if (std::string(f.name) == "page-boxes") {
            EXPECT_EQ(sizes, boxSizes);
        }
        // The conversion counts and measures the pages as the renderer does.
        EXPECT_EQ(ConvertedPageSizes(pdf, log), sizes) << log;

        const std::string converted = ConvertedWords(pdf, dir / (std::string(f.name) + ".txt"), "", log);
        EXPECT_EQ(TS::NormalisedWordsOf(converted), TS::NormalisedWordsOf(Joined(f.pageWords))) << log;
        // pdftotext reads the same words, but on the page of no width: it
        // keeps that box and clips the page to it, where MuPDF, as here,
        // takes the box above.
        if (std::string(f.name) != "page-boxes") {
            EXPECT_EQ(TS::NormalisedWordsOf(PdftotextWords(pdf, "")), TS::NormalisedWordsOf(Joined(f.pageWords)));
        }
    }
}

TEST(ReadableDamagedFilesPeers, EncryptedWithCryptFiltersOpenRenderAndConvert)
{
    if (const std::string missing = TestTools::MissingProgram({"qpdf", "pdfinfo", "pdftotext"}); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    TS::ScratchDir dir;
    const std::string source = dir / "source.pdf";
    TS::WriteFile(source, TS::CryptFixtureSource());
    const TS::Words expected = TS::NormalisedWordsOf(PdftotextWords(source, ""));
    ASSERT_EQ(expected, TS::NormalisedWordsOf(Joined(TS::CryptFixturePageWords())));
    for (const TS::CryptRevision& revision : TS::CryptRevisions()) {
        SCOPED_TRACE(revision.name);
        const TS::QpdfEncryptedFile made(source, dir / (std::string(revision.name) + ".pdf"), revision);
        ASSERT_EQ(made.Error(), "");
        for (const TS::CryptFormInfo& form : TS::CryptForms()) {
            SCOPED_TRACE(form.name);
            const std::string name = std::string(revision.name) + "-" + form.name;
            const std::string pdf = dir / (name + ".pdf");
            TS::WriteFile(pdf, made.InForm(form.form));
            // qpdf reads the pages' words back (the fixture is sound).
            const std::string plain = dir / (name + "-plain.pdf");
            const TestTools::Result decrypted = TestTools::Run({"qpdf", "--password=user", "--decrypt", pdf, plain});
            ASSERT_EQ(decrypted.status, 0) << decrypted.output;
            EXPECT_EQ(TS::NormalisedWordsOf(PdftotextWords(plain, "")), expected);
            EXPECT_EQ(PeerPageCount(pdf, "user"), 2u);

            std::string log;
            EXPECT_EQ(Rendered(pdf, dir / name, "user", log).size(), 2u) << log;
            EXPECT_EQ(TS::NormalisedWordsOf(ConvertedWords(pdf, dir / (name + ".txt"), "user", log)), expected) << log;
        }
    }
}
