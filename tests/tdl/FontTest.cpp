/*
 * Follows a requested font name on its way to a font file. The name is normalised and replaced by
 * its Linux alias, then compared word by word with the records of an index of installed fonts; a
 * fallback chosen by style steps in when nothing fits. The name tests work on records made by
 * hand, whereas the later ones use the pinned fonts and the index that the whole process shares. A
 * test that changes the font folders therefore sets them back before it ends.
 */
#include "textlayer/Font.h"
#include "textlayer/Error.h"

#include "TdlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Corvanta {
namespace TDL {
namespace {

using Record = Font::FontRecord;
using Collector = Font::FontCollector;

std::string FileName(const std::wstring& path)
{
    return std::filesystem::path(path).filename().string();
}

// Builds a record without a font file. The PostScript name stays empty, so the split takes its
// words from the full name.
Record MakeRecord(const std::string& fullName, const std::wstring& path = L"/x")
{
    Record r;
    r.m_FullName = fullName;
    r.m_Path = path;
    Collector::SplitPSNameComponents(r);
    return r;
}

TEST(TdlFontNames, SplitPostScriptNames)
{
    // Words break at hyphens, before digits and where a capital starts a new word. In a run of
    // capitals the last one belongs to the next word, so ABCDef gives ABC and Def. The suffixes PS
    // and MT are dropped, but UI in SegoeUI stays, and D050000L is kept whole.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"TimesNewRomanPS-BoldItalicMT", {"Times", "New", "Roman", "Bold", "Italic"}},
        {"ArialMT", {"Arial"}},
        {"MSMincho", {"MS", "Mincho"}},
        {"Wingdings3", {"Wingdings", "3"}},
        {"ABCDef", {"ABC", "Def"}},
        {"NimbusMonoPS-Regular", {"Nimbus", "Mono", "Regular"}},
        {"StandardSymbolsPS", {"Standard", "Symbols"}},
        {"D050000L", {"D050000L"}},
        {"SegoeUI-Bold", {"Segoe", "UI", "Bold"}},
    };
    for (const auto& c : cases) {
        Record r;
        r.m_PSName = c.first;
        Collector::SplitPSNameComponents(r);
        EXPECT_EQ(r.m_Components, c.second) << c.first;
        std::string joined;
        // The split also fills an empty full name with the words it found, joined by single
        // spaces.
        for (const std::string& w : c.second)
            joined += (joined.empty() ? "" : " ") + w;
        EXPECT_EQ(r.m_FullName, joined) << c.first;
    }
    // A full name is split at spaces and kept.
    Record named = MakeRecord("Courier  New Bold");
    // The double space yields no empty word, yet the full name keeps both spaces.
    EXPECT_EQ(named.m_Components, (std::vector<std::string>{"Courier", "New", "Bold"}));
    EXPECT_EQ(named.m_FullName, "Courier  New Bold");
}

TEST(TdlFontNames, Normalisation)
{
    // Aliases replace part of the text and leave the rest, which is why ArialMT becomes
    // "Liberation SansMT Regular". A prefix such as ABCDEF+ is cut off first. The five letters of
    // Extra turn into five spaces when ExtraBold ends the name, but not when MT follows. Arialic
    // shows that a longer word beginning with an aliased name is left as it is.
    const std::pair<const char*, const char*> cases[] = {
        // Fixed normalisations, then the Linux aliases of the standard fonts.
        {"Times-Roman", "Liberation Serif Regular"},
        {"Times-BoldItalic", "Liberation Serif Bold Italic"},
        {"Courier", "Liberation Mono Regular"},
        {"Courier-BoldOblique", "Liberation Mono Bold Italic"},
        {"Courier New", "Liberation Mono Regular"},
        {"Helvetica-Condensed-BoldOblique", "Nimbus Sans Narrow Bold Oblique"},
        {"Helvetica-Narrow", "Liberation Sans Regular"},
        {"Helvetica", "Nimbus Sans Regular"},
        {"Helvetica-Oblique", "Nimbus Sans-Italic"},
        {"ABCDEF+Arial,Bold", "Liberation Sans,Bold"},
        {"ArialMT", "Liberation SansMT Regular"},
        {"TimesNewRomanPS-BoldMT", "Liberation SerifPS-BoldMT"},
        {"Symbol", "Standard Symbols"},
        {"SymbolMT", "Standard Symbols"},
        {"ABCDEF+Symbol", "Standard Symbols"},
        {"ZapfDingbats", "D050000L"},
        {"Wingdings.2", "Wingdings 2"},
        {"Wingdings3", "Wingdings 3"},
        {"Wingdings-Regular", "Wingdings"},
        {"FooExtraBold", "Foo     Bold"},
        {"FooExtraBoldMT", "FooExtraBoldMT"},
        {"Arialic", "Arialic"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Font::NormalizeFontName(c.first), c.second) << c.first;
    // Called by itself, the alias step adds no style word.
    EXPECT_EQ(Font::ApplyFontAlias("Arial", true), "Liberation Sans");
}

TEST(TdlFontNames, ExactTest)
{
    const Record times = MakeRecord("Times New Roman PS MT");
    // The extra words are optional: PS and MT are found in the record, MS and Regular are not, and
    // it still matches. The next call fails because MT is left over in the record, and the one
    // after it because the record has no Bold.
    EXPECT_TRUE(Collector::IsExactMatch(times, "Times New Roman", "PS", "MT", "MS", "Regular"));
    EXPECT_FALSE(Collector::IsExactMatch(times, "Times New Roman", "PS", nullptr, nullptr, nullptr));
    EXPECT_FALSE(Collector::IsExactMatch(times, "Times New Roman Bold", "PS", "MT", "MS", nullptr));
    EXPECT_TRUE(Collector::IsExactMatch(MakeRecord("A B"), "A B", nullptr, nullptr, nullptr, nullptr));
}

TEST(TdlFontNames, Scoring)
{
    Record r = MakeRecord("MS UI Gothic Bold");
    // Gothic and Bold hit, which makes 2. Neither MS and UI in the record nor Italic in the
    // request counts as a missed word.
    Collector::IsMatched("Gothic Bold Italic", r);
    EXPECT_TRUE(r.m_IsCandidate);
    EXPECT_EQ(r.m_MatchedCount, 2);
    EXPECT_EQ(r.m_UnmatchedCount, 0);

    Record italicLead = MakeRecord("Italic Serif");
    // Both words of the record occur in the request, but in the other order, so the record is no
    // candidate and its count stays 0.
    Collector::IsMatched("SerifItalic", italicLead);
    EXPECT_FALSE(italicLead.m_IsCandidate);
    EXPECT_EQ(italicLead.m_MatchedCount, 0);

    Record berlin = MakeRecord("Berlin Sans");
    // Berlin is the beginning of Berling and Sans is equal, but sharing leading letters does not
    // make the words match.
    Collector::IsMatched("Berling Sans", berlin);
    EXPECT_FALSE(berlin.m_IsCandidate);

    // A record without words has no leading word to compare and must simply drop out.
    Record empty;
    Collector::IsMatched("Anything", empty);
    EXPECT_FALSE(empty.m_IsCandidate);
}

TEST(TdlFontMatch, ChoosingAmongRecords)
{
    TDL_REQUIRE_FONTS();
    // The font is needed only to call the matching method; the search runs over the records passed
    // in, not over the installed fonts.
    const Font font("Courier New", 10);
    std::string name;
    std::wstring path;

    // Ties keep the earlier record; fewer missed words win among equal hits.
    std::vector<Record> records = {MakeRecord("Foo Bold", L"/1"), MakeRecord("Foo Italic", L"/2"),
                                   MakeRecord("Foo", L"/3")};
    // Each record hits Foo once. Bold and Italic are missed words of their records, so /3 with
    // none missed beats /1 and /2 with one each.
    ASSERT_TRUE(font.MatchFontRecords(records, "Foo Black", name, path));
    EXPECT_EQ(path, L"/3");
    records.pop_back();
    ASSERT_TRUE(font.MatchFontRecords(records, "Foo Black", name, path));
    EXPECT_EQ(path, L"/1");
    EXPECT_EQ(name, "Foo Bold");

    // A "Gothic" font is never chosen by scoring.
    std::vector<Record> gothic = {MakeRecord("Century Gothic", L"/g")};
    EXPECT_FALSE(font.MatchFontRecords(gothic, "Century Gothic", name, path));

    // Only the leading word hit, two or more missed and an "Old" word: rejected.
    std::vector<Record> old = {MakeRecord("Goudy Old Style", L"/o")};
    // A search that fails must leave the outputs as they were, and this marker shows it.
    name = "kept";
    EXPECT_FALSE(font.MatchFontRecords(old, "Goudy", name, path));
    EXPECT_EQ(name, "kept");

    // Goudy Stout does not displace a plain Goudy for a request without Stout.
    std::vector<Record> goudy = {MakeRecord("Goudy Stout X", L"/a"), MakeRecord("Goudy Stout", L"/b")};
    // By the counts alone /b would win, with one missed word against two for /a. The rule for
    // Goudy Stout keeps the earlier record.
    ASSERT_TRUE(font.MatchFontRecords(goudy, "Goudy Bold", name, path));
    EXPECT_EQ(path, L"/a");
}

TEST(TdlFontMatch, InstalledFontsThroughTheAliases)
{
    TDL_REQUIRE_FONTS();
    const std::pair<const char*, const char*> cases[] = {
        {"Courier New", "LiberationMono-Regular.ttf"},
        {"Courier", "LiberationMono-Regular.ttf"},
        {"Courier-BoldOblique", "LiberationMono-BoldItalic.ttf"},
        {"Times-Roman", "LiberationSerif-Regular.ttf"},
        {"TimesNewRomanPS-BoldMT", "LiberationSerif-Bold.ttf"},
        {"Arial,BoldItalic", "LiberationSans-BoldItalic.ttf"},
        {"ArialMT", "LiberationSans-Regular.ttf"},
        {"Helvetica", "NimbusSans-Regular.otf"},
        {"Helvetica-Bold", "NimbusSans-Bold.otf"},
        {"Helvetica-Oblique", "NimbusSans-Italic.otf"},
        {"Helvetica-Condensed-BoldOblique", "NimbusSansNarrow-BoldOblique.otf"},
        {"Symbol", "StandardSymbolsPS.otf"},
        {"ZapfDingbats", "D050000L.otf"},
        {"DejaVuSans", "DejaVuSans.ttf"},
        // Not indexed or never chosen by scoring: the style-aware fallback.
        {"URWGothic-Book", "LiberationSerif-Regular.ttf"},
        {"Unknown Sans Bold Italic", "LiberationSans-BoldItalic.ttf"},
        {"Unknown Italic", "LiberationSerif-Italic.ttf"},
        {"Unknown Black", "LiberationSerif-Bold.ttf"},
    };
    for (const auto& c : cases) {
        const Font font(c.first, 10);
        EXPECT_EQ(FileName(font.GetFontPath()), c.second) << c.first;
        // The font goes on reporting the name that was asked for; the name of the record it was
        // resolved to is available separately, as checked below.
        EXPECT_EQ(font.GetFontName(), c.first);
    }
    EXPECT_EQ(Font("Courier New", 10).GetMatchedFontName(), "Liberation Mono");

    const Collector::Ptr index = Collector::Instance();
    EXPECT_EQ(index->GetFallbackFonts().size(), 8u);
    // The index is in the byte order of the paths, whatever the file system gives.
    std::vector<std::wstring> paths;
    for (const Record& r : index->GetRecords())
        paths.push_back(r.m_Path);
    // The order has an effect on matching: equal scores keep the earlier record, so an unsorted
    // index could pick different fonts on different machines.
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    // One record for each pinned file: none is skipped and none is taken twice.
    EXPECT_EQ(paths.size(), TdlTest::PinnedFontFiles().size());
}

TEST(TdlFontMatch, IndexTakesOnlyTrueTypeAndOpenTypeFiles)
{
    TDL_REQUIRE_FONTS();
    TdlTest::TempDir dir;
    const std::filesystem::path sans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    // All four links lead to the same valid font, so the extension alone decides. It is compared
    // without regard to case; ttc and a name without an extension are left out.
    std::filesystem::create_symlink(sans, dir.File("Mixed.TtF"));
    std::filesystem::create_symlink(sans, dir.File("other.TTE"));
    std::filesystem::create_symlink(sans, dir.File("collection.ttc"));
    std::filesystem::create_symlink(sans, dir.File("noext"));
    // This one passes the extension test but cannot be read as a font; it must be skipped without
    // ending the scan.
    TdlTest::WriteBytes(dir.File("broken.otf"), "not a font");
    std::filesystem::create_directory(dir.File("linked"));
    // A link to a folder is not followed.
    std::filesystem::create_directory_symlink(std::filesystem::path(sans).parent_path(), dir.File("linked/dir"));

    // A folder that does not exist adds nothing and raises no error.
    Collector::SetFontFolders({dir.Path().wstring(), L"/nonexistent/fonts"});
    const Collector::Ptr index = Collector::Instance();
    std::vector<std::string> names;
    for (const Record& r : index->GetRecords())
        names.push_back(FileName(r.m_Path));
    EXPECT_EQ(names, (std::vector<std::string>{"Mixed.TtF", "other.TTE"}));
    // The name comes from inside the font, not from the link called Mixed.TtF.
    EXPECT_EQ(index->GetRecords()[0].m_FullName, "Liberation Sans");

    // Puts the pinned fonts back for the tests that follow. Since index still refers to the
    // earlier object, the inequality shows that a change of folders leads to a new index.
    Collector::SetFontFolders({TdlTest::PinnedFolder().Path().wstring()});
    EXPECT_NE(Collector::Instance(), index);
}

TEST(TdlFont, ConstructionAndWidths)
{
    TDL_REQUIRE_FONTS();
    // Turns the outcome of the constructor into a code, so that refusals and successes can be
    // compared alike.
    auto code = [](const std::string& name, double size) {
        try {
            Font font(name, size);
        } catch (const Error& e) {
            return e.Code();
        }
        return ERR_SUCCESS;
    };
    EXPECT_EQ(code("", 10), ERR_WRONG_PARAM);
    // Half a point below zero is refused too, so the size is not cut to an integer before the
    // check, while 0 itself is accepted.
    EXPECT_EQ(code("Courier New", -0.5), ERR_WRONG_PARAM);
    EXPECT_EQ(code("Courier New", 0), ERR_SUCCESS);

    const Font font("Courier New", 10);
    EXPECT_EQ(font.GetFontSize(), 10);
    ASSERT_NE(font.GetFace(), nullptr);
    const double upem = font.GetFace()->units_per_EM;
    // Widths are fractions of the em and do not contain the font size. With 2048 units to the em,
    // 1229 is about 0.6, which makes 6 points at size 10.
    EXPECT_DOUBLE_EQ(font.GetWidth('A'), 1229 / upem);
    EXPECT_DOUBLE_EQ(font.GetWidth('A'), font.GetWidth('A'));
    // A unit without a glyph measures as the widest glyph.
    EXPECT_DOUBLE_EQ(font.GetWidth(0xE000), font.GetFace()->max_advance_width / upem);
}

TEST(TdlFont, EmptyIndexMeansNoFont)
{
    TDL_REQUIRE_FONTS();
    TdlTest::TempDir empty;
    // With nothing indexed the fallback has no file to offer either, so the constructor throws
    // instead of leaving a font without a face.
    Collector::SetFontFolders({empty.Path().wstring()});
    try {
        Font font("Courier New", 10);
        ADD_FAILURE() << "a font without any installed font";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_UNKNOWN);
    }
    // Without this the tests that run later in the process would find no font.
    Collector::SetFontFolders({TdlTest::PinnedFolder().Path().wstring()});
}

} // namespace
} // namespace TDL
} // namespace Corvanta
