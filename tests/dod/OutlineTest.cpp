// Outline items: the three forms of "Dest", "Count" and "F", the root read
// without loading items, what a changed item keeps through a save, and the
// guarded chain walk over outlines that loop or nest too deep.

#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Dictionary_Outline.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

// Builds outlines as PDF text, loads them as Dictionary_Outline and checks the members, the saved
// text and the order in which the items are walked. Loading an item leaves its links to other
// items unread, so a damaged chain does no harm until Titles follows it; the walk is where loops
// and excessive depth turn into ERR_PDF_STRUCTURE. Tests that save and read back drop the document
// in between, so that the second read starts from the stored objects.
class OutlineTest : public DocumentTest {
protected:
    // The titles of the outline under `root`, indented by depth, walked as a
    // viewer lists bookmarks.
    std::vector<std::string> Titles(const Dictionary_OutlinePtr& root)
    {
        std::vector<std::string> titles;
        Dictionary_Outline::WalkItems(root->m_First, [&](const Dictionary_OutlinePtr& item, std::size_t depth) {
            std::string title = item->m_Title.IsEmpty() ? "?" : Text(item->m_Title->SaveSerialize());
            // Items directly under the root have depth 0 and get no dot; their children get one.
            // An item without a title is listed as "?" and not skipped.
            titles.push_back(std::string(depth, '.') + title);
            return true;
        });
        return titles;
    }
};

TEST_F(OutlineTest, DestIsHeldInTheFormItsValueHas)
{
    // Objects 9 to 11 hold the three valid forms behind a reference, 12 holds a value of the wrong
    // kind, and 99 is never stored, which gives a dangling reference.
    Put(9, "[3 0 R /Fit]");
    Put(10, "/Chapter1");
    Put(11, "(Chapter1)");
    Put(12, "7");
    struct Case {
        const char* dest;
        bool array, name, string;
        const char* written; // "Dest" as written back
    } cases[] = {
        {"[3 0 R /Fit]", true, false, false, "[3 0 R/Fit]"},
        {"/Chapter1", false, true, false, "/Chapter1"},
        {"(Chapter1)", false, false, true, "(Chapter1)"},
        {"9 0 R", true, false, false, "9 0 R"},
        {"10 0 R", false, true, false, "10 0 R"},
        {"11 0 R", false, false, true, "11 0 R"},
        // Neither form: kept as read.
        {"5", false, false, false, "5"},
        {"12 0 R", false, false, false, "12 0 R"},
        {"99 0 R", false, false, false, "99 0 R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        const COS::ObjectPtr raw = Parse(std::string("<< /Title (T) /Dest ") + c.dest + " >>");
        Dictionary_Outline item(Doc(), raw);
        EXPECT_EQ(!item.m_Dest.IsEmpty(), c.array);
        EXPECT_EQ(!item.m_DestName.IsEmpty(), c.name);
        EXPECT_EQ(!item.m_DestString.IsEmpty(), c.string);
        // A destination given by reference is expected back as that reference: "9 0 R" stays as it
        // is although the array behind it was looked at to choose the member.
        EXPECT_EQ(Text(item.SaveSerialize()->dictionary.Get("Dest")), c.written);
        EXPECT_TRUE(RoundTrips<Dictionary_Outline>(Doc(), raw));
    }
}

TEST_F(OutlineTest, CountFlagsAndTheRoot)
{
    Dictionary_Outline closed(Doc(), Parse("<< /Title (x) /Count -3 /F 2 /C [1 0 0] >>"));
    EXPECT_EQ(closed.m_Count->Value, -3);
    EXPECT_EQ(closed.m_F, 2u);
    // Known keys come out in the class's own order, not the order read: /Count moves ahead of
    // /Title and /C ahead of /F.
    EXPECT_EQ(Text(closed.SaveSerialize()), "<</Count -3/Title(x)/C[1 0 0]/F 2>>");

    // "F" 0 and no "F" write none; a new item writes nothing at all.
    EXPECT_EQ(Text(Dictionary_Outline(Doc(), Parse("<< /F 0 >>")).SaveSerialize()), "<<>>");
    EXPECT_EQ(Text(Dictionary_Outline().SaveSerialize()), "<<>>");

    // The root keeps its /Type and binds its items unread.
    Put(4, "<< /Title (one) /Parent 3 0 R >>");
    Dictionary_Outline root(Doc(), Parse("<< /Type /Outlines /First 4 0 R /Last 4 0 R /Count 1 >>"));
    EXPECT_EQ(root.m_Type->Value, "Outlines");
    // Object 4 is stored, so the null pointer means not yet loaded. Reading a root thus costs
    // nothing for the items below it.
    EXPECT_EQ(root.m_First.GetRef()->object, nullptr);
    EXPECT_EQ(Text(root.SaveSerialize()), "<</Type/Outlines/First 4 0 R/Last 4 0 R/Count 1>>");
}

TEST_F(OutlineTest, AChangedItemKeepsWhatItDoesNotModel)
{
    Put(50, "<< /Title (a) /Parent 3 0 R /SE 8 0 R /Private (x) >>");
    {
        // The inner scope releases the typed pointer before the document it belongs to is reset.
        Dictionary_OutlinePtr item = Dictionary_Outline::Create(Doc(), Parse("50 0 R"), true);
        ASSERT_FALSE(item.IsEmpty());
        // Marking is what makes SaveObjects pick the item up. The new /Count is a member, while
        // /SE and /Private must travel along untyped.
        item.MarkModified();
        item->m_Count = Integer::Create(Doc(), Parse("2"), false);
        Doc().SaveObjects(false);
    }
    // Without the reset, the next Create could return the changed object still in memory and prove
    // nothing about what was saved.
    m_document.reset();
    Dictionary_OutlinePtr again = Dictionary_Outline::Create(Doc(), Parse("50 0 R"), false);
    EXPECT_EQ(Text(again->SaveSerialize()), "<</Count 2/Title(a)/Parent 3 0 R/SE 8 0 R/Private(x)>>");
}

TEST_F(OutlineTest, TheWalkListsNestedItemsInOrder)
{
    Put(3, "<< /Type /Outlines /First 4 0 R /Last 6 0 R /Count 3 >>");
    // The negative /Count marks A as closed, yet the walk still lists its child, and does so
    // before going on to A's sibling B.
    Put(4, "<< /Title (A) /Parent 3 0 R /Next 6 0 R /First 5 0 R /Last 5 0 R /Count -1 >>");
    Put(5, "<< /Title (A1) /Parent 4 0 R >>");
    Put(6, "<< /Title (B) /Parent 3 0 R /Prev 4 0 R >>");
    EXPECT_EQ(Titles(Dictionary_Outline::Create(Doc(), Parse("3 0 R"), false)),
              (std::vector<std::string>{"(A)", ".(A1)", "(B)"}));
}

TEST_F(OutlineTest, LoopingOrTooDeepOutlinesLoadAndSaveButStopTheWalk)
{
    struct Case {
        const char* name;
        // Entry i becomes object 3 + i, so the references in the strings depend on the order of
        // the list: in the first row 4 and 5 name each other through /Next.
        std::vector<std::string> objects; // objects 3, 4, ...
    } cases[] = {
        {"Next leads back", {"<< /First 4 0 R >>", "<< /Title (A) /Next 5 0 R >>", "<< /Title (B) /Next 4 0 R >>"}},
        {"Next names itself", {"<< /First 4 0 R >>", "<< /Title (A) /Next 4 0 R >>"}},
        {"First names an ancestor", {"<< /First 4 0 R >>", "<< /Title (A) /First 5 0 R >>", "<< /First 3 0 R >>"}},
        {"First names the item", {"<< /First 4 0 R >>", "<< /Title (A) /First 4 0 R >>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.reset();
        for (std::size_t i = 0; i < c.objects.size(); ++i)
            Put(3 + i, c.objects[i]);
        Dictionary_OutlinePtr root = Dictionary_Outline::Create(Doc(), Parse("3 0 R"), false);
        // The broken link is reported by the walk and not by Create, which has already succeeded
        // on the root.
        EXPECT_EQ(CodeOf([&] { Titles(root); }), ERR_PDF_STRUCTURE);
        // Every item loads and saves on its own.
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            Dictionary_OutlinePtr item =
                Dictionary_Outline::Create(Doc(), Parse(std::to_string(3 + i) + " 0 R"), false);
            item.MarkModified();
        }
        EXPECT_EQ(CodeOf([&] { Doc().SaveObjects(false); }), ERR_SUCCESS);
    }

    // A chain of items each the first of the one before, deeper than the
    // limit.
    m_document.reset();
    // Items take numbers 4 to 3 + depth, each the only child of the one before. The last names 4 +
    // depth, which is not stored; the walk should give up on depth before it gets there.
    const std::size_t depth = ChainWalk<Dictionary_OutlinePtr>::kMaxDepth + 2;
    m_engine->Put(3, *Parse("<< /First 4 0 R >>"));
    for (std::size_t i = 0; i < depth; ++i)
        m_engine->Put(4 + i, *Parse("<< /Title (x) /First " + std::to_string(5 + i) + " 0 R >>"));
    // The objects go straight to the engine and the file is written once, after the last of them,
    // instead of through the fixture's Put for each.
    m_engine->WriteFile();
    EXPECT_EQ(CodeOf([&] { Titles(Dictionary_Outline::Create(Doc(), Parse("3 0 R"), false)); }), ERR_PDF_STRUCTURE);
}

TEST_F(OutlineTest, ALongSiblingChainIsWalkedWithoutDeepening)
{
    // Ten thousand siblings: the walk goes along them iteratively.
    const std::size_t n = 10000;
    m_engine->Put(3, *Parse("<< /First 4 0 R >>"));
    // The last pass, i = 9999, writes object 10003 without a /Next, which ends the chain. All
    // siblings share depth 0, so their number must not count towards the depth limit.
    for (std::size_t i = 0; i < n; ++i)
        m_engine->Put(
            4 + i, *Parse(i + 1 < n ? "<< /Title (x) /Next " + std::to_string(5 + i) + " 0 R >>" : "<< /Title (x) >>"));
    m_engine->WriteFile();
    EXPECT_EQ(Titles(Dictionary_Outline::Create(Doc(), Parse("3 0 R"), false)).size(), n);
}

} // namespace
} // namespace TypedValuesTest
