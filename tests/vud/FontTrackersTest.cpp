// The output font table: ids, variants and the advances its trackers measure
// from the installed font files, and the FreeType face wrapper under them.

#include "converter/FontTrackers.h"
#include "converter/FTFace.h"
#include "converter/FontEnumList.h"

#include "EngineTestSupport.h"
#include "FontTestSupport.h"
#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "DOD/Util/StringConv.h"

#include <cmath>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace Corvanta;

namespace {

std::string U8(const std::wstring& text)
{
    return DOD::Util::ToU8(text);
}

std::wstring W(const std::string& text)
{
    return DOD::Util::ToWStr(text);
}

const char kLiberationSans[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The path the engine's font list records for a face, by its PostScript
// name (the list keeps the name's words as the library gives them; the
// name it writes is the family's); "" when it lists none.
std::string RecordedPath(const std::string& psName)
{
    VUD::FontEnumDetail::FontRecord wanted;
    wanted.postScriptName = W(psName);
    wanted.CreateElements();
    VUD::FontEnumDetail::FontList& list = VUD::FontEnumDetail::ProcessFontList();
    std::lock_guard<std::mutex> lock(list.Lock());
    for (const auto& record : list.Records()) {
        VUD::FontEnumDetail::FontRecord words;
        words.postScriptName = record->postScriptName;
        words.CreateElements();
        if (words.name == wanted.name)
            return U8(record->path);
    }
    return std::string();
}

VUD::Font::Ptr MakeFont(const std::string& face, const std::string& path)
{
    auto font = std::make_shared<VUD::Font>();
    font->name = W(face);
    font->faceName = W(face);
    font->secondName = W(face);
    font->fontPath = W(path);
    return font;
}

} // namespace

TEST(VUDFreeType, FaceWrapper)
{
    if (!VUDTest::FileExists(kLiberationSans))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    auto library = std::make_shared<VUD::FreeType::Library>();
    const std::string data = ReadAll(kLiberationSans);
    EXPECT_VUD_ERROR(VUD::FreeType::Face(library, data.data(), 0), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(VUD::FreeType::Face(library, nullptr, 10), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(VUD::FreeType::Face(nullptr, data.data(), data.size()), VUD::ERR_WRONG_PARAM);
    const std::string junk(300, 'x');
    EXPECT_VUD_ERROR(VUD::FreeType::Face(library, junk.data(), junk.size()), VUD::ERR_UNKNOWN);

    VUD::FreeType::Face face(library, data.data(), data.size());
    EXPECT_EQ(face.GetPostScriptName(), "LiberationSans");
    ASSERT_TRUE(face.SetCharmap(VUD::FreeType::Face::Unicode));
    const int selected = face.GetCharmapNo();
    // No symbol charmap: the selection stays.
    EXPECT_FALSE(face.SetCharmap(VUD::FreeType::Face::MsSymbol));
    EXPECT_EQ(face.GetCharmapNo(), selected);
    EXPECT_TRUE(face.CharmapEncodingIs(VUD::FreeType::Face::Unicode));
    ASSERT_TRUE(face.SetCharmap(VUD::FreeType::Face::MsUnicode));
    EXPECT_TRUE(face.CharmapEncodingIs(VUD::FreeType::Face::MsUnicode));
    EXPECT_FALSE(face.CharmapEncodingIs(VUD::FreeType::Face::MsSymbol));
    EXPECT_VUD_ERROR_SEC(face.SetCharmap(static_cast<VUD::FreeType::Face::Encoding>(7)), VUD::ERR_WRONG_PARAM, 7);
    EXPECT_VUD_ERROR(face.SetCharmapNo(face.GetCharmapsNum()), VUD::ERR_WRONG_PARAM);
    EXPECT_TRUE(face.SetCharmapNo(-1));
    EXPECT_EQ(face.GetCharmapNo(), -1);
    EXPECT_FALSE(face.CharmapEncodingIs(VUD::FreeType::Face::Any));
    EXPECT_EQ(face.GetGID(static_cast<unsigned long>('A')), 0u); // no charmap: nothing maps
    ASSERT_TRUE(face.SetCharmap(VUD::FreeType::Face::Any));

    const VUD::FreeType::GID a = face.GetGID(static_cast<unsigned long>('A'));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(face.GetGID(std::string("A")), a);
    EXPECT_EQ(face.GetGlyphName(a), "A");
    EXPECT_VUD_ERROR(face.GetGlyphName(0), VUD::ERR_WRONG_PARAM);
    // Liberation Sans is metric-compatible with Arial: A is 1366/2048 em.
    EXPECT_NEAR(face.GetGlyphHorAdvance(a, FT_LOAD_NO_SCALE), 1366.0 / 2048.0, 1e-9);
    // A glyph that cannot be loaded has no advance, not the last glyph's.
    EXPECT_EQ(face.GetGlyphHorAdvance(0x7FFFFFF0u, FT_LOAD_NO_SCALE), 0.0);
    EXPECT_GT(face.GetMaxCharWidth(), 0.5);
}

TEST(VUDFontTrackers, IdsAndVariants)
{
    VUD::FontTrackers table;
    const VUD::Font::Ptr serif = MakeFont("Times New Roman", "/nowhere/times.ttf");
    auto unicode = std::make_shared<VUD::Font>(*serif);
    unicode->unicodeFaceName = L"Deja Vu Sans";
    auto fixed = MakeFont("Courier New", "/nowhere/cour.ttf");
    fixed->useTextSize = false;
    auto underlined = MakeFont("Times New Roman", "/nowhere/times.ttf");
    underlined->isUnderlined = true;

    EXPECT_EQ(table.GetFontsNumber(), 1u);
    EXPECT_EQ(table.GetUnderlined(9), 9u); // an empty table answers the id itself
    EXPECT_EQ(table.GetStrikeOut(9), 9u);

    struct Step {
        const char* what;
        std::function<unsigned()> call;
        unsigned id;
    };
    const std::vector<Step> steps = {
        {"a first font", [&] { return table.GetFontID(serif, 10.0, 0xFF000000u, false); }, 2},
        {"the same again", [&] { return table.GetFontID(serif, 10.0, 0xFF000000u, false); }, 2},
        {"another colour", [&] { return table.GetFontID(serif, 10.0, 0xFFFF0000u, false); }, 3},
        {"no size is the last size", [&] { return table.GetFontID(serif, std::nan(""), 0xFF000000u, false); }, 2},
        {"another size", [&] { return table.GetFontID(serif, 11.0, 0xFF000000u, false); }, 4},
        {"a size of 0: now 11", [&] { return table.GetFontID(serif, 0.0, 0xFF000000u, false); }, 4},
        {"the Unicode face is another", [&] { return table.GetFontID(unicode, 11.0, 0xFF000000u, true); }, 5},
        {"not asked for, it is the same", [&] { return table.GetFontID(unicode, 11.0, 0xFF000000u, false); }, 4},
        {"a font without text size is tracked at 8", [&] { return table.GetFontID(fixed, 30.0, 0u, false); }, 6},
        {"at any size", [&] { return table.GetFontID(fixed, 5.0, 0u, false); }, 6},
        {"and makes 8 the last size", [&] { return table.GetFontID(serif, -2.0, 0u, false); }, 7},
        {"underlined font", [&] { return table.GetFontID(underlined, 10.0, 0xFF000000u, false); }, 8},
        {"underlined variant of 2 is 8", [&] { return table.GetUnderlined(2); }, 8},
        {"of 8 itself", [&] { return table.GetUnderlined(8); }, 8},
        {"struck-out variant of 2 is new", [&] { return table.GetStrikeOut(2); }, 9},
        {"and found again", [&] { return table.GetStrikeOut(2); }, 9},
        {"struck-out is found as a plain font", [&] { return table.GetFontID(serif, 10.0, 0xFF000000u, false); }, 2},
        {"word-table font", [&] { return table.GetFontIdForMSWordTable(0xFF0000FFu); }, 10},
        {"word-table font again", [&] { return table.GetFontIdForMSWordTable(0xFF0000FFu); }, 10},
        {"word-table font in another colour", [&] { return table.GetFontIdForMSWordTable(0u); }, 11},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(), step.id) << step.what;
    EXPECT_EQ(table.GetFontsNumber(), 11u);

    const auto t5 = table.GetTrackerFromID(5);
    ASSERT_TRUE(t5);
    EXPECT_TRUE(t5->faceName == L"Deja Vu Sans");
    EXPECT_TRUE(t5->secondName == L"Times New Roman");
    EXPECT_TRUE(t5->fontPath == L"/nowhere/times.ttf"); // the first match's file
    const auto t9 = table.GetTrackerFromID(9);
    ASSERT_TRUE(t9);
    EXPECT_TRUE(t9->isStrikeOut);
    EXPECT_FALSE(t9->isUnderlined);
    EXPECT_EQ(t9->size, 10.0);
    const auto t10 = table.GetTrackerFromID(10);
    ASSERT_TRUE(t10);
    EXPECT_EQ(t10->size, 8.0);
    EXPECT_TRUE(t10->fontPath.empty());
    EXPECT_TRUE(t10->secondName == L"MSWordTableFont");
    EXPECT_EQ(table.GetTrackerFromFontName(L"Courier New"), table.GetTrackerFromID(6));
    EXPECT_FALSE(table.GetTrackerFromFontName(L"courier new"));
    for (unsigned id : {0u, 1u, 12u})
        EXPECT_FALSE(table.GetTrackerFromID(id)) << id;
    EXPECT_VUD_ERROR(table.GetUnderlined(40), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(table.GetFontID(nullptr, 10.0, 0u, false), VUD::ERR_WRONG_PARAM);

    table.ClearTrackerList();
    EXPECT_EQ(table.GetFontsNumber(), 1u);
    EXPECT_FALSE(table.GetTrackerFromID(2));
    EXPECT_EQ(table.GetFontID(serif, 0.0, 0u, false), 2u);
    EXPECT_EQ(table.GetTrackerFromID(2)->size, 12.0); // the last size starts again at 12

    // What was asked last before the clearing is not remembered after it.
    EXPECT_EQ(table.GetFontID(serif, 10.0, 0xFF000000u, false), 3u);
    table.ClearTrackerList();
    EXPECT_EQ(table.GetFontID(serif, 10.0, 0xFF000000u, false), 2u);
    EXPECT_EQ(table.GetFontsNumber(), 2u);
}

namespace {

// The glyph names of the printable ASCII characters, as Unicode assigns
// them (so the quote and grave are quotesingle and grave).
const char* const kAsciiGlyphNames[] = {
    "space",       "exclam",
    "quotedbl",    "numbersign",
    "dollar",      "percent",
    "ampersand",   "quotesingle",
    "parenleft",   "parenright",
    "asterisk",    "plus",
    "comma",       "hyphen",
    "period",      "slash",
    "zero",        "one",
    "two",         "three",
    "four",        "five",
    "six",         "seven",
    "eight",       "nine",
    "colon",       "semicolon",
    "less",        "equal",
    "greater",     "question",
    "at",          "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "bracketleft",
    "backslash",   "bracketright",
    "asciicircum", "underscore",
    "grave",       "a",
    "b",           "c",
    "d",           "e",
    "f",           "g",
    "h",           "i",
    "j",           "k",
    "l",           "m",
    "n",           "o",
    "p",           "q",
    "r",           "s",
    "t",           "u",
    "v",           "w",
    "x",           "y",
    "z",           "braceleft",
    "bar",         "braceright",
    "asciitilde",
};

// The widths of an AFM file by glyph name, and its font name.
std::map<std::string, double> AFMWidths(const std::string& path, std::string& fontName)
{
    std::map<std::string, double> widths;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 9, "FontName ") == 0)
            fontName = line.substr(9);
        if (line.compare(0, 2, "C ") != 0)
            continue;
        std::string name;
        double width = -1;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ';')) {
            std::istringstream words(field);
            std::string key;
            words >> key;
            if (key == "WX")
                words >> width;
            else if (key == "N")
                words >> name;
        }
        if (!name.empty() && width >= 0)
            widths[name] = width;
    }
    return widths;
}

} // namespace

// Text smaller than a point (a figure's labels, small print) is tracked at
// a point and leaves the last size as it was; a size of 0 or less, or none,
// stands for the last size of a point or more.
TEST(VUDFontTrackers, SizesBelowAPointAreAPoint)
{
    VUD::FontTrackers table;
    const VUD::Font::Ptr serif = MakeFont("Times New Roman", "/nowhere/times.ttf");
    const struct {
        double asked;
        double tracked;
    } steps[] = {{0.9, 1.0},  {0.0, 12.0},  {10.0, 10.0},         {0.5, 1.0},   {0.05, 1.0},
                 {0.0, 10.0}, {-1.0, 10.0}, {std::nan(""), 10.0}, {1.25, 1.25}, {0.0, 1.25}};
    for (const auto& step : steps) {
        const unsigned id = table.GetFontID(serif, step.asked, 0u, false);
        ASSERT_TRUE(table.GetTrackerFromID(id)) << step.asked;
        EXPECT_EQ(table.GetTrackerFromID(id)->size, step.tracked) << step.asked;
    }
    EXPECT_EQ(table.GetLastSize(), 1.25);
}

// Each URW base-35 text face, measured from the file the font list records
// for it, has the widths of the AFM file installed beside it.
TEST(VUDFontTrackers, AdvancesEqualTheAFMWidths)
{
    const std::string afmDir = "/usr/share/fonts/type1/urw-base35/";
    DIR* dir = ::opendir(afmDir.c_str());
    if (!dir)
        GTEST_SKIP() << "fonts-urw-base35 is not installed";
    std::vector<std::string> afms;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".afm") == 0)
            afms.push_back(afmDir + name);
    }
    ::closedir(dir);
    std::sort(afms.begin(), afms.end());

    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    VUD::FontTrackers table;
    int faces = 0;
    for (const std::string& afm : afms) {
        std::string fontName;
        const std::map<std::string, double> widths = AFMWidths(afm, fontName);
        // Symbols and dingbats aside; the URW Gothic faces are not listed by
        // the font index (no face named Gothic is ever chosen).
        if (fontName == "StandardSymbolsPS" || fontName == "D050000L" || fontName.find("Gothic") != std::string::npos)
            continue;
        SCOPED_TRACE(fontName);
        const std::string path = RecordedPath(fontName);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(VUDTest::PostScriptNameOf(path), fontName);
        const auto tracker = table.GetTrackerFromID(table.GetFontID(MakeFont(fontName, path), 12.0, 0u, false));
        ASSERT_TRUE(tracker);
        for (unsigned c = 0x20; c <= 0x7E; ++c) {
            const auto width = widths.find(kAsciiGlyphNames[c - 0x20]);
            ASSERT_NE(width, widths.end()) << kAsciiGlyphNames[c - 0x20];
            EXPECT_NEAR(tracker->GetHorAdvance(static_cast<unsigned short>(c), -1.0), width->second / 1000.0, 0.001)
                << kAsciiGlyphNames[c - 0x20];
        }
        // Cached: the same answer again.
        EXPECT_NEAR(tracker->GetHorAdvance('W', -1.0), widths.at("W") / 1000.0, 0.001);
        // Above 255: measured each time (the en dash of the standard set).
        EXPECT_NEAR(tracker->GetHorAdvance(0x2013, -1.0), widths.at("endash") / 1000.0, 0.001);
        EXPECT_NEAR(tracker->GetHorAdvance(0x2013, -1.0), widths.at("endash") / 1000.0, 0.001);
        // Not in the face: the fallback.
        EXPECT_EQ(tracker->GetHorAdvance(0x4E00, -1.0), -1.0);
        ++faces;
    }
    EXPECT_GE(faces, 25);
}

TEST(VUDFontTrackers, BrokenFilesAnswerTheFallback)
{
    if (!VUDTest::FileExists(kLiberationSans))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    TestSupport::ScratchDir scratch;
    const std::string font = ReadAll(kLiberationSans);
    TestSupport::WriteFile(scratch / "empty.ttf", "");
    TestSupport::WriteFile(scratch / "truncated.ttf", font.substr(0, 200));
    TestSupport::WriteFile(scratch / "text.ttf", "not a font at all\n");
    struct Case {
        const char* path;
        const char* face;
        bool matched; // the name match finds a file
    };
    const Case cases[] = {
        {"missing.ttf", "No Such Face", false},
        {"empty.ttf", "No Such Face", false},
        {"truncated.ttf", "No Such Face", false},
        {"text.ttf", "No Such Face", false},
        {"", "No Such Face", false},
        // The second attempt: the face's name finds the installed file.
        {"missing.ttf", "Liberation Sans Regular", true},
        {"truncated.ttf", "Liberation Sans Regular", true},
    };
    VUD::FontTrackers table;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.face);
        const std::string path = *c.path ? scratch / c.path : "";
        const auto tracker = table.GetTrackerFromID(table.GetFontID(MakeFont(c.face, path), 12.0, 0u, false));
        ASSERT_TRUE(tracker);
        for (int round = 0; round < 2; ++round) {
            const double advance = tracker->GetHorAdvance('A', 0.5);
            if (c.matched)
                EXPECT_NEAR(advance, 1366.0 / 2048.0, 1e-9);
            else
                EXPECT_EQ(advance, 0.5);
        }
        EXPECT_EQ(tracker->HasFace(), c.matched);
    }
    // The word-table font has no file and a name no face has.
    const auto word = table.GetTrackerFromID(table.GetFontIdForMSWordTable(0u));
    EXPECT_EQ(word->GetHorAdvance('A', 0.75), 0.75);
    // A file that turns up later is used: nothing is remembered of a failure.
    const auto late = table.GetTrackerFromID(table.GetFontID(MakeFont("Late", scratch / "late.ttf"), 9.0, 0u, false));
    EXPECT_EQ(late->GetHorAdvance('A', 0.5), 0.5);
    TestSupport::WriteFile(scratch / "late.ttf", font);
    EXPECT_NEAR(late->GetHorAdvance('A', 0.5), 1366.0 / 2048.0, 1e-9);
    // Reading the font data.
    std::string data = "old";
    EXPECT_FALSE(VUD::FontTracker::GetSystemFontData(W(scratch / "empty.ttf"), data));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(VUD::FontTracker::GetSystemFontData(W(kLiberationSans), data));
    EXPECT_EQ(data.size(), font.size());
    EXPECT_VUD_ERROR(VUD::FontTracker::GetSystemFontData(W(scratch / "missing.ttf"), data), VUD::ERR_FILE_OPEN);
    EXPECT_VUD_ERROR(VUD::FontTracker::GetSystemFontData(L"", data), VUD::ERR_WRONG_PARAM);
}

TEST(VUDFontTrackers, TrackersOfOneFileShareIt)
{
    if (!VUDTest::FileExists(kLiberationSans))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    VUD::FontTrackers table;
    const auto font = MakeFont("Liberation Sans", kLiberationSans);
    std::vector<VUD::FontTracker::Ptr> trackers;
    for (int i = 0; i < 300; ++i) {
        const unsigned id = table.GetFontID(font, 1.0 + i, static_cast<VUD::Color>(i % 7), false);
        EXPECT_EQ(id, static_cast<unsigned>(i) + 2);
        trackers.push_back(table.GetTrackerFromID(id));
    }
    for (const auto& tracker : trackers) {
        EXPECT_NEAR(tracker->GetHorAdvance('A', 0.0), 1366.0 / 2048.0, 1e-9);
        EXPECT_NEAR(tracker->GetHorAdvance(0x0141, 0.0), 1139.0 / 2048.0, 1e-9); // L with stroke
    }
    EXPECT_EQ(table.GetOpenFontFilesNumber(), 1u);
    // Trackers outlive their table, and keep measuring.
    table.ClearTrackerList();
    EXPECT_EQ(table.GetOpenFontFilesNumber(), 0u);
    EXPECT_NEAR(trackers.back()->GetHorAdvance('B', 0.0), 1366.0 / 2048.0, 1e-9);
}

// A symbol-encoded TrueType font puts its characters at 0xF000 and above of
// its (3, 0) charmap; the tracker finds them there.
TEST(VUDFontTrackers, SymbolCharmapOfAnInstalledFont)
{
    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    std::string symbolFile;
    {
        VUD::FontEnumDetail::FontList& list = VUD::FontEnumDetail::ProcessFontList();
        std::lock_guard<std::mutex> lock(list.Lock());
        std::vector<VUD::FontEnumDetail::FontRecord::Ptr> all = list.Records();
        for (const auto& slot : list.CommonFonts())
            if (slot)
                all.push_back(slot);
        auto library = std::make_shared<VUD::FreeType::Library>();
        for (const auto& record : all) {
            const std::string path = U8(record->path);
            if (path.size() < 4 ||
                (path.compare(path.size() - 4, 4, ".ttf") != 0 && path.compare(path.size() - 4, 4, ".TTF") != 0))
                continue;
            const std::string data = ReadAll(path);
            try {
                VUD::FreeType::Face face(library, data.data(), data.size());
                if (face.SetCharmap(VUD::FreeType::Face::MsSymbol) && !face.SetCharmap(VUD::FreeType::Face::Unicode)) {
                    symbolFile = path;
                    break;
                }
            } catch (const VUD::Error&) {
            }
        }
    }
    if (symbolFile.empty())
        GTEST_SKIP() << "no symbol-encoded TrueType font is installed";
    const std::string data = ReadAll(symbolFile);
    auto library = std::make_shared<VUD::FreeType::Library>();
    VUD::FreeType::Face face(library, data.data(), data.size());
    ASSERT_TRUE(face.SetCharmap(VUD::FreeType::Face::MsSymbol));
    VUD::FontTrackers table;
    const auto tracker = table.GetTrackerFromID(table.GetFontID(MakeFont("Symbols", symbolFile), 12.0, 0u, false));
    int checked = 0;
    for (unsigned c = 0x20; c < 0x100; ++c) {
        VUD::FreeType::GID glyph = 0;
        for (unsigned long offset : {0x0UL, 0xF000UL, 0xF100UL, 0xF200UL})
            if (!glyph)
                glyph = face.GetGID(c + offset);
        if (!glyph)
            continue;
        const double expected = face.GetGlyphHorAdvance(glyph, FT_LOAD_NO_SCALE);
        EXPECT_NEAR(tracker->GetHorAdvance(static_cast<unsigned short>(c), -1.0), expected >= 0.01 ? expected : -1.0,
                    1e-9)
            << c;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A character a tracker's face has no glyph for is written with the tracker
// of an installed face that has one; a word's letters the face lacks take
// one face that has them all, where one letter at a time would spread them
// over several (DejaVu Sans has the common Arabic letters, but not the Urdu
// heh goal and yeh barree: a word of both would be set half in one face).
TEST(VUDFontTrackers, LettersAFaceLacksTakeAFaceThatHasThem)
{
    if (!VUDTest::FileExists(kLiberationSans))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    // The installed faces are looked for in the engine's font list.
    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    VUD::FontTrackers table;
    const unsigned latin = table.GetFontID(MakeFont("Liberation Sans", kLiberationSans), 12.0, 0u, false);
    const auto hasAll = [&table](unsigned id, const std::u16string& letters) {
        const VUD::FontTracker::Ptr tracker = table.GetTrackerFromID(id);
        bool all = tracker != nullptr;
        for (const char16_t c : letters)
            all = all && tracker->HasChar(c) != 0;
        return all;
    };
    // Alef, beh, heh goal, yeh barree; an accented Latin letter.
    const std::u16string urdu = u"\u0627\u0628\u06C1\u06D2";
    const bool urduFace = !TestTools::Run({"fc-list", ":charset=0627 0628 06c1 06d2", "family"}).output.empty();
    const struct {
        const char* name;
        std::u16string letters;
        bool needsUrduFace;
        // The face of the answer has them all (else: the answer is the
        // tracker itself).
        bool covered;
    } cases[] = {
        {"letters the face has", u"Ab\u00E9", false, false},
        {"an Arabic letter", u"\u0627", false, true},
        {"a word of Arabic letters", u"\u0627\u0628", false, true},
        {"a word of Urdu letters only some faces have", urdu, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsUrduFace && !urduFace)
            continue;
        const unsigned word = table.GetWordCoveringFontID(latin, c.letters);
        if (!c.covered) {
            EXPECT_EQ(word, latin);
            for (const char16_t letter : c.letters)
                EXPECT_EQ(table.GetCoveringFontID(latin, letter), latin);
            continue;
        }
        ASSERT_NE(word, 0u);
        EXPECT_NE(word, latin);
        EXPECT_TRUE(hasAll(word, c.letters));
        // Each letter alone takes a face that has it.
        for (const char16_t letter : c.letters)
            EXPECT_TRUE(hasAll(table.GetCoveringFontID(latin, letter), std::u16string(1, letter)));
    }
    // Letters no installed face has together (a Yi syllable beside an
    // Arabic letter): no answer; nor for an id of no tracker.
    if (TestTools::Run({"fc-list", ":charset=0627 a000", "family"}).output.empty()) {
        EXPECT_EQ(table.GetWordCoveringFontID(latin, u"\u0627\uA000"), 0u);
    }
    EXPECT_EQ(table.GetWordCoveringFontID(0, u"\u0627"), 0u);
}
