// Typed containers: arrays of one class, of alternatives and of pairs, and
// dictionaries of one, two or three classes; elements no class takes are
// kept and written back in place.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/Stub.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

namespace TypedValuesTest {
namespace {

using namespace ADP;

using Names = Array<NamePtr>;
using Options = Array2<TextStringPtr, Array<TextStringPtr>::Ptr>;
using Dash = FixedArray2<Array<NumberPtr>::Ptr, NumberPtr>;

class ContainerTest : public DocumentTest {};

TEST_F(ContainerTest, ArrayKeepsEveryElementInPlace)
{
    Put(20, "/Indirect");
    Names::Ptr names = Names::Create(Doc(), Parse("[/A 5 /B 20 0 R 99 0 R null]"), false);
    ASSERT_FALSE(names.IsEmpty());
    ASSERT_EQ(names->size(), 6u);
    EXPECT_EQ(names->at(0)->Value, "A");
    EXPECT_TRUE(names->at(1).IsEmpty());
    EXPECT_EQ(names->at(2)->Value, "B");
    // Indirect elements are bound unread, whatever they name.
    EXPECT_EQ(names->at(3).GetRef()->object, nullptr);
    EXPECT_FALSE(names->at(4).IsEmpty());
    EXPECT_EQ(names->at(3)->Value, "Indirect");
    // The number no name could be made of is written back as it was.
    EXPECT_EQ(Text(names->SaveSerialize()), "[/A 5/B 20 0 R 99 0 R null]");

    // Round trip: what was written reads back to the same array.
    Names again(Doc(), Parse(Text(names->SaveSerialize())));
    EXPECT_EQ(Text(again.SaveSerialize()), Text(names->SaveSerialize()));
}

TEST_F(ContainerTest, ArrayCreateAndFill)
{
    Put(30, "<< /Type /Thing >>");
    EXPECT_TRUE(Names::Create(Doc(), COS::ConstObjectPtr(), false).IsEmpty());
    EXPECT_TRUE(Names::Create(Doc(), Parse("5"), true).IsEmpty());
    EXPECT_TRUE(Names::Create(Doc(), Parse("<< >>"), false).IsEmpty());

    Names::Ptr empty = Names::Create(Doc(), Parse("[]"), false);
    ASSERT_FALSE(empty.IsEmpty());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(Text(empty->SaveSerialize()), "[]");

    // A reference to a dictionary: bound unchecked, refused checked, and an
    // error only when reached.
    EXPECT_TRUE(Names::Create(Doc(), Parse("30 0 R"), true).IsEmpty());
    Names::Ptr unchecked = Names::Create(Doc(), Parse("30 0 R"), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    EXPECT_EQ(CodeOf([&] { (void)unchecked->size(); }), ERR_WRONG_PARAM);
    EXPECT_FALSE(unchecked.IsEmpty());

    Names appended;
    EXPECT_TRUE(appended.Fill(Doc(), Parse("[/A]"), true));
    EXPECT_TRUE(appended.Fill(Doc(), Parse("[1 /B]"), true));
    EXPECT_EQ(Text(appended.SaveSerialize()), "[/A 1/B]");
    EXPECT_FALSE(appended.Fill(Doc(), Parse("(s)"), false));
    EXPECT_EQ(appended.size(), 3u);
    EXPECT_EQ(CodeOf([&] { appended.Fill(Doc(), Parse("(s)"), true); }), ERR_PDF_SYNTAX);

    // Entries code appends are written like read ones.
    appended.push_back(NamePtr(new Name("C")));
    appended.push_back(NamePtr());
    EXPECT_EQ(Text(appended.SaveSerialize()), "[/A 1/B/C null]");
}

TEST_F(ContainerTest, NestedArrays)
{
    using Groups = Array<Array<NamePtr>::Ptr>;
    Groups groups(Doc(), Parse("[[/a /b] /c []]"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->size(), 2u);
    EXPECT_TRUE(groups[1].IsEmpty());
    EXPECT_EQ(Text(groups.SaveSerialize()), "[[/a/b]/c[]]");
}

TEST_F(ContainerTest, ArrayOfAlternatives)
{
    Put(40, "(indirect)");
    Options options(Doc(), Parse("[(A) [(b) (Bee)] 12 40 0 R 98 0 R]"));
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options[0].Value1->Value, u"A");
    EXPECT_TRUE(options[0].Value2.IsEmpty());
    EXPECT_EQ(options[1].Value2->size(), 2u);
    EXPECT_TRUE(options[2].Value1.IsEmpty() && options[2].Value2.IsEmpty());
    EXPECT_TRUE(options[3].Value1.IsIndirect());
    // An unreadable reference is of neither kind, and is kept as it was.
    EXPECT_TRUE(options[4].Value1.IsEmpty() && options[4].Value2.IsEmpty());
    EXPECT_EQ(Text(options.SaveSerialize()), "[(A)[(b)(Bee)]12 40 0 R 98 0 R]");

    Options appended;
    EXPECT_TRUE(appended.Fill(Doc(), Parse("[]"), true));
    EXPECT_EQ(Text(appended.SaveSerialize()), "[]");
    EXPECT_FALSE(appended.Fill(Doc(), Parse("<< >>"), false));
    EXPECT_EQ(CodeOf([&] { appended.Fill(Doc(), Parse("<< >>"), true); }), ERR_PDF_SYNTAX);
}

TEST_F(ContainerTest, AlternativesThatOverlap)
{
    // Both classes take strings: an error when checked, an empty (kept)
    // item otherwise.
    using Overlap = Array2<StringPtr, TextStringPtr>;
    EXPECT_EQ(CodeOf([&] { Overlap(Doc(), Parse("[(x)]")); }), ERR_PDF_STRUCTURE);
    Overlap lenient;
    EXPECT_TRUE(lenient.Fill(Doc(), Parse("[(x) /n]"), false));
    ASSERT_EQ(lenient.size(), 2u);
    EXPECT_TRUE(lenient[0].Value1.IsEmpty() && lenient[0].Value2.IsEmpty());
    EXPECT_EQ(Text(lenient.SaveSerialize()), "[(x)/n]");
}

TEST_F(ContainerTest, FixedPairs)
{
    const struct {
        const char* in;
        std::size_t items;
        const char* out;
    } cases[] = {
        {"[[3 2] 0]", 1, "[[3 2]0]"},
        {"[[3 2]]", 0, "[[3 2]]"},
        {"[]", 0, "[]"},
        {"[[3 2] 0 [1] 5]", 2, "[[3 2]0[1]5]"},
        {"[[3 2] 0 [1]]", 1, "[[3 2]0[1]]"},
        // A pair with one bad side gives no item; its elements are kept.
        {"[[3 2] /x [1] 5]", 1, "[[3 2]/x[1]5]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Dash dash(Doc(), Parse(c.in));
        EXPECT_EQ(dash.size(), c.items);
        EXPECT_EQ(Text(dash.SaveSerialize()), c.out);
    }
    Dash made;
    made.push_back(Dash::Item{Array<NumberPtr>::Ptr(new Array<NumberPtr>()), NumberPtr(new Number(1LL))});
    made.push_back(Dash::Item{Array<NumberPtr>::Ptr(), NumberPtr(new Number(2LL))});
    EXPECT_EQ(Text(made.SaveSerialize()), "[[]1]");
}

TEST_F(ContainerTest, DictionaryOfOneClass)
{
    Put(12, "<< /Any (thing) >>");
    Dictionary<NamePtr>::Ptr names =
        Dictionary<NamePtr>::Create(Doc(), Parse("<< /Z /z /a /a /Im10 /x /Im2 /y /Im1 /w /N 5 /R 99 0 R >>"), false);
    ASSERT_FALSE(names.IsEmpty());
    EXPECT_EQ(names->Entries.size(), 6u);
    EXPECT_EQ(names->Entries.count("N"), 0u);
    // Keys in byte order, then what no name could be made of.
    EXPECT_EQ(Text(names->SaveSerialize()), "<</Im1/w/Im10/x/Im2/y/R 99 0 R/Z/z/a/a/N 5>>");

    Dictionary<StubPtr> properties(Doc(), Parse("<< /MC1 12 0 R /MC0 << /Title (x) >> >>"));
    EXPECT_TRUE(properties.Entries["MC1"].IsIndirect());
    EXPECT_EQ(Text(properties.SaveSerialize()), "<</MC0<</Title(x)>>/MC1 12 0 R>>");

    // Fill merges: a key met again is replaced, the others stay.
    Dictionary<NamePtr> merged;
    EXPECT_TRUE(merged.Fill(Doc(), Parse("<< /A /one /B /two >>"), false));
    EXPECT_TRUE(merged.Fill(Doc(), Parse("<< /A /three >>"), false));
    EXPECT_EQ(Text(merged.SaveSerialize()), "<</A/three/B/two>>");
    EXPECT_FALSE(merged.Fill(Doc(), Parse("[1]"), false));
    EXPECT_EQ(CodeOf([&] { merged.Fill(Doc(), Parse("[1]"), true); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Dictionary<NamePtr>(Doc(), Parse("[1]")); }), ERR_PDF_SYNTAX);

    // Entries users erase are gone from the next save; empty ones are skipped.
    merged.Entries.erase("A");
    merged.Entries["C"] = NamePtr();
    EXPECT_EQ(Text(merged.SaveSerialize()), "<</B/two>>");

    Dictionary<NamePtr>::Ptr empty = Dictionary<NamePtr>::Create(Doc(), Parse("<< >>"), true);
    ASSERT_FALSE(empty.IsEmpty());
    EXPECT_EQ(Text(empty->SaveSerialize()), "<<>>");
}

TEST_F(ContainerTest, DictionaryOfAlternatives)
{
    Put(9, "/Named");
    Put(10, "(text)");
    Dictionary2<NamePtr, TextStringPtr> usage(Doc(), Parse("<< /c 9 0 R /d 10 0 R /e 98 0 R /a /N /b (s) /f 3 >>"));
    // The first class is asked checked, so references are read to decide;
    // the last takes every reference the first refused, unread.
    EXPECT_EQ(usage.Entries1.size(), 2u);
    EXPECT_TRUE(usage.Entries1.count("c"));
    EXPECT_EQ(usage.Entries2.size(), 3u);
    EXPECT_TRUE(usage.Entries2.count("d"));
    EXPECT_TRUE(usage.Entries2.count("e"));
    EXPECT_EQ(Text(usage.SaveSerialize()), "<</a/N/c 9 0 R/b(s)/d 10 0 R/e 98 0 R/f 3>>");

    Dictionary3<NamePtr, NumberPtr, StubPtr> three(Doc(), Parse("<< /n 1 /s [1] /m /M >>"));
    EXPECT_EQ(three.Entries1.size(), 1u);
    EXPECT_EQ(three.Entries2.size(), 1u);
    EXPECT_EQ(three.Entries3.size(), 1u);
    EXPECT_EQ(Text(three.SaveSerialize()), "<</m/M/n 1/s[1]>>");

    // A key in two maps is written once, in its first place, with the later
    // map's value.
    Dictionary2<NamePtr, TextStringPtr> both;
    both.Entries1["k"] = NamePtr(new Name("first"));
    both.Entries1["z"] = NamePtr(new Name("z"));
    both.Entries2["k"] = TextStringPtr(new TextString(u"second"));
    EXPECT_EQ(Text(both.SaveSerialize()), "<</k(second)/z/z>>");
}

} // namespace
} // namespace TypedValuesTest
