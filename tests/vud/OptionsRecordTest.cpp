/*
 * Checks the Options record through its generated getters, setters, bounds and comparison
 * operators. Some tests use hand-picked values, while two expand the CORVANTA_VUD_OPTIONS_SETTINGS
 * table with local macros, so that a setting added to the table is exercised without a new test
 * line. Those two tests also count what they ran, and the literal totals have to move with the
 * table. Refusals are observed through CodeOf, which turns a thrown engine error into its code and
 * yields ERR_SUCCESS when nothing is thrown. Records are built inside each test, so no test
 * depends on another having run first.
 */
#include "OptionsTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Corvanta;
using VUD::Options;
using VUD::PageRangeProps;

using OptionsTest::CodeOf;

namespace {

// The largest finite double; its negation is the lowest finite one, because the format is
// symmetric. Real settings without a practical limit use these two values as their bounds, which
// still leaves both infinities outside.
const double kLargest = std::numeric_limits<double>::max();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Reaches the default state by four routes: construction, Reset after changes, copy construction
// and assignment. Both comparison operators are tried, so that they cannot disagree about equal
// records.
TEST(OptionsRecord, NewResetAndCopiedRecordsAreEqual)
{
    Options fresh;
    Options changed;
    changed.SetImageQuality(12);
    changed.SetAddHeader(true);
    changed.Reset();
    const Options copy(fresh);
    Options assigned;
    // Gives the target a value of its own first, so the later assignment has something to
    // overwrite. Had it stayed at its defaults, an assignment that copied nothing would pass as
    // well.
    assigned.SetLeftMargin(5);
    assigned = changed;
    EXPECT_TRUE(fresh == changed);
    EXPECT_FALSE(fresh != changed);
    EXPECT_TRUE(copy == fresh);
    EXPECT_TRUE(assigned == fresh);
    // Self-assignment must leave the values intact; an operator that cleared its target before
    // copying would lose them here.
    assigned = assigned;
    EXPECT_TRUE(assigned == fresh);
}

// Pins literal defaults, so an accidental edit of the table shows up even where the table-driven
// tests would simply follow it. The real numbers are compared exactly, without a tolerance: the
// getter has to return the very double that the literal gives.
TEST(OptionsRecord, DefaultsOfTheTable)
{
    const Options o;
    EXPECT_TRUE(o.GetNumFormatExcelBrackets());
    EXPECT_FALSE(o.GetRotTokensToExcel());
    EXPECT_EQ(o.GetDefaultConversionFactorDX(), 125);
    EXPECT_EQ(o.GetDX1Basic(), 3.5);
    EXPECT_EQ(o.GetColParMinWidth(), 97.2);
    EXPECT_EQ(o.GetVectGrAccuracy(), 0.01);
    EXPECT_EQ(o.GetNumOfPagesToUseDiskBuf(), 100u);
    EXPECT_EQ(o.GetNumOfPagesToCleanTokVHLines(), 0u);
    EXPECT_EQ(o.GetScalingForFontExpandUpLimit(), 150);
    EXPECT_EQ(o.GetOCRMode(), Options::OCRModeAuto);
    EXPECT_EQ(o.GetFormConversionMethod1(), Options::FormConversionAppearance);
    EXPECT_EQ(o.GetFormConversionMethod2(), Options::FormConversionNothing);
    EXPECT_EQ(o.GetPageMargins(), Options::PageMarginsCalculate);
    EXPECT_EQ(o.GetImageQuality(), 90);
    EXPECT_EQ(o.GetBackgroundImageSPI(), 150u);
    EXPECT_EQ(o.GetFontRoundUpValueRTF(), 0.15);
    EXPECT_EQ(o.GetConv2TextFileEncoding(), Options::Conv2TextUTF8);
    EXPECT_EQ(o.GetLineFeeds(), Options::LineFeedsBestLayout);
    EXPECT_EQ(o.GetUnicodeExpandLigatures(), 1.0);
    EXPECT_EQ(o.GetNumOfRowsBetweenPagesExcel(), 1u);
    EXPECT_TRUE(o.GetSeparateEqualSigns());
    // The two page range defaults differ only in the constructor's flag: true for the document,
    // false for a page.
    EXPECT_TRUE(o.GetDefPageRangePropForDocument() == PageRangeProps(true));
    EXPECT_TRUE(o.GetDefPageRangePropForPage() == PageRangeProps(false));
    EXPECT_EQ(Options::m_Name, L"Options");
    // The spelling of this name is part of what is checked, so it has to stay the same in the
    // member and in the string.
    EXPECT_EQ(Options::m_Impove1TokRowPosExcel_Name, L"Impove1TokRowPosExcel");
    // Settings without a practical limit still report finite bounds, so a caller can read a
    // minimum and a maximum in the same way for them as for the narrow ranges.
    EXPECT_EQ(o.GetDX1BasicMin(), -kLargest);
    EXPECT_EQ(o.GetDX1BasicMax(), kLargest);
    EXPECT_EQ(o.GetTransitionXMin(), -kLargest);
    EXPECT_EQ(o.GetImageQualityMin(), 1);
    EXPECT_EQ(o.GetImageQualityMax(), 100);
    EXPECT_EQ(o.GetNumOfPagesToUseDiskBufMax(), 4294967295u);
}

// Every setting, changed alone, makes the record differ from a default one;
// the table drives the loop so no setting is forgotten.
TEST(OptionsRecord, EverySingleChangeIsSeen)
{
    // The reference that stays untouched; each check below changes one setting in a new record, so
    // a difference can come from that setting alone.
    const Options def;
    int checked = 0;
    // Tests != and == separately, because a field left out of either operator would otherwise go
    // unnoticed. The counter goes up once per call and is compared with the expected total at the
    // end.
    auto expectDiffers = [&](const Options& o, const char* name) {
        EXPECT_TRUE(o != def) << name;
        EXPECT_FALSE(o == def) << name;
        ++checked;
    };
// Inverts whatever the default is, so the macro needs no knowledge of D, and the new value is sure
// to differ.
#define CH_BOOL(N, D, C)                                                                                               \
    {                                                                                                                  \
        Options o;                                                                                                     \
        o.Set##N(!o.Get##N());                                                                                         \
        expectDiffers(o, #N);                                                                                          \
    }
// Moves to the maximum, or to the minimum when the default already is the maximum. ImageQuality,
// for example, goes from 90 to 100. Both values are accepted by the setter, and they differ from
// the default as long as the range holds more than one value.
#define CH_RANGED(N, D, MN, MX, C)                                                                                     \
    {                                                                                                                  \
        Options o;                                                                                                     \
        o.Set##N(o.Get##N() == Options::m_##N##_Max ? Options::m_##N##_Min : Options::m_##N##_Max);                    \
        expectDiffers(o, #N);                                                                                          \
    }
// These settings have no bounds to pick from, so the value is shifted by one:
// UnicodeExpandLigatures goes from 1.0 to 2.0. The default has to be small enough in magnitude for
// adding 1 to change a double.
#define CH_REALFREE(N, D, C)                                                                                           \
    {                                                                                                                  \
        Options o;                                                                                                     \
        o.Set##N(o.Get##N() + 1);                                                                                      \
        expectDiffers(o, #N);                                                                                          \
    }
// Enumerations go through the same bound-picking code; the type argument T is dropped because the
// bounds already have the right type.
#define CH_ENUM(N, T, D, MN, MX, C) CH_RANGED(N, D, MN, MX, C)
// A page range setting is a structure, so one change would prove only one of its fields. The loop
// starts from a new record for each of the nine fields and changes just that field, which shows
// that the comparison reaches them all. A field added to the structure needs a new case and a
// higher loop bound; the failure message gives the setting's name but not the field number.
#define CH_PROPS(N, D)                                                                                                 \
    for (int field = 0; field < 9; ++field) {                                                                          \
        Options o;                                                                                                     \
        PageRangeProps p = o.Get##N();                                                                                 \
        switch (field) {                                                                                               \
        case 0:                                                                                                        \
            p.UseHeader = !p.UseHeader;                                                                                \
            break;                                                                                                     \
        case 1:                                                                                                        \
            p.UseFooter = !p.UseFooter;                                                                                \
            break;                                                                                                     \
        case 2:                                                                                                        \
            p.ShowFirstHeader = !p.ShowFirstHeader;                                                                    \
            break;                                                                                                     \
        case 3:                                                                                                        \
            p.ShowLastFooter = !p.ShowLastFooter;                                                                      \
            break;                                                                                                     \
        case 4:                                                                                                        \
            ++p.HeaderPos;                                                                                             \
            break;                                                                                                     \
        case 5:                                                                                                        \
            ++p.FooterPos;                                                                                             \
            break;                                                                                                     \
        case 6:                                                                                                        \
            ++p.ShiftEvenPages;                                                                                        \
            break;                                                                                                     \
        case 7:                                                                                                        \
            ++p.SplitKind;                                                                                             \
            break;                                                                                                     \
        default:                                                                                                       \
            ++p.NumOfSpacesToCutTokens;                                                                                \
            break;                                                                                                     \
        }                                                                                                              \
        o.Set##N(p);                                                                                                   \
        expectDiffers(o, #N);                                                                                          \
    }
    // The table picks a macro by argument position, so the order here must match the order of
    // kinds it expects: boolean, real, unbounded real, two integer kinds, two enumeration kinds
    // and page range properties. The expected total is 137 single checks plus nine for each of the
    // two page range settings, 155 in all.
    CORVANTA_VUD_OPTIONS_SETTINGS(CH_BOOL, CH_RANGED, CH_REALFREE, CH_RANGED, CH_RANGED, CH_ENUM, CH_ENUM, CH_PROPS)
#undef CH_BOOL
#undef CH_RANGED
#undef CH_REALFREE
#undef CH_ENUM
#undef CH_PROPS
    EXPECT_EQ(checked, 137 + 2 * 9);
}

// Fixes that real settings are compared by numeric value and not by their bytes. NaN equals
// nothing, itself included, so a record holding one differs even from itself; code that uses == to
// detect changes will then see a change each time.
TEST(OptionsRecord, NaNMakesTheRecordUnequalToItself)
{
    Options o;
    o.SetDX1Basic(std::nan("")); // no bound refuses a NaN
    EXPECT_TRUE(std::isnan(o.GetDX1Basic()));
    EXPECT_FALSE(o == o);
    Options z;
    // Negative zero has a different bit pattern from zero but compares equal to it, so the record
    // must still equal a default one. A bytewise comparison would fail here.
    z.SetTransitionX(-0.0);
    EXPECT_TRUE(z == Options());
}

// Each ranged setter: the bounds themselves are accepted, the values just
// outside are refused with ERR_OUT_OF_RANGE and leave the old value.
TEST(OptionsRecord, SettersCheckTheirInclusiveRanges)
{
    // One call to try and its expected outcome. The label goes into the failure message, since the
    // call itself cannot be printed; std::function lets lambdas of different types share one
    // array.
    struct Case {
        const char* what;
        std::function<void(Options&)> set;
        bool accepted;
    };
    // The values sit on or near the limits, where a wrong comparison sign would show. ImageQuality
    // takes 100 but refuses 0 and 101, which fixes both ends as inclusive. Enumerations are cast
    // from plain integers to get values without an enumerator; OCRMode(-1) lies outside the range
    // whether the underlying type is signed, and so below the minimum, or unsigned, and so wrapped
    // to its top. Zero is refused by some counts and accepted by others, so the lower bound
    // belongs to the setting and not to the type.
    const Case cases[] = {
        {"DefaultConversionFactorDX 30", [](Options& o) { o.SetDefaultConversionFactorDX(30); }, true},
        {"DefaultConversionFactorDX 125", [](Options& o) { o.SetDefaultConversionFactorDX(125); }, true},
        {"DefaultConversionFactorDX 29.999", [](Options& o) { o.SetDefaultConversionFactorDX(29.999); }, false},
        {"NumOfPagesToUseDiskBuf 0", [](Options& o) { o.SetNumOfPagesToUseDiskBuf(0); }, false},
        {"NumOfPagesToCleanTokVHLines 0", [](Options& o) { o.SetNumOfPagesToCleanTokVHLines(0); }, true},
        {"NumOfPagesToCleanTokVHLines max", [](Options& o) { o.SetNumOfPagesToCleanTokVHLines(4294967295u); }, true},
        {"DX1Basic lowest", [](Options& o) { o.SetDX1Basic(-kLargest); }, true},
        {"DX1Basic +inf", [](Options& o) { o.SetDX1Basic(kInf); }, false},
        {"DX1Basic -inf", [](Options& o) { o.SetDX1Basic(-kInf); }, false},
        {"OCRMode 0", [](Options& o) { o.SetOCRMode(Options::OCRMode(0)); }, false},
        {"OCRMode 4", [](Options& o) { o.SetOCRMode(Options::OCRMode(4)); }, false},
        {"OCRMode 3", [](Options& o) { o.SetOCRMode(Options::OCRMode(3)); }, true},
        {"OCRMode -1", [](Options& o) { o.SetOCRMode(Options::OCRMode(-1)); }, false},
        {"PageMargins 0", [](Options& o) { o.SetPageMargins(Options::PageMargins(0)); }, false},
        {"PageMargins 4", [](Options& o) { o.SetPageMargins(Options::PageMargins(4)); }, false},
        {"FormConversionMethod1 4", [](Options& o) { o.SetFormConversionMethod1(Options::FormConversionMethod(4)); },
         false},
        {"FormConversionMethod2 0", [](Options& o) { o.SetFormConversionMethod2(Options::FormConversionMethod(0)); },
         false},
        {"LeftMargin 72", [](Options& o) { o.SetLeftMargin(72); }, true},
        {"LeftMargin 72.5", [](Options& o) { o.SetLeftMargin(72.5); }, false},
        {"TopMargin -0.1", [](Options& o) { o.SetTopMargin(-0.1); }, false},
        {"ScalingForFontExpandUpLimit 99", [](Options& o) { o.SetScalingForFontExpandUpLimit(99); }, false},
        {"ScalingForFontExpandUpLimit 201", [](Options& o) { o.SetScalingForFontExpandUpLimit(201); }, false},
        {"ScalingForFontExpandUpLimit 200", [](Options& o) { o.SetScalingForFontExpandUpLimit(200); }, true},
        {"NumOfRowsForGlyphGap 0", [](Options& o) { o.SetNumOfRowsForGlyphGap(0); }, false},
        {"NumOfRowsForGlyphGap 201", [](Options& o) { o.SetNumOfRowsForGlyphGap(201); }, false},
        {"OCRInputSPI 74", [](Options& o) { o.SetOCRInputSPI(74); }, false},
        {"OCRInputSPI 1200", [](Options& o) { o.SetOCRInputSPI(1200); }, true},
        {"TokenMinLength 0.001", [](Options& o) { o.SetTokenMinLength(0.001); }, true},
        {"TokenMinLength 1000", [](Options& o) { o.SetTokenMinLength(1000); }, true},
        {"VectGrAccuracy 0.0000009", [](Options& o) { o.SetVectGrAccuracy(0.0000009); }, false},
        {"ColParMinWidth 0", [](Options& o) { o.SetColParMinWidth(0); }, false},
        {"MinVertShift 0", [](Options& o) { o.SetMinVertShift(0); }, true},
        {"HeaderLineSpacing -5", [](Options& o) { o.SetHeaderLineSpacing(-5); }, true},
        {"ImageQuality 0", [](Options& o) { o.SetImageQuality(0); }, false},
        {"ImageQuality 101", [](Options& o) { o.SetImageQuality(101); }, false},
        {"ImageQuality 100", [](Options& o) { o.SetImageQuality(100); }, true},
        {"BackgroundImageSPI 17", [](Options& o) { o.SetBackgroundImageSPI(17); }, false},
        {"BackgroundImageSPI 1201", [](Options& o) { o.SetBackgroundImageSPI(1201); }, false},
        {"BackgroundImageSPI 18", [](Options& o) { o.SetBackgroundImageSPI(18); }, true},
        {"KPagesToCalcHeadFoot 1", [](Options& o) { o.SetKPagesToCalcHeadFoot(1); }, false},
        {"KPagesToCalcHeadFoot 11", [](Options& o) { o.SetKPagesToCalcHeadFoot(11); }, false},
        {"KPagesToCalcHeadFoot 10", [](Options& o) { o.SetKPagesToCalcHeadFoot(10); }, true},
        {"MinFontSizeForOCR 0.99", [](Options& o) { o.SetMinFontSizeForOCR(0.99); }, false},
        {"MaxHeadFootFontSize 1", [](Options& o) { o.SetMaxHeadFootFontSize(1); }, true},
        {"HeaderSize 0", [](Options& o) { o.SetHeaderSize(0); }, true},
        {"FooterSizeTopLimit -1e-9", [](Options& o) { o.SetFooterSizeTopLimit(-1e-9); }, false},
        {"ACADScale 0", [](Options& o) { o.SetACADScale(0); }, false},
        {"ACADScale 0.000001", [](Options& o) { o.SetACADScale(0.000001); }, true},
        {"TransitionY -inf", [](Options& o) { o.SetTransitionY(-kInf); }, false},
        {"TransitionY -1e300", [](Options& o) { o.SetTransitionY(-1e300); }, true},
        {"MSWordTableHLnLenMin 4.99", [](Options& o) { o.SetMSWordTableHLnLenMin(4.99); }, false},
        {"MSWordTableHLnLenMin 100.01", [](Options& o) { o.SetMSWordTableHLnLenMin(100.01); }, false},
        {"FontRoundUpValueRTF 0.5", [](Options& o) { o.SetFontRoundUpValueRTF(0.5); }, true},
        {"FontRoundUpValueRTF 0.51", [](Options& o) { o.SetFontRoundUpValueRTF(0.51); }, false},
        {"LineFeeds 0", [](Options& o) { o.SetLineFeeds(Options::LineFeeds(0)); }, false},
        {"LineFeeds 4", [](Options& o) { o.SetLineFeeds(Options::LineFeeds(4)); }, false},
        {"Conv2TextFileEncoding 6", [](Options& o) { o.SetConv2TextFileEncoding(Options::Conv2TextFileEncoding(6)); },
         false},
        {"Conv2TextFileEncoding 5", [](Options& o) { o.SetConv2TextFileEncoding(Options::Conv2TextFileEncoding(5)); },
         true},
        {"Conv2TextNewLineFormat 4",
         [](Options& o) { o.SetConv2TextNewLineFormat(Options::Conv2TextNewLineFormat(4)); }, false},
        {"UnicodeExpandLigatures -3", [](Options& o) { o.SetUnicodeExpandLigatures(-3); }, true},
        {"NumOfRowsBetweenPagesExcel max", [](Options& o) { o.SetNumOfRowsBetweenPagesExcel(4294967295u); }, true},
    };
    // Each case gets a new record, so a value accepted earlier cannot influence a later one, and a
    // refused call can be checked by comparing the whole record with a default one. That also
    // catches a setter that altered some other setting before it threw.
    for (const Case& c : cases) {
        Options o;
        // CodeOf catches only the engine's own error type; any other exception escapes the loop
        // and fails the test.
        const VUD::ErrorCode code = CodeOf([&] { c.set(o); });
        if (c.accepted) {
            EXPECT_EQ(code, VUD::ERR_SUCCESS) << c.what;
        } else {
            EXPECT_EQ(code, VUD::ERR_OUT_OF_RANGE) << c.what;
            EXPECT_TRUE(o == Options()) << c.what << " changed the record";
        }
    }
}

TEST(OptionsRecord, RangeErrorNamesTheSetterAndKeepsTheValue)
{
    Options o;
    // 50 is neither the default of 125 nor the refused value, so the last check can tell a kept
    // value from one that was reset or overwritten.
    o.SetDefaultConversionFactorDX(50);
    try {
        o.SetDefaultConversionFactorDX(29.999);
        // Reached only if the setter did not throw; FAIL records a fatal failure and leaves the
        // test at once.
        FAIL() << "no error";
    } catch (const VUD::Error& e) {
        EXPECT_EQ(e.count, 1);
        EXPECT_EQ(e.Code(), VUD::ERR_OUT_OF_RANGE);
        // Searches for the setter's name within the text, so the entry may hold more than the bare
        // name, such as a class qualifier.
        EXPECT_NE(std::string(e.entries[0].function).find("SetDefaultConversionFactorDX"), std::string::npos);
        EXPECT_EQ(e.entries[0].sec, 0);
    }
    EXPECT_EQ(o.GetDefaultConversionFactorDX(), 50);
}

// The IsEnabled methods are computed from other settings, so the test changes those inputs step by
// step on a single record. The order matters: later expectations rely on values set earlier, for
// instance AutoHeader staying true after AddHeader is switched off.
TEST(OptionsRecord, ApplicabilityRules)
{
    Options o;
    // Defaults: the margins do not apply, nor the header/footer sizes, nor the
    // manual graphics switches.
    EXPECT_TRUE(o.IsEnabledForceSpacesForNumbers());
    EXPECT_TRUE(o.IsEnabledSmallerSpaceGap());
    EXPECT_FALSE(o.IsEnabledLeftMargin());
    EXPECT_FALSE(o.IsEnabledBottomMargin());
    EXPECT_FALSE(o.IsEnabledImagesToBkgrnd());
    EXPECT_FALSE(o.IsEnabledLinesToRTF());
    EXPECT_FALSE(o.IsEnabledAutoHeader());
    EXPECT_FALSE(o.IsEnabledHeaderSize());
    EXPECT_FALSE(o.IsEnabledMaxHeadFootFontSize());
    EXPECT_TRUE(o.IsEnabledConvertImagePages());
    EXPECT_TRUE(o.IsEnabledMSWordTablesExact());
    EXPECT_TRUE(o.IsEnabledDX1Basic());
    EXPECT_TRUE(o.IsEnabledDefPageRangePropForPage());

    // Setting a value that does not apply still works.
    o.SetLeftMargin(50);
    EXPECT_EQ(o.GetLeftMargin(), 50);

    // A single switch governs both dependent settings, which were enabled under the defaults
    // above.
    o.SetForceSpaces(false);
    EXPECT_FALSE(o.IsEnabledForceSpacesForNumbers());
    EXPECT_FALSE(o.IsEnabledSmallerSpaceGap());
    o.SetPageMargins(Options::PageMarginsCustom);
    EXPECT_TRUE(o.IsEnabledLeftMargin() && o.IsEnabledRightMargin() && o.IsEnabledTopMargin() &&
                o.IsEnabledBottomMargin());
    o.SetSmartVectGr(false);
    EXPECT_TRUE(o.IsEnabledImagesToBkgrnd() && o.IsEnabledLinesToRTF());

    // With the header added and its size automatic, the manual HeaderSize does not apply, while
    // AutoHeader and the font size limit do. FooterSize stays disabled until AddFooter is set, as
    // the header's switches have no effect on it.
    o.SetAddHeader(true);
    o.SetAutoHeader(true);
    EXPECT_FALSE(o.IsEnabledHeaderSize());
    EXPECT_TRUE(o.IsEnabledAutoHeader());
    EXPECT_TRUE(o.IsEnabledMaxHeadFootFontSize());
    EXPECT_FALSE(o.IsEnabledFooterSize());
    o.SetAddFooter(true);
    EXPECT_TRUE(o.IsEnabledFooterSize());
    EXPECT_TRUE(o.IsEnabledAutoFooter());
    // The font size limit applied while a header or footer was being added. With both off it no
    // longer does, even though AutoHeader is still true, so the automatic flag alone does not
    // enable it.
    o.SetAddHeader(false);
    o.SetAddFooter(false);
    EXPECT_FALSE(o.IsEnabledMaxHeadFootFontSize());

    // Under the default OCRModeAuto this rule gave true. The result must therefore stay false
    // after the refused call below; a setter that fell back to the default mode would turn it true
    // again.
    o.SetOCRMode(Options::OCRModeAllPages);
    EXPECT_FALSE(o.IsEnabledConvertImagePages());
    // A refused value leaves the rule's input as it was.
    EXPECT_THROW(o.SetOCRMode(Options::OCRMode(0)), VUD::Error);
    EXPECT_FALSE(o.IsEnabledConvertImagePages());
    o.SetMSWordTables(false);
    EXPECT_FALSE(o.IsEnabledMSWordTablesExact());
}

// Every ranged setter, driven by the table: both bounds accepted, the nearest
// values outside them refused with ERR_OUT_OF_RANGE, the old value kept.
TEST(OptionsRecord, EveryRangedSetterRefusesValuesOutsideItsBounds)
{
    int setters = 0;
    // Sets the minimum, then the maximum, and only then takes the snapshot, so the refused calls
    // must leave the maximum in place. The four setters are auto parameters because each lambda
    // has its own type. The two flags skip a neighbour that the setting's type cannot represent.
    auto check = [&](const char* name, auto setMin, auto setMax, auto setBelow, auto setAbove, bool hasBelow,
                     bool hasAbove) {
        ++setters;
        Options o;
        EXPECT_EQ(CodeOf([&] { setMin(o); }), VUD::ERR_SUCCESS) << name;
        EXPECT_EQ(CodeOf([&] { setMax(o); }), VUD::ERR_SUCCESS) << name;
        const Options before = o;
        if (hasBelow) {
            EXPECT_EQ(CodeOf([&] { setBelow(o); }), VUD::ERR_OUT_OF_RANGE) << name;
        }
        if (hasAbove) {
            EXPECT_EQ(CodeOf([&] { setAbove(o); }), VUD::ERR_OUT_OF_RANGE) << name;
        }
        EXPECT_TRUE(o == before) << name;
    };
// Takes any number of arguments and expands to nothing, which lets it stand in for the kinds
// without bounds although their table entries differ in length.
#define RG_NONE(...)
// Uses nextafter to step to the adjacent double, the tightest possible test of an inclusive bound:
// even a tiny tolerance in the setter would be noticed. Below a minimum of 0 this is the smallest
// negative subnormal; above the largest finite double it is infinity. A finite bound has a
// neighbour on either side, so both flags are true.
#define RG_REAL(N, D, MN, MX, C)                                                                                       \
    check(                                                                                                             \
        #N, [](Options& o) { o.Set##N(Options::m_##N##_Min); }, [](Options& o) { o.Set##N(Options::m_##N##_Max); },    \
        [](Options& o) { o.Set##N(std::nextafter(Options::m_##N##_Min, -kInf)); },                                     \
        [](Options& o) { o.Set##N(std::nextafter(Options::m_##N##_Max, kInf)); }, true, true);
// Widens the bounds to unsigned long long, so that hi + 1 cannot wrap before it is compared with
// the limit, which is 255 for a one-byte type and 4294967295 otherwise. ImageQuality, with 1 to
// 100, is tried with 0 and 101. NumOfPagesToCleanTokVHLines spans 0 to 4294967295, so both flags
// are false; without them the cast of hi + 1 would wrap to 0, a valid value, and the expected
// refusal would not come. The macro needs Options to have a type named like the setting.
#define RG_INT(N, D, MN, MX, C)                                                                                        \
    {                                                                                                                  \
        using T = Options::N;                                                                                          \
        const auto lo = static_cast<unsigned long long>(Options::m_##N##_Min);                                         \
        const auto hi = static_cast<unsigned long long>(Options::m_##N##_Max);                                         \
        const auto top = static_cast<unsigned long long>(std::numeric_limits<std::uint32_t>::max());                   \
        const auto limit = sizeof(T) == 1 ? 255ull : top;                                                              \
        check(                                                                                                         \
            #N, [](Options& o) { o.Set##N(Options::m_##N##_Min); },                                                    \
            [](Options& o) { o.Set##N(Options::m_##N##_Max); },                                                        \
            [lo](Options& o) { o.Set##N(static_cast<T>(lo - 1)); },                                                    \
            [hi](Options& o) { o.Set##N(static_cast<T>(hi + 1)); }, lo > 0, hi < limit);                               \
    }
// Drops the table's T, since RG_INT declares its own T from the setting's name.
#define RG_ENUM(N, T, D, MN, MX, C) RG_INT(N, D, MN, MX, C)
    // The positions follow the same order of kinds as in the single-change test, with RG_NONE for
    // the three kinds that have no bounds. The total of 42 counts calls of check, one per bounded
    // setting, so it changes when such a setting is added or removed.
    CORVANTA_VUD_OPTIONS_SETTINGS(RG_NONE, RG_REAL, RG_NONE, RG_INT, RG_INT, RG_ENUM, RG_ENUM, RG_NONE)
#undef RG_NONE
#undef RG_REAL
#undef RG_INT
#undef RG_ENUM
    EXPECT_EQ(setters, 42);
}
