// Font objects over small font dictionaries written by the tests, with the
// machine's DejaVu Sans and URW base 35 programs embedded or installed: the
// choice of font program, the descriptor flags, base encodings, charmap
// rows, widths and Unicode values of simple fonts, Type 3 glyph procedures,
// composite fonts (CID-to-glyph maps and their bounds, /W ranges, vertical
// writing), the CMaps a font dictionary gets, the installed-font matching
// over pinned font folders, and the per-document cache (identity and
// eviction).

#include "DataDirLayerTest.h"
#include "TypedTestSupport.h"
#include "TypedValuesTestSupport.h"

#include "DOD/DAL/Helpers/CMaps.h"
#include "DOD/DAL/Helpers/FontType0.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/DAL/Helpers/SimpleFont.h"
#include "DOD/DAL/Helpers/StandInFaces.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;
using TypedTest::CodeOf;
using TypedValuesTest::Parse;
using Flag = ADP::Dictionary_FontDescriptor::Flags;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kUrwOpenType = "/usr/share/fonts/opentype/urw-base35";
const std::string kNimbusSans = kUrwOpenType + "/NimbusSans-Regular.otf";
const std::string kNimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const std::string kLiberation = "/usr/share/fonts/truetype/liberation2";

bool Installed()
{
    for (const std::string& path : {kDejaVu, kNimbusSans, kNimbusSansType1, kLiberation})
        if (!std::filesystem::exists(path))
            return false;
    return true;
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

// The glyph of a Unicode value in a font file's Unicode charmap.
FreeType::GID UnicodeGlyph(const std::string& path, unsigned long unicode)
{
    auto library = std::make_shared<FreeType::Library>();
    FreeType::Face face(library, path);
    face.SetCharmap(FreeType::Face::Unicode);
    return face.GetGID(unicode);
}

class FontObjectsTest : public CorvantaTest::DataDirLayerTest {
protected:
    void SetUp() override
    {
        if (!Installed())
            GTEST_SKIP() << "fonts-dejavu-core, fonts-urw-base35 or fonts-liberation2 is not installed";
        StartLayer({CORVANTA_DATA_DIR});
        m_engine = TypedTest::MakeModelFile(m_stream, 0);
    }
    void TearDown() override
    {
        m_document.reset();
        CorvantaTest::DataDirLayerTest::TearDown();
    }

    void Put(COS::ObjectNumber n, const std::string& text) { Put(n, Parse(text)); }
    void Put(COS::ObjectNumber n, const COS::ObjectPtr& object)
    {
        m_engine->Put(n, *object);
        m_engine->WriteFile();
    }
    void PutStream(COS::ObjectNumber n, const std::string& dictionary, const std::string& data)
    {
        Put(n, TypedValuesTest::Stream(dictionary, data));
    }
    void PutFile(COS::ObjectNumber n, const std::string& path) { PutStream(n, "<< >>", TestSupport::ReadFile(path)); }

    ADP::Document& Doc()
    {
        if (!m_document)
            m_document = std::make_unique<ADP::Document>(m_engine, m_stream, nullptr, nullptr, 0);
        return *m_document;
    }
    ADP::Dictionary_FontPtr FontRef(COS::ObjectNumber n)
    {
        return ADP::Dictionary_FontPtr(Doc().GetObjectPtr(Parse(std::to_string(n) + " 0 R")));
    }

    template <typename F> std::shared_ptr<F> Make(COS::ObjectNumber n, const std::string& path = kNimbusSans)
    {
        return std::make_shared<F>(m_clock, m_cmaps, FontRef(n), m_library, "substitute", path);
    }

    std::string m_bytes;
    IO::Stream::Ptr m_stream = std::make_shared<IO::StringBuffer>(m_bytes);
    std::shared_ptr<TypedTest::ModelEngine> m_engine;
    std::unique_ptr<ADP::Document> m_document;
    BasicFont::Clock m_clock = std::make_shared<unsigned long long>(0);
    CMaps m_cmaps;
    FreeType::Library::Ptr m_library = std::make_shared<FreeType::Library>();
};

// --- Font base -------------------------------------------------------------------

TEST_F(FontObjectsTest, FontProgramChoiceAndBaseName)
{
    PutFile(20, kDejaVu);
    PutStream(21, "<< >>", "this is no font program");
    struct Case {
        const char* font;
        const char* descriptor;
        const char* path;
        bool embedded;
        const char* baseName;
        const char* postScriptName;
    } cases[] = {
        {"/BaseFont /Embedded", "/FontFile2 20 0 R", "", true, "Embedded", "DejaVuSans"},
        {"/BaseFont /OnlyFile3", "/FontFile3 20 0 R", "", true, "OnlyFile3", "DejaVuSans"},
        // Not a font: the installed substitute stands in.
        {"/BaseFont /Broken", "/FontFile2 21 0 R", kNimbusSans.c_str(), false, "Broken", "NimbusSans-Regular"},
        // No name anywhere: the embedded program's, else Times-Roman.
        {"", "/FontFile2 20 0 R", "", true, "DejaVuSans", "DejaVuSans"},
        {"", "", kNimbusSans.c_str(), false, "Times-Roman", "NimbusSans-Regular"},
        {"", "/FontName /FromDescriptor", kNimbusSans.c_str(), false, "FromDescriptor", "NimbusSans-Regular"},
    };
    COS::ObjectNumber n = 30;
    for (const Case& c : cases) {
        Put(n + 1, std::string("<< /Type /FontDescriptor /Flags 32 ") + c.descriptor + " >>");
        Put(n, std::string("<< /Type /Font /Subtype /TrueType ") + c.font + " /FontDescriptor " +
                   std::to_string(n + 1) + " 0 R >>");
        auto font = Make<FontTrueType>(n, c.path);
        EXPECT_EQ(font->IsEmbedded(), c.embedded) << c.font << c.descriptor;
        EXPECT_EQ(font->GetBaseFontName(), c.baseName);
        EXPECT_EQ(font->GetFace()->GetPostScriptName(), c.postScriptName);
        n += 2;
    }
    // The face keeps its bytes after the font is gone.
    FreeType::Face::Ptr face = Make<FontTrueType>(30)->GetFace();
    EXPECT_NE(face->GetGID(static_cast<unsigned long>('A')), 0u);

    // A substitute that cannot be opened fails the font; a Type 3 font opens
    // no file at all.
    EXPECT_EQ(CodeOf([&] { Make<FontTrueType>(34, "/no/such/font.ttf"); }), ERR_FILE_OPEN);
    EXPECT_EQ(CodeOf([&] { Make<FontTrueType>(34, ""); }), ERR_FILE_OPEN);
    Put(50, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> >>");
    EXPECT_NO_THROW(Make<FontType3>(50, ""));

    // Type 0: the descendant's name, its descriptor's, then its own.
    Put(51, "<< /Type /FontDescriptor /Flags 4 /FontName /DescriptorName >>");
    Put(52, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont / /FontDescriptor 51 0 R >>");
    Put(53, "<< /Type /Font /Subtype /Type0 /BaseFont /Outer /Encoding /Identity-H /DescendantFonts [52 0 R] >>");
    EXPECT_EQ(BasicFont::GetBaseFontName(FontRef(53)), "DescriptorName");
    Put(54, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont / >>");
    Put(55, "<< /Type /Font /Subtype /Type0 /BaseFont /Outer /Encoding /Identity-H /DescendantFonts [54 0 R] >>");
    EXPECT_EQ(BasicFont::GetBaseFontName(FontRef(55)), "Outer");
    Put(56, "<< /Type /Font /Subtype /Type0 /BaseFont /Outer /Encoding /Identity-H /DescendantFonts [] >>");
    EXPECT_EQ(CodeOf([&] { BasicFont::GetBaseFontName(FontRef(56)); }), ERR_PDF_RESOURCE_DAMAGED);
    EXPECT_EQ(CodeOf([&] { BasicFont::GetBaseFontName(ADP::Dictionary_FontPtr()); }), ERR_WRONG_PARAM);
}

// Only a program that is damaged or unreadable to the glyph engine is
// replaced by the installed font, and the font keeps the reason; a failure
// that is not the program's (running out of memory, a read failing) fails
// the font instead of hiding behind a substitute.
TEST_F(FontObjectsTest, OnlyDamagedProgramsAreReplacedAndTheReasonKept)
{
    const std::string nimbus = TestSupport::ReadFile(kNimbusSansType1);
    struct Case {
        const char* what;
        std::string dictionary;
        std::string data;
        // ERR_SUCCESS: the program is used.
        ErrorCode replacedFor;
        ErrorCode thrown;
    } cases[] = {
        {"a readable program", "<< >>", nimbus, ERR_SUCCESS, ERR_SUCCESS},
        {"no font at all", "<< >>", "this is no font program", ERR_UNKNOWN, ERR_SUCCESS},
        {"an empty program", "<< >>", "", ERR_PDF_RESOURCE_DAMAGED, ERR_SUCCESS},
    };
    COS::ObjectNumber n = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutStream(n + 2, c.dictionary, c.data);
        Put(n + 1, "<< /Type /FontDescriptor /Flags 32 /FontFile " + std::to_string(n + 2) + " 0 R >>");
        Put(n,
            "<< /Type /Font /Subtype /Type1 /BaseFont /Anything /FontDescriptor " + std::to_string(n + 1) + " 0 R >>");
        if (c.thrown != ERR_SUCCESS) {
            EXPECT_EQ(CodeOf([&] { Make<FontType1>(n, kDejaVu); }), c.thrown);
        } else {
            auto font = Make<FontType1>(n, kDejaVu);
            EXPECT_EQ(font->IsEmbedded(), c.replacedFor == ERR_SUCCESS);
            EXPECT_EQ(font->GetProgramError().Code(), c.replacedFor);
            EXPECT_EQ(font->GetFace()->GetPostScriptName(),
                      c.replacedFor == ERR_SUCCESS ? "NimbusSans-Regular" : "DejaVuSans");
        }
        n += 3;
    }

    // The errors the glyph engine gives: its out-of-memory answer is not the
    // program's fault; nor is an error without its code.
    const struct {
        ErrorCode code;
        std::int64_t engineCode;
        bool program;
    } errors[] = {
        {ERR_UNKNOWN, FT_Err_Unknown_File_Format, true},
        {ERR_UNKNOWN, FT_Err_Invalid_Table, true},
        {ERR_UNKNOWN, FT_Err_Out_Of_Memory, false},
        {ERR_UNKNOWN, 0, false},
        {ERR_NOT_ENOUGH_MEMORY, 0, false},
        {ERR_FILE_IO, 0, false},
        {ERR_ABORTED, 0, false},
        {ERR_PDF_STREAM_CORRUPTED, 0, true},
    };
    for (const auto& e : errors)
        EXPECT_EQ(BasicFont::IsFontProgramError(Error(e.code, CORVANTA_HERE, e.engineCode)), e.program)
            << GetErrorCodeName(e.code) << " " << e.engineCode;
}

TEST_F(FontObjectsTest, FlagsComeFromTheDescriptorOrTheName)
{
    struct Case {
        const char* flags; // null: no descriptor
        const char* name;
        Flag flag;
        bool set;
    } cases[] = {
        {"0", "Plain", Flag::Symbolic, true},
        {"0", "Plain", Flag::Nonsymbolic, false},
        {"32", "Plain", Flag::Symbolic, false},
        {"32", "Plain", Flag::Nonsymbolic, true},
        {"32", "ABCDEF+Symbol", Flag::Symbolic, true},
        {"32", "ABCDEF+Symbol", Flag::Nonsymbolic, false},
        {"32", "ZapfDingbatsITC", Flag::Symbolic, true},
        {"262146", "Plain", Flag::ForceBold, true},
        {"262146", "Plain", Flag::Serif, true},
        {"262146", "Plain-Italic", Flag::Italic, false},
        {nullptr, "Consolas", Flag::FixedPitch, true},
        {nullptr, "Plain", Flag::FixedPitch, false},
        {nullptr, "Arial-BoldObliqueMT", Flag::Italic, true},
        {nullptr, "Symbol", Flag::Symbolic, true},
        {nullptr, "Plain", Flag::Symbolic, false},
        {nullptr, "Plain", Flag::Serif, false},
    };
    COS::ObjectNumber n = 20;
    for (const Case& c : cases) {
        std::string descriptor;
        if (c.flags) {
            Put(n + 1, std::string("<< /Type /FontDescriptor /Flags ") + c.flags + " >>");
            descriptor = " /FontDescriptor " + std::to_string(n + 1) + " 0 R";
        }
        Put(n, std::string("<< /Type /Font /Subtype /Type3 /BaseFont /") + c.name + descriptor + " >>");
        auto font = Make<FontType3>(n, "");
        EXPECT_EQ(font->IsFlagSet(c.flag), c.set) << (c.flags ? c.flags : "none") << " " << c.name << " " << c.flag;
        n += 2;
    }
    auto font = Make<FontType3>(20, "");
    const ErrorCode code = CodeOf([&] { font->IsFlagSet(static_cast<Flag>(16)); });
    EXPECT_EQ(code, ERR_WRONG_PARAM);
}

TEST(FontLigatureTest, SequencesAndSingles)
{
    std::uint16_t single = 1;
    EXPECT_TRUE(BasicFont::UnicodeMultipleToSingle(u"ffi", single));
    EXPECT_EQ(single, 0xFB03);
    EXPECT_TRUE(BasicFont::UnicodeMultipleToSingle(u"st", single));
    EXPECT_EQ(single, 0xFB06);
    EXPECT_FALSE(BasicFont::UnicodeMultipleToSingle(u"fj", single));
    EXPECT_EQ(single, 0);
    EXPECT_FALSE(BasicFont::UnicodeMultipleToSingle(u"fii", single));
    Util::U16String sequence = u"x";
    EXPECT_TRUE(BasicFont::UnicodeSingleToMultiple(0xFB04, sequence));
    EXPECT_EQ(sequence, u"ffl");
    EXPECT_FALSE(BasicFont::UnicodeSingleToMultiple(0xFB05, sequence));
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ(CodeOf([&] { BasicFont::UnicodeMultipleToSingle(u"", single); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { BasicFont::UnicodeSingleToMultiple(0, sequence); }), ERR_WRONG_PARAM);
}

TEST_F(FontObjectsTest, EveryUseAdvancesTheSharedClock)
{
    Put(20, "<< /Type /Font /Subtype /Type3 /BaseFont /A /Widths [500] /FirstChar 65 /LastChar 65 >>");
    Put(21, "<< /Type /Font /Subtype /Type3 /BaseFont /B >>");
    auto a = Make<FontType3>(20, "");
    auto b = Make<FontType3>(21, "");
    const unsigned long long start = *m_clock;
    a->GetWidth("A");
    EXPECT_EQ(*m_clock, start + 1);
    b->GetUCS2Code("A");
    EXPECT_EQ(*m_clock, start + 2);
    EXPECT_GT(b->GetTimeStamp(), a->GetTimeStamp());
    a->GetBaseFontName();
    EXPECT_GT(a->GetTimeStamp(), b->GetTimeStamp());
    // Empty codes fail before the mark.
    EXPECT_EQ(CodeOf([&] { a->GetWidth(""); }), ERR_WRONG_PARAM);
    EXPECT_EQ(*m_clock, start + 3);
}

// --- Simple fonts ------------------------------------------------------------------

TEST_F(FontObjectsTest, BaseEncodings)
{
    struct Case {
        const char* encoding;
        const char* flags;
        const char* name;
        SimpleFont::BaseEncoding kind;
    } cases[] = {
        {"/WinAnsiEncoding", "32", "F", SimpleFont::ENC_WINANSI},
        {"/MacRomanEncoding", "32", "F", SimpleFont::ENC_MACROMAN},
        {"/MacExpertEncoding", "32", "F", SimpleFont::ENC_MACEXPERT},
        {"/PDFDocEncoding", "32", "F", SimpleFont::ENC_PDFDOC},
        {"/SymbolSetEncoding", "4", "F", SimpleFont::ENC_STANDARD},
        {"<< /BaseEncoding /WinAnsiEncoding >>", "4", "F", SimpleFont::ENC_WINANSI},
        // Unknown names count as absent: the default encoding of the font.
        {"/Foo", "32", "F", SimpleFont::ENC_STANDARD},
        {"/Foo", "4", "F", SimpleFont::ENC_BUILTIN},
        {"<< /BaseEncoding /PDFDocEncoding >>", "32", "F", SimpleFont::ENC_STANDARD},
        {"<< /BaseEncoding /StandardEncoding >>", "4", "F", SimpleFont::ENC_BUILTIN},
        {"/null", "32", "F", SimpleFont::ENC_STANDARD},
        {nullptr, "32", "ABCDEF+ZapfDingbats", SimpleFont::ENC_ZAPFDINGBATS},
    };
    COS::ObjectNumber n = 20;
    for (const Case& c : cases) {
        Put(n + 1, std::string("<< /Type /FontDescriptor /Flags ") + c.flags + " >>");
        Put(n, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.name + " /FontDescriptor " +
                   std::to_string(n + 1) + " 0 R" + (c.encoding ? std::string(" /Encoding ") + c.encoding : "") +
                   " >>");
        EXPECT_EQ(Make<FontType1>(n)->GetBaseEncoding(), c.kind) << (c.encoding ? c.encoding : "none") << c.flags;
        n += 2;
    }
    // An embedded font keeps its own encoding under a Standard base.
    PutFile(60, kNimbusSansType1);
    Put(61, "<< /Type /FontDescriptor /Flags 32 /FontFile 60 0 R >>");
    Put(62, "<< /Type /Font /Subtype /Type1 /BaseFont /N /FontDescriptor 61 0 R "
            "/Encoding << /BaseEncoding /StandardEncoding >> >>");
    EXPECT_EQ(Make<FontType1>(62)->GetBaseEncoding(), SimpleFont::ENC_BUILTIN);
}

TEST_F(FontObjectsTest, TrueTypeWinAnsiFont)
{
    PutFile(20, kDejaVu);
    Put(21, "<< /Type /FontDescriptor /Flags 32 /FontFile2 20 0 R >>");
    Put(22, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FontDescriptor 21 0 R "
            "/Encoding /WinAnsiEncoding /FirstChar 32 /Widths [100 200 300] >>");
    auto font = Make<FontTrueType>(22);
    EXPECT_EQ(font->GetGID("A"), UnicodeGlyph(kDejaVu, 'A'));
    EXPECT_EQ(font->GetUCS2Code("A"), u'A');
    // 0x80 is the Euro; 0x81 has no name in WinAnsi and shows the bullet.
    EXPECT_EQ(font->GetUCS2Code("\x80"), 0x20AC);
    EXPECT_EQ(font->GetGID("\x81"), UnicodeGlyph(kDejaVu, 0x2022));
    EXPECT_EQ(font->GetUCS2Code("\x81"), 0x2022);
    // /Widths from 32: 34 is listed, 35 falls back to the program's advance.
    EXPECT_DOUBLE_EQ(font->GetWidth("\x22"), 0.3);
    const double advance = font->GetFace()->GetGlyphHorAdvance(font->GetGID("#"), FT_LOAD_NO_SCALE);
    EXPECT_GT(advance, 0.3);
    EXPECT_DOUBLE_EQ(font->GetWidth("#"), advance);
    EXPECT_EQ(font->GetCharCodeSize("AB"), 1u);
    EXPECT_TRUE(font->WriteModeIsHoriz());

    std::string code;
    EXPECT_EQ(font->GetCharCode(u"A", code), 1u);
    EXPECT_EQ(code, "A");
    EXPECT_EQ(font->GetCharCode(u"\u20AC", code), 1u);
    EXPECT_EQ(code, "\x80");
    EXPECT_EQ(CodeOf([&] { font->GetCharCode(u"\u4E00", code); }), ERR_CANNOT_MAP_CHARACTER);
    EXPECT_EQ(CodeOf([&] { font->GetCharCode(u"", code); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { font->GetGID(""); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { font->GetCharName("A"); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(CodeOf([&] { font->GetCharProc("A"); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);

    // /Differences over WinAnsi, a /MissingWidth, and /LastChar below
    // /FirstChar.
    Put(23, "<< /Type /FontDescriptor /Flags 32 /FontFile2 20 0 R /MissingWidth 250 >>");
    Put(24, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FontDescriptor 23 0 R "
            "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /B /ffi] >> "
            "/FirstChar 40 /LastChar 30 /Widths [100] >>");
    auto differences = Make<FontTrueType>(24);
    EXPECT_EQ(differences->GetGID("A"), UnicodeGlyph(kDejaVu, 'B'));
    EXPECT_EQ(differences->GetUCS2Code("A"), u'B');
    EXPECT_EQ(differences->GetUCS2Code("B"), 0xFB03);
    EXPECT_DOUBLE_EQ(differences->GetWidth("("), 0.25);
    // Two codes with one Unicode value: the lower code.
    EXPECT_EQ(differences->GetCharCode(u"B", code), 1u);
    EXPECT_EQ(code, "A");
}

TEST_F(FontObjectsTest, TrueTypeWithoutCharmapFindsGlyphsByName)
{
    // DejaVu Sans with its cmap table renamed: whatever FreeType makes of
    // it, the glyphs are found by their names.
    std::string program = TestSupport::ReadFile(kDejaVu);
    const std::size_t tables = (std::size_t(std::uint8_t(program[4])) << 8) | std::uint8_t(program[5]);
    for (std::size_t t = 0; t < tables; ++t)
        if (program.compare(12 + 16 * t, 4, "cmap") == 0)
            program.replace(12 + 16 * t, 4, "xmap");
    PutStream(20, "<< >>", program);
    Put(21, "<< /Type /FontDescriptor /Flags 32 /FontFile2 20 0 R >>");
    Put(22, "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FontDescriptor 21 0 R "
            "/Encoding /WinAnsiEncoding >>");
    auto font = Make<FontTrueType>(22);
    ASSERT_TRUE(font->IsEmbedded());
    EXPECT_EQ(font->GetGID("A"), UnicodeGlyph(kDejaVu, 'A'));
    EXPECT_EQ(font->GetGID("\x80"), UnicodeGlyph(kDejaVu, 0x20AC));
    EXPECT_EQ(font->GetUCS2Code("A"), u'A');
}

TEST_F(FontObjectsTest, UnicodeValuesOfCodes)
{
    PutStream(20, "<< >>",
              "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
              "1 begincodespacerange <00> <FF> endcodespacerange\n"
              "4 beginbfchar <05> <006600660069> <06> <00410042> <07> <0058> <02> <> endbfchar\n"
              "endcmap CMapName currentdict /CMap defineresource pop end end");
    Put(21, "<< /Type /FontDescriptor /Flags 4 >>");
    Put(22, "<< /Type /Font /Subtype /Type3 /BaseFont /T3 /FontDescriptor 21 0 R /ToUnicode 20 0 R "
            "/Encoding << /Differences [1 /.notdef 2 /alpha 3 /uni2211.alt 4 /hyphennobreak] >> >>");
    auto font = Make<FontType3>(22, "");
    const struct {
        int code;
        std::uint16_t unicode;
    } cases[] = {
        {1, 0},        // .notdef
        {2, 0x03B1},   // mapped to nothing in ToUnicode: by its name
        {3, 0xE01C},   // Lucida Math
        {4, 0x2011},   // the further names
        {5, 0xFB03},   // ToUnicode ligature
        {6, 'A'},      // ToUnicode, two unrelated units: the first
        {7, 'X'},      // ToUnicode
        {0, 0},        // no name: the code itself
        {200, 0x00C8}, // no name: the code itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(font->GetUCS2Code(std::string(1, static_cast<char>(c.code))), c.unicode) << c.code;
    // The whole text of a map entry; a code the map leaves empty or does not
    // name has the one value above.
    EXPECT_EQ(font->GetUnicodeText("\x05"), u"ffi");
    EXPECT_EQ(font->GetUnicodeText("\x06"), u"AB");
    EXPECT_EQ(font->GetUnicodeText("\x07"), u"X");
    EXPECT_EQ(font->GetUnicodeText("\x02"), u"\u03B1");
    EXPECT_EQ(font->GetUnicodeText("\xC8"), u"\u00C8");
    EXPECT_EQ(font->GetUnicodeText("\x01"), u"");
    // The ToUnicode CMap writes the codes.
    std::string code;
    EXPECT_EQ(font->GetCharCode(u"ffi", code), 3u);
    EXPECT_EQ(code, "\x05");
}

TEST_F(FontObjectsTest, Type1GlyphNames)
{
    PutFile(20, kNimbusSansType1);
    Put(21, "<< /Type /FontDescriptor /Flags 32 /FontFile 20 0 R >>");
    Put(22, "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FontDescriptor 21 0 R "
            "/Encoding << /Differences [65 /C0065 /Cross /Caron /A 70 /.notdef] >> >>");
    auto font = Make<FontType1>(22);
    ASSERT_TRUE(font->IsEmbedded());
    // "C" and four digits is the character's decimal code; other five-byte
    // names with a "C" go on to the next rule.
    EXPECT_EQ(font->GetUCS2Code("A"), 65);
    EXPECT_EQ(font->GetUCS2Code("B"), u'B');
    EXPECT_EQ(font->GetUCS2Code("C"), 0xF6CA);
    EXPECT_EQ(font->GetCharName("D"), "A");
    EXPECT_EQ(font->GetGID("D"), font->GetFace()->GetGID(Std::String("A")));
    EXPECT_EQ(font->GetUCS2Code("D"), u'A');
    EXPECT_EQ(font->GetGID("F"), 0u);
    EXPECT_EQ(font->GetUCS2Code("F"), 0);
    // Without a name, the program's own encoding names the glyph.
    EXPECT_EQ(font->GetCharName("x"), "x");
    EXPECT_EQ(font->GetGID("x"), font->GetFace()->GetGID(Std::String("x")));
    // A name found nowhere and a code in no charmap: the code is the glyph.
    EXPECT_EQ(font->GetGID("\x01"), 1u);

    // Not embedded: the installed Nimbus Sans, by Standard names.
    Put(23, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /Widths [667] >>");
    auto standard = Make<FontType1>(23);
    EXPECT_FALSE(standard->IsEmbedded());
    EXPECT_EQ(standard->GetBaseEncoding(), SimpleFont::ENC_STANDARD);
    EXPECT_EQ(standard->GetGID("'"), standard->GetFace()->GetGID(Std::String("quoteright")));
    EXPECT_DOUBLE_EQ(standard->GetWidth("A"), 0.667);
    EXPECT_NEAR(standard->GetWidth("B"), 0.667, 0.001);
}

// A Type 1 font answers for a code on its first use. Whatever the order of
// the questions, and whatever charmap the face is in when they come (an
// installed face is shared with fonts of other charmaps), the answers are
// the font's own, and the face stays in the charmap it was found in.
TEST_F(FontObjectsTest, Type1CodesAnswerTheSameInAnyOrderAndCharmap)
{
    PutFile(30, kNimbusSansType1);
    Put(31, "<< /Type /FontDescriptor /Flags 32 /FontFile 30 0 R >>");
    Put(32, "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FontDescriptor 31 0 R "
            "/Encoding << /Differences [65 /C0065 /Cross /Caron /A 70 /.notdef 128 /Euro] >> >>");
    Put(33, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /Widths [667] >>");
    Put(34, "<< /Type /FontDescriptor /Flags 4 /FontFile 30 0 R >>");
    Put(35, "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FontDescriptor 34 0 R >>");
    struct Answer {
        FreeType::GID gid;
        double width;
        std::uint16_t unicode;
        Std::String name;
        Util::U16String text;
        bool operator==(const Answer& o) const
        {
            return gid == o.gid && width == o.width && unicode == o.unicode && name == o.name && text == o.text;
        }
    };
    // Asked in the order given, the width or the name first as `widthFirst`.
    const auto ask = [](const FontType1& font, unsigned code, bool widthFirst) {
        const Std::String c(1, static_cast<char>(code));
        Answer a;
        if (widthFirst) {
            a.width = font.GetWidth(c);
            a.name = font.GetCharName(c);
        } else {
            a.name = font.GetCharName(c);
            a.width = font.GetWidth(c);
        }
        a.gid = font.GetGID(c);
        a.unicode = font.GetUCS2Code(c);
        a.text = font.GetUnicodeText(c);
        return a;
    };
    for (COS::ObjectNumber n : {32, 35, 33}) {
        SCOPED_TRACE(n);
        const auto inOrder = Make<FontType1>(n);
        std::vector<Answer> expected;
        for (unsigned code = 0; code < 256; ++code)
            expected.push_back(ask(*inOrder, code, false));
        EXPECT_EQ(expected['A'].unicode, n == 32 ? 65 : u'A');

        const auto shuffled = Make<FontType1>(n);
        FreeType::Face& face = *shuffled->GetFace();
        const std::int32_t own = face.GetCharmapNo();
        ASSERT_GE(face.GetCharmapsNum(), 2);
        for (unsigned i = 0; i < 256; ++i) {
            const unsigned code = 255 - i;
            // Another charmap than the font's: the face as another font on
            // it left it.
            const std::int32_t other = static_cast<std::int32_t>((static_cast<unsigned>(own + 1) + i) %
                                                                 static_cast<unsigned>(face.GetCharmapsNum()));
            ASSERT_TRUE(face.SetCharmapNo(other));
            EXPECT_TRUE(ask(*shuffled, code, i % 2 == 0) == expected[code]) << "code " << code;
            EXPECT_EQ(face.GetCharmapNo(), other) << "code " << code;
        }
        // A text asks for every code's value at once: the lowest code of
        // the value, from a font asked nothing before.
        const std::uint16_t wanted = expected['D'].unicode;
        unsigned lowest = 0;
        while (expected[lowest].unicode != wanted)
            ++lowest;
        Std::String code;
        EXPECT_EQ(Make<FontType1>(n)->GetCharCode(Util::U16String(1, wanted), code), 1u);
        EXPECT_EQ(code, Std::String(1, static_cast<char>(lowest)));
    }
}

TEST_F(FontObjectsTest, Type3GlyphProcedures)
{
    PutStream(20, "<< >>", "1000 0 0 0 750 750 d1 0 0 750 750 re f");
    Put(21, "<< /Type /Font /Subtype /Type3 /FontMatrix [-0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] "
            "/CharProcs << /square 20 0 R >> /Encoding << /Differences [65 /square /circle] >> "
            "/FirstChar 65 /LastChar 66 /Widths [500 250] >>");
    auto font = Make<FontType3>(21, "");
    ADP::Content::Operators::ConstPtr square = font->GetCharProc("A");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->GetOperators().size(), 3u);
    const Error missing = [&] {
        try {
            font->GetCharProc("B");
        } catch (const Error& e) {
            return e;
        }
        return Error();
    }();
    EXPECT_EQ(missing.Code(), ERR_OBJECT_NOT_FOUND);
    EXPECT_DOUBLE_EQ(font->GetWidth("A"), 0.5);
    EXPECT_DOUBLE_EQ(font->GetWidth("B"), 0.25);
    EXPECT_EQ(CodeOf([&] { font->GetGID("A"); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(CodeOf([&] { font->GetFace(); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The procedure outlives its font.
    font.reset();
    EXPECT_EQ(square->GetOperators().size(), 3u);

    // Without procedures the font still answers, with no procedure at all.
    Put(22, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> "
            "/Encoding << /Differences [65 /alpha] >> >>");
    auto empty = Make<FontType3>(22, "");
    EXPECT_EQ(CodeOf([&] { empty->GetCharProc("A"); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(empty->GetUCS2Code("A"), 0x03B1);
}

// --- Composite fonts ---------------------------------------------------------------

class CompositeFontTest : public FontObjectsTest {
protected:
    // A Type 0 font over an embedded DejaVu Sans with the given encoding and
    // descendant entries.
    std::shared_ptr<FontType0> Composite(COS::ObjectNumber n, const std::string& encoding,
                                         const std::string& descendant, const std::string& subtype = "CIDFontType2",
                                         const std::string& info = "(Adobe) /Ordering (Identity)")
    {
        if (!m_program) {
            PutFile(10, kDejaVu);
            Put(11, "<< /Type /FontDescriptor /Flags 4 /FontFile2 10 0 R >>");
            m_program = true;
        }
        Put(n + 1, "<< /Type /Font /Subtype /" + subtype + " /BaseFont /DejaVuSans /CIDSystemInfo << /Registry " +
                       info + " /Supplement 0 >> /FontDescriptor 11 0 R " + descendant + " >>");
        Put(n, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding " + encoding + " /DescendantFonts [" +
                   std::to_string(n + 1) + " 0 R] >>");
        return Make<FontType0>(n);
    }
    bool m_program = false;
};

TEST_F(CompositeFontTest, GlyphIndicesThroughTheCIDToGIDMap)
{
    auto identity = Composite(20, "/Identity-H", "");
    EXPECT_EQ(identity->GetCharCodeSize(Bytes({0x01, 0x2C, 0x00})), 2u);
    EXPECT_EQ(identity->GetGID(Bytes({0x01, 0x2C})), 300u);
    EXPECT_EQ(CodeOf([&] { identity->GetGID(""); }), ERR_WRONG_PARAM);

    PutStream(30, "<< >>", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x80}));
    auto map = Composite(31, "/Identity-H", "/CIDToGIDMap 30 0 R");
    EXPECT_EQ(map->GetGID(Bytes({0, 4})), 0x0180u);
    EXPECT_EQ(map->GetGID(Bytes({0, 3})), 0u);
    EXPECT_EQ(map->GetGID(Bytes({0, 5})), 5u);
    EXPECT_EQ(map->GetGID(Bytes({0xFF, 0xFF})), 0xFFFFu);
    PutStream(40, "<< >>", Bytes({0, 0, 0x80, 0xFF}));
    EXPECT_EQ(Composite(41, "/Identity-H", "/CIDToGIDMap 40 0 R")->GetGID(Bytes({0, 1})), 0x80FFu);
    // A CFF-based program: the CID itself.
    EXPECT_EQ(Composite(45, "/Identity-H", "/CIDToGIDMap 40 0 R", "CIDFontType0")->GetGID(Bytes({0, 1})), 1u);
}

TEST_F(CompositeFontTest, WidthsAndVerticalMetrics)
{
    auto font = Composite(20, "/Identity-H", "/DW 900 /W [1 [500 600] 10 20 700 5 10 100 5 5 200]");
    const struct {
        int cid;
        double width;
    } cases[] = {{1, 0.5}, {2, 0.6}, {3, 0.9}, {5, 0.1}, {10, 0.1}, {15, 0.7}, {20, 0.7}, {21, 0.9}, {0, 0.9}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(font->GetWidth(Bytes({c.cid >> 8, c.cid & 0xFF})), c.width) << c.cid;
    EXPECT_DOUBLE_EQ(Composite(30, "/Identity-H", "")->GetWidth(Bytes({0, 7})), 1.0);

    auto vertical = Composite(40, "/Identity-V", "/W [4 [600]] /W2 [3 [-900 250 800]]");
    EXPECT_FALSE(vertical->WriteModeIsHoriz());
    EXPECT_DOUBLE_EQ(vertical->GetWidth(Bytes({0, 3})), -0.9);
    EXPECT_DOUBLE_EQ(vertical->GetWidth(Bytes({0, 4})), -1.0);
    double vx = 0, vy = 0;
    vertical->GetPositionVector(Bytes({0, 3}), vx, vy);
    EXPECT_DOUBLE_EQ(vx, 0.25);
    EXPECT_DOUBLE_EQ(vy, 0.8);
    vertical->GetPositionVector(Bytes({0, 4}), vx, vy);
    EXPECT_DOUBLE_EQ(vx, 0.3);
    EXPECT_DOUBLE_EQ(vy, 0.88);
    auto dw2 = Composite(50, "/Identity-V", "/DW2 [700 -500]");
    EXPECT_DOUBLE_EQ(dw2->GetWidth(Bytes({0, 9})), -0.5);
    dw2->GetPositionVector(Bytes({0, 9}), vx, vy);
    EXPECT_DOUBLE_EQ(vx, 0.5);
    EXPECT_DOUBLE_EQ(vy, 0.7);
    // Simple fonts have no vertical metrics.
    Put(60, "<< /Type /Font /Subtype /Type3 >>");
    EXPECT_EQ(CodeOf([&] { Make<FontType3>(60, "")->GetPositionVector("A", vx, vy); }),
              ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

TEST_F(CompositeFontTest, UnicodeOfCodes)
{
    // No ToUnicode and no collection with a CMap: the CID is the value.
    PutStream(19, "<< /Type /CMap /CMapName /Plain /CIDSystemInfo << /Registry (Nobody) /Ordering (Nothing) >> >>",
              "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
              "1 begincidrange <0000> <FFFF> 0 endcidrange endcmap");
    auto plain = Composite(20, "19 0 R", "", "CIDFontType2", "(Nobody) /Ordering (Nothing)");
    EXPECT_FALSE(plain->GetCIDToUnicodeCMap());
    EXPECT_EQ(plain->GetUCS2Code(Bytes({0x01, 0x41})), 0x0141);
    std::string code;
    EXPECT_EQ(plain->GetCharCode(u"\u0141\u0142", code), 1u);
    EXPECT_EQ(code, Bytes({0x01, 0x41}));

    // Adobe-Identity: the built-in CMap.
    auto identity = Composite(30, "/Identity-H", "");
    ASSERT_TRUE(identity->GetCIDToUnicodeCMap());
    EXPECT_EQ(identity->GetUCS2Code(Bytes({0x00, 0x41})), u'A');

    // A ToUnicode CMap that cannot answer a code leaves it to the CID.
    PutStream(40, "<< >>",
              "begincmap 1 begincodespacerange <0000> <00FF> endcodespacerange\n"
              "1 beginbfchar <0041> <00660069> endbfchar endcmap");
    Put(41, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Nobody) "
            "/Ordering (Nothing) /Supplement 0 >> >>");
    Put(42, "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding 19 0 R /DescendantFonts [41 0 R] "
            "/ToUnicode 40 0 R >>");
    auto mapped = Make<FontType0>(42, kDejaVu);
    EXPECT_FALSE(mapped->IsEmbedded());
    EXPECT_EQ(mapped->GetUCS2Code(Bytes({0x00, 0x41})), 0xFB01);
    EXPECT_EQ(mapped->GetUCS2Code(Bytes({0x01, 0x42})), 0x0142);
    EXPECT_EQ(mapped->GetUnicodeText(Bytes({0x00, 0x41})), u"fi");
    EXPECT_EQ(mapped->GetUnicodeText(Bytes({0x01, 0x42})), u"\u0142");
    // The installed substitute's glyph of that Unicode value; the CID when
    // the ToUnicode CMap cannot answer.
    EXPECT_EQ(mapped->GetGID(Bytes({0x00, 0x41})), UnicodeGlyph(kDejaVu, 0xFB01));
    EXPECT_EQ(mapped->GetGID(Bytes({0x01, 0x42})), 0x0142u);

    // Exactly one descendant.
    Put(50, "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [41 0 R 41 0 R] >>");
    EXPECT_EQ(CodeOf([&] { Make<FontType0>(50, kDejaVu); }), ERR_PDF_RESOURCE_DAMAGED);
}

TEST_F(CompositeFontTest, CodesTheToUnicodeMapLeavesOut)
{
    // XeTeX's map of a Devanagari face: the conjunct of CID 0x0441 has no
    // entry. In an Adobe-Identity font that CID numbers a glyph, not a
    // character (read as one it was the Cyrillic letter es inside the Hindi
    // text); other collections still answer through their CID-to-Unicode
    // CMap, and a font without any ToUnicode map still reads its CIDs as
    // characters.
    const std::string map = "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                            "1 beginbfchar <0041> <0915> endbfchar endcmap";
    struct Case {
        const char* info;
        bool toUnicode;
        int high, low;     // the code
        char16_t expected; // 0xFFFF: the collection's own CID-to-Unicode answer
    } cases[] = {
        {"(Adobe) /Ordering (Identity)", true, 0x00, 0x41, 0x0915},
        {"(Adobe) /Ordering (Identity)", true, 0x04, 0x41, 0},
        {"(Adobe) /Ordering (Identity)", false, 0x04, 0x41, 0x0441},
        {"(Adobe) /Ordering (Japan1)", true, 0x04, 0x41, 0xFFFF},
        {"(Nobody) /Ordering (Nothing)", true, 0x04, 0x41, 0x0441},
    };
    COS::ObjectNumber n = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.info) + (c.toUnicode ? " with a ToUnicode map" : "") + " code " +
                     std::to_string(c.high * 256 + c.low));
        PutStream(n + 2, "<< >>", map);
        Put(n + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry " +
                       std::string(c.info) + " /Supplement 0 >> >>");
        Put(n, "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [" +
                   std::to_string(n + 1) + " 0 R]" +
                   (c.toUnicode ? " /ToUnicode " + std::to_string(n + 2) + " 0 R" : "") + " >>");
        auto font = Make<FontType0>(n, kDejaVu);
        char16_t expected = c.expected;
        if (expected == 0xFFFF) {
            ASSERT_TRUE(font->GetCIDToUnicodeCMap());
            Util::U16String text;
            font->GetCIDToUnicodeCMap()->CID2Unicode(static_cast<CID>(c.high * 256 + c.low), text);
            ASSERT_FALSE(text.empty());
            expected = text[0];
        }
        const std::string code = Bytes({c.high, c.low});
        EXPECT_EQ(font->GetUCS2Code(code), expected);
        const Util::U16String text = expected ? Util::U16String(1, expected) : Util::U16String();
        EXPECT_EQ(font->GetUnicodeChar(code), text);
        EXPECT_EQ(font->GetUnicodeText(code), text);
        n += 10;
    }
}

// --- The CMaps of font dictionaries ---------------------------------------------

TEST_F(FontObjectsTest, CMapsOfFontDictionaries)
{
    const std::string text = "begincmap 1 begincodespacerange <00> <FF> endcodespacerange\n"
                             "1 beginbfchar <41> <0042> endbfchar endcmap";
    PutStream(20, "<< >>", text);
    PutStream(21, "<< >>", text);
    PutStream(22, "<< >>", "begincmap 1 begincodespacerange <00> <FF> endcodespacerange");
    Put(30, "<< /Type /Font /Subtype /Type1 /BaseFont /A /ToUnicode 20 0 R >>");
    Put(31, "<< /Type /Font /Subtype /Type1 /BaseFont /B /ToUnicode 20 0 R >>");
    Put(32, "<< /Type /Font /Subtype /Type1 /BaseFont /C /ToUnicode 21 0 R >>");
    Put(33, "<< /Type /Font /Subtype /TrueType /BaseFont /D /ToUnicode 22 0 R >>");
    Put(34, "<< /Type /Font /Subtype /TrueType /BaseFont /E >>");
    CMaps cmaps;
    auto shared = cmaps.CreateToUnicodeCMaps(FontRef(30));
    ASSERT_TRUE(shared);
    EXPECT_EQ(cmaps.CreateToUnicodeCMaps(FontRef(31)), shared);
    EXPECT_NE(cmaps.CreateToUnicodeCMaps(FontRef(32)), shared);
    EXPECT_FALSE(cmaps.CreateToUnicodeCMaps(FontRef(33)));
    EXPECT_FALSE(cmaps.CreateToUnicodeCMaps(FontRef(34)));
    EXPECT_EQ(CodeOf([&] { cmaps.CreateToUnicodeCMaps(ADP::Dictionary_FontPtr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { cmaps.CreateEncodingCMaps(FontRef(34)); }), ERR_WRONG_PARAM);

    // An embedded encoding CMap on a predefined one; Identity-H shared.
    PutStream(40,
              "<< /Type /CMap /CMapName /Embedded /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
              "/Supplement 2 >> /UseCMap /Identity-H >>",
              "begincmap /WMode 1 def endcmap");
    Put(41, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /J /CIDSystemInfo << /Registry (Adobe) "
            "/Ordering (Japan1) /Supplement 2 >> >>");
    Put(42, "<< /Type /Font /Subtype /Type0 /BaseFont /J /Encoding 40 0 R /DescendantFonts [41 0 R] >>");
    Put(43, "<< /Type /Font /Subtype /Type0 /BaseFont /J /Encoding /Identity-H /DescendantFonts [41 0 R] >>");
    auto embedded = cmaps.CreateEncodingCMaps(FontRef(42));
    EXPECT_FALSE(embedded->IsHorWritingMode());
    EXPECT_EQ(embedded->GetBaseCMap(), cmaps.CreateEncodingCMaps(FontRef(43)));
    EXPECT_EQ(cmaps.CreateEncodingCMap("Identity-H"), embedded->GetBaseCMap());
    // The collection's CMap comes from the data directory.
    auto japan = cmaps.CreateCIDToUnicodeCMaps(FontRef(42), embedded);
    ASSERT_TRUE(japan);
    EXPECT_EQ(japan, cmaps.CreateCIDToUnicodeCMap("Adobe", "Japan1"));
    Put(44, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /J >>");
    Put(45, "<< /Type /Font /Subtype /Type0 /BaseFont /J /Encoding /Identity-H /DescendantFonts [44 0 R] >>");
    EXPECT_EQ(CodeOf([&] { cmaps.CreateCIDToUnicodeCMaps(FontRef(45), embedded); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { cmaps.CreateCIDToUnicodeCMaps(FontRef(42), nullptr); }), ERR_WRONG_PARAM);
}

// --- Matching ----------------------------------------------------------------------

TEST_F(FontObjectsTest, StandardAndCommonNamesMapToTheirSubstitutes)
{
    const Fonts::FontCollector collector({kUrwOpenType, kLiberation});
    struct Case {
        const char* name;
        const char* flags; // null: no descriptor
        const char* family;
    } cases[] = {
        {"Helvetica", nullptr, "Nimbus Sans Regular"},
        {"Helvetica-BoldOblique", nullptr, "Nimbus Sans Bold Italic"},
        {"Helvetica,Bold", nullptr, "Nimbus Sans Bold"},
        {"Helvetica-Narrow-BoldOblique", nullptr, "Nimbus Sans Narrow Bold Oblique"},
        {"Times-Roman", nullptr, "Nimbus Roman Regular"},
        {"Times-BoldItalic", nullptr, "Nimbus Roman Bold Italic"},
        {"Times-Roman", "64", "Nimbus Roman Italic"},
        {"Courier", nullptr, "Nimbus Mono PS Regular"},
        {"Courier-Oblique", nullptr, "Nimbus Mono PS Italic"},
        {"Symbol", nullptr, "Standard Symbols PS"},
        {"ABCDEF+Symbol", nullptr, "Standard Symbols PS"},
        {"SymbolMT", nullptr, "Standard Symbols PS"},
        {"ZapfDingbats", nullptr, "D050000L"},
        {"ABCDEF+ZapfDingbats", nullptr, "D050000L"},
        {"Palatino-Italic", nullptr, "P052 Italic"},
        {"Arial,Bold", nullptr, "Liberation Sans Bold"},
        {"ArialMT", nullptr, "Liberation Sans"},
        {"Arial-BoldItalicMT", nullptr, "Liberation Sans Bold Italic"},
        {"TimesNewRomanPS-BoldMT", nullptr, "Liberation Serif Bold"},
        {"TimesNewRoman", "64", "Liberation Serif Italic"},
        {"CourierNewPS-ItalicMT", nullptr, "Liberation Mono Italic"},
        {"LiberationSans-Bold", nullptr, "Liberation Sans Bold"},
        // No word of any record: by style.
        {"Foo", nullptr, "Liberation Sans"},
        {"Foo", "65", "Liberation Mono Italic"},
        {"Foo", "2", "Liberation Serif"},
        {"Foo-Black", "262144", "Liberation Sans Bold"},
        {"NewCenturySchlbk-Foo", nullptr, "C059 Roman"},
    };
    COS::ObjectNumber n = 20;
    for (const Case& c : cases) {
        std::string descriptor;
        if (c.flags) {
            Put(n + 1, std::string("<< /Type /FontDescriptor /Flags ") + c.flags + " >>");
            descriptor = " /FontDescriptor " + std::to_string(n + 1) + " 0 R";
        }
        Put(n, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.name + descriptor + " >>");
        std::string family;
        Util::U8String path;
        std::int32_t face = -1;
        collector.GetFontMapping(FontRef(n), family, path, face);
        EXPECT_EQ(family, c.family) << c.name << " " << (c.flags ? c.flags : "");
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(face, 0);
        n += 2;
    }
    std::string family = "x";
    Util::U8String path = "x";
    std::int32_t face = 0;
    EXPECT_EQ(CodeOf([&] { collector.GetFontMapping(ADP::Dictionary_FontPtr(), family, path, face); }),
              ERR_WRONG_PARAM);
    EXPECT_TRUE(family.empty() && path.empty());

    // Without D050000L, ZapfDingbats needs the data directory's shipped file.
    const Fonts::FontCollector liberation({kLiberation});
    Put(100, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    EXPECT_EQ(CodeOf([&] { liberation.GetFontMapping(FontRef(100), family, path, face); }), ERR_MISSING_RESOURCE);
    EXPECT_EQ(family, "ZapfDingbats");
}

TEST(FontCompareTest, ScoresWordsOfRecords)
{
    using Collector = Fonts::FontCollector;
    const auto record = [](const std::string& name) {
        Fonts::FontRecord r;
        r.m_Name = name;
        Collector::SplitPSNameComponents(r, "");
        return r;
    };
    const struct {
        const char* request;
        const char* record;
        std::uint32_t score, unmatched;
    } cases[] = {
        {"Arial,Bold", "Arial MT", 3, 1},
        {"Arial,Bold", "Arial Bold MT", 6, 1},
        {"Arial,Bold", "Times New Roman", 0, 0},
        {"Foo", "mt Foo", 3, 0},
        {"Gothic", "MS UI Gothic", 3, 0},
        {"ITCFoo", "ITC Foo Bar", 4, 3},
        {"MS", "MS", 0, 0},
        {"MSUI", "MS UI", 0, 0},
        {"FooItalic", "Italic Foo", 0, 0},
        {"Foo Italic", "Italic Foo", 6, 0},
        {"NewsGothic", "New Foo", 0, 0},
        {"NewCenturySchlbk-Roman", "New Century", 0, 0},
        {"", "Arial", 0, 0},
    };
    for (const auto& c : cases) {
        const Fonts::MatchScore score = Collector::Compare(c.request, record(c.record));
        EXPECT_EQ(score.m_Score, c.score) << c.request << " / " << c.record;
        EXPECT_EQ(score.m_Unmatched, c.unmatched) << c.request << " / " << c.record;
    }
}

// --- The cache ---------------------------------------------------------------------

TEST_F(FontObjectsTest, CacheKeepsOneFontPerDictionaryAndDropsTheOldest)
{
    Fonts fonts;
    const auto type3 = [&](COS::ObjectNumber n) {
        Put(n, "<< /Type /Font /Subtype /Type3 /BaseFont /F" + std::to_string(n) +
                   " /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> >>");
    };
    for (COS::ObjectNumber n = 20; n < 32; ++n)
        type3(n);
    BasicFont::Ptr first = fonts.CacheFont(FontRef(20));
    EXPECT_EQ(fonts.CacheFont(FontRef(20)), first);
    EXPECT_NE(fonts.CacheFont(FontRef(21)), first);
    first.reset();
    for (COS::ObjectNumber n = 22; n < 30; ++n)
        fonts.CacheFont(FontRef(n));
    ASSERT_EQ(fonts.GetCachedFonts().size(), 10u);
    // Font 20 used last: font 21 is now the one used longest ago.
    fonts.CacheFont(FontRef(20))->GetWidth("A");
    // The test watches the dropped font without holding it: a new font may
    // well be made where the dropped one was, so addresses prove nothing.
    const std::weak_ptr<BasicFont> evicted = fonts.GetCachedFonts()[1];
    ASSERT_EQ(fonts.GetCachedFonts()[1]->GetFontDictionary().GetRef(), FontRef(21).GetRef());
    fonts.CacheFont(FontRef(30));
    EXPECT_EQ(fonts.GetCachedFonts().size(), 10u);
    EXPECT_TRUE(evicted.expired());
    for (const BasicFont::Ptr& font : fonts.GetCachedFonts())
        EXPECT_NE(font->GetFontDictionary().GetRef(), FontRef(21).GetRef());
    // Built anew when asked again.
    BasicFont::Ptr again = fonts.CacheFont(FontRef(21));
    EXPECT_EQ(again->GetFontDictionary().GetRef(), FontRef(21).GetRef());

    // Fonts held elsewhere are never dropped: the cache grows.
    std::vector<BasicFont::Ptr> held(fonts.GetCachedFonts());
    fonts.CacheFont(FontRef(31));
    EXPECT_EQ(fonts.GetCachedFonts().size(), 11u);

    // The class follows the subtype.
    Put(40, "<< /Type /Font /Subtype /MMType1 /BaseFont /Helvetica >>");
    Put(41, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>");
    BasicFont::Ptr mm = fonts.CacheFont(FontRef(40));
    EXPECT_TRUE(std::dynamic_pointer_cast<FontType1>(mm));
    EXPECT_TRUE(std::dynamic_pointer_cast<FontTrueType>(fonts.CacheFont(FontRef(41))));
    std::string name;
    Util::U8String path;
    mm->GetSystemFontMatch(name, path);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(CodeOf([&] { fonts.CacheFont(ADP::Dictionary_FontPtr()); }), ERR_WRONG_PARAM);

    // A font that cannot be built adds nothing (all are held: none is
    // dropped either).
    held = fonts.GetCachedFonts();
    Put(42, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X >>");
    Put(43, "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [42 0 R 42 0 R] >>");
    const std::size_t before = fonts.GetCachedFonts().size();
    EXPECT_EQ(CodeOf([&] { fonts.CacheFont(FontRef(43)); }), ERR_PDF_RESOURCE_DAMAGED);
    EXPECT_EQ(fonts.GetCachedFonts().size(), before);
}

// The documents of one process (a conversion's page workers each open their
// own) read an installed face's file once while a face over it lives: each
// document opens a face of its own over the same bytes, which are read
// again from the file once no face holds them.
TEST(StandInFacesShared, DocumentsShareTheBytesOfAnInstalledFile)
{
    const Util::U8String path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto size = std::filesystem::file_size(path);
    StandInFaces first(std::make_shared<FreeType::Library>()), second(std::make_shared<FreeType::Library>());
    StandInFaces::Opened a = first.Get(path, 0), b = second.Get(path, 0);
    ASSERT_TRUE(a.face && b.face && a.bytes && b.bytes);
    EXPECT_NE(a.face, b.face);
    EXPECT_EQ(a.bytes.get(), b.bytes.get()) << "each document read the file";
    EXPECT_EQ(a.bytes->size(), size);
    EXPECT_EQ(first.Loads(), 1u);
    EXPECT_EQ(second.Loads(), 1u);
    // Both faces read glyphs over the shared bytes.
    EXPECT_NE(a.face->GetGID("A"), 0u);
    EXPECT_EQ(a.face->GetGID("A"), b.face->GetGID("A"));
    const std::string copy = *a.bytes;
    a = StandInFaces::Opened();
    b = StandInFaces::Opened();
    {
        // The documents' caches still hold their faces, and so the bytes.
        StandInFaces third(std::make_shared<FreeType::Library>());
        EXPECT_EQ(third.Get(path, 0).bytes.get(), first.Get(path, 0).bytes.get());
    }
    // Opened over bytes of its own (an embedded program): not shared.
    const StandInFaces::Opened own = StandInFaces::Open(std::make_shared<FreeType::Library>(), copy, 0);
    EXPECT_NE(own.bytes.get(), first.Get(path, 0).bytes.get());
    EXPECT_EQ(*own.bytes, copy);
}

// A document's fonts without a program of their own take their installed
// face from one load of it: thirteen objects of Helvetica (a fax's pages
// each bring their own) read the file once, and a face shared by fonts of
// other kinds still gives each its own charmap's glyphs.
TEST_F(FontObjectsTest, FontsWithoutProgramsShareOneLoadOfTheirFace)
{
    Fonts fonts;
    struct Case {
        const char* base;
        COS::ObjectNumber first;
        int objects;
        std::uint64_t loadsAfter;
    } cases[] = {{"Helvetica", 60, 13, 1}, {"Times-Roman", 80, 3, 2}, {"Helvetica", 90, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        FreeType::Face::Ptr face;
        for (int i = 0; i < c.objects; ++i) {
            const COS::ObjectNumber n = c.first + COS::ObjectNumber(i);
            Put(n, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.base + " >>");
            BasicFont::Ptr font = fonts.CacheFont(FontRef(n));
            EXPECT_NE(font->GetGID("A"), 0u);
            if (!face)
                face = font->GetFace();
            EXPECT_EQ(font->GetFace(), face);
        }
        EXPECT_EQ(fonts.StandInLoads(), c.loadsAfter);
    }

    // A composite font without program looks its CIDs up in the installed
    // face's Unicode charmap; a symbolic TrueType font made after it on the
    // same face selects another charmap for itself.
    Put(102, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Arial /CIDSystemInfo << /Registry (Adobe) "
             "/Ordering (Identity) /Supplement 0 >> >>");
    Put(103, "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-H /DescendantFonts [102 0 R] >>");
    Put(104, "<< /Type /FontDescriptor /FontName /Arial /Flags 4 >>");
    Put(105, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FontDescriptor 104 0 R >>");
    BasicFont::Ptr composite = fonts.CacheFont(FontRef(103));
    std::string name;
    Util::U8String path;
    composite->GetSystemFontMatch(name, path);
    const FreeType::GID bullet = UnicodeGlyph(path, 0x2022), eacute = UnicodeGlyph(path, 0xE9);
    ASSERT_NE(bullet, 0u);
    ASSERT_NE(eacute, 0u);
    EXPECT_EQ(composite->GetGID(Bytes({0x20, 0x22})), bullet);
    BasicFont::Ptr symbolic = fonts.CacheFont(FontRef(105));
    ASSERT_EQ(symbolic->GetFace(), composite->GetFace());
    EXPECT_EQ(composite->GetGID(Bytes({0x20, 0x22})), bullet);
    EXPECT_EQ(composite->GetGID(Bytes({0, 0xE9})), eacute);
    EXPECT_EQ(fonts.StandInLoads(), 3u);
}

} // namespace
