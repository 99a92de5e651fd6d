// Pages, page tree nodes, resource dictionaries, page labels, viewer
// preferences and the small page-level dictionaries: how each tells what it
// takes, what it reads and writes, the values it keeps as read, and hostile
// trees that load and save without following their references.

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_PDF_X_OutputIntent.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageLabel.h"
#include "DOD/ADP/Dictionary_PagePiece.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Dictionary_Separation.h"
#include "DOD/ADP/Dictionary_Slideshow.h"
#include "DOD/ADP/Dictionary_Thread.h"
#include "DOD/ADP/Dictionary_Transition.h"
#include "DOD/ADP/Dictionary_URI.h"
#include "DOD/ADP/Dictionary_UsageApplication.h"
#include "DOD/ADP/Dictionary_ViewerPreferences.h"
#include "DOD/ADP/Dictionary_Viewport.h"
#include "DOD/ADP/Shading.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/Stream_XObject_PostScript.h"
#include "DOD/IO/StringBuffer.h"

#include "PageTreeWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class PagesTest : public DocumentTest {
protected:
    template <typename C> std::string Written(const std::string& raw)
    {
        return Text(C(Doc(), Parse(raw)).SaveSerialize());
    }
    COS::ObjectPtr Current(COS::ObjectNumber n)
    {
        COS::ObjectPtr raw;
        EXPECT_FALSE(Doc().GetCOSObject(COS::Object(n, 0), raw).Failed());
        return raw;
    }
};

struct Case {
    const char* in;
    const char* out;
    // Written in a normal form (a default left out, a sub-dictionary made
    // direct): read again it writes the same, but not every entry stays.
    bool normalised = false;
};

// Reads each case's input through C and compares what it writes; each also
// passes the round-trip check (or, normalised, writes the same again).
template <typename C> void ExpectWritten(PagesTest& test, Document& doc, const Case* cases, std::size_t n)
{
    (void)test;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].in);
        const COS::ObjectPtr written = C(doc, Parse(cases[i].in)).SaveSerialize();
        EXPECT_EQ(Text(written), Text(Parse(cases[i].out)));
        if (cases[i].normalised) {
            EXPECT_EQ(Text(C(doc, written).SaveSerialize()), Text(written));
        } else {
            EXPECT_TRUE(RoundTrips<C>(doc, Parse(cases[i].in)));
        }
    }
}

// --- Pages and nodes: what is which ----------------------------------------------------

TEST_F(PagesTest, PagesAndNodesAreToldApartByKind)
{
    const struct {
        const char* dictionary;
        bool page;
        bool node;
    } cases[] = {
        {"<< /Type /Page >>", true, false},
        {"<< /Type /Page /Kids [] >>", true, false},
        {"<< /Type /Page /Kids 5 >>", true, false},
        {"<< /Type /Page /Kids [9 0 R] /Count 1 >>", false, true},
        {"<< /Type /Pages /Kids [] /Count 0 >>", false, true},
        {"<< /Type /Pages /Contents 9 0 R /Kids [] /Count 0 >>", true, false},
        // A non-empty "Kids" makes a node, page contents or not, as other
        // readers take it.
        {"<< /Type /Pages /Contents 9 0 R /Kids [9 0 R] /Count 1 >>", false, true},
        {"<< /Type /Pages >>", true, false},
        {"<< /Type /Pages /Kids null >>", true, false},
        // Without /Type, as some producers write pages and nodes.
        {"<< /Kids [] /Count 0 >>", false, true},
        {"<< /Kids [9 0 R] /MediaBox [0 0 10 10] >>", false, true},
        {"<< /Kids [] /MediaBox [0 0 10 10] >>", true, false},
        {"<< /Kids [] /Contents 9 0 R >>", true, false},
        {"<< /MediaBox [0 0 10 10] >>", true, false},
        {"<< /Parent 9 0 R >>", true, false},
        // Where a page belongs, an untyped dictionary without "Kids" is a
        // page, as qpdf, poppler and MuPDF take a kid like it.
        {"<< /AU (http://example.org/) >>", true, false},
        {"<< /Foo /Bar >>", true, false},
        {"<< >>", true, false},
        {"<< /Type /Catalog >>", false, false},
        {"<< /Type /Annot /Kids [9 0 R] >>", false, false},
    };
    Put(20, "<< /Type /Page >>");
    Put(21, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        const COS::ObjectPtr raw = Parse(c.dictionary);
        EXPECT_EQ(!Dictionary_Page::Create(Doc(), raw, false).IsEmpty(), c.page);
        EXPECT_EQ(!Dictionary_PageTreeNode::Create(Doc(), raw, false).IsEmpty(), c.node);
        if (!c.page) {
            EXPECT_EQ(CodeOf([&] { Dictionary_Page(Doc(), raw); }), ERR_PDF_SYNTAX);
        }
        if (!c.node && c.page) {
            EXPECT_EQ(CodeOf([&] { Dictionary_PageTreeNode(Doc(), raw); }), ERR_PDF_SYNTAX);
        }
        // What each class writes is of its kind again, and writes the same.
        if (c.page) {
            const COS::ObjectPtr written = Dictionary_Page(Doc(), raw).SaveSerialize();
            EXPECT_EQ(GetDictionaryType(Doc(), written, DTG_PAGE_TREE), DT_PAGE) << Text(written);
            EXPECT_EQ(Text(Dictionary_Page(Doc(), written).SaveSerialize()), Text(written));
        }
        if (c.node) {
            const COS::ObjectPtr written = Dictionary_PageTreeNode(Doc(), raw).SaveSerialize();
            EXPECT_EQ(GetDictionaryType(Doc(), written, DTG_PAGE_TREE), DT_PAGE_TREE_NODE) << Text(written);
            EXPECT_EQ(Text(Dictionary_PageTreeNode(Doc(), written).SaveSerialize()), Text(written));
        }
    }
    // With the check on a reference is classified (from its skeleton);
    // with it off it is bound unread.
    EXPECT_FALSE(Dictionary_Page::Create(Doc(), Parse("20 0 R"), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Page::Create(Doc(), Parse("21 0 R"), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Page::Create(Doc(), Parse("21 0 R"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_PageTreeNode::Create(Doc(), Parse("99 0 R"), true).IsEmpty());

    // What a page writes is a page again.
    const COS::ObjectPtr written = Dictionary_Page(Doc(), Parse("<< /Type /Pages /Contents 9 0 R >>")).SaveSerialize();
    EXPECT_EQ(Text(written), "<</Type/Page/Contents 9 0 R>>");
    EXPECT_EQ(GetDictionaryType(Doc(), written, DTG_PAGE_TREE), DT_PAGE);

    // New objects, as the access layer makes them.
    EXPECT_EQ(Text(Dictionary_Page().SaveSerialize()), "<</Type/Page>>");
    EXPECT_EQ(Text(Dictionary_PageTreeNode().SaveSerialize()), "<</Type/Pages/Kids[]/Count 0>>");
}

// typed-dictionaries-page-roundtrip.pdf (a fuzz seed) holds a /Type /Pages
// node with "Kids", "Contents" and "Resources" under the catalog, which was
// read as a page, written as /Type /Page with its "Kids" kept, and then no
// longer loaded. Every object of it that a page or node class takes must be
// written in a form that class takes again.
TEST_F(PagesTest, FuzzedPagesNodeLoadsAgainOnceWritten)
{
    std::string bytes;
    {
        FILE* f = std::fopen(CORVANTA_TEST_DATA "/fuzz/typed_dictionaries/typed-dictionaries-page-roundtrip.pdf", "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    Document doc(std::make_shared<IO::StringBuffer>(bytes), nullptr, nullptr, 0);
    std::size_t pages = 0;
    std::size_t nodes = 0;
    for (COS::ObjectNumber n = 1; n < 40; ++n) {
        SCOPED_TRACE(n);
        const COS::ObjectPtr reference = std::make_shared<COS::Object>(n, 0);
        COS::ObjectPtr raw;
        if (doc.GetCOSObject(*reference, raw).Failed() || !raw || raw->type != COS::OBJ_DICTIONARY)
            continue;
        if (!Dictionary_Page::Create(doc, reference, true).IsEmpty()) {
            ++pages;
            const COS::ObjectPtr written = Dictionary_Page(doc, raw).SaveSerialize();
            EXPECT_EQ(Text(Dictionary_Page(doc, written).SaveSerialize()), Text(written));
        }
        if (!Dictionary_PageTreeNode::Create(doc, reference, true).IsEmpty()) {
            ++nodes;
            const COS::ObjectPtr written = Dictionary_PageTreeNode(doc, raw).SaveSerialize();
            EXPECT_EQ(Text(Dictionary_PageTreeNode(doc, written).SaveSerialize()), Text(written));
        }
    }
    // Object 2 is the node, object 3 the page below it.
    EXPECT_FALSE(Dictionary_PageTreeNode::Create(doc, std::make_shared<COS::Object>(2, 0), true).IsEmpty());
    EXPECT_GE(pages, 1u);
    EXPECT_GE(nodes, 1u);
}

TEST_F(PagesTest, NodeKidsAndCount)
{
    Put(3, "<< /Type /Page /Parent 1 0 R >>");
    Put(4, "<< /Type /Pages /Kids [] /Count 0 /Parent 1 0 R >>");
    Put(5, "<< /Kids [] >>");
    Dictionary_PageTreeNode root(Doc(), Parse("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 77 0 R 8] /Count 2 >>"));
    ASSERT_EQ(root.m_Kids.size(), 5u);
    EXPECT_FALSE(root.m_Kids[0].Value2.IsEmpty());
    EXPECT_TRUE(root.m_Kids[0].Value1.IsEmpty());
    EXPECT_FALSE(root.m_Kids[1].Value1.IsEmpty());
    EXPECT_TRUE(root.m_Kids[1].Value2.IsEmpty());
    // "Kids" without /Type: a node, as other readers take it.
    EXPECT_FALSE(root.m_Kids[2].Value1.IsEmpty());
    for (std::size_t i = 3; i < 5; ++i) {
        EXPECT_TRUE(root.m_Kids[i].Value1.IsEmpty() && root.m_Kids[i].Value2.IsEmpty()) << i;
    }
    // Classifying builds nothing, and reads each kid once (as a skeleton).
    EXPECT_EQ(root.m_Kids[0].Value2.GetRef()->object, nullptr);
    m_engine->skeletonReads = 0;
    Dictionary_PageTreeNode again(Doc(), Parse("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 2 >>"));
    EXPECT_EQ(m_engine->skeletonReads, 3u);
    EXPECT_EQ(root.m_Count, 2u);
    // A kid that is neither stays in its place as read.
    EXPECT_EQ(Text(root.SaveSerialize()), "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R 77 0 R 8]/Count 2>>");

    // "Count" is never relied on (walks count the pages), so a node without
    // one, or with a damaged one, still loads; the damaged value is kept.
    const struct {
        const char* dictionary;
        ErrorCode code;
        unsigned count;
        const char* count_written;
    } counts[] = {
        {"<< /Type /Pages /Kids [] /Count 0 >>", ERR_SUCCESS, 0, "0"},
        {"<< /Type /Pages /Kids [] /Count 90.0 >>", ERR_SUCCESS, 90, "90"},
        // Out of range: brought to the nearest end, never wrapped.
        {"<< /Type /Pages /Kids [] /Count -1 >>", ERR_SUCCESS, 0, "0"},
        {"<< /Type /Pages /Kids [] /Count 1099511627776 >>", ERR_SUCCESS, 4294967295u, "4294967295"},
        {"<< /Type /Pages /Kids [] /Count /Two >>", ERR_SUCCESS, 0, "/Two"},
        {"<< /Type /Pages /Kids [] >>", ERR_SUCCESS, 0, "0"},
        // Without "Kids" a /Type /Pages dictionary is a page.
        {"<< /Type /Pages /Count 0 >>", ERR_PDF_SYNTAX, 0, nullptr},
        {"<< /Type /Pages /Kids 3 0 R /Count 1 >>", ERR_PDF_SYNTAX, 0, nullptr},
        {"<< /Type /Pages /Kids /None /Count 1 >>", ERR_PDF_SYNTAX, 0, nullptr},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.dictionary);
        std::unique_ptr<Dictionary_PageTreeNode> node;
        EXPECT_EQ(CodeOf([&] { node.reset(new Dictionary_PageTreeNode(Doc(), Parse(c.dictionary))); }), c.code);
        if (node) {
            EXPECT_EQ(node->m_Count, c.count);
            const std::string count = c.count_written;
            EXPECT_EQ(Text(node->SaveSerialize()),
                      "<</Type/Pages/Kids[]/Count" + (count[0] == '/' ? count : " " + count) + ">>");
        }
    }
}

// A tree whose references lead back loads and saves: nothing is followed.
TEST_F(PagesTest, LoopingTreesLoadAndSave)
{
    Put(1, "<< /Type /Pages /Kids [1 0 R 2 0 R 4 0 R] /Count 2 /Parent 1 0 R >>");
    Put(2, "<< /Type /Page /Parent 3 0 R >>");
    Put(3, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 1 /Parent 3 0 R >>");
    Put(4, "<< /Type /Pages /Kids [1 0 R] /Count 1 /Parent 1 0 R >>");
    Dictionary_PageTreeNodePtr root = Dictionary_PageTreeNode::Create(Doc(), Parse("1 0 R"), false);
    ASSERT_EQ(root->m_Kids.size(), 3u);
    EXPECT_EQ(root->m_Kids[0].Value1.GetObjNum(), 1u);
    EXPECT_EQ(root->m_Kids[2].Value1.GetObjNum(), 4u);
    Dictionary_PagePtr page = root->m_Kids[1].Value2;
    Dictionary_PageTreeNodePtr parent = page->m_Parent;
    EXPECT_EQ(parent->m_Parent.GetObjNum(), 3u);
    EXPECT_EQ(parent->m_Kids[1].Value1->m_Count, 1u);
    for (COS::ObjectNumber n : {1, 3, 4}) {
        Dictionary_PageTreeNodePtr node(Doc().GetObjectPtr(n, 0));
        node.MarkModified();
    }
    page.MarkModified();
    EXPECT_EQ(Text(Current(1)), "<</Type/Pages/Parent 1 0 R/Kids[1 0 R 2 0 R 4 0 R]/Count 2>>");
    EXPECT_EQ(Text(Current(2)), "<</Type/Page/Parent 3 0 R>>");
    EXPECT_EQ(CodeOf([&] { Doc().Save(); }), ERR_SUCCESS);
}

// A walk down a tree whose kids lead back visits each node and page once
// and ends.
TEST_F(PagesTest, WalksDownLoopingTreesEnd)
{
    Put(1, "<< /Type /Pages /Kids [1 0 R 2 0 R 4 0 R] /Count 2 >>");
    Put(2, "<< /Type /Page /Parent 1 0 R >>");
    Put(4, "<< /Type /Pages /Kids [1 0 R 2 0 R 5 0 R] /Count 1 /Parent 1 0 R >>");
    Put(5, "<< /Type /Page /Parent 4 0 R >>");
    std::vector<COS::ObjectNumber> nodes;
    std::vector<COS::ObjectNumber> pages;
    CorvantaTest::PageTreeWalk walk([&](Dictionary_PageTreeNodePtr& node) { nodes.push_back(node.GetObjNum()); },
                                    [&](Dictionary_PagePtr& page) { pages.push_back(page.GetObjNum()); });
    walk.From(Dictionary_PageTreeNode::Create(Doc(), Parse("1 0 R"), false));
    EXPECT_EQ(nodes, (std::vector<COS::ObjectNumber>{1, 4}));
    EXPECT_EQ(pages, (std::vector<COS::ObjectNumber>{2, 5}));
    EXPECT_EQ(walk.loops, 3u);
}

// The guard of the set a walk is inside takes its entry out however the
// visit ends, and leaves an entry it did not put in.
TEST(ScopedInsertionTest, TakesOutWhatItPutInOnEveryWayOut)
{
    std::set<int> inside;
    EXPECT_THROW(
        {
            ADP::ScopedInsertion<std::set<int>> outer(inside, 7);
            EXPECT_TRUE(outer.Inserted());
            {
                ADP::ScopedInsertion<std::set<int>> again(inside, 7);
                EXPECT_FALSE(again.Inserted());
            }
            EXPECT_EQ(inside.count(7), 1u);
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        },
        Error);
    EXPECT_TRUE(inside.empty());
}

// --- Pages: members ----------------------------------------------------------------------

TEST_F(PagesTest, PageContentsBoxesAndAnnotations)
{
    Put(10, Stream("<< >>", "q Q"));
    Put(11, "[10 0 R 10 0 R]");
    Put(12, "<< /Type /Annot /Subtype /Link >>");
    const struct {
        const char* contents;
        bool stream;
        bool array;
    } contents[] = {
        {"10 0 R", true, false},
        {"11 0 R", false, true},
        {"[10 0 R 11 0 R]", false, true},
        {"99 0 R", false, false},
    };
    for (const auto& c : contents) {
        SCOPED_TRACE(c.contents);
        const std::string raw = std::string("<< /Type /Page /Contents ") + c.contents + " >>";
        Dictionary_Page page(Doc(), Parse(raw));
        EXPECT_EQ(!page.m_ContentsStream.IsEmpty(), c.stream);
        EXPECT_EQ(!page.m_ContentsArray.IsEmpty(), c.array);
        EXPECT_TRUE(RoundTrips<Dictionary_Page>(Doc(), Parse(raw)));
    }
    // A value no form takes is kept as read.
    EXPECT_EQ(Written<Dictionary_Page>("<< /Type /Page /Contents 5 >>"), "<</Type/Page/Contents 5>>");

    // /Annots: a widget, a link, a referenced link and a number.
    Dictionary_Page annotated(Doc(), Parse("<< /Type /Page /Annots [<< /Subtype /Widget /FT /Btn >> << /Subtype /Link "
                                           "/Rect [0 0 1 1] >> 12 0 R 7] >>"));
    const Dictionary_Page::Annotations& annots = *annotated.m_Annots.operator->();
    ASSERT_EQ(annots.size(), 4u);
    EXPECT_FALSE(annots[0].Value1.IsEmpty());
    EXPECT_TRUE(annots[0].Value2.IsEmpty());
    EXPECT_FALSE(annots[1].Value2.IsEmpty());
    EXPECT_FALSE(annots[2].Value2.IsEmpty());
    EXPECT_TRUE(annots[3].Value1.IsEmpty() && annots[3].Value2.IsEmpty());
    EXPECT_EQ(Text(annotated.SaveSerialize()),
              "<</Type/Page/Annots[<</FT/Btn/Type/Annot/Subtype/Widget>><</Type/Annot/Subtype/Link/Rect[0. 0. 1. 1.]>>"
              "12 0 R 7]>>");

    const Case cases[] = {
        {"<< /Type /Page /UserUnit 2.5 >>", "<</Type/Page/UserUnit 2.5>>"},
        {"<< /Type /Page /UserUnit 1 >>", "<</Type/Page>>", true},
        // Kept as read: a user unit that is no number, a box with an
        // element that is no number, a box of three numbers, a date
        // without its prefix.
        {"<< /Type /Page /UserUnit /Big >>", "<</Type/Page/UserUnit/Big>>"},
        {"<< /Type /Page /MediaBox [0 0 (x) 792] /CropBox [0 0 10] >>",
         "<</Type/Page/MediaBox[0 0(x)792]/CropBox[0 0 10]>>"},
        {"<< /Type /Page /LastModified (2024) >>", "<</Type/Page/LastModified(2024)>>"},
        // Keys in the order of the page's key list, unknown ones after.
        {"<< /VP [<< /Type /Viewport /BBox [0 0 10 10] >>] /My:Key 1 /Rotate 90 /Parent 1 0 R /Type /Page "
         "/MediaBox [0 0 612 792] /Trans << /S /Wipe /Di 90 >> /Tabs /S >>",
         "<</Type/Page/Parent 1 0 R/MediaBox[0 0 612 792]/Rotate 90/Trans<</S/Wipe/Di 90>>/Tabs/S"
         "/VP[<</Type/Viewport/BBox[0 0 10 10]>>]/My:Key 1>>"},
    };
    ExpectWritten<Dictionary_Page>(*this, Doc(), cases, std::size(cases));
    // Direct children their classes refuse leave their members empty; the
    // page loads and writes them back as read.
    const char* damaged = "<< /Type /Page /MediaBox [0 0 (x) 792] /Group << /Type /Group /CS /DeviceRGB >> >>";
    Dictionary_Page page(Doc(), Parse(damaged));
    EXPECT_TRUE(page.m_MediaBox.IsEmpty());
    EXPECT_TRUE(page.m_Group.IsEmpty());
    EXPECT_EQ(Text(page.SaveSerialize()), Text(Parse(damaged)));
    EXPECT_FALSE(Dictionary_Page(Doc(), Parse("<< /Type /Page /Group << /S /Transparency >> >>")).m_Group.IsEmpty());
}

// The page's members are its own entries: what a node holds for the pages
// below it is not taken, and a change to one page leaves its parent and
// its sibling as they were.
TEST_F(PagesTest, RotatingOnePageOfATwoPageTree)
{
    Put(1, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 /Rotate 90 /MediaBox [0 0 100 100] /Resources << >> >>");
    Put(2, "<< /Type /Page /Parent 1 0 R >>");
    Put(3, "<< /Type /Page /Parent 1 0 R >>");
    Dictionary_PageTreeNodePtr root = Dictionary_PageTreeNode::Create(Doc(), Parse("1 0 R"), false);
    Dictionary_PagePtr first = root->m_Kids[0].Value2;
    EXPECT_TRUE(first->m_Rotate.IsEmpty());
    EXPECT_TRUE(first->m_MediaBox.IsEmpty());
    EXPECT_TRUE(first->m_Resources.IsEmpty());
    EXPECT_EQ(root->m_Rotate->Value, 90);

    first.MarkModified();
    first->m_Rotate = IntegerPtr(new Integer(180));
    EXPECT_EQ(Text(Current(2)), "<</Type/Page/Parent 1 0 R/Rotate 180>>");
    EXPECT_EQ(Text(Current(3)), "<</Type/Page/Parent 1 0 R>>");
    EXPECT_EQ(Current(1)->dictionary.Get("Rotate")->value, "90");
    EXPECT_FALSE(root.GetRef()->modified);
    EXPECT_FALSE(root->m_Kids[1].Value2.GetRef()->modified);

    EXPECT_EQ(CodeOf([&] { Doc().Save(); }), ERR_SUCCESS);
    m_document.reset();
    EXPECT_EQ(Text(Current(2)), "<</Type/Page/Parent 1 0 R/Rotate 180>>");
    EXPECT_EQ(Text(Current(3)), "<</Type/Page/Parent 1 0 R>>");
    EXPECT_EQ(Current(1)->dictionary.Get("Rotate")->value, "90");
}

// --- Resources ----------------------------------------------------------------------------

TEST_F(PagesTest, ResourceDictionaries)
{
    Put(20, "<< /F1 21 0 R /F2 22 0 R >>");
    Put(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    EXPECT_EQ(Text(Dictionary_Resource().SaveSerialize()), "<<>>");
    const Case cases[] = {
        {"<< >>", "<<>>"},
        // An indirect sub-dictionary is written direct, in name order.
        {"<< /Font 20 0 R >>", "<</Font<</F1 21 0 R/F2 22 0 R>>>>", true},
        {"<< /Font << /F2 22 0 R /F1 21 0 R >> >>", "<</Font<</F1 21 0 R/F2 22 0 R>>>>"},
        // Kept as read: a sub-dictionary of another kind, a direct font its
        // class refuses, a procedure set with an element that is no name. A
        // direct font without /Subtype is a Type 1 font written as read.
        {"<< /Font [1 2] >>", "<</Font[1 2]>>"},
        {"<< /Font << /F1 << /Type /Font /Subtype /Type9 >> /F2 21 0 R >> >>",
         "<</Font<</F2 21 0 R/F1<</Type/Font/Subtype/Type9>>>>>>"},
        {"<< /Font << /F1 << /Type /Font >> /F2 21 0 R >> >>", "<</Font<</F1<</Type/Font>>/F2 21 0 R>>>>"},
        {"<< /ProcSet [/PDF /Text] >>", "<</ProcSet[/PDF/Text]>>"},
        {"<< /ProcSet [/PDF /Text 5] >>", "<</ProcSet[/PDF/Text 5]>>"},
        {"<< /ProcSet /PDF >>", "<</ProcSet/PDF>>"},
        {"<< /Properties << /MC0 << /Metadata 5 0 R >> /OC1 30 0 R >> /ColorSpace << /CS0 [/ICCBased 31 0 R] >> "
         ">>",
         "<</ColorSpace<</CS0[/ICCBased 31 0 R]>>/Properties<</MC0<</Metadata 5 0 R>>/OC1 30 0 R>>>>"},
    };
    ExpectWritten<Dictionary_Resource>(*this, Doc(), cases, std::size(cases));

    Dictionary_Resource resources(Doc(), Parse("<< /Font 20 0 R /ProcSet [/PDF /Text] >>"));
    EXPECT_EQ(resources.m_Font.Entries.size(), 2u);
    EXPECT_EQ(resources.m_Font.Entries.at("F1")->baseFont, "Helvetica");
    EXPECT_EQ(resources.m_ProcSet, (std::vector<Std::String>{"PDF", "Text"}));
    // Each entry in the class its object is of: patterns and XObjects are
    // told from skeletons, so an image whose data cannot be decoded is
    // still an image; a reference that cannot be read is a form.
    Put(40, Stream("<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
                   "/Resources << >> >>",
                   "0 0 1 1 re f"));
    Put(41, "<< /Type /Pattern /PatternType 2 /Shading 42 0 R >>");
    Put(42, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function 43 0 R >>");
    Put(44, Stream("<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   "/Filter /FlateDecode >>",
                   "these are no Flate data"));
    Put(45, Stream("<< /Subtype /Form /BBox [0 0 1 1] >>", "0 0 1 1 re f"));
    Put(46, Stream("<< /Type /XObject /Subtype /PS >>", "0 0 moveto"));
    Put(47, "<< /Type /ExtGState /LW 2 >>");
    m_document.reset();
    Dictionary_Resource all(Doc(), Parse("<< /Pattern << /P2 41 0 R /P1 40 0 R >> /XObject << /Im 44 0 R /Fm 45 0 R "
                                         "/PS 46 0 R /Gone 99 0 R >> /ExtGState << /G 47 0 R >> /Shading << /Sh "
                                         "42 0 R >> >>"));
    EXPECT_EQ(all.m_Pattern.Entries1.count("P1"), 1u);
    EXPECT_EQ(all.m_Pattern.Entries2.count("P2"), 1u);
    EXPECT_EQ(all.m_XObject.Entries1.count("Im"), 1u);
    EXPECT_EQ(all.m_XObject.Entries2.count("PS"), 1u);
    EXPECT_EQ(all.m_XObject.Entries3.count("Fm"), 1u);
    EXPECT_EQ(all.m_XObject.Entries3.count("Gone"), 1u);
    EXPECT_EQ(all.m_ExtGState.Entries.count("G"), 1u);
    EXPECT_EQ(all.m_Shading.Entries.count("Sh"), 1u);
    EXPECT_EQ(all.m_Pattern.Entries2.at("P2")->m_Shading.GetObjNum(), 42u);
    // Nothing was built to be classified, and each XObject and pattern
    // was read once.
    EXPECT_EQ(all.m_XObject.Entries1.at("Im").GetRef()->object, nullptr);
    m_engine->skeletonReads = 0;
    Dictionary_Resource(Doc(), Parse("<< /XObject << /Im 44 0 R /Fm 45 0 R /PS 46 0 R >> /Pattern << /P1 40 0 R /P2 "
                                     "41 0 R >> >>"));
    EXPECT_EQ(m_engine->skeletonReads, 5u);
    // Tiling patterns before shading patterns; images, PostScript, forms.
    EXPECT_EQ(Text(all.SaveSerialize()), "<</ExtGState<</G 47 0 R>>/Pattern<</P1 40 0 R/P2 41 0 R>>/Shading<</Sh 42 0 "
                                         "R>>/XObject<</Im 44 0 R/PS 46 0 R/Fm 45 0 R/Gone 99 0 R>>>>");
    // A shading pattern with a /PatternType of 258 is refused when used,
    // never taken for 2.
    Put(48, "<< /Type /Pattern /PatternType 258 /Shading 42 0 R >>");
    m_document.reset();
    Dictionary_Resource bad(Doc(), Parse("<< /Pattern << /P 48 0 R >> >>"));
    Dictionary_Pattern_Type2Ptr refused = bad.m_Pattern.Entries2.at("P");
    EXPECT_EQ(CodeOf([&] { refused.operator->(); }), ERR_PDF_SYNTAX);

    // A direct font without /Subtype is a Type 1 font, as other readers take
    // it, and is written back as it was.
    Dictionary_Page page(Doc(), Parse("<< /Type /Page /Resources << /Font << /F1 << /Type /Font >> >> >> >>"));
    ASSERT_EQ(page.m_Resources->m_Font.Entries.size(), 1u);
    EXPECT_EQ(page.m_Resources->m_Font.Entries.at("F1")->subtype, Dictionary_Font::Type1);
    EXPECT_EQ(Text(page.SaveSerialize()), "<</Type/Page/Resources<</Font<</F1<</Type/Font>>>>>>>>");
}

// --- Page labels and page pieces --------------------------------------------------------------

TEST_F(PagesTest, PageLabels)
{
    const Case cases[] = {
        {"<< /S /r /St 5 >>", "<</Type/PageLabel/S/r/St 5>>"},
        {"<< /Type /PageLabel /P (A-) >>", "<</Type/PageLabel/P(A-)>>"},
        {"<< /S /D /St 1 >>", "<</Type/PageLabel/S/D>>", true},
        {"<< /S /D /St 2.0 >>", "<</Type/PageLabel/S/D/St 2>>"},
        // Kept as read: a style name of another case, start numbers a
        // label cannot hold.
        {"<< /S /d >>", "<</Type/PageLabel/S/d>>"},
        {"<< /St 0 >>", "<</Type/PageLabel/St 0>>"},
        {"<< /St -4 >>", "<</Type/PageLabel/St -4>>"},
        {"<< /St 4294967297 >>", "<</Type/PageLabel/St 4294967297>>"},
    };
    ExpectWritten<Dictionary_PageLabel>(*this, Doc(), cases, std::size(cases));

    Dictionary_PageLabel label(Doc(), Parse("<< /S /r /St 4294967297 >>"));
    EXPECT_EQ(label.m_S, Dictionary_PageLabel::Style::LowerRoman);
    EXPECT_EQ(label.m_St, 1u);
    // Changed, the start number stands in place of the kept value.
    label.m_St = 3;
    EXPECT_EQ(Text(label.SaveSerialize()), "<</Type/PageLabel/S/r/St 3>>");

    EXPECT_TRUE(Dictionary_PageLabel::Create(Doc(), Parse("<< /Type /Label /S /D >>"), false).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Dictionary_PageLabel(Doc(), Parse("<< /Type /Label /S /D >>")); }), ERR_PDF_SYNTAX);
}

TEST_F(PagesTest, PagePieces)
{
    Put(5, "<< /LastModified (D:20240101) >>");
    Dictionary_PagePiece piece(Doc(), Parse("<< /Zeta 5 0 R /Alpha << /Private 7 0 R >> /Bad 3 >>"));
    EXPECT_EQ(piece.m_Applications.size(), 2u);
    EXPECT_TRUE(piece.m_Applications.at("Zeta").IsIndirect());
    EXPECT_EQ(Text(piece.SaveSerialize()), "<</Alpha<</Private 7 0 R>>/Zeta 5 0 R/Bad 3>>");
    EXPECT_TRUE(RoundTrips<Dictionary_PagePiece>(Doc(), Parse("<< /Zeta 5 0 R /Alpha << /Private 7 0 R >> /Bad 3 >>")));
    EXPECT_EQ(Text(Dictionary_PagePiece().SaveSerialize()), "<<>>");
}

// --- Viewer preferences ---------------------------------------------------------------------------

TEST_F(PagesTest, ViewerPreferences)
{
    using VP = Dictionary_ViewerPreferences;
    const Case cases[] = {
        {"<< >>", "<<>>"},
        {"<< /HideToolbar false /FitWindow true >>", "<</FitWindow true>>", true},
        {"<< /ViewArea /CropBox /PrintScaling /AppDefault /NonFullScreenPageMode /UseNone /Direction /L2R >>", "<<>>",
         true},
        {"<< /ViewArea /ArtBox /NonFullScreenPageMode /UseOC /PrintScaling /None /Direction /R2L /Duplex /Simplex >>",
         "<</NonFullScreenPageMode/UseOC/Direction/R2L/ViewArea/ArtBox/PrintScaling/None/Duplex/Simplex>>"},
        {"<< /PickTrayByPDFSize false /PrintPageRange [1 3] /NumCopies 3 >>",
         "<</PickTrayByPDFSize false/PrintPageRange[1 3]/NumCopies 3>>"},
        {"<< /NumCopies 1 >>", "<<>>", true},
        // Kept as read: values the preferences cannot hold.
        {"<< /HideToolbar 1 /ViewArea (ArtBox) /ViewClip /Paper >>",
         "<</HideToolbar 1/ViewArea(ArtBox)/ViewClip/Paper>>"},
        {"<< /NumCopies 6 >>", "<</NumCopies 6>>"},
        {"<< /NumCopies 258 >>", "<</NumCopies 258>>"},
        {"<< /NumCopies -1 >>", "<</NumCopies -1>>"},
        {"<< /PrintPageRange [1 3 5] >>", "<</PrintPageRange[1 3 5]>>"},
        {"<< /PrintPageRange [1 -3 5 6] >>", "<</PrintPageRange[1 -3 5 6]>>"},
        {"<< /PrintPageRange [1 2 /X 4 5] >>", "<</PrintPageRange[1 2/X 4 5]>>"},
        {"<< /PrintPageRange [1 4294967296] >>", "<</PrintPageRange[1 4294967296]>>"},
        {"<< /PrintPageRange [] >>", "<<>>", true},
    };
    ExpectWritten<VP>(*this, Doc(), cases, std::size(cases));

    const struct {
        const char* range;
        VP::PrintPageRange pages;
    } ranges[] = {
        {"[1 3 5]", {1, 3}},    {"[1 -3 5 6]", {}}, {"[1 2 /X 4 5]", {1, 2}},
        {"[1 4294967296]", {}}, {"[]", {}},         {"[2 4294967295]", {2, 4294967295u}},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.range);
        EXPECT_EQ(VP(Doc(), Parse(std::string("<< /PrintPageRange ") + r.range + " >>")).m_PrintPageRange, r.pages);
    }

    Put(9, "/Simplex");
    VP read(Doc(), Parse("<< /Duplex 9 0 R /PickTrayByPDFSize false /ViewArea /ArtBox /NumCopies 6 >>"));
    EXPECT_EQ(read.m_Duplex, VP::Duplex::Simplex);
    EXPECT_EQ(read.m_PickTrayByPDFSize, VP::PickTrayByPDFSize::False);
    EXPECT_EQ(read.m_ViewArea, VP::Boundary::ArtBox);
    EXPECT_EQ(read.m_NumCopies, 1u);
    // Set values replace kept ones.
    read.m_NumCopies = 2;
    read.m_PrintPageRange = {1, 2};
    EXPECT_EQ(Text(read.SaveSerialize()), "<</ViewArea/ArtBox/Duplex/Simplex/PickTrayByPDFSize false"
                                          "/PrintPageRange[1 2]/NumCopies 2>>");
    VP changed(Doc(), Parse("<< /PrintPageRange [1 2 3] >>"));
    changed.m_PrintPageRange = {4, 5};
    EXPECT_EQ(Text(changed.SaveSerialize()), "<</PrintPageRange[4 5]>>");

    VP made;
    made.m_DisplayDocTitle = true;
    made.m_PrintClip = VP::Boundary::MediaBox;
    made.m_PickTrayByPDFSize = VP::PickTrayByPDFSize::True;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</DisplayDocTitle true/PrintClip/MediaBox/PickTrayByPDFSize true>>");
}

// --- The small page-level dictionaries ------------------------------------------------------------

TEST_F(PagesTest, TransitionsThreadsSlideshowsViewportsAndSeparations)
{
    Put(30, "45");
    Put(31, "<< /Type /Thread >>");
    Put(32, "<< /Type /Bead >>");
    const Case transitions[] = {
        {"<< >>", "<<>>"},
        {"<< /Type /Trans /S /Split /Dm /V /M /O /Di 90 /D 30 0 R /SS 1.5 /B true >>",
         "<</Type/Trans/S/Split/D 30 0 R/Dm/V/M/O/Di 90/SS 1.5/B true>>"},
        {"<< /Type /Other /Di /None >>", "<</Type/Other/Di/None>>"},
        {"<< /Di 30 0 R >>", "<</Di 30 0 R>>"},
        {"<< /Di (x) >>", "<</Di(x)>>"},
    };
    ExpectWritten<Dictionary_Transition>(*this, Doc(), transitions, std::size(transitions));
    EXPECT_FALSE(Dictionary_Transition(Doc(), Parse("<< /Di 30 0 R >>")).m_DiNumber.IsEmpty());
    EXPECT_TRUE(Dictionary_Transition(Doc(), Parse("<< /Di 30 0 R >>")).m_DiName.IsEmpty());
    EXPECT_FALSE(Dictionary_Transition(Doc(), Parse("<< /Di /None >>")).m_DiName.IsEmpty());

    const Case threads[] = {
        {"<< >>", "<</Type/Thread>>"},
        {"<< /F 32 0 R /I << /Title (Article) >> >>", "<</Type/Thread/F 32 0 R/I<</Title(Article)>>>>"},
        // A direct first bead of another /Type is kept as read.
        {"<< /F << /Type /Annot >> >>", "<</Type/Thread/F<</Type/Annot>>>>"},
    };
    ExpectWritten<Dictionary_Thread>(*this, Doc(), threads, std::size(threads));
    EXPECT_TRUE(Dictionary_Thread::Create(Doc(), Parse("<< /Type /Bead >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Thread::Create(Doc(), Parse("32 0 R"), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Thread::Create(Doc(), Parse("31 0 R"), true).IsEmpty());
    Dictionary_ThreadPtr unread = Dictionary_Thread::Create(Doc(), Parse("32 0 R"), false);
    EXPECT_EQ(CodeOf([&] { unread.operator->(); }), ERR_PDF_SYNTAX);
    EXPECT_FALSE(Dictionary_Thread(Doc(), Parse("<< /F << /T 31 0 R >> >>")).m_F.IsEmpty());

    const Case slideshows[] = {
        {"<< /Type /SlideShow /Subtype /Embedded /StartResource (slide1) /Resources << /Names [] >> >>",
         "<</Type/SlideShow/Subtype/Embedded/StartResource(slide1)/Resources<</Names[]>>>>"},
    };
    ExpectWritten<Dictionary_Slideshow>(*this, Doc(), slideshows, std::size(slideshows));

    const Case viewports[] = {
        {"<< >>", "<<>>"},
        {"<< /Type /Viewport /BBox [0 0 100 50] /Name (Map) /Measure << /Subtype /RL >> >>",
         "<</Type/Viewport/BBox[0 0 100 50]/Name(Map)/Measure<</Subtype/RL>>>>"},
        {"<< /Type /Other /BBox 5 0 R /Measure 6 0 R >>", "<</Type/Other/BBox 5 0 R/Measure 6 0 R>>"},
        {"<< /BBox [0 0 1] >>", "<</BBox[0 0 1]>>"},
    };
    ExpectWritten<Dictionary_Viewport>(*this, Doc(), viewports, std::size(viewports));
    EXPECT_TRUE(Dictionary_Viewport(Doc(), Parse("<< /BBox [0 0 1] >>")).m_BBox.IsEmpty());

    const Case others[] = {
        {"<< /Base (http://example.com/) >>", "<</Base(http://example.com/)>>"},
        {"<< /Base /Name >>", "<</Base/Name>>"},
    };
    ExpectWritten<Dictionary_URI>(*this, Doc(), others, std::size(others));
    EXPECT_TRUE(Dictionary_URI(Doc(), Parse("<< /Base /Name >>")).m_Base.IsEmpty());
    const Case usages[] = {
        {"<< /Event /View /OCGs [1 0 R] /Category [/Zoom] >>", "<</Event/View/OCGs[1 0 R]/Category[/Zoom]>>"},
    };
    ExpectWritten<Dictionary_UsageApplication>(*this, Doc(), usages, std::size(usages));

    const Case separations[] = {
        {"<< >>", "<<>>"},
        {"<< /Pages [2 0 R 3 0 R] /DeviceColorant /Cyan /ColorSpace [/Separation /Cyan /DeviceCMYK 9 0 R] >>",
         "<</Pages[2 0 R 3 0 R]/DeviceColorant/Cyan/ColorSpace[/Separation/Cyan/DeviceCMYK 9 0 R]>>"},
        {"<< /DeviceColorant (Spot 1) >>", "<</DeviceColorant(Spot 1)>>"},
        {"<< /DeviceColorant 5 >>", "<</DeviceColorant 5>>"},
    };
    ExpectWritten<Dictionary_Separation>(*this, Doc(), separations, std::size(separations));
    Dictionary_Separation spot(Doc(), Parse("<< /DeviceColorant (Spot 1) >>"));
    EXPECT_TRUE(spot.m_DeviceColorantName.IsEmpty());
    EXPECT_EQ(spot.m_DeviceColorantString->Value, "Spot 1");
}

// --- Shading patterns and output intents --------------------------------------------------------

TEST_F(PagesTest, ShadingPatternsAndOutputIntents)
{
    const Case patterns[] = {
        {"<< /PatternType 2 /Shading 5 0 R >>", "<</Type/Pattern/PatternType 2/Shading 5 0 R>>"},
        {"<< /Type /Pattern /PatternType 2.0 /Matrix [2 0 0 2 10 10] /ExtGState 6 0 R >>",
         "<</Type/Pattern/PatternType 2/Matrix[2. 0. 0. 2. 10. 10.]/ExtGState 6 0 R>>"},
        {"<< /PatternType 2 /Matrix [1 0 0 1 0 0] >>", "<</Type/Pattern/PatternType 2>>", true},
    };
    ExpectWritten<Dictionary_Pattern_Type2>(*this, Doc(), patterns, std::size(patterns));

    const struct {
        const char* dictionary;
        ErrorCode code;
    } refused[] = {
        {"<< /PatternType 1 >>", ERR_PDF_SYNTAX},
        {"<< /PatternType 258 >>", ERR_PDF_SYNTAX},
        {"<< /PatternType /Two >>", ERR_PDF_SYNTAX},
        {"<< /Shading 5 0 R >>", ERR_PDF_SYNTAX},
        {"<< /Type /Shading /PatternType 2 >>", ERR_PDF_SYNTAX},
        {"<< /PatternType 2 /Matrix [1 0 0 1 0] >>", ERR_PDF_SYNTAX},
        {"<< /PatternType 2 /Matrix [1 0 0 1 0 0 0] >>", ERR_PDF_SYNTAX},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.dictionary);
        EXPECT_EQ(CodeOf([&] { Dictionary_Pattern_Type2(Doc(), Parse(r.dictionary)); }), r.code);
    }
    EXPECT_TRUE(Dictionary_Pattern_Type2::Create(Doc(), Parse("<< /Type /Shading /PatternType 2 >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Pattern_Type2::Create(Doc(), Stream("<< /PatternType 2 >>", ""), false).IsEmpty());

    const Case intents[] = {
        {"<< >>", "<<>>"},
        {"<< /Type /OutputIntent /S /GTS_PDFX /OutputCondition (FOGRA39) /OutputConditionIdentifier (FOGRA39) "
         "/RegistryName (http://www.color.org) /Info (Coated) /DestOutputProfile 7 0 R >>",
         "<</Type/OutputIntent/S/GTS_PDFX/OutputCondition(FOGRA39)/OutputConditionIdentifier(FOGRA39)"
         "/RegistryName(http://www.color.org)/Info(Coated)/DestOutputProfile 7 0 R>>"},
        {"<< /Type /Other /Info /Name >>", "<</Type/Other/Info/Name>>"},
    };
    ExpectWritten<Dictionary_PDF_X_OutputIntent>(*this, Doc(), intents, std::size(intents));
    EXPECT_TRUE(Dictionary_PDF_X_OutputIntent::Create(Doc(), Parse("[1 2]"), false).IsEmpty());
}

} // namespace
} // namespace TypedValuesTest
