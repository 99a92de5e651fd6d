// The page tree and page handle over real files: Ghostscript's files of the
// text, image and page-level programs, as written and rewritten by qpdf
// (object streams, AES), and the PDF files the machine holds. The page count
// equals qpdf --show-npages, and every page's five boxes and rotation equal
// what pdfinfo -box prints. Skipped when gs, qpdf or pdfinfo is missing.

#include "DALCoreTestSupport.h"
#include "ImageFiltersProgram.h"
#include "MachinePdfs.h"
#include "PagesProgram.h"
#include "TextCorpusProgram.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "support/Ghostscript.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// What pdfinfo reports for one page: PdfInfo fills it and Compare reads it. The five rows run
// media, crop, bleed, trim, art, and each row holds x1, y1, x2, y2; the names in PdfInfo and the
// getter calls in Compare must keep that order.
struct Boxes {
    double box[5][4] = {};
    int rotation = 0;
};

class DALPagesRealFiles : public DALCoreTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so with a program lacking neither the base set-up nor the
        // test body runs.
        for (const char* program : {"gs", "qpdf", "pdfinfo"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        DALCoreTest::SetUp();
    }

    // The name is appended without a separator, so the temp path has to end in one.
    std::string Path(const std::string& name) const { return m_temp.Path() + name; }

    // What pdfinfo prints for every page; false when it fails.
    static bool PdfInfo(const std::string& path, const std::string& password, std::uint32_t pages,
                        std::vector<Boxes>& result)
    {
        const TestTools::Result r =
            TestTools::Run({"pdfinfo", "-box", "-upw", password, "-f", "1", "-l", std::to_string(pages), path},
                           TestTools::ErrorOutput::Passed);
        if (!r.started || r.status != 0)
            return false;
        result.assign(pages, Boxes());
        static const char* const kNames[5] = {"MediaBox:", "CropBox:", "BleedBox:", "TrimBox:", "ArtBox:"};
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);) {
            unsigned n = 0;
            char what[32] = {};
            // Keeps lines such as "Page    1 MediaBox: 0.00 0.00 612.00 792.00". A summary line
            // such as "Pages: 3" fails at the number and is passed over, and the range check
            // guards the index n - 1. The width 31 leaves room in `what` for the closing null.
            if (std::sscanf(line.c_str(), "Page %u %31s", &n, what) != 2 || n == 0 || n > pages)
                continue;
            const std::string key = what;
            // The values start after the key: "Page    1 rot:   90" leaves "   90", whose leading
            // blanks stoi skips.
            const std::string rest = line.substr(line.find(key) + key.size());
            if (key == "rot:")
                result[n - 1].rotation = std::stoi(rest);
            for (int b = 0; b < 5; ++b)
                if (key == kNames[b]) {
                    double* v = result[n - 1].box[b];
                    std::sscanf(rest.c_str(), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]);
                }
        }
        return true;
    }

    // Fatal assertions here end only this call, so a caller's loop goes on to its next file. An
    // empty password opens the document without a security handler.
    void Compare(const std::string& path, const std::string& password)
    {
        SCOPED_TRACE(path);
        const TestTools::Result npages =
            TestTools::Run({"qpdf", "--password=" + password, "--show-npages", path}, TestTools::ErrorOutput::Passed);
        // qpdf exits with 3 when it read the file but had warnings, so its count still serves.
        if (!npages.started || (npages.status != 0 && npages.status != 3))
            return; // qpdf cannot read it: nothing to compare with
        const std::uint32_t expected = static_cast<std::uint32_t>(std::stoul(npages.output));
        const std::string bytes = Corvanta::TestSupport::ReadFile(path);
        COS::SecurityHandler::Ptr handler;
        if (!password.empty())
            handler = std::make_shared<COS::StandardSecurityHandler>(password.c_str());
        try {
            DAL::Document doc(Over(NewFile(bytes)), handler, DAL::DocumentOptions{0, false});
            // Has to be fatal: `info` is sized by the expected count and indexed below by the
            // document's own pages.
            ASSERT_EQ(doc.GetPageCount(), expected);
            std::vector<Boxes> info;
            // Without pdfinfo's figures the page count is all that gets compared.
            if (!PdfInfo(path, password, expected, info))
                return;
            std::uint32_t n = 0;
            for (const DAL::Page::Ptr& page : doc.GetPages()) {
                SCOPED_TRACE(n + 1);
                EXPECT_EQ(page->GetPageNo(), n + 1);
                // Same order as the rows of Boxes, since both are indexed by b.
                DAL::RectangleDoubles mine[5];
                page->GetMediaBox(mine[0]);
                page->GetCropBox(mine[1]);
                page->GetBleedBox(mine[2]);
                page->GetTrimBox(mine[3]);
                page->GetArtBox(mine[4]);
                for (int b = 0; b < 5; ++b) {
                    const double* theirs = info[n].box[b];
                    // pdfinfo prints two decimals, so a correct value may be off by up to 0.005:
                    // 595.276 is printed as 595.28, a difference of 0.004.
                    EXPECT_NEAR(mine[b].x1, theirs[0], 0.006) << b;
                    EXPECT_NEAR(mine[b].y1, theirs[1], 0.006) << b;
                    EXPECT_NEAR(mine[b].x2, theirs[2], 0.006) << b;
                    EXPECT_NEAR(mine[b].y2, theirs[3], 0.006) << b;
                }
                EXPECT_EQ(page->GetRotation(), info[n].rotation);
                ++n;
            }
        } catch (const Error& e) {
            FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
        }
    }
};

TEST_F(DALPagesRealFiles, GhostscriptFilesAsWrittenAndRewritten)
{
    const char* programs[] = {kTextProgram, kImageFiltersProgram, PagesProgram()};
    int k = 0;
    // Each program gives three files to compare: for k = 0, p0.pdf as Ghostscript wrote it, s0.pdf
    // with object streams and a0.pdf encrypted with AES. Both rewrites start from p0.pdf.
    for (const char* program : programs) {
        const std::string ps = Path("p" + std::to_string(k) + ".ps");
        const std::string made = Path("p" + std::to_string(k) + ".pdf");
        WriteFile(ps, program);
        const TestTools::Result r = TestTools::PdfFromPostScript(ps, made);
        ASSERT_EQ(r.status, 0) << r.output;
        Compare(made, "");
        const std::string streams = Path("s" + std::to_string(k) + ".pdf");
        ASSERT_EQ(TestTools::Run({"qpdf", "--object-streams=generate", made, streams}).status, 0);
        Compare(streams, "");
        const std::string aes = Path("a" + std::to_string(k) + ".pdf");
        // The "--" ends the encryption options; the file names follow it. Compare then opens the
        // result with the user password, not the owner's.
        ASSERT_EQ(TestTools::Run({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--", made, aes}).status,
                  0);
        Compare(aes, "user");
        ++k;
    }
}

TEST_F(DALPagesRealFiles, MachineFiles)
{
    for (const std::string& path : MachinePdfs())
        if (!path.empty())
            Compare(path, "");
}

// A made file of 10,000 pages in a balanced tree (nodes of 10 kids) with a
// "Count" gone wrong at the root and in one inner node.
TEST_F(DALPagesRealFiles, TenThousandPagesWithWrongCounts)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Stream(3, "", "");
    // Objects: 2 the root; 10 nodes of 10 nodes of 10 nodes of 10 pages.
    int next = 4;
    std::vector<int> pageObjects;
    // Writes the node `self` after everything below it and returns its true page count. Levels 0
    // to 3 are nodes and the kids of level 3 are pages, so 10 * 10 * 10 * 10 = 10,000 pages. It is
    // a std::function because it calls itself.
    std::function<int(int, int, int)> node = [&](int self, int parent, int level) {
        std::vector<int> kids;
        int count = 0;
        for (int i = 0; i < 10; ++i) {
            // Numbers are handed out depth first: the root's first kid is 4, its first kid 5, then
            // 6, whose pages are 7 to 16. So pageObjects ends up in page order.
            const int kid = next++;
            kids.push_back(kid);
            if (level == 3) {
                b.Object(kid, "<< /Type /Page /Parent " + std::to_string(self) + " 0 R /MediaBox [0 0 " +
                                  std::to_string(200 + (kid % 7)) + " 300] /Contents 3 0 R >>");
                pageObjects.push_back(kid);
                ++count;
            } else {
                count += node(kid, self, level + 1);
            }
        }
        std::string list;
        for (int kid : kids)
            list += std::to_string(kid) + " 0 R ";
        // The root says 7 instead of 10,000, and node 5, two levels down, says 3 instead of 100.
        // The true count is what gets returned, so the nodes between and around them stay right.
        const int stored = self == 2 ? 7 : (self == 5 ? 3 : count);
        // The root is called with parent 0 and gets no "Parent" entry.
        b.Object(self, "<< /Type /Pages " + (parent ? "/Parent " + std::to_string(parent) + " 0 R " : std::string()) +
                           "/Kids [" + list + "] /Count " + std::to_string(stored) + " >>");
        return count;
    };
    node(2, 0, 0);
    // `next` is one past the highest number used, which is what "Size" has to be.
    b.ClassicXRef("/Size " + std::to_string(next) + " /Root 1 0 R");
    const std::string path = Path("big.pdf");
    WriteFile(path, b.data);
    // qpdf --show-npages repeats the root's "Count"; its page list walks.
    const TestTools::Result npages = TestTools::Run({"qpdf", "--show-npages", path});
    EXPECT_EQ(npages.output, "7\n");
    const TestTools::Result list = TestTools::Run({"qpdf", "--show-pages", path}, TestTools::ErrorOutput::Passed);
    std::size_t listed = 0;
    // Stepping `at` on by one keeps the search from finding the same match again.
    for (std::size_t at = 0; (at = list.output.find("\npage ", at)) != std::string::npos; ++at)
        ++listed;
    // The search needs a line break before "page ", so a first line that starts with it is added
    // here.
    EXPECT_EQ(listed + (list.output.compare(0, 5, "page ") == 0), 10000u);
    DAL::Document doc(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{0, false});
    ASSERT_EQ(doc.GetPageCount(), 10000u);
    // Samples eleven pages, 1, 998, 1995 and so on to 9971, spread over the whole tree.
    for (std::uint32_t n = 1; n <= 10000; n += 997) {
        DAL::Page::Ptr page = doc.GetPage(n);
        EXPECT_EQ(page->GetPageNo(), n);
        EXPECT_EQ(page->GetPageDictionary().GetObjNum(), static_cast<unsigned>(pageObjects[n - 1]));
    }
}

} // namespace
