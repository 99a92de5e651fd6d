// The index of installed fonts: PostScript names split into words, family
// matching, a pinned test folder (candidates by extension in any case, every
// face of a collection, damaged files left out also in the data directory's
// "Fonts" folder, sorted paths), the common-font table with its
// metric-compatible stand-ins on the machine's fonts, and the machine's
// index compared with what fontconfig's fc-scan reads from the same files.

#include "DataDirLayerTest.h"

#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/DAL/Initialize.h"

#include "support/Caught.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using Collector = DAL::Helpers::Fonts::FontCollector;
using FontRecord = DAL::Helpers::Fonts::FontRecord;
using TestSupport::ScratchDir;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The trailing slash is part of the value: the tests append bare file names to it, and the exact
// path comparison of the common fonts depends on the result.
const std::string kLiberation = "/usr/share/fonts/truetype/liberation2/";

// Reads a big-endian number, the byte order of font files. Each byte goes through uint8_t first,
// because a plain char may be signed: 0x80 would otherwise widen to 0xFFFFFF80 and overwrite the
// higher bytes. The caller makes sure that four bytes exist from `at` on.
std::uint32_t Read32(const std::string& b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Overwrites four bytes in place and never grows the string, so the room has to be there already.
// The shifts run 24, 16, 8, 0, so 0x0001F400 is stored as 00 01 F4 00 and Read32 gets the same
// value back.
void Put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A TrueType collection of the given fonts: each font's tables stay where
// they were within its copy, their offsets moved by the copy's place.
std::string Collection(const std::vector<std::string>& fonts)
{
    // The header is the tag, a version, the number of fonts at byte 8 and one 32-bit offset for
    // each font from byte 12 on.
    std::string out = "ttcf";
    // The explicit length is needed because the literal starts with a zero byte; without it the
    // string would come out empty and all later fields would move up by four bytes.
    out += std::string("\x00\x01\x00\x00", 4);
    // Reserves the count and the offsets, which are filled in as they become known. For two fonts
    // that is 12 bytes, so the header ends at byte 20.
    out += std::string(4 + 4 * fonts.size(), '\0');
    Put32(out, 8, static_cast<std::uint32_t>(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Each font starts on a four-byte boundary, which keeps its tables as aligned as they were
        // in the file of their own.
        while (out.size() % 4)
            out.push_back('\0');
        const std::size_t base = out.size();
        Put32(out, 12 + 4 * i, static_cast<std::uint32_t>(base));
        std::string font = fonts[i];
        // Bytes 4 and 5 of a font hold its number of tables; the table records follow from byte 12
        // on, 16 bytes each, with the table's offset 8 bytes into the record.
        const unsigned tables = (unsigned(std::uint8_t(font[4])) << 8) | std::uint8_t(font[5]);
        // Offsets in a collection count from the start of the whole file, not of the font. With
        // the first font placed at 20, a table it had at 300 is found at 320. Only the copy in
        // `font` is changed, so the caller's bytes stay as read.
        for (unsigned t = 0; t < tables; ++t)
            Put32(font, 12 + 16 * t + 8, static_cast<std::uint32_t>(Read32(font, 12 + 16 * t + 8) + base));
        out += font;
    }
    return out;
}

// Asks FreeType directly, without the collector, so that a test can derive an expected name from
// the font file itself.
std::string PSName(const std::string& path, long index)
{
    auto library = std::make_shared<FreeType::Library>();
    FreeType::Face face(library, path, index);
    return face.GetPostScriptName();
}

// Drops the success flag of the split: a name without any words simply comes back empty, which
// callers can test for.
std::string SplitName(const std::string& psName)
{
    FontRecord record;
    Collector::SplitPSNameComponents(record, psName);
    return record.m_Name;
}

// Runs each test over a started layer whose only data directory is a scratch folder, so fonts of a
// real data directory cannot get into the index.
class FontCollectorTest : public CorvantaTest::DataDirLayerTest {
protected:
    void SetUp() override
    {
        // The folder starts out empty. A test that wants fonts from the data directory writes them
        // here before it builds its collector.
        std::filesystem::create_directories(m_data / "Fonts");
        StartLayer({m_data.Path()});
    }
    ScratchDir m_data;
    // Stays empty in these tests; it serves as a folder without fonts and as the parent of a path
    // that does not exist.
    ScratchDir m_temp;
};

TEST(FontNamesTest, PostScriptNamesSplitIntoWords)
{
    // A run of capitals ends before the capital that begins a lower-case word, so "ABCDef" gives
    // "ABC Def", while "PSMT" still falls apart into PS and MT. "LiSong" stays whole although
    // "FooLi" is split, and "JCsmPC" and "SIL-Kai-Reg-Jian" become names that splitting alone
    // would not give.
    const std::pair<const char*, const char*> cases[] = {
        {"ArialMT", "Arial MT"},
        {"Arial-BoldItalicMT", "Arial Bold Italic MT"},
        {"TimesNewRomanPSMT", "Times New Roman PS MT"},
        {"TimesNewRomanPS-BoldMT", "Times New Roman PS Bold MT"},
        {"MSGothic", "MS Gothic"},
        {"Wingdings3", "Wingdings 3"},
        {"LiSong", "LiSong"},
        {"ABCDef", "ABC Def"},
        {"MTExtra", "MT Extra"},
        {"FooLi", "Foo Li"},
        {"JCsmPC", "PCMyungjo"},
        {"SIL-Kai-Reg-Jian", "Kai"},
        {"LiberationSans-Bold", "Liberation Sans Bold"},
        {"NimbusSansNarrow-Regular", "Nimbus Sans Narrow Regular"},
        {"---", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        FontRecord record;
        const bool words = Collector::SplitPSNameComponents(record, c.first);
        EXPECT_EQ(record.m_Name, c.second) << c.first;
        // The return value must say whether any word was found: it is true exactly where the
        // expected name is not empty, so "---" and "" both have to return false.
        EXPECT_EQ(words, *c.second != '\0') << c.first;
    }
}

TEST(FontNamesTest, FamiliesMatchApartFromIgnorableWords)
{
    struct Case {
        const char* psName;
        const char* family;
        // Chooses whether "Regular" is handed over as one more ignorable word or a null pointer
        // takes its place.
        bool regular;
        bool match;
    };
    // "TimesNewRomanPSMT" splits into Times New Roman PS MT, and without PS and MT it equals the
    // family. Bold and Narrow are never ignorable, so they must appear in the family asked for.
    // "ArialNarrow-Regular" fails only because its row does not let Regular be ignored.
    const Case cases[] = {
        {"Arial", "Arial", true, true},
        {"ArialMT", "Arial", true, true},
        {"Arial-Regular", "Arial", true, true},
        {"Arial-BoldMT", "Arial", true, false},
        {"ArialNarrow", "Arial", true, false},
        {"ArialNarrow-Regular", "Arial Narrow", false, false},
        {"TimesNewRomanPSMT", "Times New Roman", true, true},
        {"TimesNewRomanPS-BoldMT", "Times New Roman Bold", false, true},
        {"TimesNewRomanPS-BoldMT", "Times New Roman", true, false},
    };
    for (const Case& c : cases) {
        FontRecord record;
        Collector::SplitPSNameComponents(record, c.psName);
        EXPECT_EQ(Collector::IsExactMatch(record, c.family, "PS", "MT", "MS", c.regular ? "Regular" : nullptr), c.match)
            << c.psName << " / " << c.family;
    }
    // An empty family is a caller's error and raises one, instead of counting as a family that
    // matches nothing.
    EXPECT_EQ(TestSupport::CodeOf<Error>(
                  [] { Collector::IsExactMatch(FontRecord(), "", nullptr, nullptr, nullptr, nullptr); }),
              ERR_WRONG_PARAM);
}

TEST(FTFaceCollectionTest, FacesOpenByIndex)
{
    if (!TestSupport::Exists(kDejaVu) || !TestSupport::Exists(kDejaVuBold))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // The order of the list sets the face indexes: the regular face is 0 and the bold one is 1.
    const std::string ttc = Collection({TestSupport::ReadFile(kDejaVu), TestSupport::ReadFile(kDejaVuBold)});
    auto library = std::make_shared<FreeType::Library>();
    FreeType::Face first(library, ttc.data(), ttc.size(), 1);
    EXPECT_EQ(first.GetHandle()->num_faces, 2);
    EXPECT_EQ(first.GetPostScriptName(), "DejaVuSans-Bold");
    // Leaving out the index means the first face, also when the data are a collection.
    FreeType::Face zero(library, ttc.data(), ttc.size());
    EXPECT_EQ(zero.GetPostScriptName(), "DejaVuSans");
    // With two faces, index 2 is the first one past the end. It is FreeType that cannot open it,
    // so the code differs from that of a negative index, which FreeType would take as a mere probe
    // of the format and which is therefore refused as a wrong parameter.
    EXPECT_EQ(TestSupport::CodeOf<Error>([&] { FreeType::Face(library, ttc.data(), ttc.size(), 2); }), ERR_UNKNOWN);
    EXPECT_EQ(TestSupport::CodeOf<Error>([&] { FreeType::Face(library, ttc.data(), ttc.size(), -1); }),
              ERR_WRONG_PARAM);
}

TEST_F(FontCollectorTest, PinnedFolderGivesOneRecordPerFaceInPathOrder)
{
    if (!TestSupport::Exists(kDejaVu) || !TestSupport::Exists(kDejaVuBold))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ScratchDir fonts;
    std::filesystem::create_directories(fonts / "sub/deeper");
    const std::string sans = TestSupport::ReadFile(kDejaVu);
    const std::string bold = TestSupport::ReadFile(kDejaVuBold);
    // The extension alone makes a file a candidate: c.otf holds TrueType data and is indexed,
    // whereas d.dfont holds the same good font and is not. broken.ttf is a candidate that drops
    // out only when it is opened.
    TestSupport::WriteFile(fonts / "b.TTF", bold);
    TestSupport::WriteFile(fonts / "a.ttc", Collection({sans, bold}));
    TestSupport::WriteFile(fonts / "sub/deeper/c.otf", sans);
    TestSupport::WriteFile(fonts / "broken.ttf", "not a font at all");
    TestSupport::WriteFile(fonts / "readme.txt", "skipped");
    TestSupport::WriteFile(fonts / "d.dfont", sans);
    // A damaged file in the data directory is left out as well.
    TestSupport::WriteFile(m_data / "Fonts/damaged.ttf", "not a font either");
    TestSupport::WriteFile(m_data / "Fonts/sans.ttf", sans);
    // This is a good font under a name that the expected list lacks, so the file is left out for
    // its name and not for its contents.
    TestSupport::WriteFile(m_data / "Fonts/ZAPFDING.TTF", bold);

    // A folder that does not exist must be passed over without an error. The data directory's
    // folder is not named here; the collector adds it by itself, after the given ones.
    const Collector collector({fonts.Path(), m_temp / "missing-folder"});
    std::vector<std::tuple<std::string, int, std::string>> got;
    for (const FontRecord& r : collector.GetRecords())
        got.emplace_back(r.m_Path, r.m_FaceIndex, r.m_Name);
    const std::vector<std::tuple<std::string, int, std::string>> expected = {
        {fonts / "a.ttc", 0, "Deja Vu Sans"},           {fonts / "a.ttc", 1, "Deja Vu Sans Bold"},
        {fonts / "b.TTF", 0, "Deja Vu Sans Bold"},      {fonts / "sub/deeper/c.otf", 0, "Deja Vu Sans"},
        {m_data / "Fonts/sans.ttf", 0, "Deja Vu Sans"},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(SplitName(PSName(kDejaVuBold, 0)), "Deja Vu Sans Bold");

    DAL::Helpers::Fonts::SystemFontList list;
    // The entry has to be gone afterwards: the call replaces the contents of the list and does not
    // append to them.
    list.emplace_back("stale", "entry");
    collector.GetSystemFonts(list);
    ASSERT_EQ(list.size(), expected.size());
    // An entry is a name and a path without a face index, so both faces of a.ttc appear with the
    // same path and differ only in name.
    EXPECT_EQ(list[1], std::make_pair(std::string("Deja Vu Sans Bold"), fonts / "a.ttc"));
    // Of the common families and their stand-ins only DejaVu Sans, which
    // stands in for Arial Unicode MS, is in the folder.
    const auto& common = collector.GetCommonFonts();
    // Must stop the test on failure, since begin() of an empty table may not be dereferenced
    // below.
    ASSERT_EQ(common.size(), 1u);
    EXPECT_EQ(common.begin()->first, Collector::CF_ARIAL_UNICODE_MS);
    EXPECT_EQ(common.begin()->second.m_Name, "Deja Vu Sans");
}

TEST_F(FontCollectorTest, NoFontAtAllIsAFailure)
{
    ScratchDir empty;
    TestSupport::WriteFile(empty / "x.ttf", "junk");
    // The error comes from the constructor, so a collector without any record cannot exist. The
    // data directory's font folder is empty here and adds nothing that would prevent the failure.
    EXPECT_EQ(TestSupport::CodeOf<Error>([&] { Collector collector({empty.Path()}); }), ERR_NOT_INITIALIZED);
}

TEST_F(FontCollectorTest, InstanceFollowsThePinnedFolders)
{
    if (!TestSupport::Exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ScratchDir fonts;
    TestSupport::WriteFile(fonts / "one.ttf", TestSupport::ReadFile(kDejaVu));
    // The variable lists folders separated by colons, and their order is kept. It has to be set
    // before the index is asked for, and the guard's scope covers all the checks below.
    TestSupport::ScopedEnv pin("CORVANTA_FONT_DIRS", fonts.Path() + ":" + m_temp.Path());
    EXPECT_EQ(Collector::SystemFontFolders(), (std::vector<std::string>{fonts.Path(), m_temp.Path()}));
    DAL::Helpers::Fonts::SystemFontList list;
    DAL::Helpers::Fonts().GetSystemFonts(list);
    // Two requests with the same folders must yield the same index, not a new one for each call.
    EXPECT_EQ(Collector::Instance(), Collector::Instance());
    // Whatever index the process held before, it follows the folders now.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], std::make_pair(std::string("Deja Vu Sans"), fonts / "one.ttf"));
}

TEST_F(FontCollectorTest, CommonFontsFallBackOnMetricCompatibleFaces)
{
    // One file stands for the whole package; the other eleven are then expected to be there.
    if (!TestSupport::Exists(kLiberation + "LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    const Collector collector({"/usr/share/fonts"});
    const auto& common = collector.GetCommonFonts();
    const std::map<Collector::CommonFont, std::string> expected = {
        {Collector::CF_ARIAL, "LiberationSans-Regular.ttf"},
        {Collector::CF_ARIAL_BOLD, "LiberationSans-Bold.ttf"},
        {Collector::CF_ARIAL_ITALIC, "LiberationSans-Italic.ttf"},
        {Collector::CF_ARIAL_BOLD_ITALIC, "LiberationSans-BoldItalic.ttf"},
        {Collector::CF_TIMES_NEW_ROMAN, "LiberationSerif-Regular.ttf"},
        {Collector::CF_TIMES_NEW_ROMAN_BOLD, "LiberationSerif-Bold.ttf"},
        {Collector::CF_TIMES_NEW_ROMAN_ITALIC, "LiberationSerif-Italic.ttf"},
        {Collector::CF_TIMES_NEW_ROMAN_BOLD_ITALIC, "LiberationSerif-BoldItalic.ttf"},
        {Collector::CF_COURIER_NEW, "LiberationMono-Regular.ttf"},
        {Collector::CF_COURIER_NEW_BOLD, "LiberationMono-Bold.ttf"},
        {Collector::CF_COURIER_NEW_ITALIC, "LiberationMono-Italic.ttf"},
        {Collector::CF_COURIER_NEW_BOLD_ITALIC, "LiberationMono-BoldItalic.ttf"},
    };
    // Each lookup must succeed before its record is read, so a missing entry ends the test and
    // names the file it was expected to use.
    for (const auto& [key, file] : expected) {
        const auto found = common.find(key);
        ASSERT_NE(found, common.end()) << file;
        EXPECT_EQ(found->second.m_Path, kLiberation + file);
    }
    // Arial Narrow: the URW faces, whichever of their files comes last.
    if (TestSupport::Exists("/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Regular.otf")) {
        ASSERT_TRUE(common.count(Collector::CF_ARIAL_NARROW));
        // Compares the name and not the path, because more than one installed file can supply this
        // face.
        EXPECT_EQ(common.at(Collector::CF_ARIAL_NARROW).m_Name, "Nimbus Sans Narrow Regular");
        ASSERT_TRUE(common.count(Collector::CF_ARIAL_NARROW_BOLD));
        EXPECT_EQ(common.at(Collector::CF_ARIAL_NARROW_BOLD).m_Name, "Nimbus Sans Narrow Bold");
    }
    // The stand-ins the conversion engine's common fonts take too.
    const std::pair<Collector::CommonFont, const char*> moreAliases[] = {
        {Collector::CF_ARIAL_NARROW_ITALIC, "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Oblique.otf"},
        {Collector::CF_ARIAL_NARROW_BOLD_ITALIC,
         "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-BoldOblique.otf"},
        {Collector::CF_SYMBOL, "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf"},
        {Collector::CF_ARIAL_UNICODE_MS, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    };
    // Runs parallel to moreAliases by position, so a row added to one needs its counterpart in the
    // other.
    const char* const aliasNames[] = {"Nimbus Sans Narrow Oblique", "Nimbus Sans Narrow Bold Oblique",
                                      "Standard Symbols PS", "Deja Vu Sans"};
    for (std::size_t i = 0; i < std::size(moreAliases); ++i) {
        // These fonts come from separate packages, so a missing one passes over its own row and
        // the rest are still checked.
        if (!TestSupport::Exists(moreAliases[i].second))
            continue;
        ASSERT_TRUE(common.count(moreAliases[i].first)) << aliasNames[i];
        EXPECT_EQ(common.at(moreAliases[i].first).m_Name, aliasNames[i]);
    }
    // A common font for which no face is found has no entry in the table at all; callers have to
    // look it up before they use it.
    EXPECT_FALSE(common.count(Collector::CF_GILL_SANS_CONDENSED));
    // No face whose split name contains "Gothic" may be in the index. The comparison with fc-scan
    // leaves out the same faces.
    for (const FontRecord& record : collector.GetRecords())
        EXPECT_EQ(record.m_Name.find("Gothic"), std::string::npos) << record.m_Path;
}

TEST_F(FontCollectorTest, MachineIndexAgreesWithFcScan)
{
    if (!TestTools::HaveProgram("fc-scan"))
        GTEST_SKIP() << "fontconfig's fc-scan is not installed";
    std::vector<std::string> folders;
    // The configured folders need not all exist, so only those present are handed to both sides of
    // the comparison.
    for (const std::string& folder : Collector::SystemFontFolders())
        if (std::filesystem::is_directory(folder))
            folders.push_back(folder);
    if (folders.empty())
        GTEST_SKIP() << "no font folders on this machine";
    // fc-scan's faces of our candidate files: (file, index) to the name made
    // of its PostScript name. Named instances of variable fonts (indexes
    // above 0xFFFF) are fontconfig's own.
    std::set<std::pair<std::string, int>> theirs;
    std::map<std::pair<std::string, int>, std::string> names;
    for (const std::string& folder : folders) {
        const TestTools::Result result = TestTools::Run(
            {"fc-scan", "--format", "%{file}\t%{index}\t%{postscriptname}\n", folder}, TestTools::ErrorOutput::Passed);
        // fc-scan fails on the folder's files that are no fonts (fonts.dir,
        // encodings): its listing is what counts.
        ASSERT_TRUE(result.started);
        std::istringstream lines(result.output);
        std::string line;
        while (std::getline(lines, line)) {
            // Split at tabs rather than blanks, since paths may contain blanks. The PostScript
            // name comes last and may be empty, in which case psName stays empty and the face is
            // passed over below.
            std::istringstream fields(line);
            std::string file, index, psName;
            std::getline(fields, file, '\t');
            std::getline(fields, index, '\t');
            std::getline(fields, psName);
            const std::string ext = std::filesystem::path(file).extension().string();
            std::string lower = ext;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            static const std::set<std::string> kCandidates = {".ttf", ".otf", ".ttc", ".otc", ".pfb", ".pfa", ".t1"};
            const int faceIndex = std::stoi(index);
            // Repeats the collector's own choice of files and faces, so the sets can be compared
            // for equality. fontconfig keeps the instance number above the low 16 bits: index
            // 65536 is the first named instance of face 0, not a further face. A change to the
            // collector's extensions has to be made in kCandidates too.
            if (!kCandidates.count(lower) || faceIndex > 0xFFFF || psName.empty())
                continue;
            // Both sides split names with the same function, so this checks which PostScript name
            // was read for a face; the splitting itself is covered by the table of cases above.
            const std::string name = SplitName(psName);
            if (name.empty() || name.find("Gothic") != std::string::npos)
                continue;
            theirs.emplace(file, faceIndex);
            names[{file, faceIndex}] = name;
        }
    }
    const Collector collector(folders);
    std::set<std::pair<std::string, int>> ours;
    std::vector<std::string> paths;
    for (const FontRecord& record : collector.GetRecords()) {
        // Faces from the layer's data directory are outside the folders that fc-scan was given.
        // Searching backwards from position 0 can only match at the start, which makes this a test
        // for a prefix.
        if (record.m_Path.rfind(m_data.Path(), 0) == 0)
            continue;
        ours.emplace(record.m_Path, record.m_FaceIndex);
        paths.push_back(record.m_Path);
        const auto name = names.find({record.m_Path, record.m_FaceIndex});
        // A face that fc-scan did not list is not reported here; it shows up as a difference
        // between the two sets below.
        if (name != names.end()) {
            EXPECT_EQ(record.m_Name, name->second) << record.m_Path;
        }
    }
    EXPECT_EQ(ours, theirs);
    // Sorted within each folder, folders in their order.
    EXPECT_TRUE(folders.size() > 1 || std::is_sorted(paths.begin(), paths.end()));
}

} // namespace
