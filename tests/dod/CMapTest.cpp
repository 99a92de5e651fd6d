// CMaps read from CMap texts and answering look-ups: the sections and their
// damaged forms, the recovery reader of /ToUnicode texts, the built-in
// CMaps, "usecmap" chains (also ones that lead back), the look-ups of each
// kind against their base, and the indexes checked against a plain search
// of the entries in text order on CMaps with overlapping entries.

#include "DOD/DAL/Helpers/CMap.h"
#include "DataDirLayerTest.h"

#include "DOD/ADP/Stream.h"
#include "DOD/DAL/Helpers/CMaps.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/ConstStringBuffer.h"

#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;
using TestSupport::ScratchDir;

namespace {

// Fixes the error type to Error, so tests compare a plain ErrorCode. ERR_SUCCESS means the action
// threw nothing, which lets one helper check both outcomes.
ErrorCode CodeOf(const std::function<void()>& action)
{
    return TestSupport::CodeOf<Error>(action);
}

// Wraps sections in the header and the "endcmap" trailer a complete CMap text has. Tests of
// damaged texts leave the wrapper out on purpose, because a text without "endcmap" is reported as
// damaged. Anything put in body stands before "endcmap" and is therefore read.
std::string Text(const std::string& body)
{
    return "%!PS-Adobe-3.0 Resource-CMap\n/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" + body +
           "\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Takes ints because values above 0x7F would be a narrowing error in a list of signed char, and
// builds byte by byte so that zero bytes stay in the string. A literal converted from a C string
// would end at the first zero.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

std::u16string Units(std::initializer_list<char16_t> units)
{
    return std::u16string(units);
}

// Loads through LoadEmbedded, the entry that falls back to the recovery reader. Errors pass
// through to the caller, so a test can wrap the call in CodeOf or ErrorOf.
ToUnicodeCMap::Ptr ToUnicode(const std::string& text)
{
    auto cmap = std::make_shared<ToUnicodeCMap>();
    cmap->LoadEmbedded(text);
    return cmap;
}

// The counterpart for encoding CMaps, where damage is thrown instead of being recovered.
EncodingCMap::Ptr Encoding(const std::string& text)
{
    auto cmap = std::make_shared<EncodingCMap>();
    cmap->LoadEmbedded(text);
    return cmap;
}

// The length works in both directions: on entry it is the expected code length, with 0 for no
// expectation, and on return it is the length used. A test that reuses the variable has to set it
// back to 0 first, or the previous answer restricts the next look-up. It is a reference, so it
// keeps what was written even when the look-up throws.
std::u16string Unicode(const ToUnicodeCMap& cmap, const std::string& codes, std::size_t& length)
{
    std::u16string result;
    cmap.CharCode2Unicode(codes, length, result);
    return result;
}

// The layer started with an empty data directory of its own, in which
// tests put the predefined CMaps they need.
class CMapTest : public CorvantaTest::DataDirLayerTest {
protected:
    // The CMaps folder is made first, since AddCMap writes straight into it. The scratch directory
    // is the only one handed to the layer, so a predefined CMap is found only if the test added it
    // or it is built in.
    void SetUp() override
    {
        std::filesystem::create_directories(m_data / "CMaps");
        StartLayer({m_data.Path()});
    }
    // The file name is the name by which LoadStandard and "usecmap" find the CMap. Tests call this
    // after the layer has started, so it relies on files being looked up when a CMap is loaded.
    void AddCMap(const std::string& name, const std::string& text)
    {
        TestSupport::WriteFile(m_data / ("CMaps/" + name), text);
    }
    // GoogleTest builds a new fixture object for each test, so files added by one test are not
    // seen by the next.
    ScratchDir m_data;
};

// --- Reading -------------------------------------------------------------------------

TEST_F(CMapTest, SectionsReadWhateverTheirCounts)
{
    // The counts 5, 9 and 1 stand before 2, 2 and 3 entries. Reading has to go on to the end
    // keyword: trusting the count would run past the first two sections and drop two bfchar
    // entries.
    auto cmap = ToUnicode(Text("5 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                               "9 beginbfrange <01> <03> [<0041> <0042> <0043>] <20> <7E> <0020> endbfrange\n"
                               "1 beginbfchar <0041> <00410042> <0042> <D835DC00> <43> <41> endbfchar"));
    ASSERT_EQ(cmap->GetCodeSpaceRanges().size(), 2u);
    EXPECT_EQ(cmap->GetCodeSpaceRanges()[1].Low(), Bytes({0x81, 0x40}));
    // Two bfrange entries give one range mapping, because the one with an array is split into
    // single mappings.
    ASSERT_EQ(cmap->GetRangeMappings().size(), 1u);
    EXPECT_EQ(cmap->GetRangeMappings()[0].FirstUnicode(), u" ");
    // Three from the array, then the bfchar section.
    ASSERT_EQ(cmap->GetCharMappings().size(), 6u);
    // Index 2 is the last code made from the array: <01> + 2 = <03>, paired with the third
    // element, U+0043.
    EXPECT_EQ(cmap->GetCharMappings()[2].Code(), Bytes({3}));
    EXPECT_EQ(cmap->GetCharMappings()[2].Unicode(), u"C");
    EXPECT_EQ(cmap->GetCharMappings()[3].Unicode(), u"AB");
    // A destination outside the Basic Multilingual Plane stays a surrogate pair of two units.
    EXPECT_EQ(cmap->GetCharMappings()[4].Unicode(), Units({0xD835, 0xDC00}));
    // A destination of one byte, <41>, is taken as U+0041.
    EXPECT_EQ(cmap->GetCharMappings()[5].Unicode(), u"A");
}

TEST_F(CMapTest, BfrangeArraysMapAsManyCodesAsBothHave)
{
    struct Case {
        const char* array;
        std::size_t mapped;
    };
    // <01> to <03> spans three codes. One element maps only <01>, and with five elements the last
    // two have no code left, so three mappings remain.
    for (const Case& c :
         {Case{"[<0041>]", 1}, Case{"[<0041> <0042> <0043>]", 3}, Case{"[<0041> <0042> <0043> <0044> <0045>]", 3}}) {
        auto cmap = ToUnicode(Text(std::string("1 beginbfrange <01> <03> ") + c.array + " endbfrange"));
        EXPECT_EQ(cmap->GetCharMappings().size(), c.mapped) << c.array;
        EXPECT_TRUE(cmap->GetRangeMappings().empty());
    }
}

TEST_F(CMapTest, DamagedCodeSpaceEntries)
{
    // Codes of two lengths end the section; the rest of it is not added.
    auto cmap = ToUnicode(Text("begincodespacerange <20> <7F> <00> <0FFF> <80> <FF> endcodespacerange"));
    // Only <20> <7F> counts. The second entry pairs a one-byte code with a two-byte one, and the
    // well-formed <80> <FF> after it is lost with the rest.
    EXPECT_EQ(cmap->GetCodeSpaceRanges().size(), 1u);
    // A high byte below its low byte: skipped in a /ToUnicode text ...
    cmap = ToUnicode(Text("begincodespacerange <80> <7F> <00> <FF> endcodespacerange"));
    ASSERT_EQ(cmap->GetCodeSpaceRanges().size(), 1u);
    EXPECT_EQ(cmap->GetCodeSpaceRanges()[0].Low(), Bytes({0}));
    // ... but damage in an encoding CMap.
    const Error error = TestSupport::ErrorOf<Error>(
        [] { Encoding(Text("begincodespacerange <80> <7F> <00> <FF> endcodespacerange")); });
    // Entries are stacked from the general failure to its cause: the damaged resource first, then
    // the syntax error. The ASSERT keeps the test from reading a second entry that is not there.
    ASSERT_GE(error.count, 2);
    EXPECT_EQ(error.entries[0].code, ERR_PDF_RESOURCE_DAMAGED);
    EXPECT_EQ(error.entries[1].code, ERR_PDF_SYNTAX);
}

TEST_F(CMapTest, ToUnicodeTextsRecoverFromABrokenHeader)
{
    // An unbalanced "<<" swallows the header; the sections still load.
    const std::string broken = "/CIDInit /ProcSet findresource begin << /Registry (Adobe)\n"
                               "begincmap 1 begincodespacerange <00> <FF> endcodespacerange\n"
                               "1 beginbfchar <01> <0041> endbfchar endcmap\n";
    // The first reader fails on the dictionary that is not closed. The recovery reader picks out
    // the sections, so the look-up below proves that the mapping itself survived and not just that
    // the load returned.
    auto cmap = ToUnicode(broken);
    std::size_t length = 0;
    EXPECT_EQ(Unicode(*cmap, Bytes({1}), length), u"A");

    // Without "endcmap" both readers run out of data.
    const Error error = TestSupport::ErrorOf<Error>(
        [] { ToUnicode("begincodespacerange <00> <FF> endcodespacerange beginbfchar <01> <0041> endbfchar"); });
    EXPECT_EQ(error.Code(), ERR_PDF_RESOURCE_DAMAGED);
    // At least two entries are expected, as the failure of both attempts is to be visible in the
    // error.
    EXPECT_GE(error.count, 2);
    // Nothing to recover at all.
    EXPECT_EQ(CodeOf([] { ToUnicode("%!PS nothing here"); }), ERR_PDF_RESOURCE_DAMAGED);
    // The string (endcmap) ends the CMap like the keyword.
    cmap = ToUnicode("begincodespacerange <00> <FF> endcodespacerange (endcmap) beginbfchar <01> <0041> endbfchar");
    // The bfchar section stands after the string, so an empty list shows that reading stopped
    // there.
    EXPECT_TRUE(cmap->GetCharMappings().empty());
}

TEST_F(CMapTest, EncodingCMapHeader)
{
    struct Case {
        const char* body;
        bool horizontal;
        const char* registry;
        const char* ordering;
        int supplement;
    };
    // The first three cases set only the writing mode: 1 is vertical, 0 is horizontal, and a name
    // instead of a number leaves the horizontal default. The others give the collection as a
    // PostScript dict, as a << >> dictionary and as an array holding one.
    const Case cases[] = {
        {"/WMode 1 def", false, "", "", 0},
        {"/WMode 0 def", true, "", "", 0},
        {"/WMode /Vertical def", true, "", "", 0},
        {"/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def /Ordering (Japan1) def /Supplement 6 def end def", true,
         "Adobe", "Japan1", 6},
        // The dictionary form, as many embedded CMaps write it.
        {"/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> def /WMode 1 def", false, "Adobe",
         "Japan1", 6},
        {"/CIDSystemInfo [<< /Registry (Adobe) /Ordering (GB1) /Supplement 2 >>] def", true, "Adobe", "GB1", 2},
    };
    for (const Case& c : cases) {
        // The code space follows the header on purpose. If reading a header form consumed too
        // much, the range would be missing and the last check of the loop would fail.
        auto cmap = Encoding(Text(std::string(c.body) + "\nbegincodespacerange <00> <FF> endcodespacerange"));
        EXPECT_EQ(cmap->IsHorWritingMode(), c.horizontal) << c.body;
        EXPECT_EQ(cmap->GetRegistry(), c.registry) << c.body;
        EXPECT_EQ(cmap->GetOrdering(), c.ordering) << c.body;
        EXPECT_EQ(cmap->GetSupplement(), c.supplement) << c.body;
        EXPECT_EQ(cmap->GetCodeSpaceRanges().size(), 1u) << c.body;
    }
}

TEST_F(CMapTest, EncodingCMapEntries)
{
    // CID 0 is the notdef glyph: a valid destination.
    auto cmap = Encoding(Text("begincidchar <20> 0 <21> 1 endcidchar"));
    ASSERT_EQ(cmap->GetCIDMappings().size(), 2u);
    std::size_t length = 0;
    // Starts at 99 so that the expected 0 has to come from the look-up and cannot be a leftover
    // initial value.
    CID cid = 99;
    cmap->CharCode2CID(Bytes({0x20}), length, cid);
    EXPECT_EQ(cid, 0u);
    // A CID that is not a number fails the load.
    const Error error = TestSupport::ErrorOf<Error>([] { Encoding(Text("begincidchar <20> /x endcidchar")); });
    EXPECT_EQ(error.entries[0].code, ERR_PDF_RESOURCE_DAMAGED);
    EXPECT_EQ(error.entries[1].code, ERR_WRONG_FORMAT);
}

// AdjustCode treats the code as a big-endian number, carries between bytes and drops what
// overflows the length: <00FF> + 1 is <0100>, while <FFFF> + 1 wraps to <0000>. An empty code
// stays empty whatever is added.
TEST_F(CMapTest, AdjustAddsWithinTheCodesLength)
{
    struct Case {
        std::string code;
        std::uint32_t value;
        std::string result;
    };
    for (const Case& c : {Case{Bytes({0x00, 0xFF}), 1, Bytes({0x01, 0x00})},
                          Case{Bytes({0xFF, 0xFF}), 1, Bytes({0x00, 0x00})}, Case{Bytes({0xFF}), 1, Bytes({0x00})},
                          Case{Bytes({0x81, 0x40}), 0xBF, Bytes({0x81, 0xFF})}, Case{"", 5, ""}}) {
        std::string code = c.code;
        AdjustCode(code, c.value);
        EXPECT_EQ(code, c.result);
    }
    // Nine bytes are more than AdjustCode handles. The rejected length is reported in the error
    // entry's sec field.
    std::string nine(9, '\0');
    const Error error = TestSupport::ErrorOf<Error>([&] { AdjustCode(nine, 1); });
    EXPECT_EQ(error.Code(), ERR_NOT_IMPLEMENTED);
    EXPECT_EQ(error.entries[0].sec, 9);
}

TEST_F(CMapTest, EntryChecks)
{
    EXPECT_EQ(CodeOf([] { CSChar(""); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { BFChar("a", ""); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { CSRange("a", "bc"); }), ERR_WRONG_PARAM);
    // As numbers 0x8140 is below 0x8230, but ranges are checked byte by byte, and the second byte
    // runs from 0x40 down to 0x30.
    EXPECT_EQ(CodeOf([] { CSRange(Bytes({0x81, 0x40}), Bytes({0x82, 0x30})); }), ERR_PDF_SYNTAX);
    // The last CID follows from the numeric distance of the codes: 0x84FE - 0x8140 = 0x03BE, so
    // 100 + 958 = 1058. Each step of the first byte therefore advances the CID by 256, not by the
    // 191 second bytes the range admits.
    EXPECT_EQ(CIDRange(Bytes({0x81, 0x40}), Bytes({0x84, 0xFE}), 100).LastCid(), 100u + 0x03BE);
}

// --- Built-in and predefined CMaps ---------------------------------------------------

TEST_F(CMapTest, BuiltInCMapsNeedNoFile)
{
    // The data directory holds no CMaps.
    CIDToUnicodeCMap identity;
    identity.LoadStandard("Adobe", "Identity");
    std::u16string text;
    identity.CID2Unicode(0x4E2D, text);
    EXPECT_EQ(text, u"\u4E2D");
    // The built-in identity keeps the low 16 bits of the CID, so 0x14E2D gives the same text as
    // 0x4E2D.
    identity.CID2Unicode(0x14E2D, text);
    EXPECT_EQ(text, u"\u4E2D");

    EncodingCMap h;
    h.LoadStandard("Identity-H");
    EXPECT_EQ(h.GetRegistry(), "Adobe");
    EXPECT_EQ(h.GetOrdering(), "Identity");
    std::size_t length = 0;
    CID cid = 0;
    // Three bytes are passed but two are used. Callers walk a string by advancing by the returned
    // length, so it must be the size of the code and not of the input.
    h.CharCode2CID(Bytes({0x12, 0x34, 0x56}), length, cid);
    EXPECT_EQ(cid, 0x1234u);
    EXPECT_EQ(length, 2u);
    std::string code;
    h.CID2CharCode(0x1234, code);
    EXPECT_EQ(code, Bytes({0x12, 0x34}));
    // CID 0 is refused as a parameter in the reverse direction, although it is a valid result in
    // the forward one.
    EXPECT_EQ(CodeOf([&] { h.CID2CharCode(0, code); }), ERR_WRONG_PARAM);

    EncodingCMap v;
    v.LoadStandard("Identity-V");
    EXPECT_FALSE(v.IsHorWritingMode());
    // Identity-V holds nothing but its writing mode. Its mappings and code sizes come from the
    // horizontal base, which keeps its own mode, so the mode must be asked of the CMap itself and
    // not of the end of the chain.
    EXPECT_TRUE(v.GetCIDRanges().empty());
    ASSERT_TRUE(v.GetBaseCMap());
    EXPECT_TRUE(v.GetBaseCMap()->IsHorWritingMode());
    v.CharCode2CID(Bytes({0x12, 0x34}), length, cid);
    EXPECT_EQ(cid, 0x1234u);
    EXPECT_EQ(v.GetCharCodeSize(Bytes({0x12, 0x34})), 2u);
}

TEST_F(CMapTest, PredefinedNamesStayInsideTheCMapsFolder)
{
    // Names with path parts get the same answer as names that do not exist, so a caller needs no
    // separate case for them. The empty name is different: it counts as a wrong parameter.
    for (const char* name : {"../ICCs/x", "a/b", "..", "."})
        EXPECT_EQ(CodeOf([&] { EncodingCMap().LoadStandard(name); }), ERR_OBJECT_NOT_FOUND) << name;
    EXPECT_EQ(CodeOf([] { EncodingCMap().LoadStandard(""); }), ERR_WRONG_PARAM);
    // Not in the data directory.
    EXPECT_EQ(CodeOf([] { EncodingCMap().LoadStandard("UniJIS-UCS2-H"); }), ERR_OBJECT_NOT_FOUND);
}

TEST_F(CMapTest, UseCMapLoadsThePredefinedBase)
{
    // Copies the shipped file into the scratch directory, because the layer of this test does not
    // look in CORVANTA_DATA_DIR.
    AddCMap("Adobe-Japan1-UCS2", TestSupport::ReadFile(std::string(CORVANTA_DATA_DIR) + "/CMaps/Adobe-Japan1-UCS2"));
    const std::string body = "begincodespacerange <0000> <FFFF> endcodespacerange\n"
                             "beginbfchar <0001> <0041> endbfchar";
    auto cmap = ToUnicode(Text("/Adobe-Japan1-UCS2 usecmap\n" + body));
    ASSERT_TRUE(cmap->GetBaseCMap());
    EXPECT_FALSE(cmap->GetBaseCMap()->GetRangeMappings().empty());
    // After a string, "usecmap" does nothing; a base that cannot be had
    // sends the text to the recovery reader, which ignores it.
    EXPECT_FALSE(ToUnicode(Text("(Adobe-Japan1-UCS2) usecmap\n" + body))->GetBaseCMap());
    cmap = ToUnicode(Text("/No-Such-CMap usecmap\n" + body));
    EXPECT_FALSE(cmap->GetBaseCMap());
    // Losing the base must not cost the text its own entries: the single bfchar mapping is still
    // there.
    EXPECT_EQ(cmap->GetCharMappings().size(), 1u);
}

TEST_F(CMapTest, UseCMapChainsThatLeadBackAreDamage)
{
    // Each of these CMaps has a code space over all one-byte codes. This matters for the look-ups
    // at the end, where a CMap's own code space keeps its base from being asked.
    const std::string ranges = "begincodespacerange <00> <FF> endcodespacerange\n";
    AddCMap("Self", Text("/Self usecmap\n" + ranges + "begincidrange <00> <FF> 1 endcidrange"));
    AddCMap("A", Text("/B usecmap\n" + ranges + "beginbfchar <01> <0041> endbfchar"));
    AddCMap("B", Text("/A usecmap\n" + ranges + "beginbfchar <02> <0042> endbfchar"));
    // Deep0 uses itself, and each later CMap uses the one before it. Loading Deep39 follows 39
    // links down to Deep0, where the chain still does not end, so it can only finish by being
    // refused.
    AddCMap("Deep0", Text("/Deep0 usecmap\n" + ranges));
    for (int i = 1; i < 40; ++i)
        AddCMap("Deep" + std::to_string(i), Text("/Deep" + std::to_string(i - 1) + " usecmap\n" + ranges));
    EXPECT_EQ(CodeOf([] { EncodingCMap().LoadStandard("Self"); }), ERR_PDF_RESOURCE_DAMAGED);
    EXPECT_EQ(CodeOf([] { EncodingCMap().LoadStandard("Deep39"); }), ERR_PDF_RESOURCE_DAMAGED);
    // The same pair A and B is loaded as two kinds. A CID-to-Unicode CMap has no recovery reader
    // and fails, while the /ToUnicode load below succeeds with a shortened chain.
    EXPECT_EQ(CodeOf([] { CIDToUnicodeCMap().LoadStandard("A"); }), ERR_PDF_RESOURCE_DAMAGED);
    // A /ToUnicode chain that comes back is read again by the recovery
    // reader: A's base is B, whose own "usecmap" of A is not followed.
    ToUnicodeCMap a;
    a.LoadStandard("A");
    ASSERT_TRUE(a.GetBaseCMap());
    EXPECT_FALSE(a.GetBaseCMap()->GetBaseCMap());
    std::size_t length = 0;
    EXPECT_EQ(Unicode(a, Bytes({1}), length), u"A");
    // Code 02 is mapped in B but lies in A's own code space, so A fails without asking B. The next
    // line asks B directly and shows that the mapping exists.
    EXPECT_EQ(CodeOf([&] { Unicode(a, Bytes({2}), length); }), ERR_CANNOT_MAP_CHARACTER);
    EXPECT_EQ(CodeOf([&] { Unicode(*a.GetBaseCMap(), Bytes({2}), length); }), ERR_SUCCESS);
}

// --- Look-ups ------------------------------------------------------------------------

TEST_F(CMapTest, ToUnicodeLookups)
{
    auto cmap = ToUnicode(Text("begincodespacerange <00> <FF> endcodespacerange beginbfchar <01> <0041> endbfchar"));
    // Two bytes are passed, but the code space has one-byte codes, so only the first counts.
    EXPECT_EQ(cmap->GetCharCodeSize(Bytes({1, 2})), 1u);
    std::size_t length = 0;
    EXPECT_EQ(Unicode(*cmap, Bytes({1}), length), u"A");
    EXPECT_EQ(length, 1u);
    // Cleared so that the 1 checked after the failure is written by the failing look-up. A caller
    // needs this length to step over a code that has no mapping.
    length = 0;
    EXPECT_EQ(CodeOf([&] { Unicode(*cmap, Bytes({2}), length); }), ERR_CANNOT_MAP_CHARACTER);
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(CodeOf([&] { Unicode(*cmap, "", length); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { cmap->GetCharCodeSize(""); }), ERR_WRONG_PARAM);

    // An expected length passes over single codes of other lengths, not
    // over ranges.
    cmap = ToUnicode(Text("beginbfchar <01> <0041> endbfchar beginbfrange <01> <01> <0061> endbfrange"));
    // The caller expects two bytes. The single mapping of <01> is passed over because it has one
    // byte, the range of the same code still answers with "a", and the length is corrected to 1.
    length = 2;
    EXPECT_EQ(Unicode(*cmap, Bytes({1, 0}), length), u"a");
    EXPECT_EQ(length, 1u);

    struct Case {
        const char* range;
        std::string code;
        std::u16string text;
    };
    // The text is the first unit plus the distance of the code: 0x8150 - 0x8140 = 0x10 gives
    // U+3010, and 0x10 - 0x03 = 13 turns "A" into "N". In the last case only the final unit grows,
    // 0xDCFF + 1 = 0xDD00, and the unit before it stays.
    const Case cases[] = {
        {"<00> <FF> <0041>", Bytes({0x05}), u"F"},
        {"<8140> <817E> <3000>", Bytes({0x81, 0x50}), u"\u3010"},
        {"<010203> <0102FF> <0041>", Bytes({0x01, 0x02, 0x10}), u"N"},
        {"<00> <01> <D835DCFF>", Bytes({0x01}), Units({0xD835, 0xDD00})},
    };
    for (const Case& c : cases) {
        cmap = ToUnicode(Text(std::string("beginbfrange ") + c.range + " endbfrange"));
        length = 0;
        EXPECT_EQ(Unicode(*cmap, c.code, length), c.text) << c.range;
        EXPECT_EQ(length, c.code.size()) << c.range;
        // A range answers in reverse for one unit only, so the round trip back to the code is
        // checked just for texts of one unit.
        if (c.text.size() == 1) {
            std::string code;
            std::size_t used = 0;
            cmap->Unicode2CharCode(c.text, used, code);
            EXPECT_EQ(code, c.code) << c.range;
            EXPECT_EQ(used, 1u);
        }
    }

    // The range covers U+0041 to U+0140, as 0x41 + 0xFF = 0x140. One probe lies just below it and
    // the other above it.
    cmap = ToUnicode(Text("beginbfrange <00> <FF> <0041> endbfrange"));
    std::string code;
    std::size_t used = 0;
    for (char16_t outside : {u'\u0040', u'\u0146'})
        EXPECT_EQ(CodeOf([&] { cmap->Unicode2CharCode(std::u16string(1, outside), used, code); }),
                  ERR_CANNOT_MAP_CHARACTER);
    // A single mapping must equal the whole text; a range answers for its
    // first unit.
    cmap = ToUnicode(Text("beginbfchar <01> <0041> endbfchar"));
    EXPECT_EQ(CodeOf([&] { cmap->Unicode2CharCode(u"AB", used, code); }), ERR_CANNOT_MAP_CHARACTER);
    cmap = ToUnicode(Text("beginbfrange <41> <5A> <0041> endbfrange"));
    // Only "A" is consumed, and used reports one unit, so the caller can continue with "B".
    cmap->Unicode2CharCode(u"AB", used, code);
    EXPECT_EQ(code, "A");
    EXPECT_EQ(used, 1u);
}

TEST_F(CMapTest, OwnCodeSpaceHidesTheBase)
{
    auto base = ToUnicode(Text("beginbfchar <41> <0058> endbfchar"));
    auto own = ToUnicode(Text("begincodespacerange <00> <FF> endcodespacerange"));
    // The base maps <41>, but own has a code space that contains <41> and no mapping for it, so
    // the look-up ends there. The CMap named bare has no code space and lets the same code through
    // to the same base.
    own->SetBaseCMap(base);
    std::size_t length = 0;
    EXPECT_EQ(CodeOf([&] { Unicode(*own, "A", length); }), ERR_CANNOT_MAP_CHARACTER);
    auto bare = ToUnicode(Text("beginbfchar <42> <0059> endbfchar"));
    bare->SetBaseCMap(base);
    EXPECT_EQ(Unicode(*bare, "A", length), u"X");
    EXPECT_EQ(bare->GetCharCodeSize("A"), 1u);
}

// The finding lookup answers as the throwing one, with false where that
// one cannot map the code, and throws its other errors alike.
TEST_F(CMapTest, FindingLookupsAnswerAsTheThrowingOnes)
{
    auto chained = ToUnicode(Text("beginbfchar <42> <0059> endbfchar"));
    chained->SetBaseCMap(ToUnicode(Text("beginbfchar <41> <0058> endbfchar")));
    auto hiding = ToUnicode(Text("begincodespacerange <00> <FF> endcodespacerange"));
    hiding->SetBaseCMap(ToUnicode(Text("beginbfchar <41> <0058> endbfchar")));
    // The maps differ in what decides the answer: a code space, two-byte codes with an empty
    // destination, a single mapping against a range of the same code, a base that is asked and a
    // base that is hidden.
    const ToUnicodeCMap::Ptr maps[] = {
        ToUnicode(Text("begincodespacerange <00> <FF> endcodespacerange beginbfchar <01> <0041> endbfchar")),
        ToUnicode(Text("begincodespacerange <0000> <FFFF> endcodespacerange "
                       "beginbfrange <0100> <01FF> <0061> endbfrange beginbfchar <0005> <> endbfchar")),
        ToUnicode(Text("beginbfchar <01> <0041> endbfchar beginbfrange <01> <01> <0061> endbfrange")),
        chained,
        hiding,
    };
    const std::string codes[] = {Bytes({1}), Bytes({2}), Bytes({1, 0}), Bytes({1, 0x20}), Bytes({0, 5}),
                                 "A", "B", "C", ""};
    for (std::size_t m = 0; m < std::size(maps); ++m) {
        for (const std::string& code : codes) {
            // Both look-ups start from the same expected length, because that value is an input
            // too. The tests with 1 and 2 reach the branches that pass over entries of other
            // lengths.
            for (std::size_t expected : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
                std::size_t thrownLength = expected, foundLength = expected;
                // Both texts start as "x". If one look-up cleared its result on failure and the
                // other left it alone, the comparison below would show it.
                std::u16string thrown = u"x", found = u"x";
                const ErrorCode thrownCode = CodeOf([&] { maps[m]->CharCode2Unicode(code, thrownLength, thrown); });
                bool answered = false;
                const ErrorCode foundCode =
                    CodeOf([&] { answered = maps[m]->FindCharCode2Unicode(code, foundLength, found); });
                const std::string where = "map " + std::to_string(m) + " code size " + std::to_string(code.size()) +
                                          " length " + std::to_string(expected);
                // This is the one place where the two differ by design: the throwing form reports
                // an unmapped code as an error, the finding form returns false without one.
                if (thrownCode == ERR_CANNOT_MAP_CHARACTER) {
                    EXPECT_EQ(foundCode, ERR_SUCCESS) << where;
                    EXPECT_FALSE(answered) << where;
                } else {
                    EXPECT_EQ(foundCode, thrownCode) << where;
                    EXPECT_EQ(answered, thrownCode == ERR_SUCCESS) << where;
                }
                EXPECT_EQ(found, thrown) << where;
                EXPECT_EQ(foundLength, thrownLength) << where;
            }
        }
    }
}

TEST_F(CMapTest, CIDToUnicodeLookups)
{
    CIDToUnicodeCMap cmap;
    // In this kind of CMap the code is the CID itself, written big-endian in two bytes: <8140> is
    // CID 0x8140. CIDs above 0x7FFF are used so that a sign error in joining the bytes would show.
    const std::string text = Text("beginbfchar <8140> <3000> <9F40> <4E00> endbfchar");
    cmap.Load(std::make_shared<IO::ConstStringBuffer>(text));
    CID cid = 0;
    std::size_t used = 0;
    cmap.Unicode2CID(u"\u3000", used, cid);
    EXPECT_EQ(cid, 0x8140u);
    EXPECT_EQ(used, 1u);
    cmap.Unicode2CID(u"\u4E00", used, cid);
    EXPECT_EQ(cid, 0x9F40u);
    std::u16string unicode;
    cmap.CID2Unicode(0x9F40, unicode);
    EXPECT_EQ(unicode, u"\u4E00");
    // 0x9F41 is one above the last mapped CID, so a single mapping must not answer for its
    // neighbour.
    EXPECT_EQ(CodeOf([&] { cmap.CID2Unicode(0x9F41, unicode); }), ERR_CANNOT_MAP_CHARACTER);
    // A damaged text is not recovered.
    const std::string broken = "beginbfchar <01> <0041> endbfchar";
    EXPECT_EQ(CodeOf([&] { cmap.Load(std::make_shared<IO::ConstStringBuffer>(broken)); }), ERR_PDF_RESOURCE_DAMAGED);
}

TEST_F(CMapTest, EncodingLookups)
{
    // The mapped range ends at <84FE>, well inside the code space that runs to <9FFC>. This leaves
    // codes whose length is known but which have no CID.
    auto cmap = Encoding(Text("begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                              "begincidrange <8140> <84FE> 633 endcidrange\n"
                              "beginnotdefrange <00> <1F> 1 endnotdefrange"));
    std::size_t length = 0;
    CID cid = 0;
    cmap->CharCode2CID(Bytes({0x82, 0x40}), length, cid);
    // 0x8240 - 0x8140 = 256, and 633 + 256 = 889. The reverse look-up undoes this by adding the
    // offset to the low code.
    EXPECT_EQ(cid, 889u);
    std::string code;
    cmap->CID2CharCode(889, code);
    EXPECT_EQ(code, Bytes({0x82, 0x40}));
    cmap->CID2CharCode(633 + 0xBF, code);
    EXPECT_EQ(code, Bytes({0x81, 0xFF}));
    // A notdef range gives one CID to all its codes, without adding an offset. In reverse, CID 1
    // therefore leads to the lowest code, 00.
    for (int c = 0; c <= 0x1F; ++c) {
        cmap->CharCode2CID(Bytes({c}), length, cid);
        EXPECT_EQ(cid, 1u);
    }
    cmap->CID2CharCode(1, code);
    EXPECT_EQ(code, Bytes({0}));
    // In the code space but unmapped: the length is set, then the failure.
    length = 0;
    EXPECT_EQ(CodeOf([&] { cmap->CharCode2CID(Bytes({0x41}), length, cid); }), ERR_CANNOT_MAP_CHARACTER);
    EXPECT_EQ(length, 1u);
    // <9040> has no CID, yet its size is known from the code space. The byte FF starts no range at
    // all, which is a different error from an unmapped code.
    EXPECT_EQ(cmap->GetCharCodeSize(Bytes({0x90, 0x40})), 2u);
    EXPECT_EQ(CodeOf([&] { cmap->GetCharCodeSize(Bytes({0xFF})); }), ERR_OBJECT_NOT_FOUND);
    // The marker shows that a failed reverse look-up leaves the caller's string as it was.
    code = "kept";
    EXPECT_EQ(CodeOf([&] { cmap->CID2CharCode(5000, code); }), ERR_CANNOT_MAP_CHARACTER);
    EXPECT_EQ(code, "kept");
}

// --- Indexes against a search in text order --------------------------------------------

struct Entry {
    // Single codes fill only low and leave high empty. Contains reads high at each position of
    // low, so it may be used on ranges but not on singles.
    std::string low;
    std::string high;
    std::uint32_t value;
};

// Each byte has to lie within its own limits, which is not the same as comparing numbers: <8140>
// to <84FE> holds 8250 but not 8230. The casts are needed because bytes above 0x7F are negative
// where char is signed. Bytes after the length of the range are ignored, so codes may be longer
// than the code looked for.
bool Contains(const Entry& e, const std::string& codes)
{
    if (codes.size() < e.low.size())
        return false;
    for (std::size_t i = 0; i < e.low.size(); ++i)
        if (static_cast<unsigned char>(codes[i]) < static_cast<unsigned char>(e.low[i]) ||
            static_cast<unsigned char>(codes[i]) > static_cast<unsigned char>(e.high[i]))
            return false;
    return true;
}

std::string Hex(const std::string& code)
{
    // The cast in the high digit matters: a negative char shifted right would give a negative
    // index.
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (char c : code) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[c & 15];
    }
    return out + ">";
}

TEST_F(CMapTest, IndexesAnswerAsTheFirstEntryInTextOrder)
{
    // The seed is fixed, and values are taken with % instead of a distribution, whose results may
    // differ between standard libraries. The same CMaps are thus tested on each run, and a failing
    // round can be repeated.
    std::mt19937 random(7);
    // Bytes come from just eight values, 0x40 to 0x47, so that entries overlap and repeat often.
    // Without overlaps, the order of the entries would not be tested.
    const auto code = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(random() % 8 + 0x40));
        return s;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<Entry> singles, ranges, notdefs;
        std::string body = "begincidchar\n";
        for (int i = 0; i < 6; ++i) {
            // CIDs start at 1, as the reverse look-up refuses 0. Evaluation in a braced list runs
            // left to right, so the order of the random draws is fixed.
            singles.push_back({code(1 + random() % 2), "", static_cast<std::uint32_t>(1 + random() % 50)});
            body += Hex(singles.back().low) + " " + std::to_string(singles.back().value) + "\n";
        }
        body += "endcidchar\nbegincidrange\n";
        for (int i = 0; i < 12; ++i) {
            const std::size_t n = 1 + random() % 2;
            std::string low = code(n), high = code(n);
            // Swaps byte by byte and not whole codes. With low 4146 and high 4342, exchanging just
            // the second bytes gives 4142 to 4346. A range whose high byte lies below its low byte
            // would make the load fail.
            for (std::size_t k = 0; k < n; ++k)
                if (high[k] < low[k])
                    std::swap(high[k], low[k]);
            ranges.push_back({low, high, static_cast<std::uint32_t>(1 + random() % 60)});
            body += Hex(low) + " " + Hex(high) + " " + std::to_string(ranges.back().value) + "\n";
        }
        body += "endcidrange\nbeginnotdefrange <40> <42> 3 <4444> <4747> 4 endnotdefrange\n";
        // Has to match the notdef section written above: "@" and "B" are <40> and <42>, "DD" and
        // "GG" are <4444> and <4747>.
        notdefs = {{"@", "B", 3}, {"DD", "GG", 4}};
        auto cmap = Encoding(Text(body));

        // Goes one value beyond the generated bytes on both sides, so codes that just miss the
        // entries are tried as well.
        for (int a = 0x3F; a <= 0x48; ++a) {
            for (int b = 0x3F; b <= 0x48; ++b) {
                const std::string codes = Bytes({a, b});
                // The search the indexes stand for.
                std::size_t wantLength = 0;
                std::uint32_t wantCid = 0;
                bool found = false;
                // The order of the three loops is the precedence expected of the CMap: singles,
                // then ranges, then notdef ranges, and within each the first in the text.
                // Comparing a prefix lets a one-byte entry answer for two bytes of input.
                for (const Entry& e : singles)
                    if (!found && codes.compare(0, e.low.size(), e.low) == 0)
                        found = true, wantLength = e.low.size(), wantCid = e.value;
                for (const Entry& e : ranges) {
                    if (found || !Contains(e, codes))
                        continue;
                    found = true;
                    wantLength = e.low.size();
                    // Joins the byte distances as a big-endian number: for low <4041> and code
                    // <4243> this is 2 * 256 + 2 = 514. No distance can be negative, since
                    // Contains has accepted the code.
                    std::uint32_t offset = 0;
                    for (std::size_t k = 0; k < e.low.size(); ++k)
                        offset = (offset << 8) | static_cast<std::uint32_t>(codes[k] - e.low[k]);
                    wantCid = e.value + offset;
                }
                for (const Entry& e : notdefs)
                    if (!found && Contains(e, codes))
                        found = true, wantLength = e.low.size(), wantCid = e.value;
                std::size_t length = 0;
                CID cid = 0;
                const ErrorCode error = CodeOf([&] { cmap->CharCode2CID(codes, length, cid); });
                // An ASSERT, because the CID and length below are meaningful only when both sides
                // agree that there is a mapping.
                ASSERT_EQ(error == ERR_SUCCESS, found) << Hex(codes);
                if (found) {
                    EXPECT_EQ(cid, wantCid) << Hex(codes) << " round " << round;
                    EXPECT_EQ(length, wantLength) << Hex(codes);
                }
            }
        }
        for (std::uint32_t cid = 1; cid < 120; ++cid) {
            std::string want;
            bool found = false;
            for (const Entry& e : singles)
                if (!found && e.value == cid)
                    found = true, want = e.low;
            // Takes the ranges from the loaded CMap for the sake of FirstCid and LastCid. The
            // wanted code is the low code advanced by the distance of the CID, the reverse of the
            // offset computed above.
            for (const auto& e : cmap->GetCIDRanges()) {
                if (found || cid < e.FirstCid() || cid > e.LastCid())
                    continue;
                found = true;
                want = e.Low();
                AdjustCode(want, cid - e.FirstCid());
            }
            for (const Entry& e : notdefs)
                if (!found && e.value == cid)
                    found = true, want = e.low;
            std::string got;
            const ErrorCode error = CodeOf([&] { cmap->CID2CharCode(cid, got); });
            ASSERT_EQ(error == ERR_SUCCESS, found) << cid;
            // Also checked when nothing was found: both strings are then expected to be empty, so
            // a failing look-up must not write a partial code.
            EXPECT_EQ(got, want) << cid << " round " << round;
        }
    }
}

TEST_F(CMapTest, UnicodeIndexesAnswerAsTheFirstEntryInTextOrder)
{
    // Overlapping ranges and repeated codes: the first in text order wins.
    auto cmap = ToUnicode(Text("beginbfchar <41> <0031> <41> <0032> <4142> <0033> endbfchar\n"
                               "beginbfrange <40> <4F> <0061> <44> <48> <0071> <4340> <43FF> <3000> endbfrange\n"
                               "beginbfchar <50> <0061> endbfchar"));
    struct Case {
        std::string codes;
        std::u16string text;
        std::size_t length;
    };
    for (const Case& c :
         {Case{"A", u"1", 1}, Case{"AB", u"1", 1}, Case{"D", u"e", 1}, Case{"C@", u"d", 1}, Case{"O", u"p", 1}}) {
        // Length 0 sets no expectation, so text order alone decides. "AB" gives "1" because <41>
        // stands before <4142>, and "D" gives 0x61 + 4 = "e" from the first range although <44> to
        // <48> holds it too.
        std::size_t length = 0;
        EXPECT_EQ(Unicode(*cmap, c.codes, length), c.text) << c.codes;
        EXPECT_EQ(length, c.length) << c.codes;
    }
    // With two bytes expected, both mappings of <41> are passed over and <4142> answers.
    std::size_t length = 2;
    EXPECT_EQ(Unicode(*cmap, "AB", length), u"3");
    // Reverse: single mappings come before ranges.
    std::string code;
    std::size_t used = 0;
    // The range starting at <40> also yields "a" and stands earlier in the text, but the single
    // mapping of <50> is preferred.
    cmap->Unicode2CharCode(u"a", used, code);
    EXPECT_EQ(code, "P");
    // The second mapping of <41> is hidden in the forward direction, yet it is still found in
    // reverse.
    cmap->Unicode2CharCode(u"2", used, code);
    EXPECT_EQ(code, "A");
    // "r" is U+0072, beyond the U+0070 where the first range ends, so the second range answers:
    // <44> + 1 = <45>. Forward, <45> gives "f" from the first range, so the two directions are not
    // inverses when ranges overlap.
    cmap->Unicode2CharCode(u"r", used, code);
    EXPECT_EQ(code, "E");
}

// --- Registry --------------------------------------------------------------------------

CMaps::StreamRef StreamOf(const std::string& data)
{
    // A new stream object is made at each call, so two calls with equal data give different
    // objects. The registry tests depend on this to tell sharing by object from sharing by
    // content.
    auto* stream = new ADP::Stream();
    stream->Data = data;
    return CMaps::StreamRef(static_cast<ADP::StreamBase*>(stream));
}

TEST_F(CMapTest, RegistrySharesCMapsByKey)
{
    CMaps registry;
    const std::string text = Text("begincodespacerange <00> <FF> endcodespacerange beginbfchar <01> <0041> endbfchar");
    CMaps::StreamRef first = StreamOf(text);
    CMaps::StreamRef sameObject = first;
    CMaps::StreamRef equalContent = StreamOf(text);
    // The stream object is the key: a second reference to it gets the same CMap, while an equal
    // text in another object is loaded on its own.
    auto a = registry.CreateToUnicodeCMap(first);
    EXPECT_EQ(registry.CreateToUnicodeCMap(sameObject), a);
    EXPECT_NE(registry.CreateToUnicodeCMap(equalContent), a);

    auto h = registry.CreateEncodingCMap("Identity-H");
    EXPECT_EQ(registry.CreateEncodingCMap("Identity-H"), h);
    EXPECT_NE(registry.CreateEncodingCMap("Identity-V"), h);
    auto identity = registry.CreateCIDToUnicodeCMap("Adobe", "Identity");
    EXPECT_EQ(registry.CreateCIDToUnicodeCMap("Adobe", "Identity"), identity);

    // Failed loads leave no record and are tried again.
    CMaps::StreamRef damaged = StreamOf("beginbfchar <01> <0041> endbfchar");
    EXPECT_EQ(CodeOf([&] { registry.CreateToUnicodeCMap(damaged); }), ERR_PDF_RESOURCE_DAMAGED);
    // A second reference to the same object, so the key stays unchanged while the data is
    // repaired. The next call succeeds only if the failure was not remembered under that key.
    CMaps::StreamRef access = damaged;
    access->Data = text;
    EXPECT_TRUE(registry.CreateToUnicodeCMap(damaged));
    EXPECT_EQ(CodeOf([&] { registry.CreateEncodingCMap("No-Such-CMap"); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { registry.CreateEncodingCMap(""); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { registry.CreateEncodingCMap(CMaps::StreamRef()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { registry.CreateCIDToUnicodeCMap("Adobe", ""); }), ERR_WRONG_PARAM);
}

} // namespace

namespace {

TEST_F(CMapTest, RegistryFollowsUseCMapChains)
{
    CMaps registry;
    const std::string ranges = "begincodespacerange <00> <FF> endcodespacerange\n";
    CMaps::StreamRef s1 = StreamOf(Text(ranges + "beginbfchar <01> <0041> endbfchar"));
    CMaps::StreamRef s2 = StreamOf(Text("beginbfchar <02> <0042> endbfchar"));
    CMaps::StreamRef s3 = StreamOf(Text("beginbfchar <03> <0043> endbfchar"));
    // Stands in for the /UseCMap entries of a document, keyed by the address of the stream object.
    // A stream without an entry gets an empty UseCMap, which ends the chain. The tests below build
    // chains by changing this map, and the lambda sees each change because it captures by
    // reference.
    std::map<const void*, CMaps::UseCMap> uses;
    const CMaps::UseCMapOf useCMap = [&](const CMaps::StreamRef& s) {
        const auto found = uses.find(s.GetRef());
        return found == uses.end() ? CMaps::UseCMap() : found->second;
    };
    uses[s1.GetRef()].stream = s2;
    uses[s2.GetRef()].stream = s3;
    auto first = registry.CreateToUnicodeCMapChain(s1, useCMap);
    ASSERT_TRUE(first->GetBaseCMap());
    // The bases are the registry's shared CMaps and not private copies, so asking for s2 or s3 on
    // their own returns the same objects.
    EXPECT_EQ(first->GetBaseCMap(), registry.CreateToUnicodeCMap(s2));
    EXPECT_EQ(first->GetBaseCMap()->GetBaseCMap(), registry.CreateToUnicodeCMap(s3));
    // s1's code space holds 03: the base is not asked; s2 has none.
    std::size_t length = 0;
    EXPECT_EQ(CodeOf([&] { Unicode(*first, Bytes({3}), length); }), ERR_CANNOT_MAP_CHARACTER);
    EXPECT_EQ(Unicode(*first->GetBaseCMap(), Bytes({3}), length), u"C");

    // Chains that come back: found before any base is set.
    CMaps::StreamRef self = StreamOf(Text(ranges));
    uses[self.GetRef()].stream = self;
    EXPECT_EQ(CodeOf([&] { registry.CreateToUnicodeCMapChain(self, useCMap); }), ERR_PDF_RESOURCE_DAMAGED);
    // Closes the ring s2, s3, s1, s2. The chain is started at s2 to show that the return is
    // noticed from any member and not just from the first stream loaded.
    uses[s3.GetRef()].stream = s1;
    EXPECT_EQ(CodeOf([&] { registry.CreateToUnicodeCMapChain(s2, useCMap); }), ERR_PDF_RESOURCE_DAMAGED);
    // s3 is the link that closes the ring. That it has no base shows that the refused chain
    // changed nothing in the shared CMap, which other users may hold.
    EXPECT_FALSE(registry.CreateToUnicodeCMap(s3)->GetBaseCMap());
    EXPECT_FALSE(registry.CreateToUnicodeCMap(self)->GetBaseCMap());
    // Too deep.
    std::vector<CMaps::StreamRef> deep;
    // Forty streams in a straight line without any return, so the refusal here can only come from
    // the depth.
    for (int i = 0; i < 40; ++i) {
        deep.push_back(StreamOf(Text(ranges)));
        if (i > 0)
            uses[deep[i - 1].GetRef()].stream = deep[i];
    }
    EXPECT_EQ(CodeOf([&] { registry.CreateToUnicodeCMapChain(deep[0], useCMap); }), ERR_PDF_RESOURCE_DAMAGED);

    // An embedded encoding CMap whose /UseCMap names a predefined CMap gets
    // the registry's shared one.
    CMaps::StreamRef encoding = StreamOf(Text("/WMode 1 def"));
    uses[encoding.GetRef()].name = "Identity-H";
    auto vertical = registry.CreateEncodingCMapChain(encoding, useCMap);
    EXPECT_EQ(vertical->GetBaseCMap(), registry.CreateEncodingCMap("Identity-H"));
    EXPECT_FALSE(vertical->IsHorWritingMode());
    CID cid = 0;
    vertical->CharCode2CID(Bytes({0x12, 0x34}), length, cid);
    EXPECT_EQ(cid, 0x1234u);
}

TEST_F(CMapTest, RegistryFindsTheCollectionsCMap)
{
    // CID 1 maps to U+AC00 here, while the identity gives U+0001. Looking up that one CID is
    // enough to tell which CMap was returned.
    AddCMap("Adobe-Korea1-UCS2", Text("begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                      "beginbfchar <0001> <AC00> endbfchar"));
    // The text has no "endcmap", so the file is found but its load fails.
    AddCMap("Adobe-Broken1-UCS2", "beginbfchar <01> <0041> endbfchar");
    CMaps registry;
    // An encoding CMap without collection data, for cases where the encoding should contribute
    // nothing. A null pointer cannot be used for that, as the last check shows.
    auto none = std::make_shared<EncodingCMap>();
    auto japanese = Encoding(Text("/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> def"));
    auto korean = Encoding(Text("/CIDSystemInfo << /Registry (Adobe) /Ordering (Korea1) /Supplement 2 >> def"));
    struct Case {
        const char* registry;
        const char* ordering;
        const char* language;
        EncodingCMap::Ptr encoding;
        const char* found; // ordering of the result's first mapping's text, or null for none
    };
    // Just Korea1 has a readable file. A Korean language tag leads to it even when the ordering is
    // Japan1, and so does a Korean encoding when there is no language. Cases that lead to a
    // collection without a file give null.
    const Case cases[] = {
        {"Adobe", "Identity", "", none, "identity"},
        {"Adobe", "", "ko-KR", none, "korean"},
        {"Adobe", "Japan1", "ko-KP", none, "korean"},
        {"Adobe", "Japan1", "zh-TW", none, nullptr},
        {"Adobe", "Japan1", "ja", japanese, nullptr},
        {"Adobe", "Japan1", "", korean, "korean"},
        {"", "", "", none, nullptr},
    };
    for (const Case& c : cases) {
        auto cmap = registry.CreateCIDToUnicodeCMapOfCollection(c.registry, c.ordering, c.language, c.encoding);
        // A collection that has no CMap is an ordinary result and comes back as null. Callers have
        // to test for it, since no error is thrown.
        if (!c.found) {
            EXPECT_FALSE(cmap) << c.registry << "/" << c.ordering << "/" << c.language;
            continue;
        }
        ASSERT_TRUE(cmap) << c.registry << "/" << c.ordering << "/" << c.language;
        std::u16string text;
        cmap->CID2Unicode(1, text);
        EXPECT_EQ(text, std::string(c.found) == "korean" ? u"\uAC00" : u"\u0001") << c.language;
    }
    // Both ways of asking share one record, so the collection look-up does not load the file a
    // second time.
    EXPECT_EQ(registry.CreateCIDToUnicodeCMapOfCollection("Adobe", "Korea1", "", none),
              registry.CreateCIDToUnicodeCMap("Adobe", "Korea1"));
    // A collection's file that exists but cannot be read fails.
    EXPECT_EQ(CodeOf([&] { registry.CreateCIDToUnicodeCMapOfCollection("Adobe", "Broken1", "", none); }),
              ERR_PDF_RESOURCE_DAMAGED);
    EXPECT_EQ(CodeOf([&] { registry.CreateCIDToUnicodeCMapOfCollection("Adobe", "Korea1", "", nullptr); }),
              ERR_WRONG_PARAM);
}

} // namespace
