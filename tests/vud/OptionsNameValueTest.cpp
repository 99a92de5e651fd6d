/*
 * Checks the exchange of settings as pairs of names and values, in which Save fills four parallel
 * lists and Load takes pairs back, singly or as lists. An Export object runs one Save and lets a
 * test look results up by name. Random records go out and back under several user locales, fixed
 * expectations pin the order, text and flags of exports, and the import tests pin which texts are
 * accepted, which error code the others give and what a failed import leaves behind.
 */
#include "converter/Options.h"

#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Corvanta;
using VUD::Options;
using VUD::PageRangeProps;

using OptionsTest::ErrorOf;

namespace {

// Registers the engine locale during static initialisation. The unnamed namespace gives this
// constant internal linkage, so a constant of the same name in another test source does not clash
// with it.
const bool kRegistered = (OptionsTest::RegisterEngineLocale(), true);

// The four lists belong together by position: entry i of each describes the same setting.
struct Export {
    std::vector<std::wstring> names, values;
    std::vector<bool> enabled, isDefault;

    // With all set, unchanged settings are listed too; without it, only the changed ones, where a
    // changed page range group counts as a whole.
    explicit Export(const Options& o, bool all) { o.Save(names, values, enabled, isDefault, all); }

    // Returns names.size() for an absent name, so a caller that indexes a list with the result
    // must know that the name was exported.
    std::size_t Index(const std::wstring& name) const
    {
        return std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
    }
    std::wstring Value(const std::wstring& name) const
    {
        const std::size_t i = Index(name);
        // A visible placeholder makes a missing name show up as a plain mismatch instead of a read
        // past the end.
        return i < values.size() ? values[i] : L"<missing>";
    }
};

} // namespace

// The parameter is the name of the user locale that is active while a test body runs.
class OptionsNameValueRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(OptionsNameValueRoundTrip, RandomRecordsComeBackEqual)
{
    OptionsTest::ScopedUserLocale scoped(GetParam());
    if (!scoped.Active())
        GTEST_SKIP() << GetParam() << " cannot be had";
    // Fixed seeds make a failure repeatable; the seed is printed so that the one record can be
    // built again.
    for (unsigned seed = 100; seed < 140; ++seed) {
        const Options original = OptionsTest::RandomRecord(seed).Make(true);
        // The short export relies on the fresh record below supplying the defaults for settings it
        // leaves out. The full export tests the text of every setting, defaults included.
        for (bool all : {false, true}) {
            const Export e(original, all);
            Options back;
            ASSERT_NO_THROW(back.Load(e.names, e.values)) << seed;
            EXPECT_TRUE(back == original)
                << "seed " << seed << ", all " << all << ": " << OptionsTest::FirstDifference(back, original);
        }
    }
}

TEST_P(OptionsNameValueRoundTrip, TextsNeverUseTheUserLocale)
{
    OptionsTest::ScopedUserLocale scoped(GetParam());
    if (!scoped.Active())
        GTEST_SKIP() << GetParam() << " cannot be had";
    Options o;
    // Numbers chosen to betray a locale by a grouping mark or a decimal comma. Doubles are written
    // with six significant digits, so 1234567 becomes 1.23457e+06 and does not come back exactly.
    // The random round trip can only hold for numbers that survive this.
    o.SetTransitionX(1234567);
    o.SetTransitionY(0.00001);
    o.SetHeaderLineSpacing(-2.5);
    // Lies above 2147483647, so it would come out negative if it were written as a signed 32-bit
    // number.
    o.SetNumOfRowsBetweenPagesExcel(4000000000u);
    const Export e(o, false);
    EXPECT_EQ(e.Value(L"TransitionX"), L"1.23457e+06");
    EXPECT_EQ(e.Value(L"TransitionY"), L"1e-05");
    EXPECT_EQ(e.Value(L"HeaderLineSpacing"), L"-2.5");
    EXPECT_EQ(e.Value(L"NumOfRowsBetweenPagesExcel"), L"4000000000");
    Options back;
    back.Load(L"HeaderLineSpacing", L"-2.5");
    EXPECT_EQ(back.GetHeaderLineSpacing(), -2.5);
    // The decimal comma is refused even when the active user locale writes numbers that way.
    EXPECT_EQ(ErrorOf([&] { back.Load(L"HeaderLineSpacing", L"-2,5"); }).Code(), VUD::ERR_WRONG_PARAM);
}

// Runs both tests once per locale, so a skip affects only that one locale.
INSTANTIATE_TEST_SUITE_P(Locales, OptionsNameValueRoundTrip, ::testing::ValuesIn(OptionsTest::kLocales));

TEST(OptionsNameValue, FullExportOfDefaults)
{
    EXPECT_TRUE(Export(Options(), false).names.empty());

    // The order is part of what is pinned: 14 plain settings at 0 to 13, nine document page range
    // fields at 14 to 22, nine page fields at 23 to 31, then 123 plain ones up to 154. Adding a
    // setting means moving these numbers.
    Export e(Options(), true);
    ASSERT_EQ(e.names.size(), 155u);
    ASSERT_EQ(e.values.size(), 155u);
    ASSERT_EQ(e.enabled.size(), 155u);
    ASSERT_EQ(e.isDefault.size(), 155u);
    EXPECT_EQ(e.names[0], L"NumFormatExcelBrackets");
    EXPECT_EQ(e.names[13], L"SplitBkgrImage");
    EXPECT_EQ(e.names[14], L"DefPageRangePropForDocument.UseHeader");
    EXPECT_EQ(e.names[23], L"DefPageRangePropForPage.UseHeader");
    EXPECT_EQ(e.names[31], L"DefPageRangePropForPage.NumOfSpacesToCutTokens");
    EXPECT_EQ(e.names[32], L"RotatedCharsToBkgrnd");
    EXPECT_EQ(e.names[154], L"SeparateEqualSigns");

    std::vector<std::wstring> notEnabled;
    for (std::size_t i = 0; i < e.names.size(); ++i) {
        // A dot marks a page range field. These are flagged as not default even in an untouched
        // record, yet the short export of defaults above is empty, so this flag alone does not
        // decide what is exported.
        const bool props = e.names[i].find(L'.') != std::wstring::npos;
        EXPECT_EQ(e.isDefault[i], !props) << i;
        if (!e.enabled[i])
            notEnabled.push_back(e.names[i]);
    }
    // Lists the settings reported as not enabled in a default record, in export order. The flag
    // depends on other settings: the next test shows LeftMargin becoming enabled once the margin
    // mode is custom.
    EXPECT_EQ(notEnabled, (std::vector<std::wstring>{L"LeftMargin", L"RightMargin", L"TopMargin", L"BottomMargin",
                                                     L"ImagesToBkgrnd", L"LinesToRTF", L"AutoHeader", L"AutoFooter",
                                                     L"HeaderSize", L"FooterSize", L"MaxHeadFootFontSize"}));

    struct Expect {
        const wchar_t* name;
        const wchar_t* value;
    };
    // Doubles appear in short form and modes as plain numbers. UnicodeExpandLigatures is held as a
    // number but exported as a flag word.
    for (const Expect& x :
         {Expect{L"NumFormatExcelBrackets", L"true"}, Expect{L"RotTokensToExcel", L"false"},
          Expect{L"DefaultConversionFactorDX", L"125"}, Expect{L"ColParMinWidth", L"97.2"},
          Expect{L"VectGrAccuracy", L"0.01"}, Expect{L"FontRoundUpValueRTF", L"0.15"}, Expect{L"LeftMargin", L"0"},
          Expect{L"ScalingForFontExpandUpLimit", L"150"}, Expect{L"ImageQuality", L"90"}, Expect{L"OCRMode", L"1"},
          Expect{L"UnicodeExpandLigatures", L"true"}, Expect{L"DX1Basic", L"3.5"}}) {
        EXPECT_EQ(e.Value(x.name), x.value) << x.name;
    }
    // Half-open slices of nine values each, matching the index ranges checked above. The two
    // groups differ only in their first four flags.
    std::vector<std::wstring> doc(e.values.begin() + 14, e.values.begin() + 23);
    std::vector<std::wstring> page(e.values.begin() + 23, e.values.begin() + 32);
    EXPECT_EQ(doc, (std::vector<std::wstring>{L"true", L"true", L"true", L"true", L"12", L"12", L"0", L"0", L"1"}));
    EXPECT_EQ(page,
              (std::vector<std::wstring>{L"false", L"false", L"false", L"false", L"12", L"12", L"0", L"0", L"1"}));

    // The lists are emptied first, and a second export is identical.
    Export again(Options(), true);
    // Reuses lists that already hold 155 entries; if Save appended to them, they would hold 310.
    Options().Save(again.names, again.values, again.enabled, again.isDefault, true);
    EXPECT_EQ(again.names, e.names);
    EXPECT_EQ(again.values, e.values);
    EXPECT_EQ(again.enabled, e.enabled);
    EXPECT_EQ(again.isDefault, e.isDefault);
}

TEST(OptionsNameValue, ExportOfChangedSettings)
{
    Options o;
    // A changed setting is exported even while it is not enabled, so its value is not lost when
    // the mode is switched later.
    o.SetLeftMargin(10);
    Export one(o, false);
    ASSERT_EQ(one.names, std::vector<std::wstring>{L"LeftMargin"});
    EXPECT_EQ(one.values[0], L"10");
    EXPECT_FALSE(one.enabled[0]);
    EXPECT_FALSE(one.isDefault[0]);

    // The margin itself stays at 10; only the mode changes, and that turns the enabled flag of
    // LeftMargin to true. Custom is written as 3.
    o.SetPageMargins(Options::PageMarginsCustom);
    Export two(o, false);
    EXPECT_EQ(two.names, (std::vector<std::wstring>{L"LeftMargin", L"PageMargins"}));
    EXPECT_TRUE(two.enabled[0]);
    EXPECT_EQ(two.values[1], L"3");

    Options p;
    PageRangeProps props = p.GetDefPageRangePropForPage();
    // One changed field brings out all nine fields of its group, and all are flagged as not
    // default, although eight still hold their old values. The member SplitKind is exported under
    // the name SplitMode.
    props.SplitKind = 2;
    p.SetDefPageRangePropForPage(props);
    Export nine(p, false);
    ASSERT_EQ(nine.names.size(), 9u);
    EXPECT_EQ(nine.names[7], L"DefPageRangePropForPage.SplitMode");
    EXPECT_EQ(nine.values[7], L"2");
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(nine.enabled[i]);
        EXPECT_FALSE(nine.isDefault[i]);
    }

    Options lig;
    lig.SetUnicodeExpandLigatures(0);
    EXPECT_EQ(Export(lig, false).Value(L"UnicodeExpandLigatures"), L"false");
    // 0.5 is written as true, the same text as the default, so the fraction is lost in the export
    // and only the isDefault flag shows that the setting was changed.
    lig.SetUnicodeExpandLigatures(0.5);
    Export half(lig, true);
    EXPECT_EQ(half.Value(L"UnicodeExpandLigatures"), L"true");
    EXPECT_FALSE(half.isDefault[half.Index(L"UnicodeExpandLigatures")]);
}

TEST(OptionsNameValue, ImportOfSinglePairs)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        VUD::ErrorCode code;
    };
    // Flag words match in any case but allow no blanks, and setting names are case sensitive. A
    // suffix after a dot is ignored for a plain setting, but neither side of the dot may be empty.
    // An unknown page range field is accepted, while the bare group name is not. Numbers may start
    // with a blank but not end with one. Text that does not parse gives a wrong parameter; a
    // parsed value beyond the limits gives out of range.
    const Case cases[] = {
        {L"ForceSpaces", L"TRUE", VUD::ERR_SUCCESS},
        {L"ForceSpaces", L"1", VUD::ERR_WRONG_PARAM},
        {L"ForceSpaces", L"yes", VUD::ERR_WRONG_PARAM},
        {L"ForceSpaces", L" true", VUD::ERR_WRONG_PARAM},
        {L"ForceSpaces", L"true ", VUD::ERR_WRONG_PARAM},
        {L"forcespaces", L"true", VUD::ERR_WRONG_PARAM},
        {L"ForceSpaces.anything", L"false", VUD::ERR_SUCCESS},
        {L".ForceSpaces", L"false", VUD::ERR_WRONG_PARAM},
        {L"ForceSpaces.", L"false", VUD::ERR_WRONG_PARAM},
        {L".", L"false", VUD::ERR_WRONG_PARAM},
        {L"", L"false", VUD::ERR_WRONG_PARAM},
        {L"ForceSpaces", L"", VUD::ERR_WRONG_PARAM},
        {L"NoSuchSetting", L"1", VUD::ERR_WRONG_PARAM},
        {L"DefPageRangePropForPage.HeaderPos", L"30", VUD::ERR_SUCCESS},
        {L"DefPageRangePropForPage.Unknown", L"x", VUD::ERR_SUCCESS},
        {L"DefPageRangePropForPage", L"30", VUD::ERR_WRONG_PARAM},
        {L"LeftMargin", L" 12.5", VUD::ERR_SUCCESS},
        {L"LeftMargin", L"12.5 ", VUD::ERR_WRONG_PARAM},
        {L"LeftMargin", L"12,5", VUD::ERR_WRONG_PARAM},
        {L"LeftMargin", L"1.25e1", VUD::ERR_SUCCESS},
        {L"LeftMargin", L"72", VUD::ERR_SUCCESS},
        {L"LeftMargin", L"72.0001", VUD::ERR_OUT_OF_RANGE},
        {L"LeftMargin", L"inf", VUD::ERR_OUT_OF_RANGE},
        {L"OCRMode", L"+2", VUD::ERR_SUCCESS},
        {L"OCRMode", L" 2", VUD::ERR_SUCCESS},
        {L"OCRMode", L"2.0", VUD::ERR_WRONG_PARAM},
        {L"OCRMode", L"0x2", VUD::ERR_WRONG_PARAM},
        {L"OCRMode", L"two", VUD::ERR_WRONG_PARAM},
        {L"OCRMode", L"0", VUD::ERR_OUT_OF_RANGE},
        {L"OCRMode", L"4", VUD::ERR_OUT_OF_RANGE},
        {L"ImageQuality", L"257", VUD::ERR_SUCCESS},
        {L"ImageQuality", L"256", VUD::ERR_OUT_OF_RANGE},
        {L"ScalingForFontExpandUpLimit", L"356", VUD::ERR_SUCCESS},
        {L"NumOfPagesToUseDiskBuf", L"-1", VUD::ERR_SUCCESS},
        {L"NumOfPagesToCleanTokVHLines", L"4294967295", VUD::ERR_SUCCESS},
        {L"NumOfPagesToCleanTokVHLines", L"4294967296", VUD::ERR_WRONG_PARAM},
        {L"NumOfPagesToCleanTokVHLines", L"+3000000000", VUD::ERR_SUCCESS},
        {L"NumOfPagesToCleanTokVHLines", L"3e9", VUD::ERR_WRONG_PARAM},
        {L"UnicodeExpandLigatures", L"0.5", VUD::ERR_WRONG_PARAM},
        {L"UnicodeExpandLigatures", L"FALSE", VUD::ERR_SUCCESS},
    };
    for (const Case& c : cases) {
        // A fresh record for each row lets the check below compare against plain defaults.
        Options o;
        const VUD::Error e = ErrorOf([&] { o.Load(c.name, c.value); });
        // Copying wide characters one by one into a narrow string is enough here because the table
        // holds only ASCII text.
        EXPECT_EQ(e.Code(), c.code) << std::string(c.name, c.name + wcslen(c.name)) << " = "
                                    << std::string(c.value, c.value + wcslen(c.value));
        if (c.code != VUD::ERR_SUCCESS) {
            EXPECT_TRUE(o == Options()) << "a failed pair changed the record";
        }
    }

    // The table checks only codes, so this part repeats some of the accepted pairs and looks at
    // the stored values.
    Options o;
    o.Load(L"ForceSpaces", L"false");
    EXPECT_FALSE(o.GetForceSpaces());
    o.Load(L"DefPageRangePropForPage.HeaderPos", L"30");
    EXPECT_EQ(o.GetDefPageRangePropForPage().HeaderPos, 30);
    o.Load(L"LeftMargin", L"1.25e1");
    EXPECT_EQ(o.GetLeftMargin(), 12.5);
    // NaN gets through although inf is refused in the table. It needs isnan, because NaN is not
    // equal even to itself.
    o.Load(L"LeftMargin", L"nan");
    EXPECT_TRUE(std::isnan(o.GetLeftMargin()));
    // The number is cut to eight bits before the range check: 257 - 256 = 1 is stored, while 256
    // becomes 0 and is refused in the table. In the same way 356 becomes 100 below.
    o.Load(L"ImageQuality", L"257");
    EXPECT_EQ(o.GetImageQuality(), 1);
    o.Load(L"ScalingForFontExpandUpLimit", L"356");
    EXPECT_EQ(o.GetScalingForFontExpandUpLimit(), 100);
    // -1 wraps to the largest 32-bit value, 4294967295. The table shows 4294967296 refused, as it
    // no longer fits.
    o.Load(L"NumOfPagesToUseDiskBuf", L"-1");
    EXPECT_EQ(o.GetNumOfPagesToUseDiskBuf(), 4294967295u);
    o.Load(L"NumOfPagesToCleanTokVHLines", L"4294967295");
    EXPECT_EQ(o.GetNumOfPagesToCleanTokVHLines(), 4294967295u);
    o.Load(L"UnicodeExpandLigatures", L"TRUE");
    EXPECT_EQ(o.GetUnicodeExpandLigatures(), 1.0);

    // The error comes from the setter, which shows that the import goes through the same range
    // check as a direct call.
    const VUD::Error range = ErrorOf([&] { o.Load(L"OCRMode", L"4"); });
    EXPECT_NE(std::string(range.entries[0].function).find("SetOCRMode"), std::string::npos);
    const VUD::Error field = ErrorOf([&] { o.Load(L"DefPageRangePropForPage", L"1"); });
    EXPECT_NE(std::string(field.entries[0].function).find("PageRangeProps::Load"), std::string::npos);
}

TEST(OptionsNameValue, ImportOfLists)
{
    Options o;
    // The lengths, 3 names and 2 values, are compared before a pair is applied; otherwise
    // ForceSpaces would already be false in the check below.
    EXPECT_EQ(ErrorOf([&] {
                  o.Load(std::vector<std::wstring>{L"ForceSpaces", L"Landscape", L"OCRMode"},
                         std::vector<std::wstring>{L"false", L"false"});
              }).Code(),
              VUD::ERR_WRONG_PARAM);
    EXPECT_TRUE(o == Options());
    o.Load(std::vector<std::wstring>{}, std::vector<std::wstring>{});
    EXPECT_TRUE(o == Options());

    // Starts from false so that the first pair has a visible effect. The second pair fails, the
    // first stays applied and Landscape is never reached: a single pair is all or nothing, a list
    // is not.
    o.SetForceSpaces(false);
    const VUD::Error e = ErrorOf([&] {
        o.Load(std::vector<std::wstring>{L"ForceSpaces", L"OCRMode", L"Landscape"},
               std::vector<std::wstring>{L"true", L"9", L"false"});
    });
    EXPECT_EQ(e.Code(), VUD::ERR_OUT_OF_RANGE);
    EXPECT_TRUE(o.GetForceSpaces());
    EXPECT_TRUE(o.GetLandscape());

    // Pairs are applied in order, so a repeated name is no error and the last value, 20, wins.
    o.Load(std::vector<std::wstring>{L"ImageQuality", L"ImageQuality"}, std::vector<std::wstring>{L"10", L"20"});
    EXPECT_EQ(o.GetImageQuality(), 20);
}
