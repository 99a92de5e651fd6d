// The typed simple-font classes: font dictionaries of every subtype, their
// descriptors (with /Style and /FD), embedded font programs and encoding
// dictionaries. Each reads what the file holds into its members and writes
// back whole what it read, including the values its members cannot take.

#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Stream_FontFile.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using ADP::Dictionary_Encoding;
using ADP::Dictionary_Font;
using ADP::Dictionary_FontDescriptor;
using ADP::Stream_FontFile;

// Every test here follows one path: Parse turns a literal into an object, the typed class reads it
// in its constructor or in Create, and Saved gives the text of what SaveSerialize returns. Put
// places numbered objects in the test document first, so references such as 12 0 R can be
// resolved.
class FontTest : public DocumentTest {
protected:
    // Comparing text makes key order and number format part of what is tested: [500 250] and [500.
    // 250.] count as different results.
    std::string Saved(const ADP::Memory::Swapable& object) { return Text(object.SaveSerialize()); }
};

TEST_F(FontTest, FontKeysAreWrittenBackAsRead)
{
    // An empty second text is only usable when the file text already has the class's key order and
    // number format, since the saved text is compared with it character by character.
    const struct {
        const char* file;
        const char* written; // empty: as in the file
    } cases[] = {
        {"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>", ""},
        // Keys in the class's order, unknown ones after them.
        {"<</Private 1/Widths[500 250]/Subtype/TrueType/Type/Font/LastChar 33/FirstChar 32/BaseFont/Arial>>",
         "<</Type/Font/Subtype/TrueType/BaseFont/Arial/FirstChar 32/LastChar 33/Widths[500. 250.]/Private 1>>"},
        // Character range, box and matrix without the keys that once dropped
        // them.
        {"<</Type/Font/Subtype/Type1/FirstChar 32/LastChar 126>>", ""},
        {"<</Type/Font/Subtype/Type1/FontBBox[0 -200 1000 900]/FontMatrix[0.001 0 0 0.001 0 0]>>",
         "<</Type/Font/Subtype/Type1/FontBBox[0. -200. 1000. 900.]/FontMatrix[0.001 0. 0. 0.001 0. 0.]>>"},
        // Values the members cannot take, in their places.
        {"<</Type/Font/Subtype/TrueType/FirstChar 300/LastChar -1/Widths[500]>>",
         "<</Type/Font/Subtype/TrueType/FirstChar 300/LastChar -1/Widths[500.]>>"},
        {"<</Type/Font/Subtype/TrueType/FirstChar 32/Widths[500 250(x)300]/FontDescriptor 9 0 R>>", ""},
        {"<</Type/Font/Subtype/Type1/FontBBox[0 0 1 2 3]/FontMatrix[1 0 0 1]>>", ""},
        {"<</Type/Font/Subtype/Type3/FontBBox[0 0/x 750]>>", ""},
        {"<</Type/Font/Subtype/Type0/Encoding/Identity-H/DescendantFonts[8 0 R 9 0 R]>>", ""},
        {"<</Type/Font/Subtype/Type0/DescendantFonts 5>>", ""},
        {"<</Type/Font/Subtype/Type0/ToUnicode 7 0 R/DescendantFonts[<</Type/Font/Subtype/CIDFontType2>>]>>", ""},
        {"<</Type/Font/Subtype/Type1/Encoding<</Differences[32/space]>>/Name/F1>>", ""},
        {"<</Type/Font/Subtype/Type1/Encoding(Standard)>>", ""},
        // A Type 3 font read without a matrix is not given one.
        {"<</Type/Font/Subtype/Type3/FontBBox[0 0 0 0]/CharProcs<<>>/Resources<</ProcSet[/PDF]>>>>",
         "<</Type/Font/Subtype/Type3/FontBBox[0. 0. 0. 0.]/CharProcs<<>>/Resources<</ProcSet[/PDF]>>>>"},
        // No /Type in the file: written on saving.
        {"<</Subtype/MMType1/BaseFont/Minion>>", "<</Type/Font/Subtype/MMType1/BaseFont/Minion>>"},
        {"<</Type/Font/Subtype/>>", "<</Type/Font/Subtype/TrueType>>"},
    };
    // Each text goes through the class twice. The first pass may reorder keys, add /Type or turn
    // 500 into 500. with a point; the second reads that output and must give it back unchanged, so
    // a value cannot drift further with each saving.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Dictionary_Font font(Doc(), Parse(c.file));
        const std::string written = Saved(font);
        // The dereference tests the first character: an empty string literal starts with the
        // terminating zero, so the file text itself becomes the expected result.
        EXPECT_EQ(written, *c.written ? c.written : c.file);
        EXPECT_EQ(Saved(Dictionary_Font(Doc(), Parse(written))), written);
    }
}

TEST_F(FontTest, FontMembers)
{
    // One value of each kind, all acceptable, so that every member is filled from its key. The
    // name with a comma checks that the base font is taken whole, and 355.5 that widths keep their
    // fraction.
    Dictionary_Font font(Doc(), Parse("<</Type/Font/Subtype/TrueType/BaseFont/Arial,Bold/FirstChar 32/LastChar 34"
                                      "/Widths[278 355.5 556]/FontBBox[-10 -20 1000 900]/Name/F1>>"));
    EXPECT_EQ(font.subtype, Dictionary_Font::TrueType);
    EXPECT_EQ(font.baseFont, "Arial,Bold");
    EXPECT_EQ(font.fontName, "F1");
    EXPECT_EQ(font.firstChar, 32);
    EXPECT_EQ(font.lastChar, 34);
    EXPECT_EQ(font.widths, (std::vector<double>{278, 355.5, 556}));
    EXPECT_EQ(font.fontBBox, (std::array<double, 4>{{-10, -20, 1000, 900}}));

    // Refused values leave the members at their defaults (or the part read).
    Dictionary_Font odd(Doc(), Parse("<</Subtype/Type1/FirstChar 300/LastChar 1.0/Widths[500 250(x)300]"
                                     "/FontBBox[0 0/x 750]/FontMatrix[1 2 3]>>"));
    // 300 is refused, so the member stays at 0. LastChar, given as 1.0, is accepted as the integer
    // 1.
    EXPECT_EQ(odd.firstChar, 0);
    EXPECT_EQ(odd.lastChar, 1);
    // Reading stops at the string (x): 500 and 250 before it are kept, 300 after it is not.
    EXPECT_EQ(odd.widths, (std::vector<double>{500, 250}));
    EXPECT_EQ(odd.fontBBox, (std::array<double, 4>{{0, 0, 0, 0}}));
    // Three numbers cannot fill the six places, and here nothing is kept of them: the matrix stays
    // all zero instead of starting with 1 2 3, unlike the widths above.
    EXPECT_EQ(odd.fontMatrix, (std::array<double, 6>{}));

    // Values given by reference are read, and go back as the references
    // until changed.
    Put(12, "32");
    Put(13, "[250 300]");
    Put(14, "[0 0 500 500]");
    // Object 16 is not put into the document by this test, so the one entry expected in the list
    // of descendants has to come from the reference alone.
    Put(15, "[16 0 R]");
    const char* byReference = "<</Type/Font/Subtype/Type0/FirstChar 12 0 R/Widths 13 0 R/DescendantFonts 15 0 R"
                              "/FontBBox 14 0 R>>";
    Dictionary_Font referenced(Doc(), Parse(byReference));
    // The members hold the resolved values, while the text saved further down still has to show
    // the references they came from.
    EXPECT_EQ(referenced.firstChar, 32);
    EXPECT_EQ(referenced.widths, (std::vector<double>{250, 300}));
    EXPECT_EQ(referenced.fontBBox[2], 500);
    EXPECT_EQ(referenced.descendantFonts.size(), 1u);
    EXPECT_EQ(Saved(referenced), byReference);
    // Only the widths and the descendants are changed. FirstChar and FontBBox must therefore still
    // go out as 12 0 R and 14 0 R, while the widths become a direct array and the emptied list
    // loses its key instead of being written as [].
    referenced.widths[0] = 260;
    referenced.descendantFonts.clear();
    EXPECT_EQ(Saved(referenced), "<</Type/Font/Subtype/Type0/FirstChar 12 0 R/Widths[260. 300.]/FontBBox 14 0 R>>");

    // Widths added to a font read without them get their range.
    Dictionary_Font added(Doc(), Parse("<</Subtype/Type1/BaseFont/Helvetica>>"));
    // Setting the range to 65..65 gives one code for the one width, and all three keys are
    // expected although the font was read without them.
    added.firstChar = 65;
    added.lastChar = 65;
    added.widths = {600};
    EXPECT_EQ(Saved(added), "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/FirstChar 65/LastChar 65/Widths[600.]>>");

    // A changed member is written instead of the kept value.
    odd.firstChar = 20;
    odd.widths = {600};
    odd.fontBBox = {{1, 2, 3, 4}};
    // FontMatrix was not touched, so its refused value returns exactly as read, without the
    // decimal points the members would give it. LastChar comes from its member, hence 1 and not
    // 1.0.
    EXPECT_EQ(Saved(odd), "<</Type/Font/Subtype/Type1/FirstChar 20/LastChar 1/Widths[600.]/FontBBox[1. 2. 3. 4.]"
                          "/FontMatrix[1 2 3]>>");
}

TEST_F(FontTest, FontSubtypeAndCreate)
{
    // Three names that are not accepted as a simple font's subtype: one that is not a subtype at
    // all, one in the wrong case, and one that belongs to a descendant font.
    for (const char* bad :
         {"<</Type/Font/Subtype/Type1C>>", "<</Type/Font/Subtype/truetype>>", "<</Type/Font/Subtype/CIDFontType0>>"}) {
        SCOPED_TRACE(bad);
        // The constructor has no return value to carry an error, so the refusal is an exception;
        // the lambda lets CodeOf run the construction and hand back the code.
        EXPECT_EQ(CodeOf([&] { Dictionary_Font(Doc(), Parse(bad)); }), ERR_PDF_OBJECT_DAMAGED);
    }
    // Without /Subtype: a Type 1 font, as other readers take it, written
    // back as read until its subtype is set.
    Dictionary_Font bare(Doc(), Parse("<</Type/Font/BaseFont/Helvetica>>"));
    // The member says Type1 while the saved text has no /Subtype: the default taken on reading
    // must not look like a change, or the font would gain a key merely by being loaded.
    EXPECT_EQ(bare.subtype, Dictionary_Font::Type1);
    EXPECT_EQ(Saved(bare), "<</Type/Font/BaseFont/Helvetica>>");
    bare.subtype = Dictionary_Font::TrueType;
    EXPECT_EQ(Saved(bare), "<</Type/Font/Subtype/TrueType/BaseFont/Helvetica>>");
    // A subtype of the wrong kind, here a string, is a syntax error, as is an array in place of
    // the dictionary. A name that is merely unknown gives the damaged-object code above, so
    // callers can tell the two apart.
    EXPECT_EQ(CodeOf([&] { Dictionary_Font(Doc(), Parse("<</Subtype(Type1)>>")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Dictionary_Font(Doc(), Parse("[/Type1]")); }), ERR_PDF_SYNTAX);
    // The subtype decides how the font is read, so it has to be resolved when it is given by
    // reference.
    Put(11, "/Type0");
    EXPECT_EQ(Dictionary_Font(Doc(), Parse("<</Subtype 11 0 R>>")).subtype, Dictionary_Font::Type0);

    // Create: /Type /Font is required of a direct font and of a checked
    // reference; an unchecked reference is bound unread.
    Put(10, "<< /Subtype /TrueType >>");
    // Object 10 has no /Type. That is why the same content is refused when direct, accepted as an
    // unchecked reference and refused again when the reference is checked.
    EXPECT_TRUE(Dictionary_Font::Create(Doc(), Parse("<</Subtype/TrueType>>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_Font::Create(Doc(), Parse("<</Type/Font/Subtype/TrueType>>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_Font::Create(Doc(), Parse("10 0 R"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Font::Create(Doc(), Parse("10 0 R"), true).IsEmpty());
    // Once /Type /Font has matched, a bad subtype throws instead of giving an empty pointer: empty
    // means that this is no font, an exception that it is a font which cannot be read.
    EXPECT_EQ(CodeOf([&] { Dictionary_Font::Create(Doc(), Parse("<</Type/Font/Subtype/Bad>>"), false); }),
              ERR_PDF_OBJECT_DAMAGED);
    // A direct value that is not a dictionary gives an empty pointer without an exception.
    EXPECT_TRUE(Dictionary_Font::Create(Doc(), Parse("/Font"), false).IsEmpty());

    // A new font as the document layer makes one.
    Dictionary_Font made;
    EXPECT_EQ(Saved(made), "<</Type/Font/Subtype/Type1>>");
    // Changing the subtype also changes what is written: no box is set here, yet the Type 3 font
    // is saved with a zero /FontBBox, which the Type 1 font before it did not have.
    made.subtype = Dictionary_Font::Type3;
    made.fontMatrix = {{0.001, 0, 0, 0.001, 0, 0}};
    made.encodingName = "WinAnsiEncoding";
    // Both the name and the dictionary are now set, but there is only one /Encoding key. The
    // expected text shows the dictionary winning, even an empty one.
    made.encodingDictionary.Reset(new Dictionary_Encoding());
    EXPECT_EQ(Saved(made),
              "<</Type/Font/Subtype/Type3/Encoding<<>>/FontBBox[0. 0. 0. 0.]/FontMatrix[0.001 0. 0. 0.001 0. 0.]>>");
}

TEST_F(FontTest, EncodingForms)
{
    Put(20, Stream("<< /Type /CMap /CMapName /Custom /CIDSystemInfo << /Registry (A) /Ordering (B) >> >>", "cmap"));
    // Unlike object 20 this stream has neither /Type /CMap nor /CIDSystemInfo; it is the case in
    // which a stream must not be taken for a CMap.
    Put(21, Stream("<< /CMapName /Custom >>", "cmap"));
    Put(22, "<< /Type /Encoding /BaseEncoding /MacRomanEncoding >>");
    Put(23, "/WinAnsiEncoding");
    // A CMap whose data cannot be decoded is still told apart as a CMap.
    Put(24, Stream("<< /Type /CMap /CMapName /Broken /CIDSystemInfo 1 0 R /Filter /FlateDecode >>", "not flate"));

    // At most one of the three members may be set for any value. The cases with all three false
    // still have to save their value, which then lives in none of the members.
    const struct {
        const char* encoding;
        bool name, dictionary, cmap;
    } cases[] = {
        {"/WinAnsiEncoding", true, false, false},
        {"20 0 R", false, false, true},
        {"21 0 R", false, false, false},
        {"22 0 R", false, true, false},
        {"24 0 R", false, false, true},
        {"<<>>", false, true, false},
        {"5", false, false, false},
        {"99 0 R", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string file = std::string("<</Type/Font/Subtype/Type0/Encoding ") + c.encoding + ">>";
        Dictionary_Font font(Doc(), Parse(file));
        EXPECT_EQ(!font.encodingName.empty(), c.name);
        EXPECT_EQ(!font.encodingDictionary.IsEmpty(), c.dictionary);
        EXPECT_EQ(!font.encodingCMap.IsEmpty(), c.cmap);
        // The expected text is parsed and written again because the text built above has a space
        // after /Encoding, which the writer leaves out before a name.
        EXPECT_EQ(Saved(font), Text(Parse(file)));
    }
    // A name given by reference goes back as the reference until changed.
    Dictionary_Font byName(Doc(), Parse("<</Subtype/Type1/Encoding 23 0 R>>"));
    EXPECT_EQ(byName.encodingName, "WinAnsiEncoding");
    EXPECT_EQ(Saved(byName), "<</Type/Font/Subtype/Type1/Encoding 23 0 R>>");
    // Assigning the name breaks the tie to object 23: the new name is written directly into this
    // font, and the object, which others may share, is left alone.
    byName.encodingName = "MacRomanEncoding";
    EXPECT_EQ(Saved(byName), "<</Type/Font/Subtype/Type1/Encoding/MacRomanEncoding>>");
    Dictionary_Font cmap(Doc(), Parse("<</Subtype/Type0/Encoding 20 0 R>>"));
    // The CMap is reached through the reference, so its own name and its data can be read from the
    // font's member.
    EXPECT_EQ(cmap.encodingCMap->cmapName, "Custom");
    EXPECT_EQ(cmap.encodingCMap->Data, "cmap");
}

TEST_F(FontTest, Type3GlyphsAndDescendants)
{
    Put(30, Stream("<< >>", "1000 0 d0 0 0 m 1 1 l f"));
    Put(31, Stream("<< >>", "500 0 d0"));
    Put(32, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X >>");
    // The glyphs are given out of order, and /c is a number instead of a stream. The typed map
    // takes only the two streams and sorts them by name, so a comes first.
    Dictionary_Font font(Doc(), Parse("<</Type/Font/Subtype/Type3/CharProcs<</b 31 0 R/a 30 0 R/c 5>>"
                                      "/FontMatrix[0.001 0 0 0.001 0 0]/FontBBox[0 0 1000 1000]>>"));
    ASSERT_FALSE(font.charProcs.IsEmpty());
    ASSERT_EQ(font.charProcs->Entries.size(), 2u);
    EXPECT_EQ(font.charProcs->Entries.begin()->first, "a");
    EXPECT_EQ(font.charProcs->Entries.at("b")->Data, "500 0 d0");
    // The entry that could not be taken is not lost: c 5 follows the two streams in the saved
    // dictionary.
    EXPECT_EQ(Saved(font), "<</Type/Font/Subtype/Type3/FontBBox[0. 0. 1000. 1000.]/FontMatrix[0.001 0. 0. 0.001 0. 0.]"
                           "/CharProcs<</a 30 0 R/b 31 0 R/c 5>>>>");
    // Glyphs added in code are written in name order.
    Dictionary_Font made;
    made.subtype = Dictionary_Font::Type3;
    made.charProcs.Reset(new ADP::Dictionary<ADP::StreamPtr>());
    // Inserting b before a makes the order below depend on the map's sorting and not on the order
    // of insertion.
    made.charProcs->Entries["b"] = ADP::Stream::Create(Doc(), Parse("31 0 R"), false);
    made.charProcs->Entries["a"] = ADP::Stream::Create(Doc(), Parse("30 0 R"), false);
    EXPECT_EQ(Text(made.SaveSerialize()->dictionary.Get("CharProcs")), "<</a 30 0 R/b 31 0 R>>");

    Dictionary_Font type0(Doc(), Parse("<</Type/Font/Subtype/Type0/DescendantFonts[32 0 R]>>"));
    ASSERT_EQ(type0.descendantFonts.size(), 1u);
    EXPECT_EQ(type0.descendantFonts[0]->baseFont, "X");
    EXPECT_EQ(Saved(type0), "<</Type/Font/Subtype/Type0/DescendantFonts[32 0 R]>>");
    // A list made in code with two fonts is no Type 0 font's list.
    type0.descendantFonts.push_back(type0.descendantFonts[0]);
    // The whole key is left out once the changed list has two fonts. This differs from a file that
    // already holds two descendants, which gets its list back as read because nothing changed it.
    EXPECT_EQ(Saved(type0), "<</Type/Font/Subtype/Type0>>");
}

TEST_F(FontTest, DescriptorKeys)
{
    // The descriptor writes /Type and /FontName even when the file has neither, the latter as an
    // empty name. Its box keeps integers as integers, in contrast to the font's box, whose numbers
    // gain a point.
    const struct {
        const char* file;
        const char* written;
    } cases[] = {
        {"<</Flags 32>>", "<</Type/FontDescriptor/FontName//Flags 32>>"},
        {"<</Type/FontDescriptor/FontName/ABCDEF+Times/Flags 34.0/FontBBox[0 -200 1000 900]/ItalicAngle 0"
         "/Ascent 900/Descent -200/CapHeight 700/StemV 80/FontFile3 7 0 R/CharSet(/a/b)>>",
         "<</Type/FontDescriptor/FontName/ABCDEF+Times/Flags 34/FontBBox[0 -200 1000 900]/ItalicAngle 0"
         "/Ascent 900/Descent -200/CapHeight 700/StemV 80/FontFile3 7 0 R/CharSet(/a/b)>>"},
        // What the members cannot take is written back as read.
        {"<</FontName(Times)/Flags 4/FontBBox[0 0 1 2 3]/Private/Yes>>",
         "<</Type/FontDescriptor/FontName(Times)/Flags 4/FontBBox[0 0 1 2 3]/Private/Yes>>"},
        {"<</FontName/F/Flags -1>>", "<</Type/FontDescriptor/FontName/F/Flags -1>>"},
        {"<</FontName/F/Flags 4/CharSet 50 0 R/Style<</Panose(abc)>>/Lang/en/CIDSet 51 0 R"
         "/FD<</Alpha 52 0 R/Beta<</Flags 1>>>>>>",
         "<</Type/FontDescriptor/FontName/F/Flags 4/Style<</Panose(abc)>>/Lang/en/FD<</Alpha 52 0 R"
         "/Beta<</Flags 1>>>>/CIDSet 51 0 R/CharSet 50 0 R>>"},
        {"<</FontName/F/Flags 4/Style<</Panose 5>>>>",
         "<</Type/FontDescriptor/FontName/F/Flags 4/Style<</Panose 5>>>>"},
    };
    // Object 50 is a number where /CharSet would hold a string. The reference to it must
    // nevertheless be written back.
    Put(50, "12");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Dictionary_FontDescriptor descriptor(Doc(), Parse(c.file));
        const std::string written = Saved(descriptor);
        EXPECT_EQ(written, c.written);
        // As with the fonts, the saved text must read and save to itself, including the empty name
        // after /FontName.
        EXPECT_EQ(Saved(Dictionary_FontDescriptor(Doc(), Parse(written))), written);
    }

    Dictionary_FontDescriptor descriptor(Doc(), Parse("<</FontName(Times)/Flags 4.0/FontFile2 7 0 R>>"));
    // A string is not accepted as the name, so the member stays empty, while the table above shows
    // the string surviving a save.
    EXPECT_EQ(descriptor.fontName, "");
    EXPECT_EQ(descriptor.flags, Dictionary_FontDescriptor::Symbolic);
    // Object 7 is not put into the document here: the font program is bound by its reference
    // without being read.
    EXPECT_TRUE(descriptor.fontFile2.IsIndirect());
    EXPECT_TRUE(descriptor.fontFile.IsEmpty());

    // In turn: no /Flags, flags that are a name, a /Type naming something else, and no dictionary
    // at all. A descriptor without /Type is accepted, as the first case of the table shows; a
    // wrong one is not.
    for (const char* bad : {"<</FontName/F/Ascent 900>>", "<</Flags/Four>>", "<</Type/Font/Flags 4>>", "[1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CodeOf([&] { Dictionary_FontDescriptor(Doc(), Parse(bad)); }), ERR_PDF_SYNTAX);
    }
    // A direct descriptor needs its /Type to be taken by Create.
    EXPECT_TRUE(Dictionary_FontDescriptor::Create(Doc(), Parse("<</Flags 4>>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_FontDescriptor::Create(Doc(), Parse("<</Type/FontDescriptor/Flags 4>>"), false).IsEmpty());
    // A new descriptor writes /Flags 0 explicitly. Since /Flags is required on reading, leaving
    // out a zero would produce a descriptor this class refuses.
    EXPECT_EQ(Saved(Dictionary_FontDescriptor()), "<</Type/FontDescriptor/FontName//Flags 0>>");
}

TEST_F(FontTest, DamagedDirectChildrenAreKept)
{
    // A descriptor that cannot be read, a descendant font without /BaseFont:
    // the font still loads and writes them back.
    const char* file = "<</Type/Font/Subtype/Type0/FontDescriptor<</Type/FontDescriptor/FontName/X>>"
                       "/DescendantFonts[<</Type/Font/Subtype/CIDFontType2/W[1[500]]>>]>>";
    Dictionary_Font font(Doc(), Parse(file));
    // The descriptor has no /Flags, which its own constructor treats as a syntax error. Read as
    // part of a font, that error must only leave this member empty and not reach the font's
    // caller.
    EXPECT_TRUE(font.fontDescriptor.IsEmpty());
    EXPECT_TRUE(font.descendantFonts.empty());
    EXPECT_EQ(Saved(font), Text(Parse(file)));
}

TEST_F(FontTest, ChainsLeadingBackAreNotFollowed)
{
    // A font whose descendant is itself; a descriptor whose /FD holds itself.
    Put(40, "<< /Type /Font /Subtype /Type0 /DescendantFonts [40 0 R] /FontDescriptor 41 0 R >>");
    // Create is then asked to check object 40, so the font is really read. The test passes only if
    // reading ends, which requires that neither loop is followed around.
    Put(41, "<< /Type /FontDescriptor /FontName /F /Flags 4 /FD << /Self 41 0 R >> >>");
    Dictionary_Font::Ptr font = Dictionary_Font::Create(Doc(), Parse("40 0 R"), true);
    ASSERT_FALSE(font.IsEmpty());
    EXPECT_EQ(Text(font->SaveSerialize()),
              "<</Type/Font/Subtype/Type0/FontDescriptor 41 0 R/DescendantFonts[40 0 R]>>");
    // Reading the descriptor through the font goes one step further along the chain, and its /FD
    // entry must still be the plain reference to object 41.
    EXPECT_EQ(Text(font->fontDescriptor->SaveSerialize()->dictionary.Get("FD")), "<</Self 41 0 R>>");
    EXPECT_TRUE(font->fontDescriptor->fd->Entries.at("Self").IsIndirect());
}

TEST_F(FontTest, HostileSizes)
{
    // The range 0 to 255 covers 256 codes, but 100000 widths follow. The list is expected whole,
    // not cut to the range, both in the member and in what is saved.
    std::string widths = "<</Type/Font/Subtype/TrueType/FirstChar 0/LastChar 255/Widths[";
    for (int i = 0; i < 100000; ++i)
        widths += std::to_string(i % 1000) + " ";
    widths += "]>>";
    Dictionary_Font many(Doc(), Parse(widths));
    EXPECT_EQ(many.widths.size(), 100000u);
    EXPECT_EQ(many.SaveSerialize()->dictionary.Get("Widths")->array.Size(), 100000u);

    // (Raw dictionaries look keys up one by one, so a much larger glyph set
    // costs quadratic time in the object layer, not here.)
    std::string glyphs = "<</Type/Font/Subtype/Type3/CharProcs<<";
    // All 3000 names are distinct, g0 to g2999, and refer to the same stream, so the count tests
    // the number of entries without needing 3000 objects.
    for (int i = 0; i < 3000; ++i)
        glyphs += "/g" + std::to_string(i) + " 30 0 R";
    glyphs += ">>>>";
    // Object 30 has to exist before the font is constructed, since building the text above needs
    // only its number.
    Put(30, Stream("<< >>", "0 0 d0"));
    Dictionary_Font type3(Doc(), Parse(glyphs));
    EXPECT_EQ(type3.charProcs->Entries.size(), 3000u);
    EXPECT_EQ(type3.SaveSerialize()->dictionary.Get("CharProcs")->dictionary.Size(), 3000u);
}

TEST_F(FontTest, FontPrograms)
{
    // A real number behind a reference: length1 must read it as the integer 10 and still be saved
    // as 60 0 R, whereas the direct 20.0 is saved as 20.
    Put(60, "10.0");
    Put(61, Stream("<< /Type /Metadata /Subtype /XML >>", "<x/>"));
    const struct {
        const char* file;
        const char* written;
    } cases[] = {
        {"<< /Subtype /CIDFontType0C /Length 4 /Filter /FlateDecode >>", "<</Subtype/CIDFontType0C>>"},
        {"<< /Length1 60 0 R /Length2 20.0 /Length3 0 /Metadata 61 0 R >>",
         "<</Length1 60 0 R/Length2 20/Length3 0/Metadata 61 0 R>>"},
        {"<< /Length1 /Foo /Subtype (OpenType) /Private 1 >>", "<</Length1/Foo/Subtype(OpenType)/Private 1>>"},
        {"<< >>", "<<>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The dictionary and the data are checked separately: the bytes of the program must come
        // through unchanged whatever happens to the keys around them.
        Stream_FontFile program(Doc(), Stream(c.file, "font"));
        const COS::ObjectPtr saved = program.SaveSerialize();
        EXPECT_EQ(saved->value, "font");
        EXPECT_EQ(DictText(saved), c.written);
    }
    Stream_FontFile program(Doc(), Stream("<< /Length1 60 0 R /Length2 20.0 /Subtype /Type1C >>", "font"));
    EXPECT_EQ(program.length1->Value, 10);
    EXPECT_EQ(program.length2->Value, 20);
    EXPECT_EQ(program.subtype->Value, "Type1C");
    // A dictionary without stream data is no font program, even when it has one of the program's
    // keys.
    EXPECT_TRUE(Stream_FontFile::Create(Doc(), Parse("<< /Length1 3 >>"), false).IsEmpty());
}

TEST_F(FontTest, EncodingDictionaries)
{
    // Each of these must come back exactly, including a /Type that names something else, an
    // unknown base encoding and a /Differences list holding a boolean. No /Type is added, unlike
    // in the font and the descriptor.
    const char* kept[] = {
        "<</Type/Font/BaseEncoding/MacExpertEncoding>>",
        "<</BaseEncoding/MyEncoding/Differences[32/space/exclam 65/A]>>",
        "<</Differences 70 0 R>>",
        "<</BaseEncoding(Standard)/Differences[32 true]>>",
        "<<>>",
    };
    for (const char* file : kept) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Saved(Dictionary_Encoding(Doc(), Parse(file))), file);
    }
    Dictionary_Encoding encoding(Doc(), Parse("<</BaseEncoding/WinAnsiEncoding/Differences[32/space/exclam]>>"));
    EXPECT_EQ(encoding.baseEncoding->Value, "WinAnsiEncoding");
    // In a differences list a number sets the code and each name after it takes the next one: 32
    // is space, so exclam is 33.
    EXPECT_EQ(encoding.differences->Differences.at(33), "exclam");
    EXPECT_TRUE(encoding.type.IsEmpty());

    Dictionary_Encoding made;
    made.differences.Reset(new ADP::Array_Font_Encoding_Differences());
    made.differences->Differences[65] = "Alpha";
    // The map holds code and name, and writing turns the single entry 65 back into a number
    // followed by its name.
    EXPECT_EQ(Saved(made), "<</Differences[65/Alpha]>>");
}

} // namespace
} // namespace TypedValuesTest
