// The typed classes of composite fonts: CIDFonts with their character
// collection and glyph metrics, embedded CMaps and ToUnicode streams.
// Metrics are read into sorted entries (stably, so equal first CIDs keep the
// file's order), written in groups, and kept as read where the file's array
// cannot be read whole.

#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Stream_CMap.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/ADP/Stream_Font_ToUnicode.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using ADP::Dictionary_CID_Font;
using ADP::Dictionary_CID_SystemInfo;
using ADP::Stream_CMap;
using ADP::Stream_Font_ToUnicode;
using W = Dictionary_CID_Font::W;
using W2 = Dictionary_CID_Font::W2;

// The tests parse short PDF texts into typed font, CMap and ToUnicode objects, compare the fields
// that were read, and compare the text written on saving with an expected string. Font tests go
// through Font, which completes the dictionary opened here, and Keys, which strips the same
// opening again, so a case states just the keys it is about. Indirect objects have to be put into
// the document before a text refers to them. Later tests turn to reference loops, large metric
// arrays and complete fonts. The expected texts are compared byte for byte, so key order, blanks
// and number format all count.
const char kFont[] = "<</Type/Font/Subtype/CIDFontType2/BaseFont/F";

// Tests may reuse an object number for different content, as 10 is a width array in one test and a
// font in another: gtest builds a new fixture object for each test.
class CIDFontTest : public DocumentTest {
protected:
    // The opening text ends inside the name /F, so keys must be empty or begin with a delimiter.
    // "/W[5]" starts a new key, while "W[5]" would become part of the font's name.
    Dictionary_CID_Font Font(const std::string& keys) { return Dictionary_CID_Font(Doc(), Parse(kFont + keys + ">>")); }
    // The saved font's text after the three required keys.
    static std::string Keys(const Dictionary_CID_Font& font)
    {
        const std::string text = Text(font.SaveSerialize());
        const std::string head = "<</Type/Font/Subtype/CIDFontType2/BaseFont/F";
        EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
        // The 2 taken off is the closing ">>". What remains, such as "/W[5]", can be passed
        // straight back to Font, and the round trips below depend on that.
        return text.substr(head.size(), text.size() - head.size() - 2);
    }
};

// Entries are listed in stored order, so comparing the string checks the sorting as well as the
// values. The cast to int drops fractions; the cases use whole widths.
std::string Entries(const std::vector<W>& w)
{
    std::string s;
    for (const W& e : w)
        s += "(" + std::to_string(e.first) + "," + std::to_string(e.last) + "," + std::to_string(int(e.width)) + ")";
    return s;
}

// The three metrics follow in the order the file gives them: for "10 20 -500 250 900" the result
// is "(10,20,-500,250,900)".
std::string Entries(const std::vector<W2>& w2)
{
    std::string s;
    for (const W2& e : w2)
        s += "(" + std::to_string(e.first) + "," + std::to_string(e.last) + "," + std::to_string(int(e.w1y)) + "," +
             std::to_string(int(e.vx)) + "," + std::to_string(int(e.vy)) + ")";
    return s;
}

TEST_F(CIDFontTest, Widths)
{
    // Target of the "10 0 R" case: its entries are read through the reference, yet saving writes
    // the reference and not the array.
    Put(10, "[1 [500]]");
    const struct {
        const char* w;
        // Expected entries after loading, sorted by first CID. For a faulty array these are the
        // ones read before the fault: "[4294967294 [1 2 3]]" gives two, because the third CID
        // would pass the largest 32-bit value.
        const char* entries;
        // Single CIDs that follow each other without a gap share one list: 3, 4, 5 and 6 become
        // "3[1. 2. 3. 4.]", while 5 and 9 get a list each. An entry over several CIDs stays as
        // first, last, width. The dot after a width tells newly written numbers from an array that
        // went back as read, which has none.
        const char* written;
    } cases[] = {
        {"[1 [500 600] 10 20 700]", "(1,1,500)(2,2,600)(10,20,700)", "/W[1[500. 600.]10 20 700.]"},
        {"[10 20 700 1 [500]]", "(1,1,500)(10,20,700)", "/W[1[500.]10 20 700.]"},
        {"[5 [300] 9 [400]]", "(5,5,300)(9,9,400)", "/W[5[300.]9[400.]]"},
        {"[7 7 250]", "(7,7,250)", "/W[7[250.]]"},
        {"[3 [1 2] 5 5 3 6 [4]]", "(3,3,1)(4,4,2)(5,5,3)(6,6,4)", "/W[3[1. 2. 3. 4.]]"},
        {"[10.0 20.0 700 4294967295 [9]]", "(10,20,700)(4294967295,4294967295,9)", "/W[10 20 700. 4294967295[9.]]"},
        {"[20 10 5]", "(20,10,5)", "/W[20 10 5.]"},
        // The same first CID twice: the file's order stands.
        {"[5 [100] 5 9 200 5 5 300 1 [50]]", "(1,1,50)(5,5,100)(5,9,200)(5,5,300)",
         "/W[1[50.]5[100.]5 9 200. 5[300.]]"},
        // Given by reference: the reference goes back.
        {"10 0 R", "(1,1,500)", "/W 10 0 R"},
        // Arrays that cannot be read whole keep the entries before the fault
        // and go back as read.
        {"[5]", "", "/W[5]"},
        {"[5 6]", "", "/W[5 6]"},
        {"[1 [500] 4 8]", "(1,1,500)", "/W[1[500]4 8]"},
        {"[1 /A 500]", "", "/W[1/A 500]"},
        {"[/A [500]]", "", "/W[/A[500]]"},
        {"[2 [200] -1 [500]]", "(2,2,200)", "/W[2[200]-1[500]]"},
        {"[4294967294 [1 2 3]]", "(4294967294,4294967294,1)(4294967295,4294967295,2)", "/W[4294967294[1 2 3]]"},
        {"[1 4294967296 500]", "", "/W[1 4294967296 500]"},
        {"[1 [500 /x 600]]", "(1,1,500)", "/W[1[500/x 600]]"},
        {"99 0 R", "", "/W 99 0 R"},
        {"5", "", "/W 5"},
        {"<<>>", "", "/W<<>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        // The blank after /W is harmless before "[" and needed before "10 0 R" or "5", which would
        // otherwise run into the key.
        const Dictionary_CID_Font font = Font(std::string("/W ") + c.w);
        EXPECT_EQ(Entries(font.w), c.entries);
        const std::string written = Keys(font);
        EXPECT_EQ(written, c.written);
        // Written back, the same entries.
        EXPECT_EQ(Entries(Font(written).w), c.entries);
    }

    // Changed entries replace a kept array.
    Dictionary_CID_Font damaged = Font("/W[1 [500] 4 8]");
    // The loaded part is (1,1,500), from before the incomplete "4 8". Adding an entry makes the
    // saved text come from the entries, which shows in "500." with its dot.
    damaged.w.push_back(W{4, 8, 250});
    EXPECT_EQ(Keys(damaged), "/W[1[500.]4 8 250.]");
    // With no entries left the whole key goes; neither an empty array nor the array once read is
    // written.
    damaged.w.clear();
    EXPECT_EQ(Keys(damaged), "");
}

TEST_F(CIDFontTest, VerticalMetrics)
{
    // Objects 60 and 12 stand behind /DW2 and /DW in the reference cases: the values are resolved
    // for the fields, but the references are what is saved.
    Put(60, "[900 -800]");
    Put(12, "500");
    const struct {
        const char* keys;
        // Covers /W2 alone, so it is empty in the /DW and /DW2 rows. In a list each CID takes
        // three numbers: with four given, CID 1 is complete and kept, the fourth number is left
        // over, and the array goes back as read.
        const char* entries;
        // A default metric that was present in the file is written again even when it equals the
        // standard's default, as with /DW 1000 and /DW2[880 -1000].
        const char* written;
    } cases[] = {
        {"/W2[1 [-1000 500 880 -900]]", "(1,1,-1000,500,880)", "/W2[1[-1000 500 880 -900]]"},
        {"/W2[1 [-1000 500 880 -900 250 800] 10 20 -500 250 900]",
         "(1,1,-1000,500,880)(2,2,-900,250,800)(10,20,-500,250,900)",
         "/W2[1[-1000. 500. 880. -900. 250. 800.]10 20 -500. 250. 900.]"},
        {"/W2[10 20 -500 250]", "", "/W2[10 20 -500 250]"},
        {"/DW2[900 -800]", "", "/DW2[900. -800.]"},
        {"/DW2[880 -1000]", "", "/DW2[880. -1000.]"},
        {"/DW2[900]", "", "/DW2[900]"},
        {"/DW2[880 /x]", "", "/DW2[880/x]"},
        {"/DW2 60 0 R", "", "/DW2 60 0 R"},
        {"/DW 0", "", "/DW 0."},
        {"/DW 1000", "", "/DW 1000."},
        {"/DW 12 0 R", "", "/DW 12 0 R"},
        {"/DW/Foo", "", "/DW/Foo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Dictionary_CID_Font font = Font(c.keys);
        EXPECT_EQ(Entries(font.w2), c.entries);
        EXPECT_EQ(Keys(font), c.written);
    }
    const Dictionary_CID_Font font = Font("/DW 500/DW2[900 -800]");
    EXPECT_EQ(font.dw, 500);
    EXPECT_EQ(font.dw2[0], 900);
    EXPECT_EQ(font.dw2[1], -800);
    // An array with one number is not used in part: the field holds 880 and not the 900 that was
    // given, although saving still returns "[900]".
    EXPECT_EQ(Font("/DW2[900]").dw2[0], 880);
    EXPECT_EQ(Font("/DW2 60 0 R").dw2[0], 900);
    EXPECT_EQ(Font("/DW 12 0 R").dw, 500);
}

TEST_F(CIDFontTest, RequiredKeysAndCreate)
{
    // A missing /Type has its own error code. A wrong /Type, and a missing or wrong /Subtype or
    // /BaseFont, are all syntax errors in the loop below.
    EXPECT_EQ(CodeOf([&] { Dictionary_CID_Font(Doc(), Parse("<</Subtype/CIDFontType0/BaseFont/F>>")); }),
              ERR_PDF_OBJECT_DAMAGED);
    for (const char* bad : {"<</Type/Font2/Subtype/CIDFontType0/BaseFont/F>>",
                            "<</Type/Font/Subtype/CIDFontType1/BaseFont/F>>", "<</Type/Font/BaseFont/F>>",
                            "<</Type/Font/Subtype/CIDFontType0>>", "<</Type/Font/Subtype/CIDFontType0/BaseFont(F)>>"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CodeOf([&] { Dictionary_CID_Font(Doc(), Parse(bad)); }), ERR_PDF_SYNTAX);
    }
    // Create turns the failure into an empty pointer where the constructor throws. A direct
    // dictionary is checked even with false as the last argument.
    EXPECT_TRUE(Dictionary_CID_Font::Create(Doc(), Parse("<</Subtype/CIDFontType0/BaseFont/F>>"), false).IsEmpty());
    // The same bad font, now behind a reference. With true the wrong /Type is noticed and the
    // pointer is empty; with false the pointer is not empty, so the fault does not show at this
    // point.
    Put(10, "<< /Type /Font2 /Subtype /CIDFontType0 /BaseFont /F >>");
    EXPECT_TRUE(Dictionary_CID_Font::Create(Doc(), Parse("10 0 R"), true).IsEmpty());
    EXPECT_FALSE(Dictionary_CID_Font::Create(Doc(), Parse("10 0 R"), false).IsEmpty());

    // A font built from nothing still writes its three required keys, with /BaseFont as the empty
    // name "/".
    EXPECT_EQ(Text(Dictionary_CID_Font().SaveSerialize()), "<</Type/Font/Subtype/CIDFontType0/BaseFont/>>");
    const Dictionary_CID_Font font(Doc(), Parse("<</Type/Font/Subtype/CIDFontType0/BaseFont/Ryumin-Light>>"));
    EXPECT_EQ(font.subtype, Dictionary_CID_Font::CIDFontType0);
    EXPECT_EQ(font.baseFont, "Ryumin-Light");
}

TEST_F(CIDFontTest, GlyphMapAndCollection)
{
    // The body is not Flate data although the dictionary says so, so this row cannot rely on
    // decoded content; the object has to be recognised as a stream from its form.
    Put(20, Stream("<< /Filter /FlateDecode >>", "not flate data"));
    Put(21, "/Identity");
    Put(22, "<< /Registry (Adobe) /Ordering (Japan1) /Supplement 4 >>");
    const struct {
        const char* map;
        // Both flags are false for a number and for a reference to an object this test never puts.
        // Such a value is ignored in the fields but is still saved as it was read.
        bool stream, name;
    } cases[] = {
        {"/Identity", false, true}, {"21 0 R", false, true},  {"20 0 R", true, false},
        {"5", false, false},        {"99 0 R", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const Dictionary_CID_Font font = Font(std::string("/CIDToGIDMap ") + c.map);
        // A map stream is told apart without decoding it.
        EXPECT_EQ(!font.cidToGIDMapStream.IsEmpty(), c.stream);
        EXPECT_EQ(!font.cidToGIDMapName.IsEmpty(), c.name);
        // A name needs no blank after the key because its slash separates the two; a number or a
        // reference does, as in "/CIDToGIDMap 21 0 R".
        EXPECT_EQ(Keys(font), std::string("/CIDToGIDMap") + (c.map[0] == '/' ? "" : " ") + c.map);
    }

    const Dictionary_CID_Font font = Font("/CIDSystemInfo 22 0 R/FontDescriptor 23 0 R");
    EXPECT_EQ(font.cidSystemInfo->ordering, "Japan1");
    EXPECT_EQ(font.cidSystemInfo->supplement, 4u);
    // This test puts no object 23, so the descriptor is held as a reference without its target
    // being needed.
    EXPECT_TRUE(font.fontDescriptor.IsIndirect());

    // A collection or descriptor that cannot be read does not sink the font.
    const char* damaged = "/CIDSystemInfo<</Registry/Adobe/Ordering(Identity)>>/FontDescriptor<</Type/FontDescriptor>>";
    // The registry is a name where a string is required, and the descriptor has nothing but its
    // /Type. Both fields stay empty, and the text of both values is preserved for saving.
    const Dictionary_CID_Font kept = Font(damaged);
    EXPECT_TRUE(kept.cidSystemInfo.IsEmpty());
    EXPECT_TRUE(kept.fontDescriptor.IsEmpty());
    EXPECT_EQ(Keys(kept), damaged);

    // Missing keys of a collection are filled with empty strings and 0, but a key that is present
    // with the wrong type, or a negative supplement, is an error.
    EXPECT_EQ(Text(Dictionary_CID_SystemInfo(Doc(), Parse("<<>>")).SaveSerialize()),
              "<</Registry()/Ordering()/Supplement 0>>");
    for (const char* bad : {"<</Registry/Adobe>>", "<</Ordering 5>>", "<</Supplement(4)>>", "<</Supplement -1>>"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CodeOf([&] { Dictionary_CID_SystemInfo(Doc(), Parse(bad)); }), ERR_PDF_SYNTAX);
    }
}

TEST_F(CIDFontTest, EmbeddedCMaps)
{
    const std::string info = "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>";
    Put(30, Stream("<< /Type /CMap /CMapName /Base " + info + " >>", "base"));
    // Without /Type /CMap this stream is not accepted as a base: the row with "31 0 R" expects no
    // base stream, yet the reference is saved unchanged.
    Put(31, Stream("<< /CMapName /NoType " + info + " >>", "base"));
    const struct {
        std::string keys;
        // Values other than 0 and 1 read as 0 but are saved as they were. 257 is a telling case:
        // cut down to eight bits it would be 1, so the expected 0 shows that the whole number is
        // judged.
        std::int32_t wMode;
        bool name, stream;
        // One row needs its own text because /WMode is written before /UseCMap, whatever order the
        // file had.
        std::string written; // empty: as read
    } cases[] = {
        {"/CMapName/Custom" + info, 0, false, false, ""},
        {"/CMapName/Custom" + info + "/WMode 1", 1, false, false, ""},
        {"/CMapName/Custom" + info + "/WMode 0", 0, false, false, ""},
        {"/CMapName/Custom" + info + "/UseCMap/H/WMode 1", 1, true, false,
         "/CMapName/Custom" + info + "/WMode 1/UseCMap/H"},
        {"/CMapName/Custom" + info + "/WMode 2", 0, false, false, ""},
        {"/CMapName/Custom" + info + "/WMode 257", 0, false, false, ""},
        {"/CMapName/Custom" + info + "/WMode/V", 0, false, false, ""},
        {"/CMapName/Custom" + info + "/UseCMap/UniJIS-UCS2-H", 0, true, false, ""},
        {"/CMapName/Custom" + info + "/UseCMap 30 0 R", 0, false, true, ""},
        {"/CMapName/Custom" + info + "/UseCMap 31 0 R", 0, false, false, ""},
        {"/CMapName/Custom/CIDSystemInfo[(Adobe)(Identity)0]", 0, false, false, ""},
        {"/CMapName/Custom/CIDSystemInfo<</Registry/Adobe>>", 0, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Stream_CMap cmap(Doc(), Stream("<</Type/CMap" + c.keys + ">>", "program"));
        EXPECT_EQ(cmap.wMode, c.wMode);
        EXPECT_EQ(!cmap.useCMapName.IsEmpty(), c.name);
        EXPECT_EQ(!cmap.useCMapStream.IsEmpty(), c.stream);
        const COS::ObjectPtr saved = cmap.SaveSerialize();
        // The stream's data must come through saving untouched; the dictionary alone is rebuilt.
        EXPECT_EQ(saved->value, "program");
        EXPECT_EQ(DictText(saved), "<</Type/CMap" + (c.written.empty() ? c.keys : c.written) + ">>");
    }
    EXPECT_EQ(CodeOf([&] { Stream_CMap(Doc(), Stream("<</CMapName/C" + info + ">>", "")); }), ERR_PDF_OBJECT_DAMAGED);
    // /CIDSystemInfo has to be present here, although the cases above accept one that is
    // malformed. In order: no name, no collection, a string as name, a wrong /Type.
    for (const std::string& bad :
         std::vector<std::string>{"<</Type/CMap" + info + ">>", "<</Type/CMap/CMapName/C>>",
                                  "<</Type/CMap/CMapName(C)" + info + ">>", "<</Type/Font/CMapName/C" + info + ">>"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CodeOf([&] { Stream_CMap(Doc(), Stream(bad, "")); }), ERR_PDF_SYNTAX);
    }
    EXPECT_TRUE(Stream_CMap::Create(Doc(), Stream("<</CMapName/C" + info + ">>", ""), false).IsEmpty());
    EXPECT_EQ(DictText(Stream_CMap().SaveSerialize()), "<</Type/CMap/CMapName/>>");
    Stream_CMap vertical;
    vertical.wMode = Stream_CMap::WMODE_VERTICAL;
    // The double slash is correct: the first is the empty CMap name, the second begins /WMode. The
    // default horizontal mode above writes no /WMode at all.
    EXPECT_EQ(DictText(vertical.SaveSerialize()), "<</Type/CMap/CMapName//WMode 1>>");
}

TEST_F(CIDFontTest, ToUnicodeStreams)
{
    // A base without /Type is accepted here, unlike for an embedded CMap; a base with a wrong
    // /Type, object 41, is not.
    Put(40, Stream("<< >>", "base"));
    Put(41, Stream("<< /Type /Font >>", "base"));
    const struct {
        const char* file;
        // True for a base given as a stream. A base given by name, such as /Identity-H, leaves the
        // field empty and is carried through to the saved text.
        bool base;
        const char* written;
    } cases[] = {
        {"<</Type/CMap>>", false, "<</Type/CMap>>"},
        {"<<>>", false, "<</Type/CMap>>"},
        {"<</UseCMap 40 0 R>>", true, "<</Type/CMap/UseCMap 40 0 R>>"},
        {"<</UseCMap 41 0 R>>", false, "<</Type/CMap/UseCMap 41 0 R>>"},
        {"<</UseCMap/Identity-H/CMapName/X>>", false, "<</Type/CMap/UseCMap/Identity-H/CMapName/X>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Stream_Font_ToUnicode map(Doc(), Stream(c.file, "map"));
        EXPECT_EQ(!map.useCMap.IsEmpty(), c.base);
        const COS::ObjectPtr saved = map.SaveSerialize();
        EXPECT_EQ(saved->value, "map");
        EXPECT_EQ(DictText(saved), c.written);
    }
    EXPECT_EQ(CodeOf([&] { Stream_Font_ToUnicode(Doc(), Stream("<</Type/Font>>", "")); }), ERR_PDF_SYNTAX);
    // A missing /Type is no error for this class, and saving adds /Type/CMap. Just a wrong one is
    // refused, both directly and behind a reference.
    EXPECT_FALSE(Stream_Font_ToUnicode::Create(Doc(), Stream("<<>>", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_Font_ToUnicode::Create(Doc(), Parse("41 0 R"), true).IsEmpty());
}

TEST_F(CIDFontTest, ChainsLeadingBackLoadAndSave)
{
    const std::string info = "/CIDSystemInfo<</Registry(A)/Ordering(B)/Supplement 0>>";
    // The CMap names itself as its base. Following such a chain while loading or saving would
    // never end, so the base must be held as a reference, which the object number 50 and the saved
    // "50 0 R" confirm.
    Put(50, Stream("<< /Type /CMap /CMapName /Loop /UseCMap 50 0 R " + info + " >>", "cmap"));
    Put(51, Stream("<< /UseCMap 51 0 R >>", "tounicode"));
    const Stream_CMap::Ptr cmap = Stream_CMap::Create(Doc(), Parse("50 0 R"), true);
    ASSERT_FALSE(cmap.IsEmpty());
    EXPECT_EQ(cmap->useCMapStream.GetObjNum(), 50u);
    EXPECT_EQ(Text(cmap->SaveSerialize()->dictionary.Get("UseCMap")), "50 0 R");
    const Stream_Font_ToUnicode::Ptr map = Stream_Font_ToUnicode::Create(Doc(), Parse("51 0 R"), true);
    ASSERT_FALSE(map.IsEmpty());
    EXPECT_EQ(Text(map->SaveSerialize()->dictionary.Get("UseCMap")), "51 0 R");
}

TEST_F(CIDFontTest, HostileMetrics)
{
    // A long shuffled /W loads sorted and writes back to the same entries.
    std::string w = "[";
    for (unsigned i = 0; i < 20000; ++i) {
        // 7919 and 20000 have no common factor, so i runs through every CID from 0 to 19999 once,
        // in shuffled order. Doubling leaves room for ranges of two CIDs that do not overlap: i =
        // 1 gives "15838 [1]", i = 2 gives "31676 31677 500".
        const unsigned cid = (i * 7919u) % 20000u;
        w += std::to_string(cid * 2) +
             (i % 2 ? " [" + std::to_string(i % 1000) + "] " : " " + std::to_string(cid * 2 + 1) + " 500 ");
    }
    w += "]";
    const Dictionary_CID_Font font = Font("/W" + w);
    ASSERT_EQ(font.w.size(), 20000u);
    EXPECT_TRUE(std::is_sorted(font.w.begin(), font.w.end(), W::Compare));
    // No two single CIDs are neighbours here, so lists cannot be merged, and the entries must
    // match one for one after the round trip.
    EXPECT_EQ(Font(Keys(font)).w, font.w);

    // Many entries share their first CIDs: each CID keeps the file's order.
    std::string same = "[";
    // The first CIDs run from 9 down to 0 two hundred times, and the width is the running number
    // i. The width therefore records where an entry stood in the file.
    for (int i = 0; i < 2000; ++i)
        same += std::to_string(9 - i % 10) + " 20 " + std::to_string(i) + " ";
    same += "]";
    const Dictionary_CID_Font shared = Font("/W" + same);
    ASSERT_EQ(shared.w.size(), 2000u);
    for (std::size_t i = 0; i < shared.w.size(); ++i) {
        EXPECT_EQ(shared.w[i].first, i / 200);
        // Sorted, each first CID owns 200 entries whose widths rise by 10. Entry 203 has first CID
        // 1 and width 9 - 1 + 10 * 3 = 38, and 38 was indeed written with 9 - 8 = 1. A sort that
        // is not stable could mix these widths.
        EXPECT_EQ(int(shared.w[i].width), 9 - int(i / 200) + 10 * int(i % 200)) << i;
    }
}

// A vertical Japanese font with an embedded CMap based on another by
// stream, one based on a predefined CMap by name, and a Type 3 font with two
// glyphs: each object round-trips, and the streams swapped out come back
// the same.
TEST_F(CIDFontTest, SmallFontsRoundTrip)
{
    const std::string info = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >>";
    Put(70, Stream("<< /Type /CMap /CMapName /Base " + info + " >>", "begincmap endcmap"));
    Put(71, Stream("<< /Type /CMap /CMapName /ByName /UseCMap /UniJIS-UCS2-H " + info + " >>", "begincmap endcmap"));
    Put(72, Stream("<< /Type /CMap /CMapName /ByStream /UseCMap 70 0 R /WMode 1 " + info + " >>", "begincmap"));
    Put(73, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /KozMinPro-Regular " + info +
                " /FontDescriptor 76 0 R /DW 1000 /W [1 [1000 500] 100 200 1000] /DW2 [900 -1000]"
                " /W2 [1 [-1000 500 900 -900 250 880] 100 200 -500 500 880] >>");
    Put(74, Stream("<< >>", "1000 0 d0 0 0 1000 1000 re f"));
    Put(75, Stream("<< >>", "600 0 d0 0 0 m 300 800 l 600 0 l f"));
    Put(76, "<< /Type /FontDescriptor /FontName /KozMinPro-Regular /Flags 4 /FontBBox [0 -200 1000 900]"
            " /Style << /Panose <0801020b0500000000000000> >> /FontFile3 77 0 R /Lang /ja >>");
    Put(77, Stream("<< /Subtype /CIDFontType0C >>", "font program"));
    // The code tables agree with each other and with the glyph programs: code 65 is /a with width
    // 1000, code 66 is /b with width 600, the same widths that the two d0 operators set.
    Put(78, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
            " /CharProcs << /a 74 0 R /b 75 0 R >> /Encoding << /Type /Encoding /Differences [65 /a /b] >>"
            " /FirstChar 65 /LastChar 66 /Widths [1000 600] /Resources << /ProcSet [/PDF] >> >>");
    Put(79, "<< /Type /Font /Subtype /Type0 /BaseFont /KozMinPro-Regular-V /Encoding 72 0 R"
            " /DescendantFonts [73 0 R] /ToUnicode 80 0 R >>");
    Put(80, Stream("<< /UseCMap /Identity-H >>", "begincmap endcmap"));

    // Fetches the stored object by number with generation 0, so that the typed classes below start
    // from the object itself and not from a reference to it.
    const auto raw = [&](COS::ObjectNumber n) {
        COS::ObjectPtr object;
        EXPECT_FALSE(Doc().GetCOSObject(COS::Object(n, COS::GenerationNumber(0)), object).Failed());
        return object;
    };
    using TypedRoundTrip::RoundTrips;
    for (COS::ObjectNumber n : {70, 71, 72}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(RoundTrips<Stream_CMap>(Doc(), raw(n)));
    }
    EXPECT_TRUE(RoundTrips<Dictionary_CID_Font>(Doc(), raw(73)));
    EXPECT_TRUE(RoundTrips<ADP::Dictionary_FontDescriptor>(Doc(), raw(76)));
    EXPECT_TRUE(RoundTrips<ADP::Stream_FontFile>(Doc(), raw(77)));
    EXPECT_TRUE(RoundTrips<ADP::Dictionary_Font>(Doc(), raw(78)));
    EXPECT_TRUE(RoundTrips<ADP::Dictionary_Font>(Doc(), raw(79)));
    EXPECT_TRUE(RoundTrips<Stream_Font_ToUnicode>(Doc(), raw(80)));

    const Dictionary_CID_Font vertical(Doc(), raw(73));
    // The six numbers in the list are split into three each for CIDs 1 and 2, followed by the
    // range from 100 to 200.
    EXPECT_EQ(Entries(vertical.w2), "(1,1,-1000,500,900)(2,2,-900,250,880)(100,200,-500,500,880)");
    EXPECT_EQ(vertical.dw2[0], 900);

    // The font file takes part in both pairs, once as the second and once as the first stream, and
    // each call gets newly created typed objects.
    EXPECT_TRUE(TypedRoundTrip::SwapsBackTheSame(Doc(), Stream_CMap::Create(Doc(), Parse("72 0 R"), false),
                                                 ADP::Stream_FontFile::Create(Doc(), Parse("77 0 R"), false)));
    EXPECT_TRUE(TypedRoundTrip::SwapsBackTheSame(Doc(), ADP::Stream_FontFile::Create(Doc(), Parse("77 0 R"), false),
                                                 Stream_Font_ToUnicode::Create(Doc(), Parse("80 0 R"), false)));
}

} // namespace
} // namespace TypedValuesTest
