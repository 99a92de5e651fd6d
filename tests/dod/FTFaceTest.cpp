// FreeType faces over Debian's font files: opening from memory and from a
// path, charmap selection, glyph look-ups and advances, and the faults a
// damaged or unusual font brings. Tests skip when a font package is absent.

#include "DOD/Util/FTFace.h"

#include "support/ScratchDir.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using DOD::FreeType::Face;
using DOD::FreeType::GID;
using DOD::FreeType::Library;
using TestSupport::ReadFile;

namespace {

// The four fonts cover different kinds of font program: TrueType, Type 1 with standard encoding,
// Type 1 with an encoding of its own, and OpenType with CFF outlines.
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kNimbusSans[] = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const char kSymbol[] = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1";
const char kNimbusOTF[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test itself. The do-while makes it a single statement.
#define REQUIRE_FONT(path)                                                                                             \
    do {                                                                                                               \
        if (!TestSupport::Exists(path))                                                                                \
            GTEST_SKIP() << "font not installed: " << (path);                                                          \
    } while (0)

// Only DOD::Error is caught; another exception type would reach GoogleTest. When nothing is thrown
// the test is marked failed and an empty record is returned, so the caller's comparison still
// runs.
DOD::Error ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DOD::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error thrown";
    return DOD::Error();
}

// Reads big-endian, the byte order of sfnt files. The cast to uint8_t comes first because char may
// be signed, and a byte such as 0xFF would otherwise spread ones into the higher bits.
std::uint32_t Read32(const std::string& b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Offset of a table of an sfnt font program; 0 when it has none.
std::size_t TableOffset(const std::string& font, const char* tag)
{
    // The table count is the 16-bit number at offset 4. The directory starts at 12 with 16 bytes
    // to an entry: tag, checksum, offset, length. The third entry (i = 2) thus starts at 44 and
    // its table offset is read at 52.
    const unsigned count = (unsigned(std::uint8_t(font[4])) << 8) | std::uint8_t(font[5]);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, tag) == 0)
            return Read32(font, entry + 8);
    }
    // Zero can stand for "none" because the font's own header occupies that offset.
    return 0;
}

// A bitmap font in BDF: no units per em, no glyph names, no PostScript name.
const char kBitmapFont[] = "STARTFONT 2.1\n"
                           "FONT -misc-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                           "SIZE 8 75 75\n"
                           "FONTBOUNDINGBOX 8 8 0 0\n"
                           "STARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\n"
                           "CHARS 1\n"
                           "STARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\n"
                           "BITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\n"
                           "ENDFONT\n";

class FTFace : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the tests do not share a FreeType library.
    Library::ConstPtr library = std::make_shared<Library>();
};

TEST_F(FTFace, TrueTypeFromPathMapsCodesNamesAndAdvances)
{
    REQUIRE_FONT(kDejaVu);
    Face face(library, kDejaVu);
    ASSERT_TRUE(face.GetHandle());
    EXPECT_EQ(face.GetPostScriptName(), "DejaVuSans");
    EXPECT_GE(face.GetCharmapsNum(), 3);

    ASSERT_TRUE(face.SetCharmap(Face::WinUnicode));
    // The kinds overlap: a Windows Unicode charmap also answers to Unicode and to Any, but not to
    // an unrelated kind.
    EXPECT_TRUE(face.CharmapEncodingIs(Face::WinUnicode));
    EXPECT_TRUE(face.CharmapEncodingIs(Face::Unicode));
    EXPECT_TRUE(face.CharmapEncodingIs(Face::Any));
    EXPECT_FALSE(face.CharmapEncodingIs(Face::MacRoman));

    // The argument type picks the look-up: an unsigned long is a character code, a std::string a
    // glyph name. Glyph 0 means not found in both.
    const GID a = face.GetGID(static_cast<unsigned long>('A'));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(face.GetGID(std::string("A")), a);
    EXPECT_EQ(face.GetGlyphName(a), "A");
    EXPECT_EQ(face.GetGID(std::string("no-such-glyph")), 0u);
    // The explicit length keeps the NUL and the B in the string. A look-up that stopped at the NUL
    // would see "A" and find a glyph.
    EXPECT_EQ(face.GetGID(std::string("A\0B", 3)), 0u) << "a name with a NUL byte names no glyph";
    EXPECT_EQ(face.GetGID(0x10FFFFul), 0u);

    // DejaVu Sans "A" is 1401 units wide on a 2048-unit em.
    EXPECT_DOUBLE_EQ(face.GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE), 1401.0 / 2048.0);
}

TEST_F(FTFace, CharmapSelectionByIndexAndKind)
{
    REQUIRE_FONT(kDejaVu);
    Face face(library, kDejaVu);
    const std::int32_t initial = face.GetCharmapNo();
    ASSERT_GE(initial, 0) << "FreeType selects a Unicode charmap on opening";

    // An index of -1 deselects the charmap; codes then map to glyph 0 and no kind matches, not
    // even Any.
    EXPECT_TRUE(face.SetCharmapNo(-1));
    EXPECT_EQ(face.GetCharmapNo(), -1);
    EXPECT_EQ(face.GetGID(static_cast<unsigned long>('A')), 0u);
    for (int e = Face::Any; e <= Face::WinUnicode; ++e)
        EXPECT_FALSE(face.CharmapEncodingIs(static_cast<Face::Encoding>(e)));
    // With nothing selected even an unknown kind is simply not matched.
    EXPECT_FALSE(face.CharmapEncodingIs(static_cast<Face::Encoding>(9)));

    EXPECT_TRUE(face.SetCharmap(Face::Any));
    EXPECT_EQ(face.GetCharmapNo(), 0);
    EXPECT_TRUE(face.CharmapEncodingIs(Face::Any));

    // The selection made here is the state that the two failing calls below must leave alone.
    ASSERT_TRUE(face.SetCharmap(Face::MacRoman));
    const std::int32_t mac = face.GetCharmapNo();
    EXPECT_TRUE(face.CharmapEncodingIs(Face::MacRoman));
    EXPECT_NE(face.GetGID(static_cast<unsigned long>('A')), 0u);

    // DejaVu Sans has no (3,0) symbol charmap: nothing changes.
    EXPECT_FALSE(face.SetCharmap(Face::WinSymbol));
    EXPECT_EQ(face.GetCharmapNo(), mac);
    EXPECT_FALSE(face.SetCharmap(Face::AdobeStandard));
    EXPECT_EQ(face.GetCharmapNo(), mac);

    EXPECT_TRUE(face.SetCharmapNo(initial));
    EXPECT_EQ(face.GetCharmapNo(), initial);

    // Valid indexes end at the count less one, so the count itself is the smallest one that is too
    // large.
    const DOD::Error tooLarge = ErrorOf([&] { face.SetCharmapNo(face.GetCharmapsNum()); });
    EXPECT_EQ(tooLarge.Code(), DOD::ERR_WRONG_PARAM);
    const DOD::Error seven = ErrorOf([&] { face.SetCharmap(static_cast<Face::Encoding>(7)); });
    EXPECT_EQ(seven.Code(), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(seven.entries[0].sec, 7);
    // With a charmap selected an unknown kind is an error, whereas above, with none selected, the
    // same sort of question simply answered false.
    EXPECT_EQ(ErrorOf([&] { face.CharmapEncodingIs(static_cast<Face::Encoding>(-1)); }).Code(), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(face.GetCharmapNo(), initial);
}

TEST_F(FTFace, Type1FontsOfferAdobeCharmaps)
{
    REQUIRE_FONT(kNimbusSans);
    REQUIRE_FONT(kSymbol);
    Face sans(library, kNimbusSans);
    EXPECT_EQ(sans.GetPostScriptName(), "NimbusSans-Regular");
    ASSERT_TRUE(sans.SetCharmap(Face::AdobeStandard));
    EXPECT_TRUE(sans.CharmapEncodingIs(Face::AdobeStandard));
    EXPECT_FALSE(sans.CharmapEncodingIs(Face::AdobeCustom));
    // Standard encoding: 0xC1 is "grave", 0x41 "A".
    EXPECT_EQ(sans.GetGlyphName(sans.GetGID(0xC1ul)), "grave");
    const GID a = sans.GetGID(0x41ul);
    EXPECT_EQ(sans.GetGlyphName(a), "A");
    EXPECT_EQ(sans.GetGID(std::string("A")), a);
    // Type 1 glyph space is 1000 units to the em.
    const double advance = sans.GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE);
    // Advances are fractions of the em, so these bounds stand for 500 to 800 units. They are wide
    // enough for the font's exact width not to matter.
    EXPECT_GT(advance, 0.5);
    EXPECT_LT(advance, 0.8);
    EXPECT_FALSE(sans.SetCharmap(Face::AdobeCustom));

    // The symbol font is the reverse case: it has its own encoding and no standard one, and the
    // failed selection must leave the custom charmap in place.
    Face symbol(library, kSymbol);
    ASSERT_TRUE(symbol.SetCharmap(Face::AdobeCustom));
    EXPECT_EQ(symbol.GetGlyphName(symbol.GetGID(0x61ul)), "alpha");
    EXPECT_FALSE(symbol.SetCharmap(Face::AdobeStandard));
    EXPECT_TRUE(symbol.CharmapEncodingIs(Face::AdobeCustom));
}

TEST_F(FTFace, OpenTypeFromMemoryBorrowsTheBytes)
{
    REQUIRE_FONT(kNimbusOTF);
    // The face reads these bytes in place, so they must outlive it. Being declared first, the
    // string is destroyed after the face.
    const std::string bytes = ReadFile(kNimbusOTF);
    Face face(library, bytes.data(), bytes.size());
    EXPECT_EQ(face.GetPostScriptName(), "NimbusSans-Regular");
    EXPECT_TRUE(face.SetCharmap(Face::WinUnicode));
    EXPECT_NE(face.GetGID(0x20ACul), 0u) << "the euro sign";
}

TEST_F(FTFace, FaceFromAPathOutlivesTheFileAndItsLibraryReference)
{
    REQUIRE_FONT(kDejaVu);
    TestSupport::ScratchDir dir;
    const std::string copy = dir / "font.ttf";
    TestSupport::WriteFile(copy, ReadFile(kDejaVu));
    std::unique_ptr<Face> face;
    {
        // The test's only reference to this library ends with the block, so from then on the face
        // itself has to keep it alive.
        Library::ConstPtr own = std::make_shared<Library>();
        face = std::make_unique<Face>(own, copy);
    }
    // The file goes before the first glyph is looked up, so nothing below can depend on opening
    // its path again.
    ASSERT_EQ(std::remove(copy.c_str()), 0);
    const GID a = face->GetGID(static_cast<unsigned long>('A'));
    EXPECT_EQ(face->GetGlyphName(a), "A");
    EXPECT_GT(face->GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE), 0.0);
}

TEST_F(FTFace, RefusedArgumentsAndUnreadableFonts)
{
    const char bytes[] = "not a font at all";
    // Each action constructs its face inside the lambda, so the constructor's exception passes
    // through ErrorOf. A missing file counts as a wrong parameter; ERR_UNKNOWN is left for bytes
    // that FreeType itself refuses.
    struct Case {
        const char* what;
        std::function<void()> make;
        DOD::ErrorCode code;
    } cases[] = {
        {"null library", [&] { Face f(nullptr, bytes, sizeof bytes); }, DOD::ERR_WRONG_PARAM},
        {"null bytes", [&] { Face f(library, nullptr, 10); }, DOD::ERR_WRONG_PARAM},
        {"no bytes", [&] { Face f(library, bytes, 0); }, DOD::ERR_WRONG_PARAM},
        {"empty path", [&] { Face f(library, std::string()); }, DOD::ERR_WRONG_PARAM},
        {"missing file", [&] { Face f(library, std::string("/nonexistent/font.ttf")); }, DOD::ERR_WRONG_PARAM},
        {"null library, path", [&] { Face f(nullptr, std::string(kDejaVu)); }, DOD::ERR_WRONG_PARAM},
        {"garbage", [&] { Face f(library, bytes, sizeof bytes); }, DOD::ERR_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.make).Code(), c.code) << c.what;

    const DOD::Error garbage = ErrorOf([&] { Face f(library, bytes, sizeof bytes); });
    EXPECT_NE(garbage.entries[0].sec, 0) << "FreeType's error code";

    TestSupport::ScratchDir dir;
    TestSupport::WriteFile(dir / "empty.ttf", "");
    // An empty file is treated like a size of 0 above, not like a font FreeType cannot read.
    EXPECT_EQ(ErrorOf([&] { Face f(library, dir / "empty.ttf"); }).Code(), DOD::ERR_WRONG_PARAM);
    TestSupport::WriteFile(dir / "text.ttf", "hello");
    EXPECT_EQ(ErrorOf([&] { Face f(library, dir / "text.ttf"); }).Code(), DOD::ERR_UNKNOWN);
}

TEST_F(FTFace, GlyphNamesOfGlyphZeroAndOfFontsWithoutNames)
{
    REQUIRE_FONT(kDejaVu);
    std::string font = ReadFile(kDejaVu);
    {
        // Confined to a block because the face borrows the bytes, which are changed below.
        Face face(library, font.data(), font.size());
        EXPECT_EQ(ErrorOf([&] { face.GetGlyphName(0); }).Code(), DOD::ERR_WRONG_PARAM);
        // The first index past the end gives an empty name, while glyph 0 is an error.
        EXPECT_EQ(face.GetGlyphName(static_cast<GID>(face.GetHandle()->num_glyphs)), "");
    }
    // A "post" table of version 3 carries no glyph names.
    const std::size_t post = TableOffset(font, "post");
    ASSERT_NE(post, 0u);
    // The version is a 16.16 fixed-point number, so the bytes 00 03 00 00 mean 3.0. Code look-ups
    // still work afterwards, since the charmaps are in another table.
    font[post] = 0;
    font[post + 1] = 3;
    font[post + 2] = 0;
    font[post + 3] = 0;
    Face nameless(library, font.data(), font.size());
    const GID a = nameless.GetGID(static_cast<unsigned long>('A'));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(nameless.GetGlyphName(a), "");
    EXPECT_EQ(nameless.GetGID(std::string("A")), 0u);
}

// Lookups by name answer as FreeType's own search does (the first glyph of a
// name; 0 for none), on the first lookup and on those after it, for each kind
// of font program, one with two glyphs of one name and one without names.
TEST_F(FTFace, GlyphNameLookupsAnswerAsFreeTypesSearch)
{
    REQUIRE_FONT(kDejaVu);
    std::string twice = ReadFile(kDejaVu);
    // Glyph 5 takes glyph 40's name in the version 2 "post" table.
    const std::size_t post = TableOffset(twice, "post");
    ASSERT_NE(post, 0u);
    ASSERT_EQ(Read32(twice, post), 0x00020000u);
    // A version 2 table has a 32-byte header and a 2-byte glyph count, then one 2-byte name index
    // for each glyph. Glyph 5's index is at post + 44 and glyph 40's at post + 114; copying both
    // bytes gives the two glyphs one name.
    const std::size_t names = post + 34;
    twice[names + 2 * 5] = twice[names + 2 * 40];
    twice[names + 2 * 5 + 1] = twice[names + 2 * 40 + 1];
    std::string nameless = ReadFile(kDejaVu);
    // One byte is enough, as the version was just found to be 0x00020000 and becomes 0x00030000.
    nameless[post + 1] = 3;

    struct Program {
        const char* label;
        std::function<std::unique_ptr<Face>()> open;
    };
    // The lambdas capture by reference, and the last two faces borrow `twice` and `nameless`, so
    // both strings must stay alive and unchanged while the loop runs.
    const std::vector<Program> programs = {
        {"TrueType", [&] { return std::make_unique<Face>(library, kDejaVu); }},
        {"Type 1", [&] { return std::make_unique<Face>(library, kNimbusSans); }},
        {"Type 1 symbols", [&] { return std::make_unique<Face>(library, kSymbol); }},
        {"CFF", [&] { return std::make_unique<Face>(library, kNimbusOTF); }},
        {"two glyphs of one name", [&] { return std::make_unique<Face>(library, twice.data(), twice.size()); }},
        {"no names", [&] { return std::make_unique<Face>(library, nameless.data(), nameless.size()); }},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.label);
        std::unique_ptr<Face> face;
        try {
            face = program.open();
        } catch (const DOD::Error&) {
            ADD_FAILURE() << "cannot open the font";
            continue;
        }
        const FT_Face handle = face->GetHandle();
        // The expected answer comes from FreeType directly, on the same open face.
        const auto search = [&](const std::string& name) {
            return static_cast<GID>(DOD::Util::GetLibfreetype().Get_Name_Index(handle, name.c_str()));
        };
        std::vector<std::string> queries = {"A", "no-such-glyph", "", ".notdef", "Aa", "a"};
        // About 400 names of each program (FreeType's search is slow).
        const GID step = std::max<GID>(1, static_cast<GID>(handle->num_glyphs) / 400);
        // Starts at 1 because GetGlyphName refuses glyph 0.
        for (GID gid = 1; gid < static_cast<GID>(handle->num_glyphs); gid += step) {
            const std::string name = face->GetGlyphName(gid);
            if (!name.empty()) {
                queries.push_back(name);
                // A near miss for a real name, to catch a look-up that compares only the
                // beginning.
                queries.push_back(name + "x");
            }
        }
        std::size_t found = 0;
        // The first pass's first query is answered before any table exists.
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& name : queries) {
                const GID gid = face->GetGID(name);
                EXPECT_EQ(gid, search(name)) << name;
                // Adds 1 for a name that was found, over both passes, so a name found in each
                // counts twice towards the 300.
                found += gid != 0;
            }
        if (std::string(program.label) == "no names")
            EXPECT_EQ(found, 0u);
        else
            EXPECT_GT(found, 300u);
    }
    Face face(library, twice.data(), twice.size());
    const std::string shared = face.GetGlyphName(40);
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(face.GetGlyphName(5), shared);
    // Uses up the first look-up, the one answered without a table, so the next one tests which of
    // glyphs 5 and 40 the table keeps.
    face.GetGID(std::string("A"));
    EXPECT_EQ(face.GetGID(shared), 5u) << "the first glyph of a name";
}

TEST_F(FTFace, AGlyphThatFailsToLoadIsAnErrorNotTheSlotsLastAdvance)
{
    REQUIRE_FONT(kDejaVu);
    std::string font = ReadFile(kDejaVu);
    GID a = 0;
    {
        Face face(library, font.data(), font.size());
        a = face.GetGID(static_cast<unsigned long>('A'));
        const GID beyond = static_cast<GID>(face.GetHandle()->num_glyphs);
        // Leaves a good advance in FreeType's glyph slot, which a failed load could otherwise pass
        // off as its own result.
        face.GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE);
        const DOD::Error e = ErrorOf([&] { face.GetGlyphHorAdvance(beyond, FT_LOAD_NO_SCALE); });
        EXPECT_EQ(e.Code(), DOD::ERR_WRONG_PARAM);
    }
    // Damage the outline of "A": its contour count becomes absurd.
    const std::size_t head = TableOffset(font, "head");
    const std::size_t loca = TableOffset(font, "loca");
    const std::size_t glyf = TableOffset(font, "glyf");
    ASSERT_TRUE(head && loca && glyf);
    // Byte 51 of "head" is the low byte of the flag for the format of "loca": nonzero means 32-bit
    // offsets, zero 16-bit ones that store half the offset. A stored 0x0120, or 288, thus means
    // byte 576 of "glyf".
    const bool longOffsets = font[head + 51] != 0;
    const std::size_t at =
        longOffsets ? Read32(font, loca + 4 * a)
                    : 2 * ((std::size_t(std::uint8_t(font[loca + 2 * a])) << 8) | std::uint8_t(font[loca + 2 * a + 1]));
    // A glyph starts with its contour count, a signed 16-bit number. 0x7FFF is 32767; it stays
    // positive because a negative count would mark a composite glyph.
    font[glyf + at] = 0x7f;
    font[glyf + at + 1] = char(0xff);

    Face damaged(library, font.data(), font.size());
    // The space still loads, which shows that the damage is limited to one glyph and the font as a
    // whole opens.
    const GID space = damaged.GetGID(static_cast<unsigned long>(' '));
    EXPECT_GT(damaged.GetGlyphHorAdvance(space, FT_LOAD_NO_SCALE), 0.0);
    const DOD::Error e = ErrorOf([&] { damaged.GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE); });
    EXPECT_EQ(e.Code(), DOD::ERR_UNKNOWN);
    EXPECT_NE(e.entries[0].sec, 0);
}

TEST_F(FTFace, BitmapFontsHaveNoEmForAdvances)
{
    TestSupport::ScratchDir dir;
    TestSupport::WriteFile(dir / "test.bdf", kBitmapFont);
    Face face(library, dir / "test.bdf");
    EXPECT_EQ(face.GetPostScriptName(), "");
    // Advances are given as fractions of the em, so with zero units to the em there is nothing to
    // divide by, and the call must report an unsupported operation instead of a number.
    ASSERT_EQ(face.GetHandle()->units_per_EM, 0);
    const GID a = face.GetGID(static_cast<unsigned long>('A'));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(face.GetGlyphName(a), "");
    EXPECT_EQ(ErrorOf([&] { face.GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE); }).Code(),
              DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

} // namespace
