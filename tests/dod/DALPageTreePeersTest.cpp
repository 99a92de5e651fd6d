// Page trees as other readers read them: pages and nodes without /Type, a
// node or page listed in several places, /Type /Pages holding pages, direct
// pages and nodes, and damage (loops, excessive depth, entries that are no
// dictionary) that drops its branch only and is noted. Each file is written
// here and its page count compared with `qpdf --show-npages`, or with the
// pages `mutool pages` lists where qpdf refuses the file; then saved, read
// back, and edited.

#include "DALCoreTestSupport.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Which peer judges a case: the pages qpdf walks (`qpdf --show-npages` only
// prints the root's "Count"), the pages mutool reaches where qpdf refuses
// the tree, or none where the peers disagree or do not bound what we bound
// (nesting depth).
enum class Oracle { Qpdf, Mutool, None };

struct TreeCase {
    const char* name;
    // Objects from 2 on; object 2 is the catalog's "Pages".
    std::map<int, std::string> objects;
    std::uint32_t pages;
    // "Kids" entries the walk drops.
    std::size_t damages;
    Oracle oracle;
};

// A page object with the media box [0 0 W 100] that tells it apart.
std::string Page(int width, const std::string& more = "/Type /Page /Parent 2 0 R")
{
    return "<< " + more + " /MediaBox [0 0 " + std::to_string(width) + " 100] >>";
}

std::string Build(const std::map<int, std::string>& objects)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    for (const auto& o : objects)
        b.Object(o.first, o.second);
    const int info = objects.rbegin()->first + 1;
    b.Object(info, "<< /Producer (test) >>");
    b.ClassicXRef("/Size " + std::to_string(info + 1) + " /Root 1 0 R /Info " + std::to_string(info) + " 0 R");
    return b.data;
}

// A chain of `depth` nodes from the root down, the last holding one page;
// the root holds a page of its own first.
std::map<int, std::string> Chain(int depth)
{
    std::map<int, std::string> objects;
    objects[2] = "<< /Type /Pages /Kids [1000 0 R 3 0 R] /Count 2 >>";
    objects[1000] = Page(101);
    for (int n = 3; n < depth + 3; ++n)
        objects[n] = "<< /Type /Pages /Parent " + std::to_string(n - 1) + " 0 R /Kids [" + std::to_string(n + 1) +
                     " 0 R] /Count 1 >>";
    objects[depth + 3] = Page(102, "/Type /Page /Parent " + std::to_string(depth + 2) + " 0 R");
    return objects;
}

const std::vector<TreeCase>& Cases()
{
    static const std::vector<TreeCase> cases = {
        {"page without Type",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"}, {3, Page(101)}, {4, Page(102, "/Parent 2 0 R")}},
         2,
         0,
         Oracle::Qpdf},
        {"page without Type holding only Contents",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 50 50] >>"},
          {3, Page(101)},
          {4, "<< /Parent 2 0 R /Contents 5 0 R >>"},
          {5, "<< /Length 0 >>\nstream\n\nendstream"}},
         2,
         0,
         Oracle::Qpdf},
        {"page without Type or anything of a page",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 50 50] >>"},
          {3, Page(101)},
          {4, "<< /Parent 2 0 R >>"}},
         2,
         0,
         Oracle::Qpdf},
        {"node without Type",
         {{2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 >>"},
          {3, "<< /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"},
          {4, Page(101, "/Type /Page /Parent 3 0 R")},
          {5, Page(102, "/Parent 3 0 R")},
          {6, Page(103)}},
         3,
         0,
         Oracle::Qpdf},
        {"node without Type carrying a media box",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 2 >>"},
          {3, "<< /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 300] >>"},
          {4, Page(101, "/Type /Page /Parent 3 0 R")},
          {5, Page(102, "/Type /Page /Parent 3 0 R")}},
         2,
         0,
         Oracle::Qpdf},
        {"root without Type",
         {{2, "<< /Kids [3 0 R 4 0 R] /Count 2 >>"}, {3, Page(101)}, {4, Page(102)}},
         2,
         0,
         Oracle::Qpdf},
        {"root with a damaged Type",
         {{2, "<< /Type /P#80ges /Kids [3 0 R 4 0 R] /Count 2 >>"}, {3, Page(101)}, {4, Page(102)}},
         2,
         0,
         Oracle::Qpdf},
        {"node with a damaged Type",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>"},
          {3, "<< /Type /Pagez /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>"},
          {4, Page(103)},
          {5, Page(101, "/Type /Page /Parent 3 0 R")},
          {6, Page(102, "/Type /Page /Parent 3 0 R")}},
         3,
         0,
         Oracle::Qpdf},
        {"node listed twice",
         {{2, "<< /Type /Pages /Kids [3 0 R 3 0 R 6 0 R] /Count 5 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"},
          {4, Page(101, "/Type /Page /Parent 3 0 R")},
          {5, Page(102, "/Type /Page /Parent 3 0 R")},
          {6, Page(103)}},
         5,
         0,
         Oracle::Mutool},
        {"node listed under two parents",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 >>"},
          {5, "<< /Type /Pages /Parent 3 0 R /Kids [7 0 R] /Count 1 >>"},
          {6, Page(101, "/Type /Page /Parent 3 0 R")},
          {7, Page(102, "/Type /Page /Parent 5 0 R")}},
         3,
         0,
         Oracle::Mutool},
        {"page listed twice",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>"}, {3, Page(101)}, {4, Page(102)}},
         3,
         0,
         Oracle::Qpdf},
        {"Pages holding Kids and Contents is a node",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 /Contents 5 0 R >>"},
          {4, Page(101, "/Type /Page /Parent 3 0 R")},
          {5, "<< /Length 0 >>\nstream\n\nendstream"}},
         1,
         0,
         Oracle::Qpdf},
        {"Page holding Kids is a node",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 2 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"},
          {4, Page(101, "/Type /Page /Parent 3 0 R")},
          {5, Page(102, "/Type /Page /Parent 3 0 R")}},
         2,
         0,
         Oracle::Qpdf},
        {"Pages without Kids is a page",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, Page(101)},
          {4, Page(102, "/Type /Pages /Parent 2 0 R")}},
         2,
         0,
         Oracle::Qpdf},
        {"direct pages",
         {{2, "<< /Type /Pages /Kids [" + Page(101, "/Type /Page") + " 3 0 R " + Page(103, "") + "] /Count 3 >>"},
          {3, Page(102)}},
         3,
         0,
         Oracle::Qpdf},
        {"direct node",
         {{2, "<< /Type /Pages /Kids [<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> 5 0 R] /Count 3 >>"},
          {3, Page(101)},
          {4, Page(102)},
          {5, Page(103)}},
         3,
         0,
         Oracle::Qpdf},
        // An entry that holds no readable page keeps its place as an empty
        // page (of the inherited size, else the default), as qpdf walks it.
        // A null is one too: the reader keeps a reference to a missing
        // object as a null, so a direct null cannot be told from it.
        {"entries that are no dictionary",
         {{2, "<< /Type /Pages /Kids [3 0 R null 7 (x) 99 0 R 4 0 R] /Count 2 >>"}, {3, Page(101)}, {4, Page(102)}},
         6,
         4,
         // qpdf refuses the tree for its direct null; MuPDF takes each entry
         // for a page and fails to load those.
         Oracle::None},
        {"values that are no dictionary",
         {{2, "<< /Type /Pages /Kids [3 0 R 7 (x) /Page 4 0 R] /Count 2 >>"}, {3, Page(101)}, {4, Page(102)}},
         5,
         3,
         Oracle::Qpdf},
        {"missing object",
         {{2, "<< /Type /Pages /Kids [3 0 R 99 0 R 4 0 R] /Count 3 >>"}, {3, Page(101)}, {4, Page(102)}},
         3,
         1,
         Oracle::Qpdf},
        {"object that does not parse",
         {{2, "<< /Type /Pages /Kids [3 0 R 5 0 R 4 0 R] /Count 3 /MediaBox [0 0 300 300] >>"},
          {3, Page(101)},
          {4, Page(102)},
          {5, "<< /Type /Page /Contents [[[ %%% >>"}},
         3,
         1,
         Oracle::Qpdf},
        {"objects that are no dictionary",
         {{2, "<< /Type /Pages /Kids [3 0 R 5 0 R 6 0 R 4 0 R] /Count 4 >>"},
          {3, Page(101)},
          {4, Page(102)},
          {5, "42"},
          {6, "null"}},
         4,
         2,
         Oracle::Qpdf},
        {"dictionary of another kind",
         {{2, "<< /Type /Pages /Kids [3 0 R 5 0 R 4 0 R] /Count 3 >>"},
          {3, Page(101)},
          {4, Page(102)},
          {5, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>"}},
         3,
         1,
         Oracle::Qpdf},
        {"node holding a missing object",
         {{2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 3 >>"},
          {3, Page(101)},
          {4, Page(102, "/Type /Page /Parent 5 0 R")},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [99 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>"}},
         3,
         1,
         Oracle::Qpdf},
        {"node that does not parse",
         {{2, "<< /Type /Pages /Kids [3 0 R 5 0 R 4 0 R] /Count 3 >>"},
          {3, Page(101)},
          {4, Page(102)},
          {5, "<< /Type /Pages /Kids [[[ %%% >>"}},
         3,
         1,
         Oracle::Qpdf},
        {"a node inside itself",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 3 0 R] /Count 1 >>"},
          {4, Page(102)},
          {5, Page(101, "/Type /Page /Parent 3 0 R")}},
         2,
         1,
         Oracle::Mutool},
        {"a node listing the root",
         {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 2 0 R] /Count 1 >>"},
          {4, Page(102)},
          {5, Page(101, "/Type /Page /Parent 3 0 R")}},
         2,
         1,
         Oracle::Mutool},
        {"nesting within the bound", Chain(200), 2, 0, Oracle::Qpdf},
        {"nesting beyond the bound", Chain(300), 1, 1, Oracle::None},
    };
    return cases;
}

class DALPageTreePeersTest : public DALCoreTest {
protected:
    DAL::Document::Ptr Open(const std::string& bytes)
    {
        DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        return std::make_shared<DAL::Document>(Over(NewFile(bytes)), nullptr, options);
    }

    static std::string Saved(DAL::Document& doc)
    {
        std::string out;
        doc.SaveTo(std::make_shared<IO::StringBuffer>(out));
        return out;
    }

    // The media-box widths of the pages, in order.
    static std::vector<int> Widths(DAL::Document& doc)
    {
        std::vector<int> widths;
        for (const DAL::Page::Ptr& page : doc.GetPages()) {
            DAL::RectangleDoubles box;
            page->GetMediaBox(box);
            widths.push_back(static_cast<int>(box.x2));
        }
        return widths;
    }

    // The page count a peer reads; -1 when it refuses the file or is not
    // installed.
    int PeerCount(const std::string& pdf, Oracle oracle)
    {
        const std::string path = m_temp.Path() + "peer.pdf";
        WriteFile(path, pdf);
        if (oracle == Oracle::Qpdf) {
            if (!TestTools::HaveProgram("qpdf"))
                return -1;
            // Status 3: read with warnings, as damaged files are.
            const TestTools::Result r = TestTools::Run({"qpdf", "--show-pages", path}, TestTools::ErrorOutput::Passed);
            EXPECT_TRUE(r.status == 0 || r.status == 3) << "qpdf refuses the tree";
            return Occurrences("\n" + r.output, "\npage ");
        }
        if (!TestTools::HaveProgram("mutool"))
            return -1;
        const TestTools::Result r = TestTools::Run({"mutool", "pages", path});
        return Occurrences(r.output, "<page ") - Occurrences(r.output, "Failed to gather");
    }

    static int Occurrences(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(DALPageTreePeersTest, PageCountsAgreeWithPeers)
{
    bool skipped = false;
    for (const TreeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Build(c.objects);
        DAL::Document::Ptr doc = Open(pdf);
        ASSERT_EQ(doc->GetPageCount(), c.pages);
        EXPECT_EQ(doc->GetCore()->GetPageIndex().Damages.size(), c.damages);
        if (c.oracle != Oracle::None) {
            const int peer = PeerCount(pdf, c.oracle);
            if (peer < 0)
                skipped = true;
            else
                EXPECT_EQ(peer, static_cast<int>(c.pages));
        }
        // Every page is reached by number, and numbered by its first place.
        const std::vector<DAL::Page::Ptr> pages = doc->GetPages();
        ASSERT_EQ(pages.size(), c.pages);
        for (std::uint32_t n = 1; n <= c.pages; ++n) {
            const std::uint32_t number = pages[n - 1]->GetPageNo();
            EXPECT_LE(number, n);
            ADP::Dictionary_PagePtr first = doc->GetCore()->FindPage(number);
            EXPECT_EQ(first.GetRef(), pages[n - 1]->GetPageDictionary().GetRef()) << n;
        }
        EXPECT_FALSE(doc->IsModified());
    }
    if (skipped)
        GTEST_SKIP() << "qpdf or mutool is not installed";
}

TEST_F(DALPageTreePeersTest, ShapesAreKeptThroughEditAndSave)
{
    // Each case gets a page added at the end, then saved: the saved file
    // shows one page more, to us and to qpdf, and still holds every page the
    // original showed, in order.
    bool skipped = false;
    for (const TreeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        DAL::Document::Ptr doc = Open(Build(c.objects));
        const std::vector<int> before = Widths(*doc);
        doc->AddPage(c.pages + 1);
        const std::string saved = Saved(*doc);
        DAL::Document::Ptr again = Open(saved);
        std::vector<int> after = Widths(*again);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), 612);
        after.pop_back();
        EXPECT_EQ(after, before);
        if (c.oracle == Oracle::None)
            continue;
        const int peer = PeerCount(saved, c.oracle);
        if (peer < 0)
            skipped = true;
        else
            EXPECT_EQ(peer, static_cast<int>(c.pages + 1));
    }
    if (skipped)
        GTEST_SKIP() << "qpdf or mutool is not installed";
}

TEST_F(DALPageTreePeersTest, UnreadablePagesSurviveEditAndSave)
{
    // Each case with a page that cannot be read: that page moved to the
    // end, the first page deleted and a page added, then saved. The saved
    // file shows the pages in their new order, to us and to qpdf, whose
    // check finds no error in it; the entry is written as the file had it,
    // a null as an empty page.
    bool skipped = false;
    std::size_t tried = 0;
    for (const TreeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        DAL::Document::Ptr doc = Open(Build(c.objects));
        const std::vector<DAL::PageIndex::PageEntry>& entries = doc->GetCore()->GetPageIndex().Pages;
        const auto unreadable = std::find_if(entries.begin(), entries.end(),
                                             [](const DAL::PageIndex::PageEntry& e) { return e.Unreadable; });
        if (unreadable == entries.end())
            continue;
        ++tried;
        const std::uint32_t n = static_cast<std::uint32_t>(unreadable - entries.begin()) + 1;
        ASSERT_GT(n, 1u);
        // The others in their new order; the moved page takes what it
        // inherits in its new place.
        std::vector<int> others = Widths(*doc);
        others.erase(others.begin() + (n - 1));
        others.erase(others.begin());
        others.push_back(612);
        doc->MovePage(n, c.pages);
        EXPECT_TRUE(doc->GetCore()->GetPageIndex().Pages[c.pages - 1].Unreadable);
        doc->DeletePage(1);
        doc->AddPage(c.pages);
        const std::vector<int> expected = Widths(*doc);
        std::vector<int> shown = expected;
        shown.erase(shown.begin() + (c.pages - 2));
        EXPECT_EQ(shown, others);
        const DAL::Page::Ptr moved = doc->GetPage(c.pages - 1);
        const std::string saved = Saved(*doc);
        // A Page object of it keeps its page through the save.
        EXPECT_EQ(moved->GetPageNo(), c.pages - 1);
        DAL::Document::Ptr again = Open(saved);
        EXPECT_EQ(Widths(*again), expected);
        // Still without a readable page, or (for a null, which other readers
        // refuse in a page tree) an empty page written in its place.
        const DAL::PageIndex::PageEntry& kept = again->GetCore()->GetPageIndex().Pages[c.pages - 2];
        EXPECT_TRUE(kept.Unreadable ||
                    (kept.Page->m_ContentsStream.IsEmpty() && kept.Page->m_ContentsArray.IsEmpty()));
        if (c.oracle != Oracle::Qpdf)
            continue;
        const int peer = PeerCount(saved, Oracle::Qpdf);
        if (peer < 0) {
            skipped = true;
            continue;
        }
        EXPECT_EQ(peer, static_cast<int>(c.pages));
        const std::string path = m_temp.Path() + "checked.pdf";
        WriteFile(path, saved);
        // Status 2 is an error; 3 the warnings the damaged entry brings.
        EXPECT_NE(TestTools::Run({"qpdf", "--check", path}, TestTools::ErrorOutput::Passed).status, 2);
    }
    EXPECT_GE(tried, 7u);
    if (skipped)
        GTEST_SKIP() << "qpdf is not installed";
}

TEST_F(DALPageTreePeersTest, DamageNamesTheNodeAndPlace)
{
    const std::string pdf = Build({{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                                   {3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 2 0 R null] /Count 1 >>"},
                                   {4, Page(102)},
                                   {5, Page(101, "/Type /Page /Parent 3 0 R")}});
    DAL::Document::Ptr doc = Open(pdf);
    // The loop is dropped; the null is an empty page of the default size.
    EXPECT_EQ(Widths(*doc), (std::vector<int>{101, 612, 102}));
    const std::vector<DAL::PageIndex::Damage>& damages = doc->GetCore()->GetPageIndex().Damages;
    ASSERT_EQ(damages.size(), 2u);
    EXPECT_EQ(damages[0].Node, 3u);
    EXPECT_EQ(damages[0].Kid, 1u);
    EXPECT_EQ(damages[0].Code, ERR_PDF_STRUCTURE);
    EXPECT_EQ(damages[1].Node, 3u);
    EXPECT_EQ(damages[1].Kid, 2u);
    // A sound tree notes nothing.
    DAL::Document::Ptr sound = Open(Build({{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, Page(101)}}));
    EXPECT_EQ(sound->GetPageCount(), 1u);
    EXPECT_TRUE(sound->GetCore()->GetPageIndex().Damages.empty());
}

TEST_F(DALPageTreePeersTest, NodesListedTwiceStayWhileAnyPlaceHoldsThem)
{
    // Node 3 [4 5] is listed twice: pages 101 102 101 102 103.
    const std::string pdf = Build({{2, "<< /Type /Pages /Kids [3 0 R 3 0 R 6 0 R] /Count 5 >>"},
                                   {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"},
                                   {4, Page(101, "/Type /Page /Parent 3 0 R")},
                                   {5, Page(102, "/Type /Page /Parent 3 0 R")},
                                   {6, Page(103)}});
    DAL::Document::Ptr doc = Open(pdf);
    ASSERT_EQ(Widths(*doc), (std::vector<int>{101, 102, 101, 102, 103}));
    // Taking a page out of the shared node takes it out of both places.
    doc->DeletePage(1);
    EXPECT_EQ(Widths(*doc), (std::vector<int>{102, 102, 103}));
    // Emptying it leaves the node itself, which the other place still names.
    doc->DeletePage(1);
    EXPECT_EQ(Widths(*doc), (std::vector<int>{103}));
    const std::string saved = Saved(*doc);
    EXPECT_EQ(Widths(*Open(saved)), (std::vector<int>{103}));
    // qpdf refuses a node listed twice; MuPDF reads the one page.
    const int peer = PeerCount(saved, Oracle::Mutool);
    if (peer < 0)
        GTEST_SKIP() << "mutool is not installed";
    EXPECT_EQ(peer, 1);
}

TEST_F(DALPageTreePeersTest, TreesOfLoopsAloneShowOneUnreadablePage)
{
    // A tree whose walk meets nothing but loops: pdfinfo and mutool list one
    // page there (mutool cannot gather it), so the index shows one stand-in
    // page, which saves as the file had it until something is added to it.
    struct LoopCase {
        const char* name;
        std::map<int, std::string> objects;
        std::size_t damages;
    };
    const std::vector<LoopCase> cases = {
        {"the root its only kid", {{2, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}}, 1},
        {"a node whose only kid is itself",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>"}},
         1},
        {"a node whose only kid is the root",
         {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"}},
         1},
    };
    const bool pdfinfo = TestTools::HaveProgram("pdfinfo");
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Build(c.objects);
        DAL::Document::Ptr doc = Open(pdf);
        ASSERT_EQ(doc->GetPageCount(), 1u);
        const DAL::PageIndex& index = doc->GetCore()->GetPageIndex();
        EXPECT_TRUE(index.Pages[0].Unreadable);
        EXPECT_EQ(index.Damages.size(), c.damages);
        EXPECT_EQ(index.Nodes[0].Count, 1u);
        EXPECT_EQ(Widths(*doc), (std::vector<int>{612}));
        EXPECT_FALSE(doc->IsModified());
        if (pdfinfo) {
            const std::string path = m_temp.Path() + "loop.pdf";
            WriteFile(path, pdf);
            const TestTools::Result r = TestTools::Run({"pdfinfo", path}, TestTools::ErrorOutput::Passed);
            EXPECT_NE(r.output.find("\nPages:           1\n"), std::string::npos) << r.output;
        }
        // Saved untouched, the tree stays as the file has it.
        // (The document goes on over what it saved: the bytes outlive it.)
        const std::string untouched = Saved(*doc);
        DAL::Document::Ptr same = Open(untouched);
        ASSERT_EQ(same->GetPageCount(), 1u);
        EXPECT_TRUE(same->GetCore()->GetPageIndex().Pages[0].Unreadable);
        // An annotation on the empty page is saved on a page written there.
        doc->GetPage(1)->AddAnnotation(DAL::Page::Subtype::SUBTYPE_TEXT, Util::U16String());
        const std::string annotated = Saved(*doc);
        DAL::Document::Ptr again = Open(annotated);
        ASSERT_EQ(again->GetPageCount(), 1u);
        EXPECT_FALSE(again->GetCore()->GetPageIndex().Pages[0].Unreadable);
        EXPECT_EQ(again->GetPage(1)->EnumerateAnnotations(DAL::Page::Subtype::SUBTYPE_TEXT).size(), 1u);
        EXPECT_TRUE(again->GetCore()->GetPageIndex().Damages.empty());
    }
    if (!pdfinfo)
        GTEST_SKIP() << "pdfinfo is not installed";
}

TEST_F(DALPageTreePeersTest, EditsOfUnreadablePagesAreSaved)
{
    // A place of the tree that holds no readable page shows an empty page;
    // what is added to it (an annotation, a rotation) is saved with it: the
    // saved file holds a valid page there, which qpdf checks and walks.
    struct EditCase {
        const char* name;
        const char* kids;
        std::map<int, std::string> more;
    };
    const std::vector<EditCase> cases = {
        {"a null", "3 0 R null 4 0 R", {}},
        {"a missing object", "3 0 R 99 0 R 4 0 R", {}},
        {"a number", "3 0 R 7 4 0 R", {}},
        {"a dictionary of another kind", "3 0 R 5 0 R 4 0 R", {{5, "<< /Type /Font /Subtype /Type1 >>"}}},
        {"an object that does not parse", "3 0 R 5 0 R 4 0 R", {{5, "<< /Type /Page /Contents [[[ %%% >>"}}},
        {"a node that cannot be read", "3 0 R 5 0 R 4 0 R", {{5, "<< /Type /Pages /Kids [[[ %%% >>"}}},
    };
    bool skipped = false;
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, std::string> objects = c.more;
        objects[2] = std::string("<< /Type /Pages /Kids [") + c.kids + "] /Count 3 >>";
        objects[3] = Page(101);
        objects[4] = Page(102);
        DAL::Document::Ptr doc = Open(Build(objects));
        const std::uint32_t pages = doc->GetPageCount();
        ASSERT_GE(pages, 2u);
        const std::vector<DAL::PageIndex::PageEntry>& entries = doc->GetCore()->GetPageIndex().Pages;
        const auto unreadable = std::find_if(entries.begin(), entries.end(),
                                             [](const DAL::PageIndex::PageEntry& e) { return e.Unreadable; });
        ASSERT_NE(unreadable, entries.end());
        const std::uint32_t n = static_cast<std::uint32_t>(unreadable - entries.begin()) + 1;
        doc->GetPage(n)->AddAnnotation(DAL::Page::Subtype::SUBTYPE_TEXT, Util::U16String());
        const std::string saved = Saved(*doc);
        DAL::Document::Ptr again = Open(saved);
        ASSERT_EQ(again->GetPageCount(), pages);
        EXPECT_EQ(again->GetPage(n)->EnumerateAnnotations(DAL::Page::Subtype::SUBTYPE_TEXT).size(), 1u);
        EXPECT_EQ(Widths(*again), Widths(*doc));
        const int peer = PeerCount(saved, Oracle::Qpdf);
        if (peer < 0) {
            skipped = true;
            continue;
        }
        EXPECT_EQ(peer, static_cast<int>(pages));
    }
    if (skipped)
        GTEST_SKIP() << "qpdf is not installed";
}

} // namespace
