// Name trees, the destinations tree, the page-label number tree and the name
// dictionary: what a node reads and writes, what it keeps of damage it
// cannot read, what saving refuses, and the guarded walk over a tree (order,
// cycles, depth, nodes loaded only on its path).

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_Name.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class NameTreeTest : public DocumentTest {
protected:
    // The keys the walk meets, in order.
    template <typename Node> std::vector<std::string> Keys(const typename Node::Ptr& root)
    {
        std::vector<std::string> keys;
        Node::Walk(root, [&](const typename Node::Item& item) {
            keys.push_back(item.m_Key);
            return true;
        });
        return keys;
    }
    std::vector<std::string> Keys(const PageLabelNumberTree::Ptr& root)
    {
        std::vector<std::string> keys;
        PageLabelNumberTree::Walk(root, [&](const PageLabelNumberTree::Item& item) {
            keys.push_back(Text(item.m_Key.SaveSerialize()));
            return true;
        });
        return keys;
    }
    std::size_t Loaded()
    {
        std::size_t n = 0;
        for (const auto& entry : Doc().GetObjects())
            n += entry.GetRef() && entry.GetRef()->object ? 1 : 0;
        return n;
    }
};

using ActionTree = ActionNameTree;
using FileTree = FileSpecificationNameTree;

TEST_F(NameTreeTest, NodesReadAndWriteWhatTheyHold)
{
    Put(3, "<< /S /JavaScript /JS (a) >>");
    Put(4, "<< /S /JavaScript /JS (b) >>");
    Put(5, "(c)");
    Put(6, "/named");
    Put(7, "[ (x) 3 0 R ]");
    const struct {
        const char* in;
        const char* out;
        bool asRead = true; // no reference read and written in its place
    } cases[] = {
        // Pairs in file order, neither sorted nor made unique.
        {"<< /Names [(b) 3 0 R (a) 4 0 R (a) 3 0 R] >>", "<</Names[(b)3 0 R(a)4 0 R(a)3 0 R]>>"},
        // Limits held as read, unchecked; empty arrays kept.
        {"<< /Names [] /Kids [] >>", "<</Kids[]/Names[]>>"},
        {"<< /Kids [8 0 R] /Names [(k) 3 0 R] /Limits [(z) (a)] >>", "<</Kids[8 0 R]/Names[(k)3 0 R]/Limits[(z)(a)]>>"},
        // Keys by reference: a string's bytes, a name's characters.
        {"<< /Names [5 0 R 3 0 R 6 0 R 4 0 R] >>", "<</Names[(c)3 0 R(named)4 0 R]>>", false},
        // Arrays given by reference are read, and written back as the
        // reference while unchanged.
        {"<< /Names 7 0 R >>", "<</Names 7 0 R>>"},
        // Kept as read: a kid no node is made of, keys that are no strings,
        // a value the class refuses, the odd last element, limits of
        // another count or kind, "Kids" of the wrong kind, unknown keys.
        {"<< /Kids [5 null] >>", "<</Kids[5 null]>>"},
        {"<< /Names [/a 3 0 R 12 4 0 R (v) << /Type /Page >> (t)] >>",
         "<</Names[/a 3 0 R 12 4 0 R(v)<</Type/Page>>(t)]>>"},
        {"<< /Names [(a) 3 0 R] /Limits [(a) (b) (c)] >>", "<</Names[(a)3 0 R]/Limits[(a)(b)(c)]>>"},
        {"<< /Limits [(a) /b] /Kids 5 /Private 1 >>", "<</Limits[(a)/b]/Kids 5/Private 1>>"},
        {"<< /Names << /a 1 >> >>", "<</Names<</a 1>>>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ActionTree node(Doc(), Parse(c.in));
        EXPECT_EQ(Text(node.SaveSerialize()), c.out);
        if (c.asRead) {
            EXPECT_TRUE(RoundTrips<ActionTree>(Doc(), Parse(c.in)));
        }
    }

    ActionTree byReference(Doc(), Parse("<< /Names 7 0 R >>"));
    byReference.m_Names[0].m_Key = "y";
    EXPECT_EQ(Text(byReference.SaveSerialize()), "<</Names[(y)3 0 R]>>");

    ActionTree damaged(Doc(), Parse("<< /Names [/a 3 0 R (v) << /Type /Page >> (t)] /Limits [(a)] >>"));
    ASSERT_EQ(damaged.m_Names.size(), 2u);
    EXPECT_TRUE(damaged.m_Names[0].RawKey);
    EXPECT_EQ(damaged.m_Names[1].m_Key, "v");
    EXPECT_TRUE(damaged.m_Names[1].m_Value.IsEmpty());
    EXPECT_TRUE(damaged.m_Limits.empty());
    EXPECT_EQ(Text(damaged.Trailing), "(t)");
    // A kept raw "Limits" gives way to limits set in code.
    damaged.m_Limits = {"a", "v"};
    EXPECT_EQ(Text(damaged.SaveSerialize()->dictionary.Get("Limits")), "[(a)(v)]");

    // A node is a dictionary.
    EXPECT_EQ(CodeOf([&] { ActionTree(Doc(), Parse("[(a) 3 0 R]")); }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(ActionTree::Create(Doc(), Parse("[(a) 3 0 R]"), false).IsEmpty());
    EXPECT_TRUE(ActionTree::Create(Doc(), Parse("7 0 R"), true).IsEmpty());
    EXPECT_FALSE(ActionTree::Create(Doc(), Parse("7 0 R"), false).IsEmpty());
}

TEST_F(NameTreeTest, SavingRefusesItemsWithoutValuesAndBadLimits)
{
    ActionTree made;
    EXPECT_EQ(Text(made.SaveSerialize()), "<<>>");
    made.m_Names.push_back({"a", Dictionary_ActionPtr(new Dictionary_Action), nullptr, nullptr});
    made.m_Limits = {"a", "a"};
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Names[(a)<</Type/Action/S/GoTo>>]/Limits[(a)(a)]>>");
    made.m_Limits = {"a"};
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_INCONSISTENCY);
    made.m_Limits.clear();
    made.m_Names.push_back({"b", Dictionary_ActionPtr(), nullptr, nullptr});
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_INCONSISTENCY);
    // A value set in place of a kept one is written.
    ActionTree read(Doc(), Parse("<< /Names [(v) << /Type /Page >>] >>"));
    read.m_Names[0].m_Value = Dictionary_ActionPtr(new Dictionary_Action);
    EXPECT_EQ(Text(read.SaveSerialize()), "<</Names[(v)<</Type/Action/S/GoTo>>]>>");

    DestinationNameTree both;
    both.m_Names.push_back({"d", DestinationPtr(new Destination), Dictionary_DestinationPtr(new Dictionary_Destination),
                            nullptr, nullptr});
    EXPECT_EQ(CodeOf([&] { both.SaveSerialize(); }), ERR_INCONSISTENCY);
    both.m_Names[0].m_Value2 = Dictionary_DestinationPtr();
    EXPECT_EQ(CodeOf([&] { both.SaveSerialize(); }), ERR_SUCCESS);
}

TEST_F(NameTreeTest, DestinationsTakeEitherFormAndKeepNeither)
{
    Put(3, "[4 0 R /Fit]");
    Put(5, "<< /D [4 0 R /XYZ 0 0 0] >>");
    DestinationNameTree node(Doc(), Parse("<< /Names [(a) [4 0 R /Fit] (b) << /D [4 0 R /Fit] >> (c) 3 0 R (d) 5 0 R "
                                          "(e) /Named (f) 99 0 R] >>"));
    ASSERT_EQ(node.m_Names.size(), 6u);
    EXPECT_FALSE(node.m_Names[0].m_Value1.IsEmpty());
    EXPECT_FALSE(node.m_Names[1].m_Value2.IsEmpty());
    EXPECT_TRUE(node.m_Names[2].m_Value1.IsIndirect());
    EXPECT_TRUE(node.m_Names[3].m_Value2.IsIndirect());
    for (std::size_t i : {4u, 5u}) {
        EXPECT_TRUE(node.m_Names[i].m_Value1.IsEmpty() && node.m_Names[i].m_Value2.IsEmpty()) << i;
        EXPECT_TRUE(node.m_Names[i].RawValue) << i;
    }
    EXPECT_EQ(Text(node.SaveSerialize()),
              "<</Names[(a)[4 0 R/Fit](b)<</D[4 0 R/Fit]>>(c)3 0 R(d)5 0 R(e)/Named(f)99 0 R]>>");
}

TEST_F(NameTreeTest, NumberTreeKeysKeepTheirKind)
{
    Put(3, "<< /S /D >>");
    Put(4, "7");
    Put(5, "(x)");
    const struct {
        const char* in;
        const char* out;
        bool asRead = true; // no reference read and written in its place
    } cases[] = {
        {"<< /Nums [0 << /S /D >> 4 << /S /r /St 2 >>] >>", "<</Nums[0<</Type/PageLabel/S/D>>4<</Type/PageLabel/S/r/St 2>>]>>"},
        {"<< /Nums [3.0 3 0 R 2.5 3 0 R 12 3 0 R] /Limits [0 12] >>",
         "<</Nums[3. 3 0 R 2.5 3 0 R 12 3 0 R]/Limits[0 12]>>"},
        {"<< /Nums [4 0 R 3 0 R] >>", "<</Nums[7 3 0 R]>>", false},
        // Kept as read: keys that are no numbers, the odd last element, a
        // value the class refuses, limits of another count.
        {"<< /Nums [(1) 3 0 R 5 0 R 3 0 R 9] >>", "<</Nums[(1)3 0 R 5 0 R 3 0 R 9]>>"},
        {"<< /Nums [1 << /Type /Page >>] /Limits [0 5 10] >>", "<</Nums[1<</Type/Page>>]/Limits[0 5 10]>>"},
        {"<< /Nums [1] /Kids [/X] /Limits [0 (x)] >>", "<</Kids[/X]/Nums[1]/Limits[0(x)]>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        PageLabelNumberTree node(Doc(), Parse(c.in));
        EXPECT_EQ(Text(node.SaveSerialize()), c.out);
        if (c.asRead) {
            EXPECT_TRUE(RoundTrips<PageLabelNumberTree>(Doc(), Parse(c.in)));
        }
    }
    PageLabelNumberTree made;
    made.m_Nums.push_back({Number(0LL), Dictionary_PageLabelPtr(), nullptr, nullptr});
    EXPECT_EQ(CodeOf([&] { made.SaveSerialize(); }), ERR_INCONSISTENCY);
}

TEST_F(NameTreeTest, WalkVisitsKidsThenPairsLoadingOnlyItsPath)
{
    // root -> [10 -> [11, 12], 13]; root's own pairs come after its kids'.
    Put(10, "<< /Kids [11 0 R 12 0 R] /Limits [(a) (d)] >>");
    Put(11, "<< /Names [(a) 20 0 R (b) 20 0 R] /Limits [(a) (b)] >>");
    Put(12, "<< /Names [(c) 20 0 R /skipped 20 0 R (d) 20 0 R] /Limits [(c) (d)] >>");
    Put(13, "<< /Names [(e) 20 0 R] /Limits [(e) (e)] >>");
    Put(14, "[1 2]");
    Put(20, "<< /S /JavaScript /JS (x) >>");
    Put(1, "<< /Kids [10 0 R 99 0 R 14 0 R 5 13 0 R] /Names [(z) 20 0 R] >>");
    const ActionTree::Ptr root = ActionTree::Create(Doc(), Parse("1 0 R"), false);
    EXPECT_EQ(Keys<ActionTree>(root), (std::vector<std::string>{"a", "b", "c", "d", "e", "z"}));
    // The values were never loaded: the nodes alone are.
    EXPECT_EQ(Loaded(), 5u);

    // Stopping early.
    std::vector<std::string> first;
    EXPECT_FALSE(ActionTree::Walk(root, [&](const ActionTree::Item& item) {
        first.push_back(item.m_Key);
        return first.size() < 2;
    }));
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NameTreeTest, WalkEndsCyclesAndExcessDepthAsDamage)
{
    // A kid naming the root; a loop of two in a number tree; a chain deeper
    // than the limit. Each node loads and saves on its own.
    Put(1, "<< /Kids [2 0 R] >>");
    Put(2, "<< /Kids [1 0 R] /Names [(a) << /S /JavaScript /JS (x) >>] >>");
    Put(3, "<< /Kids [3 0 R] >>");
    Put(4, "<< /Kids [5 0 R] /Nums [0 << /S /D >>] >>");
    Put(5, "<< /Kids [4 0 R] >>");
    const COS::ObjectNumber deep = 100;
    const std::size_t depth = 10000;
    for (std::size_t i = 0; i < depth; ++i)
        m_engine->Put(deep + i, *Parse("<< /Kids [" + std::to_string(deep + i + 1) + " 0 R] >>"));
    Put(deep + depth, "<< /Names [(bottom) << >>] >>");

    const auto walk = [&](COS::ObjectNumber n) {
        return CodeOf([&] { Keys<ActionTree>(ActionTree::Create(Doc(), Parse(std::to_string(n) + " 0 R"), false)); });
    };
    EXPECT_EQ(walk(1), ERR_PDF_STRUCTURE);
    EXPECT_EQ(walk(3), ERR_PDF_STRUCTURE);
    EXPECT_EQ(walk(deep), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Keys(PageLabelNumberTree::Create(Doc(), Parse("4 0 R"), false)); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(Text(ActionTree(Doc(), Doc().LoadCOSObject(1, 0, false)).SaveSerialize()), "<</Kids[2 0 R]>>");
    EXPECT_EQ(Text(PageLabelNumberTree(Doc(), Doc().LoadCOSObject(5, 0, false)).SaveSerialize()), "<</Kids[4 0 R]>>");

    // A shallower chain within the limit is walked.
    EXPECT_EQ(CodeOf([&] {
                  EXPECT_EQ(Keys<ActionTree>(
                                ActionTree::Create(Doc(), Parse(std::to_string(deep + depth - 20) + " 0 R"), false)),
                            std::vector<std::string>{"bottom"});
              }),
              ERR_SUCCESS);
    // The same kid twice in one node is no cycle.
    Put(6, "<< /Kids [7 0 R 7 0 R] >>");
    Put(7, "<< /Names [(k) << >>] >>");
    m_document.reset();
    EXPECT_EQ(Keys<ActionTree>(ActionTree::Create(Doc(), Parse("6 0 R"), false)), (std::vector<std::string>{"k", "k"}));
}

TEST_F(NameTreeTest, NameDictionaryHoldsItsTreesAndKeepsTheRest)
{
    Put(12, "<< /Names [(js) << /S /JavaScript /JS (x) >>] >>");
    const char* in = "<< /Private 1 /Renditions << /Names [(r) << /S /MR >>] >> /JavaScript 12 0 R /Dests [1 2] "
                     "/AP << /Names [(ap) 30 0 R] >> /EmbeddedFiles << /Kids [13 0 R] >> >>";
    Dictionary_Name names(Doc(), Parse(in));
    EXPECT_TRUE(names.m_JavaScript.IsIndirect());
    EXPECT_TRUE(names.m_Dests.IsEmpty());
    EXPECT_FALSE(names.m_Renditions.IsEmpty());
    EXPECT_EQ(names.m_EmbeddedFiles->m_Kids.size(), 1u);
    EXPECT_EQ(Text(names.SaveSerialize()),
              "<</AP<</Names[(ap)30 0 R]>>/JavaScript 12 0 R/EmbeddedFiles<</Kids[13 0 R]>>"
              "/Renditions<</Names[(r)<</Type/Rendition/S/MR>>]>>/Private 1/Dests[1 2]>>");
    EXPECT_TRUE(RoundTrips<Dictionary_Name>(Doc(), Parse(in)));
    EXPECT_EQ(Text(Dictionary_Name().SaveSerialize()), "<<>>");
    // A direct tree with damage in it is read, and written back whole.
    Dictionary_Name damaged(Doc(), Parse("<< /Pages << /Names [(p) 5 /q] >> >>"));
    EXPECT_FALSE(damaged.m_Pages.IsEmpty());
    EXPECT_EQ(Text(damaged.SaveSerialize()), "<</Pages<</Names[(p)5/q]>>>>");
}

} // namespace
} // namespace TypedValuesTest
