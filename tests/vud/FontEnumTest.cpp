// The engine's list of installed fonts and the choice of a face for a font
// of a source document: first over small made-up lists, where every rule
// shows, then over the fonts of this machine, including the font names of
// PDFs that Ghostscript, cairo and LibreOffice make.

#include "converter/FontEnum.h"
#include "converter/FontEnumList.h"

#include "EngineTestSupport.h"
#include "FontTestSupport.h"
#include "support/ExpectEngineError.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "DOD/Util/StringConv.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace Corvanta;
using namespace Corvanta::VUD::FontEnumDetail;

namespace {

std::string U8(const std::wstring& text)
{
    return DOD::Util::ToU8(text);
}

std::wstring W(const std::string& text)
{
    return DOD::Util::ToWStr(text);
}

// The separator goes in once text is non-empty, so an empty first word leaves no trace: {"", "A"}
// gives "A", not "|A". No words at all give "", which is what the row with an empty PostScript
// name expects.
std::string Joined(const std::vector<std::wstring>& words)
{
    std::string text;
    for (const std::wstring& word : words)
        text += (text.empty() ? "" : "|") + U8(word);
    return text;
}

} // namespace

// Filling postScriptName alone makes CreateElements derive three things: the words, the name made
// of them with spaces between, and savedName. The second half of the test fills name instead,
// which takes another path through the same method.
TEST(VUDFontRecord, CreateElements)
{
    struct Case {
        const char* psName;
        const char* elements; // joined by "|"
        const char* name;
        // False for the rows whose whole PostScript name is replaced by another one, "JCsmPC" by
        // "PCMyungjo" for instance, and for the empty name. There savedName has to stay empty
        // although name may be filled.
        bool hasSavedName;
    };
    // Cuts fall at hyphens, commas, digits and where a capital follows a small letter. The tags
    // "PS" and "MT" vanish: "TimesNewRomanPS-BoldMT" gives Times, New, Roman, Bold. After a run of
    // capitals the last one belongs to the next word if two or more precede it, so "ABCdef" gives
    // AB and Cdef, yet "GKfoo" gives GK and foo. "LiSong" is an exception that stays in one piece.
    const Case cases[] = {
        {"TimesNewRomanPS-BoldMT", "Times|New|Roman|Bold", "Times New Roman Bold", true},
        {"TimesNewRomanPSMT", "Times|New|Roman", "Times New Roman", true},
        {"ArialMT", "Arial", "Arial", true},
        {"MSMincho", "MS|Mincho", "MS Mincho", true},
        {"Wingdings2", "Wingdings|2", "Wingdings 2", true},
        {"AppleBraille-Pinpoint6Dot", "Apple|Braille|Pinpoint|6|Dot", "Apple Braille Pinpoint 6 Dot", true},
        {"GKfoo", "GK|foo", "GK foo", true},
        {"ABCdef", "AB|Cdef", "AB Cdef", true},
        {"LiSongPro", "LiSong|Pro", "LiSong Pro", true},
        {"Arial,Bold", "Arial|Bold", "Arial Bold", true},
        {"MS-UIGothic", "MS|UI|Gothic", "MS UI Gothic", true},
        {"JCsmPC", "PCMyungjo", "PCMyungjo", false},
        {"JCHEadA", "HeadLineA", "HeadLineA", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psName);
        FontRecord record;
        record.postScriptName = W(c.psName);
        record.CreateElements();
        EXPECT_EQ(Joined(record.elements), c.elements);
        EXPECT_EQ(U8(record.name), c.name);
        EXPECT_EQ(U8(record.savedName), c.hasSavedName ? c.name : "");
    }
    // A requested name is cut at spaces only and kept as it is.
    FontRecord requested;
    // With postScriptName left empty the words come from name. Runs of spaces and spaces at either
    // end yield no empty words, and neither the hyphen in "New-Roman" nor the tag-like "PSMT" is
    // touched, unlike in a PostScript name.
    requested.name = L"  Times   New-Roman PSMT ";
    requested.CreateElements();
    EXPECT_EQ(Joined(requested.elements), "Times|New-Roman|PSMT");
    EXPECT_TRUE(requested.name == L"  Times   New-Roman PSMT ");
    EXPECT_TRUE(requested.savedName.empty());
}

// A record matches a family exactly when its words are the family's words, apart from words the
// caller allows to be skipped. "Arial-BoldMT" is not "Arial", because Bold is left over, and
// "CourierNew" is not "Courier New Bold", because a word is lacking. "SymbolMT" is "Symbol", since
// MT may be skipped, while "SymbolNeu" is not.
TEST(VUDFontRecord, IsExactMatch)
{
    struct Case {
        const char* psName;
        const char* family;
        bool regularSkipped;
        bool matches;
    };
    const Case cases[] = {
        {"ArialMT", "Arial", false, true},
        {"Arial-BoldMT", "Arial", true, false},
        {"Arial-BoldMT", "Arial Bold", false, true},
        {"TimesNewRoman-Regular", "Times New Roman", true, true},
        {"TimesNewRoman-Regular", "Times New Roman", false, false},
        {"TimesNewRomanMS-Regular", "Times New Roman", true, true},
        {"ArialNarrow-Bold", "Arial Narrow", true, false},
        {"CourierNew", "Courier New Bold", true, false},
        {"Symbol", "Symbol", false, true},
        {"SymbolMT", "Symbol", false, true},
        {"SymbolNeu", "Symbol", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.psName) + " / " + c.family);
        FontRecord record;
        record.postScriptName = W(c.psName);
        record.CreateElements();
        // PS, MT and MS may be skipped in each row; the last argument adds "Regular" or, as a null
        // pointer, nothing. That alone turns "TimesNewRoman-Regular" against "Times New Roman"
        // from a match into a mismatch.
        EXPECT_EQ(record.IsExactMatch(W(c.family), L"PS", L"MT", L"MS", c.regularSkipped ? L"Regular" : nullptr),
                  c.matches);
    }
}

// The family is laid over the start of the words with spaces and case ignored, and what remains is
// appended to the family's own spelling. "Deja Vu Sans Bold" over "DejaVu Sans" leaves "Bold" and
// gives "DejaVu Sans Bold". "DejaVu San" ends inside the word "Sans", so the words come back
// unchanged. "Roman" goes from "C059 Roman" as a style word, but stays in "Times New Roman", where
// it is part of the family.
TEST(VUDFontRecord, NamedByFamily)
{
    const struct {
        const char* words;
        const char* family;
        const char* named;
    } cases[] = {
        // The family's own spelling, then the style words.
        {"Deja Vu Sans Bold", "DejaVu Sans", "DejaVu Sans Bold"},
        {"Deja Vu Sans", "DejaVu Sans", "DejaVu Sans"},
        {"Deja Vu Sans Condensed Bold Oblique", "DejaVu Sans", "DejaVu Sans Condensed Bold Oblique"},
        {"Times New Roman Bold", "Times New Roman", "Times New Roman Bold"},
        // The words of the upright face of normal weight go.
        {"Nimbus Roman Regular", "Nimbus Roman", "Nimbus Roman"},
        {"C059 Roman", "C059", "C059"},
        {"URW Gothic Book Oblique", "URW Gothic", "URW Gothic Oblique"},
        {"URW Bookman Light", "URW Bookman", "URW Bookman Light"},
        // Letters compared without case; words that end inside the family
        // (a vendor tag the words dropped) give the family.
        {"Noto Sans CJKjp Bold", "Noto Sans CJK JP", "Noto Sans CJK JP Bold"},
        {"Standard Symbols", "Standard Symbols PS", "Standard Symbols PS"},
        // No family, or one the words do not begin with at a word's end:
        // the words.
        {"Deja Vu Sans Bold", "", "Deja Vu Sans Bold"},
        {"Deja Vu Sans Mono", "DejaVu San", "Deja Vu Sans Mono"},
        {"M Shei", "Ming Hei", "M Shei"},
        {"Arial", "   ", "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.words) + " / " + c.family);
        EXPECT_EQ(U8(NamedByFamily(W(c.words), W(c.family))), c.named);
    }
}

TEST(VUDFontList, FacesAreNamedByTheirFamilyAndMatchedByTheirWords)
{
    FontList list;
    // Each entry holds the PostScript name, the file and the family, in that order. The last one
    // has no family, so its name is built from the PostScript name: "LiberationMono" becomes
    // "Liberation Mono". The lists further down that give two values per face take this same way.
    list.Build({{"DejaVuSans-Bold", "/f/dv-bold.ttf", "DejaVu Sans"},
                {"DejaVuSerif", "/f/dvs.ttf", "DejaVu Serif"},
                {"LiberationMono", "/f/mono.ttf", ""}},
               CommonFontAliases());
    std::vector<std::string> names;
    for (const FontRecord::Ptr& record : list.Records())
        names.push_back(U8(record->name) + " / " + U8(record->savedName));
    EXPECT_EQ(names, (std::vector<std::string>{"DejaVu Sans Bold / DejaVu Sans Bold", "DejaVu Serif / DejaVu Serif",
                                               "Liberation Mono / Liberation Mono"}));
    // A document's name for the face finds it, and the writers get the
    // family's spelling.
    std::wstring face, second, path;
    // The tag before the plus sign plays no part in the match. The request still breaks into Deja,
    // Vu, Sans and Bold, so the record has to be found by those words although its name now spells
    // "DejaVu" as one.
    ASSERT_TRUE(list.GetBestMatchInternal(L"ABCDEF+DejaVuSans-Bold", false, face, second, path));
    EXPECT_EQ(U8(face), "DejaVu Sans Bold");
    EXPECT_EQ(U8(second), "DejaVu Sans Bold");
    EXPECT_EQ(U8(path), "/f/dv-bold.ttf");
    ASSERT_TRUE(list.GetBestMatchInternal(L"DejaVuSerif", false, face, second, path));
    EXPECT_EQ(U8(face), "DejaVu Serif");
}

// A face of symbols (the URW stand-in for Symbol, LibreOffice's own) is
// found by symbol fonts' names only: a text font sharing another of its
// words kept its letters in the face of signs, which readers show as Greek.
TEST(VUDFontList, SymbolFacesStandInForSymbolFontsOnly)
{
    FontList list;
    list.Build({{"StandardSymbolsPS", "/f/standardsymbols.t1", "Standard Symbols PS"},
                {"OpenSymbol", "/f/opens.ttf", "OpenSymbol"},
                {"DejaVuSans", "/f/dv.ttf", "DejaVu Sans"}},
               CommonFontAliases());
    // The refused names share one word with a symbol face, "Standard" or "Open", which would be
    // enough for a match between text faces. The last row is the counterpart: "DejaVuSans-Oblique"
    // still finds DejaVu Sans although no face here has the word Oblique.
    struct Case {
        const char* name;
        bool found;
        const char* face;
    } cases[] = {
        {"EKLTGK+OldStandard-Regular", false, ""},
        {"OldStandard-Italic", false, ""},
        {"StandardRoman", false, ""},
        {"OpenSans-Regular", false, ""},
        {"ABCDEF+StandardSymbolsPS", true, "Standard Symbols PS"},
        {"StandardSymL", true, "Standard Symbols PS"},
        {"OpenSymbol", true, "OpenSymbol"},
        {"DejaVuSans-Oblique", true, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each row starts with empty strings. The check after a
        // refused name would otherwise read the face left by an earlier row.
        std::wstring face, second, path;
        EXPECT_EQ(list.GetBestMatchInternal(W(c.name), false, face, second, path), c.found);
        if (c.found)
            EXPECT_EQ(U8(face), c.face);
        else
            EXPECT_EQ(U8(face).find("Symbol"), std::string::npos) << U8(face);
    }
}

// The whole path is compared, character for character. Another case in the directory names or one
// trailing space is enough for a path not to be on the list, so callers have to pass the path as
// the system gives it.
TEST(VUDFontList, BlacklistNamesMacFilesOnly)
{
    EXPECT_TRUE(IsFontBlacklisted(L"/Library/Fonts/AlBayan.ttf"));
    EXPECT_TRUE(IsFontBlacklisted(L"/System/Library/Fonts/STHeiti Medium.ttc"));
    EXPECT_TRUE(IsFontBlacklisted(L"/Library/Fonts/Microsoft/MS Mincho.ttf"));
    EXPECT_FALSE(IsFontBlacklisted(L"/library/fonts/AlBayan.ttf"));
    EXPECT_FALSE(IsFontBlacklisted(L"/Library/Fonts/AlBayan.ttf "));
    EXPECT_FALSE(IsFontBlacklisted(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}

namespace {

// A made-up installation: the faces as the PDF library's index lists them,
// and stand-ins for two empty slots.
SystemFontList FixtureFonts()
{
    // The order matters to the tests below: Records() is expected in it, the first of two equal
    // names wins, and Arial Narrow stands before Arial so that a tie settled by position alone
    // would show. The paths are labels that tell the entries apart. Since the file of
    // Arial-ItalicMT is refused, the Arial Italic slot is left for an alias to fill.
    return {
        {"ArialNarrow", "/f/arialn.ttf"},
        {"ArialMT", "/f/arial.ttf"},
        {"ArialMT", "/f/arial-copy.ttf"},                 // the same name again: not listed
        {"Arial-ItalicMT", "/Library/Fonts/ArialHB.ttf"}, // a blacklisted file: not listed
        {"Arial-BoldMT", "/f/arialbd.ttf"},
        {"TimesNewRomanPSMT", "/f/times.ttf"},
        {"TimesNewRomanPS-BoldMT", "/f/timesbd.ttf"},
        {"ArialUnicodeMS", "/f/arialuni.ttf"},
        {"CourierNewPSMT", "/f/cour.ttf"},
        {"Symbol", "/f/symbol.ttf"},
        {"Wingdings2", "/f/wingding2.ttf"},
        {"Wingdings-Regular", "/f/wingding.ttf"},
        {"GaramondPremrPro-It", "/f/garamond-it.otf"},
        {"Garamond", "/f/garamond.ttf"},
        {"OldStandardTT-Regular", "/f/oldstandard.ttf"},
        {"MS-UIGothic", "/f/msgothic.ttc"},
        {"ScriptMTBold", "/f/script.ttf"},
        {"FreestyleScript", "/f/freestyle.ttf"},
    };
}

// Aliases are indexed by slot. The two that give a path alone show that the record then takes the
// slot's family name, "Arial Italic" for instance. The third gives a name as well, and that name
// is kept, so "Own Name" in a later expectation means the Courier New Bold slot was used.
CommonFontAliases FixtureAliases()
{
    CommonFontAliases aliases;
    aliases[ArialItalic].path = L"/f/liberation-italic.ttf";
    aliases[ArialBoldItalic].path = L"/f/liberation-bolditalic.ttf";
    aliases[CourierNewBold] = {L"Own Name", L"/f/courbd-standin.ttf"};
    return aliases;
}

// The result of one lookup, compared part by part. The tables fill it by position, and face,
// second and path share a type, so swapping two of them would still compile and shift the
// expectations.
struct Answer {
    bool found;
    std::string face;
    std::string second;
    std::string path;
};

// The outputs start with marks in brackets, so a test can tell an output that was left alone from
// one that was written. A name that finds nothing has to return all three marks. "OldFace" with
// the name kept returns its own name twice and still "(path)", which means that no file was
// written.
Answer Ask(FontList& list, const char* name, bool keepName)
{
    std::wstring face = L"(face)", second = L"(second)", path = L"(path)";
    const bool found = list.GetBestMatchInternal(W(name), keepName, face, second, path);
    return {found, U8(face), U8(second), U8(path)};
}

} // namespace

TEST(VUDFontList, BuildKeepsFirstNamesFillsSlotsAndTakesOutSymbols)
{
    FontList list;
    list.Build(FixtureFonts(), FixtureAliases());
    std::vector<std::string> names;
    for (const FontRecord::Ptr& record : list.Records())
        names.push_back(U8(record->name) + " @ " + U8(record->path));
    // Of the 18 faces given, 13 stay. The second ArialMT and the blacklisted file are never
    // listed; Arial Unicode MS, Symbol and Wingdings 2 are taken out once they have filled their
    // slots, so scoring by words cannot choose them. "ScriptMTBold" shows that the MT tag is
    // dropped from the middle of a name too.
    const std::vector<std::string> expected = {
        "Arial Narrow @ /f/arialn.ttf",
        "Arial @ /f/arial.ttf",
        "Arial Bold @ /f/arialbd.ttf",
        "Times New Roman @ /f/times.ttf",
        "Times New Roman Bold @ /f/timesbd.ttf",
        "Courier New @ /f/cour.ttf",
        "Wingdings Regular @ /f/wingding.ttf", // not named exactly "Wingdings": stays
        "Garamond Premr Pro It @ /f/garamond-it.otf",
        "Garamond @ /f/garamond.ttf",
        "Old Standard TT Regular @ /f/oldstandard.ttf",
        "MS UI Gothic @ /f/msgothic.ttc",
        "Script Bold @ /f/script.ttf",
        "Freestyle Script @ /f/freestyle.ttf",
    };
    EXPECT_EQ(names, expected);

    // The number of slots is fixed, whatever is installed. A slot that nothing fills is a null
    // pointer and not a missing entry, hence the check on the pointer in the loop below.
    ASSERT_EQ(list.CommonFonts().size(), 21u);
    std::vector<std::string> slots;
    for (const FontRecord::Ptr& slot : list.CommonFonts())
        slots.push_back(slot ? U8(slot->name) + " @ " + U8(slot->path) : "");
    // The position in this list is the slot's number: Times New Roman takes 0 to 3, Arial 4 to 7,
    // Arial Narrow 8 to 11, Arial Unicode MS 12, Courier New 13 to 16, Symbol 17 and the Wingdings
    // family 18 to 20. Within a family of four the order is regular, bold, italic, bold italic.
    // Slots 2, 3, 9 to 11, 15, 16 and 20 have neither a face nor an alias.
    const std::vector<std::string> expectedSlots = {
        "Times New Roman @ /f/times.ttf",
        "Times New Roman Bold @ /f/timesbd.ttf",
        "",
        "",
        "Arial @ /f/arial.ttf",
        "Arial Bold @ /f/arialbd.ttf",
        "Arial Italic @ /f/liberation-italic.ttf",
        "Arial Bold Italic @ /f/liberation-bolditalic.ttf",
        "Arial Narrow @ /f/arialn.ttf",
        "",
        "",
        "",
        "Arial Unicode MS @ /f/arialuni.ttf",
        "Courier New @ /f/cour.ttf",
        "Own Name @ /f/courbd-standin.ttf",
        "",
        "",
        "Symbol @ /f/symbol.ttf",
        "Wingdings Regular @ /f/wingding.ttf",
        "Wingdings 2 @ /f/wingding2.ttf",
        "",
    };
    EXPECT_EQ(slots, expectedSlots);
    // A stand-in enters under the family's name, as its second name too.
    EXPECT_TRUE(list.CommonFonts()[ArialItalic]->savedName == L"Arial Italic");

    // A second build over the same list adds no duplicates.
    list.Build(FixtureFonts(), FixtureAliases());
    EXPECT_EQ(list.Records().size(), expected.size());

    // One record goes over the three calls. "Garamond Premr Pro It" stays, so the name is compared
    // whole and not by its beginning, and a name that is not in the list is passed over without an
    // error.
    list.EliminateFromMatching(L"Garamond");
    list.EliminateFromMatching(L"garamond");
    list.EliminateFromMatching(L"No Such Font");
    EXPECT_EQ(list.Records().size(), expected.size() - 1);
}

// Two kinds of failure are told apart: a slot number outside the list, and a valid slot for which
// neither it nor its substitutes hold a face. Both errors carry the slot asked for as their second
// code.
TEST(VUDFontList, SlotsFallBackInTheirOrder)
{
    FontList unbuilt;
    std::wstring face, second, path;
    // Before Build there are no slots at all, so even slot 0 is out of range.
    EXPECT_VUD_ERROR_SEC(unbuilt.GetCommonFontData(0, face, second, path), VUD::ERR_WRONG_PARAM, 0);
    EXPECT_FALSE(Ask(unbuilt, "No Such Font", false).found);
    // A standard name goes straight to its slot and raises the slot's error, while an unknown
    // name, as in the line above, is scored against no records and simply not found. Code that
    // asks by name therefore has to expect both outcomes from a list that is not built.
    EXPECT_VUD_ERROR(Ask(unbuilt, "Times-Roman", false), VUD::ERR_WRONG_PARAM);

    FontList empty;
    // Building from nothing creates the 21 slots, each of them null. Slot 20 is now a valid
    // number, so the failure changes from a wrong parameter to a list that is not initialised.
    empty.Build({}, CommonFontAliases());
    EXPECT_EQ(empty.CommonFonts().size(), 21u);
    EXPECT_VUD_ERROR_SEC(empty.GetCommonFontData(Wingdings3, face, second, path), VUD::ERR_NOT_INITIALIZED, Wingdings3);
    EXPECT_VUD_ERROR(Ask(empty, "Courier", false), VUD::ERR_NOT_INITIALIZED);

    FontList list;
    list.Build(FixtureFonts(), FixtureAliases());
    // The last slot is 20, so 21 is the first number past the end.
    EXPECT_VUD_ERROR_SEC(list.GetCommonFontData(21, face, second, path), VUD::ERR_WRONG_PARAM, 21);
    // Weight and slant count for more than the family or the width. Slot 2, Times New Roman
    // Italic, goes to slot 6, Arial Italic, although the upright Times New Roman in slot 0 is
    // filled. Slot 9, Arial Narrow Bold, goes to slot 5, Arial Bold, although Arial Narrow is
    // there in slot 8.
    const std::pair<int, const char*> cases[] = {
        {TimesNewRomanItalic, "Arial Italic"},          // 6 before 10 and 0
        {TimesNewRomanBoldItalic, "Arial Bold Italic"}, // 7
        {ArialNarrowBold, "Arial Bold"},                // 5
        {ArialNarrowBoldItalic, "Arial Bold Italic"},   // 7
        {CourierNewItalic, "Courier New"},              // 13
        {Wingdings3, "Times New Roman"},                // every slot from 0
    };
    for (const auto& c : cases) {
        list.GetCommonFontData(c.first, face, second, path);
        EXPECT_EQ(U8(face), c.second) << c.first;
    }
}

TEST(VUDFontList, MatchingByName)
{
    FontList list;
    list.Build(FixtureFonts(), FixtureAliases());
    struct Case {
        const char* name;
        // Asks for an answer under the requested name where no face is chosen by name. It does not
        // force that name on the answer: "Helvetica" and "Frutiger" still come back as Arial with
        // it set.
        bool keepName;
        Answer answer;
    };
    // A name is first looked up among the standard names, which lead to a slot and its
    // substitutes: "Times-Italic" wants slot 2, which is empty, and gets slot 6. Other names are
    // scored by their words. Names of symbol fonts are answered with the Unicode slot when the
    // name is not kept, even though slot 17 holds a Symbol face here. A family known by name but
    // not installed, such as Frutiger, takes the Arial slot of its weight and slant.
    const Case cases[] = {
        {"Times-Roman", false, {true, "Times New Roman", "Times New Roman", "/f/times.ttf"}},
        {"Times-Italic", false, {true, "Arial Italic", "Arial Italic", "/f/liberation-italic.ttf"}},
        // Not an exact standard name: scored.
        {"Times-Roman,Bold", false, {true, "Times New Roman Bold", "Times New Roman Bold", "/f/timesbd.ttf"}},
        {"Helvetica", true, {true, "Arial", "Arial", "/f/arial.ttf"}},
        {"Helvetica-BlackOblique",
         false,
         {true, "Arial Bold Italic", "Arial Bold Italic", "/f/liberation-bolditalic.ttf"}},
        {"Helvetica-Condensed-Black", false, {true, "Arial Narrow", "Arial Narrow", "/f/arialn.ttf"}},
        {"Helvetica-Condensed-Bold", false, {true, "Arial Bold", "Arial Bold", "/f/arialbd.ttf"}},
        {"HelveticaExtra", false, {true, "Arial", "Arial", "/f/arial.ttf"}},
        {"Courier-Bold", false, {true, "Own Name", "Own Name", "/f/courbd-standin.ttf"}},
        // Not an exact standard name: the words decide.
        {"Courier-BoldItalic", false, {true, "Courier New", "Courier New", "/f/cour.ttf"}},
        {"Symbol", false, {true, "Arial Unicode MS", "Arial Unicode MS", "/f/arialuni.ttf"}},
        {"ABCDEF+Symbol", false, {true, "Arial Unicode MS", "Arial Unicode MS", "/f/arialuni.ttf"}},
        {"ZapfDingbats", false, {true, "Arial Unicode MS", "Arial Unicode MS", "/f/arialuni.ttf"}},
        {"Wingdings-Regular", false, {true, "Arial Unicode MS", "Arial Unicode MS", "/f/arialuni.ttf"}},
        {"Webdings", false, {true, "Arial Unicode MS", "Arial Unicode MS", "/f/arialuni.ttf"}},
        // With the name kept, "Symbol" is scored, where no face is named so:
        // the name stays, with the file of the substitute.
        {"Symbol", true, {true, "Symbol", "Symbol", "/f/arialuni.ttf"}},
        // Of faces with as many words found, the one with fewer words missing
        // wins, though listed later (Arial Narrow comes before Arial).
        {"ABCDEF+ArialMT", false, {true, "Arial", "Arial", "/f/arial.ttf"}},
        {"Arial,Narrow", false, {true, "Arial Narrow", "Arial Narrow", "/f/arialn.ttf"}},
        // One word more found beats fewer missing ("It" is in "Italic").
        {"ABCDEF+Garamond-BoldItalic",
         false,
         {true, "Garamond Premr Pro It", "Garamond Premr Pro It", "/f/garamond-it.otf"}},
        {"Garamond", false, {true, "Garamond", "Garamond", "/f/garamond.ttf"}},
        // "Gothic" faces are scored but never chosen.
        {"MS-UIGothic", false, {false, "(face)", "(second)", "(path)"}},
        // A single "Old" among many missed words is no match.
        {"OldFace", false, {false, "(face)", "(second)", "(path)"}},
        {"OldFace", true, {true, "OldFace", "OldFace", "(path)"}},
        {"Frutiger-Bold", false, {true, "Arial Bold", "Arial Bold", "/f/arialbd.ttf"}},
        {"Sabon-Italic", false, {true, "Arial Italic", "Arial Italic", "/f/liberation-italic.ttf"}},
        {"Zzz", false, {false, "(face)", "(second)", "(path)"}},
        // "Extra" is blanked out where no "MT" follows.
        {"ArialExtraBlack", true, {true, "Arial", "Arial", "/f/arial.ttf"}},
        {"Frutiger", true, {true, "Arial", "Arial", "/f/arial.ttf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.keepName ? " (kept)" : ""));
        const Answer answer = Ask(list, c.name, c.keepName);
        EXPECT_EQ(answer.found, c.answer.found);
        EXPECT_EQ(answer.face, c.answer.face);
        EXPECT_EQ(answer.second, c.answer.second);
        EXPECT_EQ(answer.path, c.answer.path);
    }
}

TEST(VUDFontList, NamesThatDoNotTellFamiliesApart)
{
    // URW's faces as Debian installs them, beside the standard ones.
    FontList list;
    // Three Nimbus faces of different families share their first word, which makes that word
    // useless for choosing between them. The Times, Arial and Courier faces fill the slots that
    // the older names are sent to.
    list.Build({{"NimbusMonoPS-Bold", "/f/nimbusmono-bold.pfb"},
                {"NimbusRoman-Regular", "/f/nimbusroman.pfb"},
                {"NimbusSans-Regular", "/f/nimbussans.pfb"},
                {"TimesNewRomanPSMT", "/f/times.ttf"},
                {"TimesNewRomanPS-BoldMT", "/f/timesbd.ttf"},
                {"ArialMT", "/f/arial.ttf"},
                {"Arial-BoldMT", "/f/arialbd.ttf"},
                {"CourierNewPSMT", "/f/cour.ttf"}},
               CommonFontAliases());
    struct Case {
        const char* name;
        Answer answer;
    };
    // The older names go past the installed Nimbus faces: "NimbusSanL-Bold" gives slot 5, Arial
    // Bold, and "NimbusMonL-Regu" gives Courier New though a Nimbus Mono face is listed. "Medi"
    // counts as bold and "Regu" as regular. The refused name has to leave the outputs untouched,
    // so that a caller can go on to choose by the font's flags.
    const Case cases[] = {
        // The older URW names that TeX documents embed take the standard
        // slots by their weight and slant words.
        {"OLMHVN+NimbusRomNo9L-Regu", {true, "Times New Roman", "Times New Roman", "/f/times.ttf"}},
        {"SEBOZB+NimbusRomNo9L-Medi", {true, "Times New Roman Bold", "Times New Roman Bold", "/f/timesbd.ttf"}},
        {"XMKENB+NimbusSanL-Bold", {true, "Arial Bold", "Arial Bold", "/f/arialbd.ttf"}},
        {"JNNPWA+NimbusMonL-Regu", {true, "Courier New", "Courier New", "/f/cour.ttf"}},
        // Only the first word found, and the faces scoring so differ in the
        // words missed: no face is chosen by the name.
        {"ABCDEF+NimbusFancy-Book", {false, "(face)", "(second)", "(path)"}},
        // The name tells the face: chosen as before.
        {"NimbusRoman-Regular", {true, "Nimbus Roman Regular", "Nimbus Roman Regular", "/f/nimbusroman.pfb"}},
        {"NimbusMonoPS-Bold", {true, "Nimbus Mono Bold", "Nimbus Mono Bold", "/f/nimbusmono-bold.pfb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Ask(list, c.name, false);
        EXPECT_EQ(answer.found, c.answer.found);
        EXPECT_EQ(answer.face, c.answer.face);
        EXPECT_EQ(answer.second, c.answer.second);
        EXPECT_EQ(answer.path, c.answer.path);
    }
}

// Here the choice rests on the flags of the font and not on its family name. This is the way taken
// when a lookup by name finds nothing, and it always has to end in a face or an error, as there is
// no result to say "not found".
TEST(VUDFontList, MatchingByFont)
{
    FontList list;
    list.Build(FixtureFonts(), FixtureAliases());
    struct Case {
        const char* what;
        const char* name;
        bool fixed, serif, script, italic, unicodeFace;
        const char* face;
    };
    // The flags are asked in the order Unicode face, fixed pitch, script, serif; a font with none
    // of them takes Arial. The first row sets fixed, serif and script together and gets Courier
    // New. Bold has no flag and is read from the name, with or without a separator. It adds 1 to
    // the family's first slot and italic adds 2, so a plain font "X,Bold" with the italic flag
    // gets 4 + 1 + 2 = 7, Arial Bold Italic.
    const Case cases[] = {
        {"fixed", "X", true, true, true, false, false, "Courier New"},
        {"fixed bold", "X-Bold", true, false, false, false, false, "Own Name"},
        {"fixed italic", "X", true, false, false, true, false, "Courier New"}, // 15 empty: 13
        {"script", "X", false, true, true, false, false, "Freestyle Script"},
        {"serif", "X", false, true, false, false, false, "Times New Roman"},
        {"serif bold", "XBold", false, true, false, false, false, "Times New Roman Bold"},
        {"plain", "X", false, false, false, false, false, "Arial"},
        {"plain bold italic", "X,Bold", false, false, false, true, false, "Arial Bold Italic"},
        {"Unicode face", "X", true, false, false, false, true, "Arial Unicode MS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VUD::Font font;
        font.name = W(c.name);
        font.isFixedPitch = c.fixed;
        font.isSerif = c.serif;
        font.isScript = c.script;
        font.isItalic = c.italic;
        std::wstring face, second, path;
        list.GetBestMatch(&font, c.unicodeFace, face, second, path);
        EXPECT_EQ(U8(face), c.face);
    }
    std::wstring face, second, path;
    EXPECT_VUD_ERROR(list.GetBestMatch(nullptr, false, face, second, path), VUD::ERR_WRONG_PARAM);

    // Without script faces, a script font takes the italic serif slots.
    FontList plain;
    // Without aliases these two faces fill slots 2 and 4 and nothing else. The script font gets
    // slot 2 although its italic flag is not set by this test, and the request for a Unicode face
    // falls through because slot 12 is empty.
    plain.Build({{"TimesNewRomanPS-ItalicMT", "/f/timesi.ttf"}, {"ArialMT", "/f/arial.ttf"}}, CommonFontAliases());
    VUD::Font script;
    script.isScript = true;
    plain.GetBestMatch(&script, true, face, second, path); // no Unicode slot: the flags decide
    EXPECT_TRUE(face == L"Times New Roman Italic");
}

namespace {

// What a source does for a font it loads: by name, and when that finds
// nothing, by the flags the name suggests. The chosen file's path.
std::string MatchLikeSource(const std::string& name)
{
    std::wstring face, second, path;
    // The order of the two lookups matters: the name can tell the exact face, while the flags can
    // tell no more than a family slot. They are tried after the name has failed.
    if (VUD::FontEnum_GetBestMatch(W(name), false, face, second, path))
        return U8(path);
    VUD::Font font;
    font.name = W(name);
    // A plain search in the whole name, with case respected. "ABCDEF+FreeSerif-Italic" sets the
    // serif and italic flags and would get Times New Roman Italic. Bold needs no flag here, since
    // the match reads it from the font's name.
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    font.isItalic = has("Italic") || has("Oblique");
    font.isFixedPitch = has("Courier") || has("Mono");
    font.isSerif = has("Times") || has("Roman") || has("Serif") || has("Garamond");
    VUD::FontEnum_GetBestMatch(&font, false, face, second, path);
    return U8(path);
}

// The PostScript names a common slot's file may have: the family's own face
// or its stand-in of the PDF library's alias table.
struct SlotFaces {
    // The slot, and the names accepted for its file. One of them is enough, because which of the
    // files is there depends on the machine.
    CommonFontType type;
    std::vector<std::string> psNames;
};

// The names are those stored in the font files, not the names the records carry. The three
// Wingdings slots have no row, so the test below makes no demand on them and a machine without
// such fonts passes.
const SlotFaces kSlotFaces[] = {
    {TimesNewRoman, {"TimesNewRomanPSMT", "LiberationSerif"}},
    {TimesNewRomanBold, {"TimesNewRomanPS-BoldMT", "LiberationSerif-Bold"}},
    {TimesNewRomanItalic, {"TimesNewRomanPS-ItalicMT", "LiberationSerif-Italic"}},
    {TimesNewRomanBoldItalic, {"TimesNewRomanPS-BoldItalicMT", "LiberationSerif-BoldItalic"}},
    {Arial, {"ArialMT", "LiberationSans"}},
    {ArialBold, {"Arial-BoldMT", "LiberationSans-Bold"}},
    {ArialItalic, {"Arial-ItalicMT", "LiberationSans-Italic"}},
    {ArialBoldItalic, {"Arial-BoldItalicMT", "LiberationSans-BoldItalic"}},
    {ArialNarrow, {"ArialNarrow", "NimbusSansNarrow-Regular", "LiberationSansNarrow"}},
    {ArialNarrowBold, {"ArialNarrow-Bold", "NimbusSansNarrow-Bold", "LiberationSansNarrow-Bold"}},
    {ArialNarrowItalic, {"ArialNarrow-Italic", "NimbusSansNarrow-Oblique", "LiberationSansNarrow-Italic"}},
    {ArialNarrowBoldItalic,
     {"ArialNarrow-BoldItalic", "NimbusSansNarrow-BoldOblique", "LiberationSansNarrow-BoldItalic"}},
    {ArialUnicodeMS, {"ArialUnicodeMS", "DejaVuSans"}},
    {CourierNew, {"CourierNewPSMT", "LiberationMono"}},
    {CourierNewBold, {"CourierNewPS-BoldMT", "LiberationMono-Bold"}},
    {CourierNewItalic, {"CourierNewPS-ItalicMT", "LiberationMono-Italic"}},
    {CourierNewBoldItalic, {"CourierNewPS-BoldItalicMT", "LiberationMono-BoldItalic"}},
    {Symbol, {"Symbol", "SymbolMT", "StandardSymbolsPS"}},
};

} // namespace

TEST(VUDFontEnum, ListAndSlotsOfThisMachine)
{
    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    FontList& list = ProcessFontList();
    // The list belongs to the whole process, so the lock is held while the records and slots are
    // walked by reference. It is declared after the engine and therefore released before the
    // engine goes away.
    std::lock_guard<std::mutex> lock(list.Lock());
    EXPECT_FALSE(list.Records().empty());
    std::set<std::wstring> psNames;
    for (const FontRecord::Ptr& record : list.Records()) {
        EXPECT_TRUE(VUDTest::FileExists(U8(record->path))) << U8(record->path);
        EXPECT_FALSE(record->elements.empty()) << U8(record->path);
        // The insertion reports false for a name already in the set, so this checks on real fonts
        // that Build lists each PostScript name once.
        EXPECT_TRUE(psNames.insert(record->postScriptName).second) << U8(record->postScriptName);
        // These names fill slots and are taken out of the list. The comparison is with the exact
        // name, so a face listed as "Wingdings Regular" is allowed here, as in the made-up list
        // above.
        for (const wchar_t* family : {L"Symbol", L"Wingdings", L"Wingdings 2", L"Wingdings 3", L"Arial Unicode MS"})
            EXPECT_NE(record->name, family);
    }
    ASSERT_EQ(list.CommonFonts().size(), 21u);
    for (const SlotFaces& slot : kSlotFaces) {
        SCOPED_TRACE(U8(GetCommonFontFamily(slot.type)));
        // The type serves as the index, which is why the number of slots is asserted first. The
        // record itself is asserted before its path is read, since an empty slot is a null
        // pointer.
        const FontRecord::Ptr& record = list.CommonFonts()[slot.type];
        ASSERT_TRUE(record);
        ASSERT_TRUE(VUDTest::FileExists(U8(record->path))) << U8(record->path);
        const std::string psName = VUDTest::PostScriptNameOf(U8(record->path));
        EXPECT_NE(std::find(slot.psNames.begin(), slot.psNames.end(), psName), slot.psNames.end()) << psName;
        // A stand-in is named after the family, apart from the Unicode face.
        if (slot.type != ArialUnicodeMS) {
            EXPECT_TRUE(record->name == GetCommonFontFamily(slot.type)) << U8(record->name);
        }
    }
}

// Stricter than the test on the made-up list: here each Times, Arial and Courier slot is expected
// to be filled, so a standard name has to get its own style and not a substitute.
// "Helvetica-Narrow-BoldOblique" gives the ordinary Arial Bold Italic, while
// "Helvetica-Condensed-Oblique" keeps its width and gives Arial Narrow Italic.
TEST(VUDFontEnum, StandardAndDocumentNamesFindInstalledFiles)
{
    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    struct Case {
        const char* name;
        const char* face; // "" when any face will do
    };
    const Case cases[] = {
        {"Times-Roman", "Times New Roman"},
        {"Times-Bold", "Times New Roman Bold"},
        {"Times-Italic", "Times New Roman Italic"},
        {"Times-BoldItalic", "Times New Roman Bold Italic"},
        {"Helvetica", "Arial"},
        {"Helvetica-Bold", "Arial Bold"},
        {"Helvetica-Oblique", "Arial Italic"},
        {"Helvetica-BoldOblique", "Arial Bold Italic"},
        {"Helvetica-Narrow-BoldOblique", "Arial Bold Italic"},
        {"Helvetica-Condensed-Oblique", "Arial Narrow Italic"},
        {"Courier", "Courier New"},
        {"Courier-Bold", "Courier New Bold"},
        {"Courier-Oblique", "Courier New Italic"},
        {"Courier-BoldOblique", "Courier New Bold Italic"},
        {"Symbol", ""},
        {"ZapfDingbats", ""},
        // One word more found beats fewer missing ("It" is in "Italic").
        {"ABCDEF+Garamond-BoldItalic", ""},
        {"ArialNarrow,Bold", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path comes back through the flags if the name finds nothing, so this also holds for
        // rows whose face depends on the fonts installed.
        EXPECT_TRUE(VUDTest::FileExists(MatchLikeSource(c.name)));
        std::wstring face, second, path;
        if (*c.face) {
            ASSERT_TRUE(VUD::FontEnum_GetBestMatch(W(c.name), false, face, second, path));
            EXPECT_EQ(U8(face), c.face);
            EXPECT_EQ(U8(second), c.face);
        }
        // With the name kept, every name is answered.
        face.clear();
        // The face was emptied just before, because the answer of the lookup above would otherwise
        // satisfy the next check even if this call wrote nothing.
        EXPECT_TRUE(VUD::FontEnum_GetBestMatch(W(c.name), true, face, second, path));
        EXPECT_FALSE(face.empty());
    }
}

TEST(VUDFontEnum, FlagsGiveTheFamilySlots)
{
    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    struct Case {
        bool fixed, serif, script, italic;
        const char* name;
        const char* face;
    };
    // The same sums as on the made-up list, now without gaps: a fixed font "F-Bold" with the
    // italic flag gets 13 + 1 + 2 = 16, Courier New Bold Italic, and its serif flag does not
    // count.
    const Case cases[] = {
        {true, false, false, false, "F", "Courier New"},
        {true, true, false, true, "F-Bold", "Courier New Bold Italic"},
        {false, true, false, false, "F", "Times New Roman"},
        {false, true, false, true, "F", "Times New Roman Italic"},
        {false, true, false, false, "F-Bold", "Times New Roman Bold"},
        {false, false, false, false, "F", "Arial"},
        {false, false, false, true, "F,Bold", "Arial Bold Italic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        VUD::Font font;
        font.name = W(c.name);
        font.isFixedPitch = c.fixed;
        font.isSerif = c.serif;
        font.isScript = c.script;
        font.isItalic = c.italic;
        std::wstring face, second, path;
        VUD::FontEnum_GetBestMatch(&font, false, face, second, path);
        EXPECT_EQ(U8(face), c.face);
        EXPECT_TRUE(VUDTest::FileExists(U8(path)));
    }
    // A script font: an installed script face, else the italic serif slots.
    VUD::Font script;
    script.isScript = true;
    script.name = L"Script-Bold";
    std::wstring face, second, path;
    VUD::FontEnum_GetBestMatch(&script, false, face, second, path);
    // Both outcomes are right, depending on the machine. Where no script face is installed, the
    // script font takes the italic serif slots, and "Bold" in its name moves it from slot 2 to
    // slot 3.
    EXPECT_TRUE(U8(face).find("Script") != std::string::npos || face == L"Times New Roman Bold Italic") << U8(face);
    // The Unicode face is the Arial Unicode MS slot's.
    VUD::FontEnum_GetBestMatch(&script, true, face, second, path);
    EXPECT_EQ(VUDTest::PostScriptNameOf(U8(path)).find("Symbol"), std::string::npos);
    EXPECT_TRUE(VUDTest::FileExists(U8(path)));
}

// Every font name pdffonts lists in PDFs that Ghostscript, cairo and
// LibreOffice make finds an installed file; a subset of an installed face
// finds that face.
TEST(VUDFontEnum, FontNamesOfMadePDFs)
{
    for (const char* program : {"gs", "pdffonts", "pdftocairo"})
        if (!TestTools::HaveProgram(program))
            GTEST_SKIP() << program << " is not installed";
    TestSupport::ScratchDir scratch;
    TestSupport::WriteFile(scratch / "fonts.ps", VUDTest::FixturePostScript());
    // Each step reads the file the one before has written: the PostScript makes gs.pdf, and gs.pdf
    // makes cairo.pdf. They are asserted because a failed step would leave later ones without
    // input.
    ASSERT_EQ(TestTools::PdfFromPostScript(scratch / "fonts.ps", scratch / "gs.pdf").status, 0);
    ASSERT_EQ(TestTools::Run({"pdftocairo", "-pdf", scratch / "gs.pdf", scratch / "cairo.pdf"}).status, 0);
    std::vector<std::string> pdfs = {scratch / "gs.pdf", scratch / "cairo.pdf"};
    const bool office = TestTools::HaveProgram("soffice");
    if (office) {
        // A false result ends the test at this point, before the engine is started and before the
        // two PDFs already made are checked.
        if (!VUDTest::ExportWithLibreOffice(scratch, VUDTest::FixtureFlatODT(), scratch / "office.pdf"))
            return;
        pdfs.push_back(scratch / "office.pdf");
    }

    VUDTest::StartedEngine engine;
    ASSERT_TRUE(engine.Started());
    std::size_t names = 0;
    for (const std::string& pdf : pdfs) {
        const std::vector<std::string> listed = VUDTest::PdfFontNames(pdf);
        // Without a lower bound an empty list of names would run the loop below zero times and
        // pass.
        EXPECT_GE(listed.size(), 4u) << pdf;
        for (const std::string& name : listed) {
            SCOPED_TRACE(pdf + ": " + name);
            ++names;
            const std::string path = MatchLikeSource(name);
            EXPECT_TRUE(VUDTest::FileExists(path)) << path;
            // A plus sign marks a subset: for "ABCDEF+DejaVuSans" the part after it, "DejaVuSans",
            // is the face the program embedded. Names without one are checked no further than that
            // a file is found.
            const std::size_t plus = name.find('+');
            if (plus != std::string::npos) {
                // The subset's own face is installed: it is the one found.
                const std::string base = name.substr(plus + 1);
                const std::string psName = VUDTest::PostScriptNameOf(path);
                // The name in the file has to begin with the subset's name, not equal it:
                // "DejaVuSans-Bold" would be accepted for "DejaVuSans". A file name shorter than
                // the subset's fails, as the comparison then meets its end first.
                EXPECT_EQ(psName.compare(0, base.size(), base), 0) << psName;
            }
        }
    }
    EXPECT_GE(names, 20u);
    // The skip comes last so that the Ghostscript and cairo PDFs are checked anyway. A failure
    // recorded above still counts as a failure of the test.
    if (!office)
        GTEST_SKIP() << "soffice is not installed: the LibreOffice export was not checked";
}
