// The page tree and the page handle of the document access layer: counts by
// walking whatever "Count" says, lookups both ways, insertions, deletions
// and moves on nested trees (as tables), damaged trees (loops, wrong counts,
// a "Parent" that disagrees), boxes, rotation and user unit with their
// inheritance, and a model-based random sequence of tree operations with
// undo and redo, saved and read back by qpdf.

#include "DALCoreTestSupport.h"
#include "QpdfJson.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageMeasures.h"
#include "DOD/DAL/PageTree.h"

#include <gtest/gtest.h>

#include "support/Caught.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

Error Caught(const std::function<void()>& action)
{
    return Corvanta::TestSupport::ErrorOf<Error>(action);
}

// A file whose page tree has the given shape: "p" a page, "[...]" a node,
// the outermost brackets the root, e.g. "[p [p p] [[p]]]". Page k (in
// order, from 1) has the media box [0 0 100+k 100] unless `pages` gives
// its entries; node j (in the order met, the root 0) gets "Count" as walked
// (or `counts[j]` when given) and the entries `nodes[j]`.
struct TreeFile {
    TreeFile(std::string s, std::map<int, std::string> n = {}, std::map<int, std::string> p = {},
             std::map<int, long long> c = {}, std::map<int, std::string> k = {})
        : shape(std::move(s)), nodes(std::move(n)), pages(std::move(p)), counts(std::move(c)), kids(std::move(k))
    {
    }

    std::string shape;
    std::map<int, std::string> nodes;
    std::map<int, std::string> pages;
    std::map<int, long long> counts;
    // The "Kids" of node j written as given instead of its own.
    std::map<int, std::string> kids;
    // The "Parent" object number of page k, instead of its node's.
    std::map<int, int> parents;

    std::string Build() const
    {
        PdfBuilder b;
        std::size_t pos = 0;
        int nextObject = 3;
        int nodeNo = 0;
        int pageNo = 0;
        std::vector<std::pair<int, std::string>> objects;
        ParseNode(pos, nextObject, nodeNo, pageNo, 0, objects);
        b.Object(1, "<< /Type /Catalog /Pages 3 0 R >>");
        b.Object(2, "<< /Producer (test) >>");
        std::map<int, std::string> all(objects.begin(), objects.end());
        for (const auto& o : all)
            b.Object(o.first, o.second);
        b.ClassicXRef("/Size " + std::to_string(all.rbegin()->first + 1) + " /Root 1 0 R /Info 2 0 R");
        return b.data;
    }

private:
    // Returns the page count below the node that starts at `pos` ("[").
    int ParseNode(std::size_t& pos, int& nextObject, int& nodeNo, int& pageNo, int parent,
                  std::vector<std::pair<int, std::string>>& objects) const
    {
        while (shape[pos] == ' ')
            ++pos;
        const int self = nextObject++;
        const int myNo = nodeNo++;
        ++pos; // "["
        std::string kids;
        int count = 0;
        for (;;) {
            while (shape[pos] == ' ')
                ++pos;
            if (shape[pos] == ']') {
                ++pos;
                break;
            }
            if (shape[pos] == 'p') {
                ++pos;
                const int page = nextObject++;
                const int k = ++pageNo;
                const auto it = pages.find(k);
                const std::string entries =
                    it != pages.end() ? it->second : "/MediaBox [0 0 " + std::to_string(100 + k) + " 100]";
                const auto parentOf = parents.find(k);
                const int up = parentOf != parents.end() ? parentOf->second : self;
                objects.emplace_back(page, "<< /Type /Page /Parent " + std::to_string(up) + " 0 R " + entries + " >>");
                kids += std::to_string(page) + " 0 R ";
                ++count;
            } else {
                const int child = nextObject;
                count += ParseNode(pos, nextObject, nodeNo, pageNo, self, objects);
                kids += std::to_string(child) + " 0 R ";
            }
        }
        const auto c = counts.find(myNo);
        const auto n = nodes.find(myNo);
        if (this->kids.count(myNo))
            kids = this->kids.at(myNo);
        objects.emplace_back(
            self, "<< /Type /Pages " + (parent ? "/Parent " + std::to_string(parent) + " 0 R " : std::string()) +
                      "/Kids [" + kids + "] /Count " + std::to_string(c != counts.end() ? c->second : count) + " " +
                      (n != nodes.end() ? n->second : std::string()) + " >>");
        return count;
    }
};

class DALPagesTest : public DALCoreTest {
protected:
    DAL::Document::Ptr Open(const std::string& bytes, std::uint32_t undo = 10)
    {
        DAL::DocumentOptions options;
        options.MaxUndoSteps = undo;
        return std::make_shared<DAL::Document>(Over(NewFile(bytes)), nullptr, options);
    }

    // The pages' labels (media box width - 100), in order.
    static std::vector<int> Order(DAL::Document& doc)
    {
        std::vector<int> order;
        for (const DAL::Page::Ptr& page : doc.GetPages()) {
            DAL::RectangleDoubles box;
            page->GetMediaBox(box);
            order.push_back(static_cast<int>(box.x2) - 100);
        }
        return order;
    }

    // Every node's stored "Count" equals its walked count, and every page's
    // number is its place.
    static void ExpectConsistent(DAL::Document& doc)
    {
        const DAL::Core::Ptr core = doc.GetCore();
        core->DropPageIndex();
        const DAL::PageIndex& index = core->GetPageIndex();
        for (const DAL::PageIndex::NodeEntry& node : index.Nodes) {
            ADP::Dictionary_PageTreeNodePtr n = node.Node;
            EXPECT_EQ(n->m_Count, node.Count);
        }
        std::uint32_t k = 0;
        for (const DAL::Page::Ptr& page : doc.GetPages()) {
            EXPECT_EQ(page->GetPageNo(), ++k);
            ADP::Dictionary_PagePtr dict = page->GetPageDictionary();
            const std::size_t holder = index.Pages[k - 1].Node;
            EXPECT_EQ(dict->m_Parent.GetRef(), index.Nodes[holder].Node.GetRef()) << "page " << k;
        }
    }

    static std::string Saved(DAL::Document& doc)
    {
        std::string out;
        doc.SaveTo(std::make_shared<IO::StringBuffer>(out));
        return out;
    }

    // The page labels of a file as qpdf lists its pages.
    std::vector<int> QpdfOrder(const std::string& pdf)
    {
        const std::string path = m_temp.Path() + "order.pdf";
        const std::string json = m_temp.Path() + "order.json";
        WriteFile(path, pdf);
        const TestTools::Result r =
            TestTools::Run({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", path, json});
        EXPECT_EQ(r.status, 0) << r.output;
        std::string text;
        if (FILE* f = ::fopen(json.c_str(), "rb")) {
            char buf[65536];
            for (std::size_t n; (n = ::fread(buf, 1, sizeof buf, f)) > 0;)
                text.append(buf, n);
            ::fclose(f);
        }
        const Qpdf::Json root = Qpdf::JsonReader(text).Read();
        std::vector<int> order;
        const Qpdf::Json* pages = root.Find("pages");
        const Qpdf::Json* qpdf = root.Find("qpdf");
        if (!pages || !qpdf || qpdf->items.size() != 2)
            return order;
        for (const Qpdf::Json& page : pages->items) {
            const Qpdf::Json* object = page.Find("object");
            const Qpdf::Json* value = object ? qpdf->items[1].Find("obj:" + object->text) : nullptr;
            const Qpdf::Json* dict = value ? value->Find("value") : nullptr;
            const Qpdf::Json* media = dict ? dict->Find("/MediaBox") : nullptr;
            order.push_back(media && media->items.size() == 4 ? static_cast<int>(media->items[2].number) - 100 : -1);
        }
        return order;
    }
};

std::vector<int> Range(int from, int to)
{
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

// --- Counting and finding ---------------------------------------------------------------

TEST_F(DALPagesTest, CountIsWhatTheWalkFindsWhateverCountSays)
{
    struct Case {
        const char* name;
        TreeFile file;
        std::vector<int> order;
    } cases[] = {
        {"flat", {"[p p p]"}, {1, 2, 3}},
        {"nested", {"[p [p p] [[p] p]]"}, {1, 2, 3, 4, 5}},
        {"root count 0", {"[p [p p]]", {}, {}, {{0, 0}}}, {1, 2, 3}},
        {"root count too large", {"[p [p p]]", {}, {}, {{0, 1000}}}, {1, 2, 3}},
        {"inner count too small", {"[p [p p p]]", {}, {}, {{1, 1}}}, {1, 2, 3, 4}},
        {"empty node", {"[p [] p]"}, {1, 2}},
        // Each an empty page of the default size (612 wide) in its place,
        // as qpdf walks a missing object; the reader keeps a missing object
        // as a null, so a null is one too.
        {"null and missing kids", {"[p p]", {}, {}, {}, {{0, "4 0 R null 77 0 R 5 0 R"}}}, {1, 512, 512, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DAL::Document::Ptr doc = Open(c.file.Build());
        EXPECT_EQ(doc->GetPageCount(), c.order.size());
        EXPECT_EQ(Order(*doc), c.order);
        const std::uint32_t count = doc->GetPageCount();
        EXPECT_EQ(Caught([&] { doc->GetPage(count + 1); }).Code(), ERR_OUT_OF_RANGE);
        EXPECT_EQ(Caught([&] { doc->GetPage(0); }).Code(), ERR_OUT_OF_RANGE);
        ADP::Dictionary_PageTreeNodePtr root = doc->GetCore()->Catalog->m_Pages;
        EXPECT_EQ(DAL::GetTotalKidsNum(root), count);
        for (std::uint32_t n = 1; n <= count; ++n) {
            ADP::Dictionary_PagePtr page = DAL::FindPage(root, n);
            std::uint32_t pos = 0;
            EXPECT_TRUE(DAL::GetPageRelativePos(root, page, pos));
            EXPECT_EQ(pos, n);
            EXPECT_EQ(doc->GetPage(n)->GetPageNo(), n);
        }
        EXPECT_EQ(Caught([&] { DAL::FindPage(root, count + 1); }).Code(), ERR_OBJECT_NOT_FOUND);
        EXPECT_EQ(Caught([&] { DAL::FindPage(root, 0); }).Code(), ERR_WRONG_PARAM);
        // Reading changes nothing, counts included.
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(DALPagesTest, LoopsDropTheirBranchOnly)
{
    // In "[p [p p]]" the root is 3, its kids 4 and 5, node 5's kids 6 and
    // 7. A "Kids" that names its own node, one that names the root (both
    // dropped, the rest shown), and a node listed twice (shown twice).
    const struct {
        int node;
        const char* kids;
        std::vector<int> order;
        std::size_t damages;
    } cases[] = {
        {1, "6 0 R 5 0 R", {1, 2}, 1},
        {1, "6 0 R 3 0 R", {1, 2}, 1},
        {0, "5 0 R 5 0 R", {2, 3, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kids);
        TreeFile file{"[p [p p]]"};
        file.kids[c.node] = c.kids;
        DAL::Document::Ptr doc = Open(file.Build());
        EXPECT_EQ(Order(*doc), c.order);
        EXPECT_EQ(doc->GetCore()->GetPageIndex().Damages.size(), c.damages);
        EXPECT_FALSE(doc->IsModified());
        // Editing goes on around the damage, and the save reads back.
        doc->AddPage(1);
        std::vector<int> expected = c.order;
        expected.insert(expected.begin(), 512);
        EXPECT_EQ(Order(*doc), expected);
        DAL::Document::Ptr again = Open(Saved(*doc));
        EXPECT_EQ(Order(*again), expected);
    }
}

TEST_F(DALPagesTest, AParentThatDisagreesIsSetRightOnAMovedPage)
{
    // Page 2 sits in the second node but names the root as its parent.
    TreeFile file{"[p [p p]]"};
    file.parents[2] = 3;
    DAL::Document::Ptr doc = Open(file.Build());
    EXPECT_EQ(doc->GetPage(2)->GetPageNo(), 2u);
    // Deleting takes it out of the node that holds it.
    doc->TakeSnapshot();
    doc->DeletePage(2);
    EXPECT_EQ(Order(*doc), (std::vector<int>{1, 3}));
    doc->Undo(false);
    EXPECT_EQ(Order(*doc), (std::vector<int>{1, 2, 3}));
    doc->MovePage(2, 1);
    EXPECT_EQ(Order(*doc), (std::vector<int>{2, 1, 3}));
    ExpectConsistent(*doc);
}

// --- Changing the tree ------------------------------------------------------------------------

TEST_F(DALPagesTest, EditsOnNestedTrees)
{
    enum Op { Add, Delete, Move };
    struct Case {
        const char* shape;
        Op op;
        std::uint32_t a, b;
        std::vector<int> order; // 0: the new page
        std::size_t nodes;      // nodes left
    } cases[] = {
        {"[p p p]", Add, 4, 0, {1, 2, 3, 0}, 1},
        {"[p p p]", Add, 1, 0, {0, 1, 2, 3}, 1},
        {"[[p p] [p p]]", Add, 2, 0, {1, 0, 2, 3, 4}, 3},
        {"[[p p] [p p]]", Add, 4, 0, {1, 2, 3, 0, 4}, 3},
        {"[[p p] [p p]]", Add, 5, 0, {1, 2, 3, 4, 0}, 3},
        {"[p [p] p]", Delete, 2, 0, {1, 3}, 1},
        {"[p [[p]] p]", Delete, 2, 0, {1, 3}, 1},
        {"[p [[p] p] p]", Delete, 2, 0, {1, 3, 4}, 2},
        {"[p p p]", Move, 1, 3, {2, 3, 1}, 1},
        {"[p p p]", Move, 3, 1, {3, 1, 2}, 1},
        {"[p p p]", Move, 2, 2, {1, 2, 3}, 1},
        {"[[p p] [p p]]", Move, 1, 3, {2, 3, 1, 4}, 3},
        {"[[p p] [p p]]", Move, 4, 2, {1, 4, 2, 3}, 3},
        {"[[p] [p p]]", Move, 1, 3, {2, 3, 1}, 2},
        {"[[p] [p p]]", Move, 1, 2, {2, 1, 3}, 2},
        {"[p [[p]] p]", Move, 2, 3, {1, 3, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " op " + std::to_string(c.op) + " " + std::to_string(c.a) + " " +
                     std::to_string(c.b));
        DAL::Document::Ptr doc = Open(TreeFile{c.shape}.Build());
        const std::vector<int> before = Order(*doc);
        doc->TakeSnapshot();
        if (c.op == Add) {
            DAL::Page::Ptr page = doc->AddPage(c.a);
            EXPECT_EQ(page->GetPageNo(), c.a);
            page->SetMediaBox({0, 0, 100, 100});
        } else if (c.op == Delete) {
            doc->DeletePage(c.a);
        } else {
            doc->MovePage(c.a, c.b);
        }
        EXPECT_EQ(Order(*doc), c.order);
        EXPECT_EQ(doc->GetCore()->GetPageIndex().Nodes.size(), c.nodes);
        ExpectConsistent(*doc);
        doc->Undo(true);
        EXPECT_EQ(Order(*doc), before);
        doc->Redo();
        EXPECT_EQ(Order(*doc), c.order);
        const std::string saved = Saved(*doc);
        ExpectQpdfClean(saved, m_temp);
        DAL::Document::Ptr back = Open(saved);
        EXPECT_EQ(Order(*back), c.order);
        ExpectConsistent(*back);
    }
}

TEST_F(DALPagesTest, EditErrorsChangeNothing)
{
    DAL::Document::Ptr doc = Open(TreeFile{"[p p p]"}.Build());
    struct Case {
        std::function<void()> call;
        ErrorCode code;
        std::int64_t extra;
    } cases[] = {
        {[&] { doc->AddPage(0); }, ERR_OUT_OF_RANGE, 0},
        {[&] { doc->AddPage(5); }, ERR_OUT_OF_RANGE, 5},
        {[&] { doc->DeletePage(4); }, ERR_OUT_OF_RANGE, 4},
        {[&] { doc->MovePage(0, 1); }, ERR_OUT_OF_RANGE, 0},
        {[&] { doc->MovePage(1, 9); }, ERR_OUT_OF_RANGE, 9},
        {[&] { doc->ExtractPages({}); }, ERR_WRONG_PARAM, 0},
        {[&] {
             doc->ExtractPages({2, 7});
         },
         ERR_WRONG_PARAM, 7},
        {[&] { doc->MergeDocument(nullptr, 1); }, ERR_WRONG_PARAM, 0},
        {[&] { doc->MergeDocument(Open(TreeFile{"[p]"}.Build()), 3); }, ERR_WRONG_PARAM, 3},
        {[&] { doc->MergeDocument(Open(TreeFile{"[p]"}.Build()), 1); }, ERR_NOT_IMPLEMENTED, 0},
    };
    for (const Case& c : cases) {
        const Error e = Caught(c.call);
        EXPECT_EQ(e.Code(), c.code);
        EXPECT_EQ(e.entries[0].sec, c.extra);
    }
    EXPECT_FALSE(doc->IsModified());
    DAL::Document::Ptr one = Open(TreeFile{"[p]"}.Build());
    EXPECT_EQ(Caught([&] { one->DeletePage(1); }).Code(), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_FALSE(one->IsModified());
}

TEST_F(DALPagesTest, ExtractPagesReportsNotImplementedAfterItsChecks)
{
    DAL::Document::Ptr doc = Open(ThreePages());
    // The third page has no contents.
    EXPECT_EQ(Caught([&] { doc->ExtractPages({1}); }).Code(), ERR_PDF_STRUCTURE);
    DAL::Document fresh(DAL::DocumentOptions{});
    EXPECT_EQ(Caught([&] { fresh.ExtractPages({1}); }).Code(), ERR_NOT_IMPLEMENTED);
}

TEST_F(DALPagesTest, DeletedPageStaysDeletedThroughSaveAndComesBackByUndo)
{
    const std::string original = ThreePages();
    DAL::Document::Ptr doc = Open(original);
    DAL::Core::Ptr core = doc->GetCore();
    doc->TakeSnapshot();
    // An edit of page 1's content, then the page goes.
    DAL::Content::Ptr content = core->GetContent(doc->GetPage(1)->GetPageDictionary());
    content->EraseOperator(content->GetOperatorList().begin());
    doc->DeletePage(1);
    EXPECT_EQ(doc->GetPageCount(), 2u);
    doc->Undo(true);
    EXPECT_EQ(doc->GetPageCount(), 3u);
    EXPECT_EQ(doc->GetPage(1)->GetPageDictionary().GetObjNum(), 4u);
    doc->Redo();
    const std::string saved = Saved(*doc);
    ExpectQpdfClean(saved, m_temp);
    DAL::Document::Ptr back = Open(saved);
    EXPECT_EQ(back->GetPageCount(), 2u);
    // The update wrote nothing into the deleted page, nor its edited content.
    ASSERT_EQ(saved.compare(0, original.size(), original), 0);
    EXPECT_EQ(saved.find("\n4 0 obj", original.size()), std::string::npos);
    EXPECT_EQ(saved.find("\n8 0 obj", original.size()), std::string::npos);
}

// --- The page handle ---------------------------------------------------------------------

TEST_F(DALPagesTest, BoxesAndRotationWithInheritance)
{
    // Page 1: nothing own, the nodes give media box, crop box and rotation.
    // Page 2: own boxes. Page 3 sits where nothing is inherited.
    TreeFile file{"[[[p] p] p]",
                  {{0, ""}, {1, "/MediaBox [0 0 300 400] /Rotate -90"}, {2, "/CropBox [10 10 290 390]"}},
                  {{1, ""},
                   {2, "/MediaBox [5 5 200 300] /CropBox [6 6 100 100] /TrimBox [7 7 90 90] /Rotate 450 "
                       "/UserUnit 2"},
                   {3, ""}}};
    DAL::Document::Ptr doc = Open(file.Build());
    struct Expect {
        DAL::RectangleDoubles media, crop, bleed, trim, art;
        std::uint16_t rotation;
        double unit;
    } expected[] = {
        {{0, 0, 300, 400}, {10, 10, 290, 390}, {10, 10, 290, 390}, {10, 10, 290, 390}, {10, 10, 290, 390}, 270, 1},
        {{5, 5, 200, 300}, {6, 6, 100, 100}, {6, 6, 100, 100}, {7, 7, 90, 90}, {6, 6, 100, 100}, 90, 2},
        {{0, 0, 612, 792}, {0, 0, 612, 792}, {0, 0, 612, 792}, {0, 0, 612, 792}, {0, 0, 612, 792}, 0, 1},
    };
    const auto same = [](const DAL::RectangleDoubles& a, const DAL::RectangleDoubles& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    };
    for (std::uint32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        DAL::Page::Ptr page = doc->GetPage(n);
        const Expect& e = expected[n - 1];
        DAL::RectangleDoubles box{1, 1, 1, 1};
        page->GetMediaBox(box);
        EXPECT_TRUE(same(box, e.media));
        page->GetCropBox(box);
        EXPECT_TRUE(same(box, e.crop));
        page->GetBleedBox(box);
        EXPECT_TRUE(same(box, e.bleed));
        page->GetTrimBox(box);
        EXPECT_TRUE(same(box, e.trim));
        page->GetArtBox(box);
        EXPECT_TRUE(same(box, e.art));
        EXPECT_EQ(page->GetRotation(), e.rotation);
        EXPECT_EQ(page->GetUserUnit(), e.unit);
    }
    EXPECT_FALSE(doc->IsModified());

    // Setters write the page alone.
    DAL::Page::Ptr first = doc->GetPage(1);
    first->SetRotation(270 + 360); // the inherited value: nothing written
    first->SetUserUnit(1.0);
    EXPECT_FALSE(doc->IsModified());
    first->SetCropBox({50, 60, 20, 10});
    DAL::RectangleDoubles box;
    first->GetCropBox(box);
    EXPECT_TRUE(same(box, DAL::RectangleDoubles{50, 60, 20, 10}));
    doc->GetPage(2)->GetCropBox(box);
    EXPECT_TRUE(same(box, DAL::RectangleDoubles{6, 6, 100, 100}));
    ADP::Dictionary_PagePtr dict = first->GetPageDictionary();
    ADP::Dictionary_PageTreeNodePtr node = dict->m_Parent;
    EXPECT_FALSE(node->m_CropBox.IsEmpty());
    first->SetRotation(0);
    EXPECT_EQ(first->GetRotation(), 0u);
    EXPECT_FALSE(dict->m_Rotate.IsEmpty());
    EXPECT_EQ(Caught([&] { first->SetRotation(100); }).entries[0].sec, 100);
    EXPECT_EQ(Caught([&] { first->SetRotation(100); }).Code(), ERR_WRONG_PARAM);
    EXPECT_TRUE(*first == *doc->GetPage(1));
    EXPECT_TRUE(*first != *doc->GetPage(2));
    EXPECT_EQ(Caught([&] { first->GetLastModified(); }).Code(), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(Caught([&] { DAL::Page(doc->GetCore(), ADP::Dictionary_PagePtr()); }).Code(), ERR_WRONG_PARAM);

    // A page moved out of the nodes keeps what it inherited.
    doc->MovePage(1, 3);
    DAL::Page::Ptr moved = doc->GetPage(3);
    EXPECT_EQ(moved->GetRotation(), 0u);
    moved->GetMediaBox(box);
    EXPECT_TRUE(same(box, DAL::RectangleDoubles{0, 0, 300, 400}));
    doc->MovePage(2, 1); // page 2 had its own everything
    ExpectConsistent(*doc);
}

// Boxes, rotation and annotation lists that are references to objects of
// another kind (a stream, a string, a dictionary, a name, an array that is
// not four numbers), on the page or on the node above it, count as absent,
// as pdfinfo reads them: the page takes its node's box (or US Letter) and
// rotation 0, its annotations are none and its content reads, unbuilt and
// built alike.
TEST_F(DALPagesTest, EntriesOfAnotherKindThroughReferencesCountAsAbsent)
{
    const std::vector<std::string> own = {
        "/MediaBox 40 0 R",
        "/MediaBox 41 0 R /CropBox 42 0 R",
        "/MediaBox 44 0 R /CropBox 45 0 R",
        "/Rotate 40 0 R /BleedBox 40 0 R /TrimBox 41 0 R /ArtBox 43 0 R",
        "/Rotate 42 0 R /Annots 42 0 R",
        "/Annots 40 0 R /CropBox 43 0 R",
    };
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 3 0 R >>");
    b.Object(2, "<< /Producer (test) >>");
    std::string kids;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const int n = 10 + static_cast<int>(i);
        b.Object(n, "<< /Type /Page /Parent 3 0 R /Contents 30 0 R " + own[i] + " >>");
        kids += std::to_string(n) + " 0 R ";
    }
    // Two pages below node 4, whose own entries are all of other kinds.
    b.Object(20, "<< /Type /Page /Parent 4 0 R /Contents 30 0 R >>");
    b.Object(21, "<< /Type /Page /Parent 4 0 R /Contents 30 0 R /Rotate 90 >>");
    b.Object(4, "<< /Type /Pages /Parent 3 0 R /Kids [20 0 R 21 0 R] /Count 2 /MediaBox 40 0 R /CropBox 43 0 R "
                "/Rotate 41 0 R >>");
    b.Object(3, "<< /Type /Pages /Kids [" + kids + "4 0 R] /Count " + std::to_string(own.size() + 2) +
                    " /MediaBox [0 0 500 700] >>");
    b.Object(30, "<< /Length 10 >>\nstream\n0 0 m 9 9 l\nendstream");
    b.Object(40, "<< /Length 3 >>\nstream\nabc\nendstream");
    b.Object(41, "(abc)");
    b.Object(42, "<< /A 1 >>");
    b.Object(43, "/Foo");
    b.Object(44, "[0 0 /A 300]");
    b.Object(45, "[0 0 300]");
    b.ClassicXRef("/Size 46 /Root 1 0 R /Info 2 0 R");

    const auto measured = [](const DAL::Page& page) {
        std::ostringstream out;
        const auto box = [&](const DAL::RectangleDoubles& r) {
            out << r.x1 << ' ' << r.y1 << ' ' << r.x2 << ' ' << r.y2 << ", ";
        };
        DAL::RectangleDoubles r{9, 9, 9, 9};
        page.GetMediaBox(r);
        box(r);
        page.GetCropBox(r);
        box(r);
        page.GetBleedBox(r);
        box(r);
        page.GetTrimBox(r);
        box(r);
        page.GetArtBox(r);
        box(r);
        out << page.GetRotation();
        return out.str();
    };
    // What a reading gives, or the code it throws.
    const auto read = [](const std::function<std::string()>& get) {
        try {
            return get();
        } catch (const Error& e) {
            return "error " + std::to_string(e.Code());
        }
    };
    const std::string inherited = "0 0 500 700, 0 0 500 700, 0 0 500 700, 0 0 500 700, 0 0 500 700, ";
    for (bool build : {false, true}) {
        SCOPED_TRACE(build ? "built" : "unbuilt");
        DAL::Document::Ptr doc = Open(b.data);
        const std::vector<DAL::Page::Ptr> pages = doc->GetPages();
        ASSERT_EQ(pages.size(), own.size() + 2);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            ADP::Dictionary_PagePtr dict = pages[i]->GetPageDictionary();
            ADP::Memory::AutoLockPtr pin(dict);
            if (build) {
                ASSERT_NE(dict.operator->(), nullptr);
            }
            EXPECT_EQ(read([&] { return measured(*pages[i]); }), inherited + (i + 1 == pages.size() ? "90" : "0"));
            EXPECT_EQ(read([&] { return std::to_string(pages[i]->EnumerateAnnotations().size()); }), "0");
            EXPECT_EQ(read([&] {
                          doc->GetCore()->GetContent(pages[i]->GetPageDictionary());
                          return std::string("read");
                      }),
                      "read");
        }
    }
}

// The measures of a page that is not built are read from its object in the
// file without building it, and give what the built page gives: own,
// inherited, missing, damaged and odd entries, a page whose other entries
// are damaged, and a page whose object cannot be read at all.
TEST_F(DALPagesTest, MeasuresOfAnUnbuiltPageAreTheBuiltPagesWithoutBuildingIt)
{
    // Pages 5.. below node 4, which hands down its boxes and rotation; pages
    // 30.. under the root, where nothing is inherited.
    const std::vector<std::string> inheriting = {
        "",
        "/Rotate 0",
        "/MediaBox [5 5 200 300] /CropBox [6 6 100 100] /Rotate -270 /UserUnit 2",
        "/CropBox (damaged) /Rotate /Ninety",
        "/MediaBox [0 0 100] /CropBox 99 0 R",
        "/CropBox 3 0 R /Rotate 90.0",
    };
    const std::vector<std::string> alone = {
        "",
        "/MediaBox [200 300 5 5] /Rotate 180",
        "/MediaBox 60 0 R /CropBox [-1e30 0 1e30 5] /Rotate 61 0 R /UserUnit 0",
        "/Rotate 45",
        "/Rotate 99999999999999999999 /UserUnit (x)",
        "/MediaBox [0 0 50 60] /UserUnit 0.5 /Contents 999 0 R /Resources 7 /Annots (x) /B 5",
        "/MediaBox [1 2 3 (four)] /CropBox [1 2 3 4 5]",
    };
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 3 0 R >>");
    b.Object(2, "<< /Producer (test) >>");
    std::string kids = "4 0 R ";
    std::string below;
    for (std::size_t i = 0; i < inheriting.size(); ++i) {
        const int n = 5 + static_cast<int>(i);
        b.Object(n, "<< /Type /Page /Parent 4 0 R " + inheriting[i] + " >>");
        below += std::to_string(n) + " 0 R ";
    }
    for (std::size_t i = 0; i < alone.size(); ++i) {
        const int n = 30 + static_cast<int>(i);
        b.Object(n, "<< /Type /Page /Parent 3 0 R " + alone[i] + " >>");
        kids += std::to_string(n) + " 0 R ";
    }
    b.Object(60, "[0 0 70 80]");
    b.Object(61, "270");
    const std::size_t pages = inheriting.size() + alone.size();
    b.Object(3, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    b.Object(4, "<< /Type /Pages /Parent 3 0 R /Kids [" + below + "] /Count " + std::to_string(inheriting.size()) +
                    " /MediaBox [0 0 300 400] /CropBox [10 10 290 390] /Rotate 90 >>");
    b.ClassicXRef("/Size 62 /Root 1 0 R /Info 2 0 R");

    // Each measure as text, an error as its code.
    const auto measures = [](const DAL::Page& page) {
        const auto box = [](const DAL::RectangleDoubles& r) {
            std::ostringstream out;
            out << r.x1 << ' ' << r.y1 << ' ' << r.x2 << ' ' << r.y2;
            return out.str();
        };
        const auto read = [](const std::function<std::string()>& get) {
            try {
                return get();
            } catch (const Error& e) {
                return "error " + std::to_string(e.Code());
            }
        };
        return std::vector<std::string>{
            read([&] {
                DAL::RectangleDoubles r{9, 9, 9, 9};
                page.GetMediaBox(r);
                return box(r);
            }),
            read([&] {
                DAL::RectangleDoubles r{9, 9, 9, 9};
                page.GetCropBox(r);
                return box(r);
            }),
            read([&] { return std::to_string(page.GetRotation()); }),
            read([&] {
                std::ostringstream out;
                out << page.GetUserUnit();
                return out.str();
            }),
        };
    };

    DAL::Document::Ptr doc = Open(b.data);
    const std::vector<DAL::Page::Ptr> all = doc->GetPages();
    ASSERT_EQ(all.size(), pages);
    // What the page values say for a few: the roads must not agree on a wrong value.
    const std::map<std::size_t, std::vector<std::string>> known = {
        {0, {"0 0 300 400", "10 10 290 390", "90", "1"}},
        {1, {"0 0 300 400", "10 10 290 390", "0", "1"}},
        {2, {"5 5 200 300", "6 6 100 100", "90", "2"}},
        {inheriting.size() + 0, {"0 0 612 792", "0 0 612 792", "0", "1"}},
        {inheriting.size() + 1, {"5 5 200 300", "5 5 200 300", "180", "1"}},
        {inheriting.size() + 2, {"0 0 70 80", "0 0 70 80", "270", "0"}}, // a box beyond the reals read: none
        {inheriting.size() + 3, {"0 0 612 792", "0 0 612 792", "error " + std::to_string(ERR_PDF_SYNTAX), "1"}},
        {inheriting.size() + 5, {"0 0 50 60", "0 0 50 60", "0", "0.5"}},
    };
    std::vector<std::vector<std::string>> unbuilt;
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        const ADP::Dictionary_PagePtr dict = all[i]->GetPageDictionary();
        unbuilt.push_back(measures(*all[i]));
        EXPECT_EQ(dict.GetRef()->object, nullptr) << "reading the measures built the page";
        const auto k = known.find(i);
        if (k != known.end()) {
            EXPECT_EQ(unbuilt.back(), k->second);
        }
    }
    // Built (and pinned while read), then edited and undone: the same measures.
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        ADP::Dictionary_PagePtr dict = all[i]->GetPageDictionary();
        ADP::Memory::AutoLockPtr pin(dict);
        ASSERT_NE(dict.operator->(), nullptr); // builds the typed page
        ASSERT_NE(dict.GetRef()->object, nullptr);
        EXPECT_EQ(measures(*all[i]), unbuilt[i]);
    }
    DAL::Document::Ptr edited = Open(b.data);
    const std::vector<DAL::Page::Ptr> again = edited->GetPages();
    edited->TakeSnapshot();
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        again[i]->SetCropBox({1, 2, 3, 4});
        EXPECT_EQ(measures(*again[i])[1], "1 2 3 4");
    }
    edited->Undo(false);
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(measures(*again[i]), unbuilt[i]);
    }

    // In a batch: the same measures through every handle of a page, no page
    // built, and a page changed in the batch measured as changed.
    DAL::Document::Ptr batched = Open(b.data);
    const std::vector<DAL::Page::Ptr> first = batched->GetPages(), second = batched->GetPages();
    {
        const DAL::PageMeasuresBatch batch;
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(measures(*first[i]), unbuilt[i]);
            EXPECT_EQ(measures(*second[i]), unbuilt[i]);
            EXPECT_EQ(first[i]->GetPageDictionary().GetRef()->object, nullptr) << "reading the measures built the page";
        }
        batched->TakeSnapshot();
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(i);
            second[i]->SetCropBox({1, 2, 3, 4});
            EXPECT_EQ(measures(*first[i])[1], "1 2 3 4");
        }
    }
    batched->Undo(false);
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(measures(*first[i]), unbuilt[i]);
    }
}

TEST_F(DALPagesTest, RotationOutsideTheRightAnglesIsASyntaxError)
{
    DAL::Document::Ptr doc = Open(TreeFile{"[p]", {}, {{1, "/Rotate 45"}}}.Build());
    const Error e = Caught([&] { doc->GetPage(1)->GetRotation(); });
    EXPECT_EQ(e.Code(), ERR_PDF_SYNTAX);
    EXPECT_EQ(e.entries[0].sec, 45);
}

// --- A model-based random sequence ---------------------------------------------------------

TEST_F(DALPagesTest, RandomEditsWithUndoAndRedoFollowAListModel)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        DAL::Document::Ptr doc = Open(TreeFile{"[p [p [p p] p] [[p]] p p]"}.Build(), 8);
        std::vector<int> model = Range(1, 8);
        std::vector<std::vector<int>> undo;
        std::vector<std::vector<int>> redo;
        int label = 100;
        for (int step = 0; step < 60; ++step) {
            const std::uint32_t count = static_cast<std::uint32_t>(model.size());
            const auto pick = [&](std::uint32_t n) {
                return std::uniform_int_distribution<std::uint32_t>(1, n)(random);
            };
            const unsigned what = pick(10);
            if (what <= 2 && !undo.empty()) {
                doc->Undo(true);
                redo.push_back(model);
                model = undo.back();
                undo.pop_back();
            } else if (what == 3 && !redo.empty()) {
                doc->Redo();
                undo.push_back(model);
                model = redo.back();
                redo.pop_back();
            } else {
                if (undo.size() == 8)
                    undo.erase(undo.begin());
                undo.push_back(model);
                redo.clear();
                doc->TakeSnapshot();
                if (what <= 6) {
                    const std::uint32_t n = pick(count + 1);
                    doc->AddPage(n)->SetMediaBox({0, 0, double(100 + ++label), 100});
                    model.insert(model.begin() + (n - 1), label);
                } else if (what <= 8 && count > 1) {
                    const std::uint32_t n = pick(count);
                    doc->DeletePage(n);
                    model.erase(model.begin() + (n - 1));
                } else {
                    const std::uint32_t from = pick(count);
                    const std::uint32_t to = pick(count);
                    doc->MovePage(from, to);
                    const int moved = model[from - 1];
                    model.erase(model.begin() + (from - 1));
                    model.insert(model.begin() + (to - 1), moved);
                }
            }
            ASSERT_EQ(Order(*doc), model) << "step " << step;
            ExpectConsistent(*doc);
        }
        const std::string saved = Saved(*doc);
        ExpectQpdfClean(saved, m_temp);
        if (TestTools::HaveProgram("qpdf")) {
            EXPECT_EQ(QpdfOrder(saved), model);
        }
    }
}

} // namespace
