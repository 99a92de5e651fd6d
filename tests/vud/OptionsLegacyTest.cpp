// Settings files of version 7.0, built from their documented keys.

#include "converter/Options.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Corvanta;
using VUD::Options;
using VUD::XML::Doc;
using VUD::XML::Node;

using OptionsTest::ErrorOf;

namespace {

// The comma expression lets the registration run as part of static initialisation, before a test
// asks for a locale; the stored value itself carries no information.
const bool kRegistered = (OptionsTest::RegisterEngineLocale(), true);

// Wraps the given keys in the client form, Template with an Options child. The line breaks and
// tabs around the elements mean that the reader also meets white space between them, as in an
// indented file.
std::string Client(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Template>\r\n\t<Options>" + inner +
           "</Options>\r\n</Template>\r\n";
}

// Wraps the given keys in the server form, whose root and child names differ from the client form.
// The root is what lets the same Load pick the other reader.
std::string Server(const std::string& inner)
{
    return "<Quorlan><Parameters>" + inner + "</Parameters></Quorlan>";
}

// Loads through the dispatching reader, as the application does.
bool Load(Options& o, const std::string& text)
{
    // The document is a named local so that it outlives the reading of its root node.
    Doc doc(text);
    return o.Load(doc.GetRootNode());
}

// Baseline for a 7.0 file that names no keys. It is not the same as a freshly constructed record,
// as the first test shows.
Options Defaults70()
{
    Options o;
    o.Reset_7_0();
    return o;
}

// Saving and reading back must give the same record: nothing a 7.0 file
// brings in can make the options file unreadable.
void ExpectSavesAndLoadsBack(const Options& o)
{
    // The wide string names the root of a new document, while the narrow string used in Load above
    // is text to be parsed.
    Doc doc(std::wstring(L"VUD"));
    Node root = doc.GetRootNode();
    // The root goes back through the dispatching Load, so it is marked as the 8.0 form before the
    // settings are written into it.
    root.AddAttribute(L"Version", L"8.0");
    o.Save(root, false);
    Options back;
    // This check is not fatal, so if loading throws, the comparison below still runs and names the
    // first setting that differs.
    EXPECT_NO_THROW(back.Load(root));
    EXPECT_TRUE(back == o) << OptionsTest::FirstDifference(back, o);
}

} // namespace

// Checks the two known differences first, then sets both to the current defaults (calculated
// margins, 150 instead of 92). Full equality after that proves that no other compared setting
// differs. A new difference in Reset_7_0 fails on the last line.
TEST(OptionsLegacy, Defaults70DifferOnlyInMarginsAndResolution)
{
    Options o = Defaults70();
    EXPECT_EQ(o.GetPageMargins(), Options::PageMarginsDefault);
    EXPECT_EQ(o.GetBackgroundImageSPI(), 92u);
    o.SetPageMargins(Options::PageMarginsCalculate);
    o.SetBackgroundImageSPI(150);
    EXPECT_TRUE(o == Options());
}

TEST(OptionsLegacy, ClientFileWithEveryKey)
{
    // Numbers such as 0.5 must read the same whatever the user's decimal sign is, hence the loop.
    // GTEST_SKIP returns from the test body, so a locale that cannot be set also ends the run for
    // those after it in kLocales.
    for (const char* locale : OptionsTest::kLocales) {
        OptionsTest::ScopedUserLocale scoped(locale);
        if (!scoped.Active())
            GTEST_SKIP() << locale << " cannot be had";
        Options o;
        // The flags are deliberately spelled in different ways: true, 1, false, FALSE and 0 must
        // all be understood by the client reader.
        ASSERT_TRUE(Load(o, Client("<UseOCR>2</UseOCR><Margins>0.5</Margins>"
                                   "<VectorGraphicsToRTF>true</VectorGraphicsToRTF>"
                                   "<bTrailMinusesExcel>1</bTrailMinusesExcel><SmartVectGr>false</SmartVectGr>"
                                   "<bImagesToBkgrnd>FALSE</bImagesToBkgrnd><bEuropNumbers>true</bEuropNumbers>"
                                   "<bForceSpaces>0</bForceSpaces><bForceSpacesForNumbers>true</bForceSpacesForNumbers>"
                                   "<bEliminateRepeatedChars>false</bEliminateRepeatedChars>"
                                   "<bEliminateRepeatedForExcelOnly>false</bEliminateRepeatedForExcelOnly>"
                                   "<bKeepSeparateUSD>true</bKeepSeparateUSD>"
                                   "<DEFAULT_CONVERSION_FACTOR_DX>100</DEFAULT_CONVERSION_FACTOR_DX>"
                                   "<Column_Paragraph_Min_Width>1944</Column_Paragraph_Min_Width>"
                                   "<Excel_Fonts>false</Excel_Fonts><Excel_Spacing>false</Excel_Spacing>"
                                   "<Excel_Single_Worksheet>false</Excel_Single_Worksheet>"
                                   "<bOCR_Zoning>true</bOCR_Zoning><bAnchorGraphicsToPar>true</bAnchorGraphicsToPar>"
                                   "<bConvertImagePages>true</bConvertImagePages><bDataAsTxt>false</bDataAsTxt>"
                                   "<bDefaultMargins>false</bDefaultMargins>"
                                   "<bDownsampleImages>false</bDownsampleImages><iResolution>2</iResolution>"
                                   "<bHeader>true</bHeader><bFooter>true</bFooter><iHeader>40</iHeader>"
                                   "<iFooter>50</iFooter><iMaxHeadFootFontSz>14</iMaxHeadFootFontSz>"
                                   "<bKeepHyphens>true</bKeepHyphens><bKeepPDFfonts>true</bKeepPDFfonts>"
                                   "<bShowInvalidUnicodeChars>true</bShowInvalidUnicodeChars>")))
            << locale;
        EXPECT_EQ(o.GetOCRMode(), Options::OCRModeAllPages);
        // One Margins key sets all four sides and is multiplied by 72: 0.5 * 72 = 36.
        EXPECT_EQ(o.GetLeftMargin(), 36);
        EXPECT_EQ(o.GetRightMargin(), 36);
        EXPECT_EQ(o.GetTopMargin(), 36);
        EXPECT_EQ(o.GetBottomMargin(), 36);
        EXPECT_TRUE(o.GetLinesToRTF());
        EXPECT_TRUE(o.GetTrailMinusesExcel());
        EXPECT_FALSE(o.GetSmartVectGr());
        EXPECT_FALSE(o.GetImagesToBkgrnd());
        EXPECT_TRUE(o.GetEuropNumbers());
        EXPECT_FALSE(o.GetForceSpaces());
        EXPECT_TRUE(o.GetForceSpacesForNumbers());
        EXPECT_FALSE(o.GetEliminateRepeatedChars());
        EXPECT_FALSE(o.GetEliminateRepeatedForExcelOnly());
        EXPECT_TRUE(o.GetKeepSeparateUSD());
        EXPECT_EQ(o.GetDefaultConversionFactorDX(), 100);
        // The file value is divided by 20: 1944 / 20 = 97.2. The comparison allows for rounding in
        // the last bits of the division.
        EXPECT_DOUBLE_EQ(o.GetColParMinWidth(), 97.2);
        EXPECT_FALSE(o.GetExcelFonts() || o.GetExcelSpacing() || o.GetExcelSingleWorksheet());
        EXPECT_TRUE(o.GetOCRZoning());
        EXPECT_TRUE(o.GetAnchorGraphicsToPar());
        EXPECT_TRUE(o.GetConvertImagePages());
        EXPECT_FALSE(o.GetDataAsTxt());
        // Custom margins need bDefaultMargins to be present and false; the Margins key alone does
        // not switch the mode.
        EXPECT_EQ(o.GetPageMargins(), Options::PageMarginsCustom);
        EXPECT_FALSE(o.GetDownsampleImages());
        // iResolution counts in steps of 92, so 2 gives 184, and 1 gives the 7.0 default of 92.
        EXPECT_EQ(o.GetBackgroundImageSPI(), 184u);
        EXPECT_TRUE(o.GetAddHeader());
        EXPECT_TRUE(o.GetAddFooter());
        EXPECT_EQ(o.GetHeaderSize(), 40);
        EXPECT_EQ(o.GetFooterSize(), 50);
        EXPECT_EQ(o.GetMaxHeadFootFontSize(), 14);
        EXPECT_TRUE(o.GetKeepHyphens());
        EXPECT_TRUE(o.GetKeepOrigFontNames());
        EXPECT_TRUE(o.GetShowInvalidUnicodeChars());
        ExpectSavesAndLoadsBack(o);
    }
}

// One record is reused for several loads here. That works because each recognised file first puts
// the record back to the 7.0 defaults, so nothing from the load before can satisfy a later check.
TEST(OptionsLegacy, ClientFileDetails)
{
    Options o;
    // The value 5 is a marker: a Template without Options is reported by a false result, not by an
    // exception, and must leave the record untouched.
    o.SetImageQuality(5);
    EXPECT_FALSE(Load(o, "<Template><Other/></Template>"));
    EXPECT_EQ(o.GetImageQuality(), 5);

    // An empty Options element does count as a settings file. The marker 5 set above is gone
    // afterwards, which shows the reset to the 7.0 defaults.
    ASSERT_TRUE(Load(o, Client("")));
    EXPECT_TRUE(o == Defaults70());

    struct MarginsCase {
        const char* inner;
        Options::PageMargins margins;
    };
    // The margin value is read in all four cases, so the left side is 36 each time; only the mode
    // varies. A missing bDefaultMargins has the same effect as a true one.
    for (const MarginsCase& c :
         {MarginsCase{"<Margins>0.5</Margins>", Options::PageMarginsDefault},
          MarginsCase{"<Margins>0.5</Margins><bDefaultMargins>TRUE</bDefaultMargins>", Options::PageMarginsDefault},
          MarginsCase{"<Margins>0.5</Margins><bDefaultMargins>1</bDefaultMargins>", Options::PageMarginsDefault},
          MarginsCase{"<Margins>0.5</Margins><bDefaultMargins>false</bDefaultMargins>", Options::PageMarginsCustom}}) {
        Options m;
        ASSERT_TRUE(Load(m, Client(c.inner)));
        EXPECT_EQ(m.GetLeftMargin(), 36) << c.inner;
        EXPECT_EQ(m.GetPageMargins(), c.margins) << c.inner;
    }
    // The factor 1 is accepted and gives 1 * 72 = 72; the error test below shows 1.01 being
    // refused.
    ASSERT_TRUE(Load(o, Client("<Margins>1</Margins>")));
    EXPECT_EQ(o.GetTopMargin(), 72);

    // A blank before a number is skipped. An unknown flag word such as yes raises no error and
    // leaves the header off.
    ASSERT_TRUE(Load(o, Client("<UseOCR> 2</UseOCR><bHeader>yes</bHeader>")));
    EXPECT_EQ(o.GetOCRMode(), Options::OCRModeAllPages);
    EXPECT_FALSE(o.GetAddHeader());
    // A blank after the number spoils it, but without an exception: the mode ends up as Auto, not
    // as the AllPages left by the load before.
    ASSERT_TRUE(Load(o, Client("<UseOCR>2 </UseOCR>")));
    EXPECT_EQ(o.GetOCRMode(), Options::OCRModeAuto);
    ASSERT_TRUE(Load(o, Client("<UseOCR>3</UseOCR><iResolution>1</iResolution>")));
    EXPECT_EQ(o.GetOCRMode(), Options::OCRModeNoPages);
    EXPECT_EQ(o.GetBackgroundImageSPI(), 92u);
    // Both ends of the accepted range, 30 and 125, are taken unchanged.
    for (int dx : {30, 125}) {
        ASSERT_TRUE(
            Load(o, Client("<DEFAULT_CONVERSION_FACTOR_DX>" + std::to_string(dx) + "</DEFAULT_CONVERSION_FACTOR_DX>")));
        EXPECT_EQ(o.GetDefaultConversionFactorDX(), dx);
    }
}

// A failed client load is not rolled back. The record keeps the 7.0 defaults plus the keys read up
// to the bad one, so a caller that needs the old settings must keep a copy.
TEST(OptionsLegacy, ClientFileErrorsKeepWhatWasRead)
{
    Options o;
    // 3 is the highest mode accepted above, so 4 is the first one refused. The rejected number is
    // handed on in the sec field of the error entry.
    VUD::Error e = ErrorOf([&] { Load(o, Client("<UseOCR>4</UseOCR>")); });
    EXPECT_EQ(e.Code(), VUD::ERR_WRONG_FORMAT);
    EXPECT_EQ(e.count, 1); // not wrapped by Load
    EXPECT_EQ(e.entries[0].sec, 4);
    EXPECT_NE(std::string(e.entries[0].function).find("Load_7_0_CL"), std::string::npos);

    // The bad Margins key stands between two others to show where reading stops: UseOCR has been
    // applied, while bForceSpaces has not, so ForceSpaces keeps its default of true. The nan case
    // guards the range check, since comparisons with NaN are false.
    for (const char* margins : {"1.01", "-0.01", "nan"}) {
        e = ErrorOf([&] {
            Load(o, Client(std::string("<UseOCR>2</UseOCR><Margins>") + margins +
                           "</Margins><bForceSpaces>false</bForceSpaces>"));
        });
        EXPECT_EQ(e.Code(), VUD::ERR_WRONG_FORMAT) << margins;
        EXPECT_EQ(o.GetOCRMode(), Options::OCRModeAllPages) << "keys before stay read";
        EXPECT_TRUE(o.GetForceSpaces()) << "keys after are not read";
    }
    // The client reader refuses values just outside 30 to 125, whereas the server reader clamps
    // the same two values, as the last test in this file checks.
    for (const char* dx : {"29", "126"}) {
        e = ErrorOf([&] {
            Load(o, Client(std::string("<DEFAULT_CONVERSION_FACTOR_DX>") + dx + "</DEFAULT_CONVERSION_FACTOR_DX>"));
        });
        EXPECT_EQ(e.Code(), VUD::ERR_WRONG_FORMAT) << dx;
    }
    // Calling the reader directly with an empty node is a caller's mistake and gets a different
    // code from bad file content.
    EXPECT_EQ(ErrorOf([&] { o.Load_7_0_CL(Node()); }).Code(), VUD::ERR_WRONG_PARAM);
}

TEST(OptionsLegacy, ServerFile)
{
    Options o;
    // Mixes three keys that the server reader knows (UseOCR, the conversion factor and
    // Excel_Fonts) with client keys whose values would show if they were read.
    ASSERT_TRUE(Load(o, Server("<UseOCR>3</UseOCR><SmartVectGr>false</SmartVectGr>"
                               "<bEliminateRepeatedForExcelOnly>false</bEliminateRepeatedForExcelOnly>"
                               "<bHeader>true</bHeader><iResolution>5</iResolution>"
                               "<DEFAULT_CONVERSION_FACTOR_DX>60</DEFAULT_CONVERSION_FACTOR_DX>"
                               "<Excel_Fonts>false</Excel_Fonts>")));
    EXPECT_EQ(o.GetOCRMode(), Options::OCRModeNoPages);
    EXPECT_EQ(o.GetDefaultConversionFactorDX(), 60);
    EXPECT_FALSE(o.GetExcelFonts());
    // Keys of the client form only are ignored.
    EXPECT_TRUE(o.GetSmartVectGr());
    EXPECT_TRUE(o.GetEliminateRepeatedForExcelOnly());
    EXPECT_FALSE(o.GetAddHeader());
    // Had iResolution been read, 5 * 92 = 460 would stand here.
    EXPECT_EQ(o.GetBackgroundImageSPI(), 92u);

    const VUD::Error e = ErrorOf([&] { Load(o, Server("<UseOCR>7</UseOCR>")); });
    EXPECT_EQ(e.Code(), VUD::ERR_WRONG_FORMAT);
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.entries[0].sec, 7);
    EXPECT_NE(std::string(e.entries[0].function).find("Load_7_0_Server"), std::string::npos);

    // The same incomplete document gives two codes: a wrong parameter when the reader is called
    // directly, a wrong format when it comes through Load. Load does recognise the root here, so
    // it throws instead of returning false.
    Doc noParams(std::string("<Quorlan/>"));
    EXPECT_EQ(ErrorOf([&] { o.Load_7_0_Server(noParams.GetRootNode()); }).Code(), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(ErrorOf([&] { o.Load(noParams.GetRootNode()); }).Code(), VUD::ERR_WRONG_FORMAT);
}

// Old files may carry values outside today's ranges; they are brought to the
// nearest bound so the record can be saved and read back.
TEST(OptionsLegacy, OutOfRangeValuesAreClamped)
{
    // Each row carries its own check, because the rows look at different getters.
    struct Case {
        const char* inner;
        std::function<bool(const Options&)> check;
    };
    // The resolution rows cover both bounds, 18 and 1200. With -1 the product is negative although
    // the getter is unsigned, and it must end at 18, not at a huge number. 50000000 * 92 is 4.6e9,
    // more than 32 bits hold, and must still end at 1200.
    const Case cases[] = {
        {"<iResolution>0</iResolution>", [](const Options& o) { return o.GetBackgroundImageSPI() == 18; }},
        {"<iResolution>-1</iResolution>", [](const Options& o) { return o.GetBackgroundImageSPI() == 18; }},
        {"<iResolution>50000000</iResolution>", [](const Options& o) { return o.GetBackgroundImageSPI() == 1200; }},
        {"<iHeader>-5</iHeader><iFooter>-1</iFooter>",
         [](const Options& o) { return o.GetHeaderSize() == 0 && o.GetFooterSize() == 0; }},
        {"<iMaxHeadFootFontSz>0</iMaxHeadFootFontSz>",
         [](const Options& o) { return o.GetMaxHeadFootFontSize() == 1; }},
        {"<Column_Paragraph_Min_Width>0</Column_Paragraph_Min_Width>",
         [](const Options& o) { return o.GetColParMinWidth() == 0.01; }},
    };
    for (const Case& c : cases) {
        Options o;
        ASSERT_TRUE(Load(o, Client(c.inner))) << c.inner;
        EXPECT_TRUE(c.check(o)) << c.inner;
        ExpectSavesAndLoadsBack(o);
    }
    for (const char* dx : {"29", "126"}) {
        Options o;
        ASSERT_TRUE(
            Load(o, Server(std::string("<DEFAULT_CONVERSION_FACTOR_DX>") + dx + "</DEFAULT_CONVERSION_FACTOR_DX>")));
        // 29 rises to 30 and 126 falls to 125, the same limits that make the client reader throw.
        EXPECT_EQ(o.GetDefaultConversionFactorDX(), std::string(dx) == "29" ? 30 : 125);
        ExpectSavesAndLoadsBack(o);
    }
}
