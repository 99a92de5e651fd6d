/*
 * Checks that an option record survives being saved as XML and loaded again, and pins the exact
 * text, element order, reading rules and errors of that format. Most checks build a VUD tree, let
 * Options::Save add an "Options" element under its root, and load it into a second record to
 * compare. Others feed handwritten XML through Current and LoadText to reach input that Save would
 * not produce. Failures arrive as thrown VUD::Error objects, which ErrorOf catches and hands back
 * for inspection. The locale is process-wide state, so tests that change it do so through a scoped
 * object.
 */
#include "converter/Document.h"
#include "converter/Options.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Corvanta;
using VUD::Options;
using VUD::PageRangeProps;
using VUD::XML::Doc;
using VUD::XML::Node;

using OptionsTest::ErrorOf;

namespace {

// The comma expression makes the registration run during static initialization, before a test body
// can ask for a locale. The bool merely gives the call a place to stand and is not read here.
const bool kRegistered = (OptionsTest::RegisterEngineLocale(), true);

// The root node is a handle into the document's tree, so what Save adds through it appears in the
// text that doc writes. The result of Options::Save is dropped; callers judge the text by loading
// it.
std::string SaveText(const Options& o, bool all)
{
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    o.Save(root, all);
    std::string text;
    doc.Save(text);
    return text;
}

// False means that the VUD node holds no "Options" element. A wrong version, wrong root or refused
// value throws instead, so callers expecting one of those wrap this in ErrorOf.
bool LoadText(Options& o, const std::string& text)
{
    Doc doc(text);
    return o.Load(VUD::Document::ReadVUDNode(doc));
}

// A current-format document whose "Options" holds `inner`.
std::string Current(const std::string& inner)
{
    return "<VUD Version=\"8.0\"><Options>" + inner + "</Options></VUD>";
}

// Keeps repeated names and the order in which the node lists its children, so a comparison with an
// expected vector checks order and count as well as presence.
std::vector<std::wstring> ChildNames(const Node& node)
{
    std::vector<Node> list;
    node.EnumerateNodes(list, L"");
    std::vector<std::wstring> names;
    for (const Node& n : list)
        names.push_back(n.GetName());
    return names;
}

} // namespace

class OptionsXMLRoundTrip : public ::testing::TestWithParam<const char*> {};

// Random records within their ranges come back equal, in the classic locale
// and in one that writes a decimal comma.
TEST_P(OptionsXMLRoundTrip, RandomRecordsComeBackEqual)
{
    // Must outlive both the saving and the loading below, as each has to work under the switched
    // locale. A locale the machine lacks skips the test rather than failing it.
    OptionsTest::ScopedUserLocale scoped(GetParam());
    if (!scoped.Active())
        GTEST_SKIP() << GetParam() << " cannot be had";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const Options original = OptionsTest::RandomRecord(seed).Make(false);
        // With false, settings equal to their defaults are left out; with true, all are written.
        // Both forms must load to the same record.
        for (bool all : {false, true}) {
            Options back;
            back.SetImageQuality(3); // overwritten: Load starts from the defaults
            ASSERT_TRUE(LoadText(back, SaveText(original, all))) << seed;
            EXPECT_TRUE(back == original)
                << "seed " << seed << ", all " << all << ": " << OptionsTest::FirstDifference(back, original);
        }
    }
}

TEST_P(OptionsXMLRoundTrip, NumbersAreWrittenInTheCLocale)
{
    OptionsTest::ScopedUserLocale scoped(GetParam());
    if (!scoped.Active())
        GTEST_SKIP() << GetParam() << " cannot be had";
    Options o;
    // Doubles are written with six significant digits, so 123456.7 becomes 123457 and the loaded
    // record is compared with that, not with the value set here.
    o.SetColParMinWidth(123456.7);
    o.SetTransitionX(-0.00001);
    // Unsigned 32-bit settings are written as signed numbers: 4294967295 appears as -1, and
    // 3000000000 as 3000000000 - 4294967296 = -1294967296. Loading wraps them back to the unsigned
    // value.
    o.SetNumOfPagesToCleanTokVHLines(4294967295u);
    o.SetNumOfRowsBetweenPagesExcel(3000000000u);
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    o.Save(root, false);
    const Node opts = root.GetNode(L"Options");
    std::string text;
    EXPECT_TRUE(opts.GetVar(L"ColParMinWidth", text));
    EXPECT_EQ(text, "123457");
    EXPECT_TRUE(opts.GetVar(L"TransitionX", text));
    EXPECT_EQ(text, "-1e-05");
    EXPECT_TRUE(opts.GetVar(L"NumOfPagesToCleanTokVHLines", text));
    EXPECT_EQ(text, "-1");
    EXPECT_TRUE(opts.GetVar(L"NumOfRowsBetweenPagesExcel", text));
    EXPECT_EQ(text, "-1294967296");
    Options back;
    EXPECT_TRUE(back.Load(root));
    EXPECT_EQ(back.GetColParMinWidth(), 123457);
    EXPECT_EQ(back.GetNumOfPagesToCleanTokVHLines(), 4294967295u);
    EXPECT_EQ(back.GetNumOfRowsBetweenPagesExcel(), 3000000000u);
}

// The TEST_P bodies above run once for each name in kLocales; without this instantiation they
// would not run.
INSTANTIATE_TEST_SUITE_P(Locales, OptionsXMLRoundTrip, ::testing::ValuesIn(OptionsTest::kLocales));

TEST(OptionsXML, DefaultRecordGivesEmptyElement)
{
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    // Even with nothing to write, the empty element has to be there: Load takes it as a record of
    // defaults and returns true, whereas a missing element makes it return false.
    EXPECT_TRUE(Options().Save(root, false));
    const Node opts = root.GetNode(L"Options");
    ASSERT_TRUE(opts.IsValid());
    EXPECT_TRUE(ChildNames(opts).empty());
    Options back;
    back.SetLandscape(false);
    EXPECT_TRUE(back.Load(root));
    EXPECT_TRUE(back == Options());
}

TEST(OptionsXML, AllSettingsInTableOrder)
{
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    Options().Save(root, true);
    const std::vector<std::wstring> names = ChildNames(root.GetNode(L"Options"));
    std::vector<std::wstring> expected;
// Stringizes a setting's name and joins it to a wide literal. The table takes eight macros, and
// passing the same one for each turns it into a flat list in table order.
#define NAME(N, ...) expected.push_back(L"" #N);
    CORVANTA_VUD_OPTIONS_SETTINGS(NAME, NAME, NAME, NAME, NAME, NAME, NAME, NAME)
#undef NAME
    ASSERT_EQ(expected.size(), 139u);
    EXPECT_EQ(names, expected);
    // These names are spelled out by hand, so a table row that is renamed or moved past them fails
    // here even though both lists, built from the same table, still agree.
    EXPECT_EQ(names[0], L"NumFormatExcelBrackets");
    EXPECT_EQ(names[120], L"Impove1TokRowPosExcel");
    EXPECT_EQ(
        ChildNames(root.GetNode(L"Options").GetNode(L"DefPageRangePropForPage").GetNode(L"PageRangeProps")).size(), 9u);
}

TEST(OptionsXML, ChangedPageRangeSettingWritesItsChangedFields)
{
    Options o;
    PageRangeProps p = o.GetDefPageRangePropForPage();
    // Only this field changes, yet four flags are expected beside it: five of the nine fields are
    // written, and the other four are left out.
    p.FooterPos = 30;
    o.SetDefPageRangePropForPage(p);
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    o.Save(root, false);
    const Node opts = root.GetNode(L"Options");
    EXPECT_EQ(ChildNames(opts), std::vector<std::wstring>{L"DefPageRangePropForPage"});
    EXPECT_EQ(
        ChildNames(opts.GetNode(L"DefPageRangePropForPage").GetNode(L"PageRangeProps")),
        (std::vector<std::wstring>{L"UseHeader", L"UseFooter", L"ShowFirstHeader", L"ShowLastFooter", L"FooterPos"}));
    Options back;
    back.Load(root);
    EXPECT_TRUE(back == o);
}

TEST(OptionsXML, ReadingRules)
{
    Options o;
    // Order does not matter, unknown and wrongly cased names are ignored, the
    // first of two counts.
    ASSERT_TRUE(LoadText(o, Current("<ImageQuality>50</ImageQuality><numformatexcelbrackets>false"
                                    "</numformatexcelbrackets><Foo>1</Foo><RotTokensToExcel>TRUE</RotTokensToExcel>"
                                    "<ImageQuality>60</ImageQuality>")));
    EXPECT_EQ(o.GetImageQuality(), 50);
    EXPECT_TRUE(o.GetNumFormatExcelBrackets());
    EXPECT_TRUE(o.GetRotTokensToExcel());

    struct Case {
        const char* inner;
        bool expectRot;
    };
    // Besides "TRUE" above, "True" and "1" count as true. Blanks are not trimmed, so " true" does
    // not.
    for (const Case& c :
         {Case{"<RotTokensToExcel>True</RotTokensToExcel>", true}, Case{"<RotTokensToExcel>1</RotTokensToExcel>", true},
          Case{"<RotTokensToExcel>yes</RotTokensToExcel>", false}, Case{"<RotTokensToExcel></RotTokensToExcel>", false},
          Case{"<RotTokensToExcel> true</RotTokensToExcel>", false}}) {
        Options r;
        ASSERT_TRUE(LoadText(r, Current(c.inner)));
        EXPECT_EQ(r.GetRotTokensToExcel(), c.expectRot) << c.inner;
    }

    Options n;
    // Numbers may have leading blanks, so "  4" reads as 4, but the text must end with the last
    // digit. "42 ", "4x" and an empty element are passed over without an error, leaving the
    // defaults 15, 300 and 150.
    ASSERT_TRUE(LoadText(n, Current("<KPagesToCalcHeadFoot>  4</KPagesToCalcHeadFoot>"
                                    "<NumOfRowsForGlyphGap>42 </NumOfRowsForGlyphGap>"
                                    "<OCRInputSPI>4x</OCRInputSPI><ImageQuality>300</ImageQuality>"
                                    "<ScalingForFontExpandUpLimit></ScalingForFontExpandUpLimit>")));
    EXPECT_EQ(n.GetKPagesToCalcHeadFoot(), 4u);
    EXPECT_EQ(n.GetNumOfRowsForGlyphGap(), 15u);
    EXPECT_EQ(n.GetOCRInputSPI(), 300u);
    EXPECT_EQ(n.GetImageQuality(), 44); // 300 modulo 256
    EXPECT_EQ(n.GetScalingForFontExpandUpLimit(), 150);
}

TEST(OptionsXML, AbsentSettingIsResetAndMissingOptionsKeepsRecord)
{
    Options o;
    o.SetImageQuality(10);
    ASSERT_TRUE(LoadText(o, Current("<Landscape>false</Landscape>")));
    EXPECT_EQ(o.GetImageQuality(), 90);
    EXPECT_FALSE(o.GetLandscape());

    o.SetImageQuality(10);
    // Without an "Options" element the record is not even reset, so both the 10 set just before
    // and the false loaded earlier remain.
    EXPECT_FALSE(LoadText(o, "<VUD Version=\"8.0\"><Other/></VUD>"));
    EXPECT_EQ(o.GetImageQuality(), 10);
    EXPECT_FALSE(o.GetLandscape());

    // Saving twice adds two elements; the first is read.
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    Options first;
    first.SetImageQuality(11);
    first.Save(root, false);
    Options second;
    second.SetImageQuality(22);
    // Save appends and does not replace, so the 22 written here is in the tree but Load still
    // gives 11.
    second.Save(root, false);
    Options back;
    back.Load(root);
    EXPECT_EQ(back.GetImageQuality(), 11);
}

TEST(OptionsXML, FailuresAndTheirState)
{
    Options o;
    o.SetImageQuality(10);
    // An unsupported version, a missing version and a foreign root are each refused with a single
    // error entry, before the record is touched.
    for (const char* bad : {"<VUD Version=\"8.1\"><Options/></VUD>", "<VUD><Options/></VUD>", "<Other/>"}) {
        const VUD::Error e = ErrorOf([&] { LoadText(o, bad); });
        EXPECT_EQ(e.Code(), VUD::ERR_WRONG_FORMAT) << bad;
        EXPECT_EQ(e.count, 1) << bad;
    }
    EXPECT_EQ(o.GetImageQuality(), 10);
    EXPECT_EQ(ErrorOf([&] { o.Load(Node()); }).Code(), VUD::ERR_WRONG_PARAM);
    Node invalid;
    EXPECT_EQ(ErrorOf([&] { o.Save(invalid, true); }).Code(), VUD::ERR_WRONG_PARAM);

    // An out-of-range value: Load's own entry first, the setter's second;
    // settings before it hold what was read, those after it their defaults.
    const VUD::Error e = ErrorOf([&] {
        // ImageQuality is cut to eight bits before its setter checks it. 256 becomes 0 and is
        // refused, while the 300 in ReadingRules becomes 44 and passes.
        LoadText(o, Current("<ForceSpaces>false</ForceSpaces><ImageQuality>256</ImageQuality>"
                            "<SeparateEqualSigns>false</SeparateEqualSigns>"));
    });
    // Has to be an ASSERT, because both entries are read by index below.
    ASSERT_EQ(e.count, 2);
    EXPECT_EQ(e.entries[0].code, VUD::ERR_WRONG_FORMAT);
    EXPECT_NE(std::string(e.entries[0].function).find("Options::Load"), std::string::npos);
    EXPECT_EQ(e.entries[1].code, VUD::ERR_OUT_OF_RANGE);
    EXPECT_NE(std::string(e.entries[1].function).find("SetImageQuality"), std::string::npos);
    EXPECT_FALSE(o.GetForceSpaces());
    // A failed Load does not put the old record back: the 10 set at the start has already given
    // way to the default 90.
    EXPECT_EQ(o.GetImageQuality(), 90);
    EXPECT_TRUE(o.GetSeparateEqualSigns());

    // A page-range element the reader refuses is wrapped the same way.
    const VUD::Error pr = ErrorOf([&] {
        LoadText(o, Current("<DefPageRangePropForDocument><PageRangeProps><ShiftEvenPages>999</ShiftEvenPages>"
                            "</PageRangeProps></DefPageRangePropForDocument>"));
    });
    ASSERT_EQ(pr.count, 2);
    EXPECT_EQ(pr.entries[0].code, VUD::ERR_WRONG_FORMAT);
    EXPECT_EQ(pr.entries[1].code, VUD::ERR_OUT_OF_RANGE);
    // The setter's entry carries the refused number itself.
    EXPECT_EQ(pr.entries[1].sec, 999);

    // -1 for a uint32 setting is its largest value, then meets the range.
    EXPECT_EQ(ErrorOf([&] { LoadText(o, Current("<OCRInputSPI>-1</OCRInputSPI>")); }).entries[1].code,
              VUD::ERR_OUT_OF_RANGE);
}

TEST(OptionsXML, SavedFileLoadsBack)
{
    const std::string dir = std::string(CORVANTA_BINARY_DIR) + "/options-xml-test-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/Options.VUD.vuzo";
    // A file left by an earlier run with the same process id would make the first Save fail, since
    // Save refuses an existing path.
    unlink(path.c_str());
    const std::wstring wpath(path.begin(), path.end());

    Options o = OptionsTest::RandomRecord(77).Make(false);
    Node root;
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    o.Save(root, false);
    doc.Save(wpath);
    // An existing file is never overwritten.
    EXPECT_EQ(ErrorOf([&] { doc.Save(wpath); }).Code(), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(ErrorOf([&] { doc.Save(std::wstring(dir.begin(), dir.end())); }).Code(), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(ErrorOf([&] { doc.Save(std::wstring()); }).Code(), VUD::ERR_WRONG_PARAM);

    Doc read(wpath, 0);
    Options back;
    EXPECT_TRUE(back.Load(VUD::Document::ReadVUDNode(read)));
    EXPECT_TRUE(back == o) << OptionsTest::FirstDifference(back, o);
    // The checks above are EXPECTs, so a failed one still reaches this cleanup. The file goes
    // first because rmdir needs an empty folder.
    unlink(path.c_str());
    rmdir(dir.c_str());
}

// The locale switch the round-trip tests rely on really changes how the
// standard streams and printf write numbers.
TEST(OptionsXML, UserLocaleOfTheTestsWritesADecimalComma)
{
    OptionsTest::ScopedUserLocale scoped("de_DE.UTF-8");
    if (!scoped.Active())
        GTEST_SKIP() << "de_DE.UTF-8 cannot be had";
    // A stream takes the global C++ locale when it is constructed, so it is created after the
    // switch. snprintf follows the C locale, which is why both are checked.
    std::ostringstream stream;
    stream << 2.5;
    EXPECT_EQ(stream.str(), "2,5");
    char text[16];
    std::snprintf(text, sizeof text, "%g", 2.5);
    EXPECT_STREQ(text, "2,5");
}

// The largest doubles are written with six digits too and read back finite.
TEST(OptionsXML, LargestDoublesStayFiniteInBothTextForms)
{
    Options o;
    // The largest double, about 1.797693e308, rounds down to 1.79769e308 in six digits. Rounded
    // up, it would be beyond the range of a double when read.
    o.SetDX1Basic(std::numeric_limits<double>::max());
    o.SetTransitionY(std::numeric_limits<double>::lowest());
    Options back;
    ASSERT_NO_THROW(LoadText(back, SaveText(o, false)));
    EXPECT_EQ(back.GetDX1Basic(), 1.79769e308);
    EXPECT_EQ(back.GetTransitionY(), -1.79769e308);

    std::vector<std::wstring> names, values;
    std::vector<bool> enabled, isDefault;
    o.Save(names, values, enabled, isDefault, false);
    Options fromPairs;
    ASSERT_NO_THROW(fromPairs.Load(names, values));
    // Compared with the record from XML rather than with o, because both text forms lose the same
    // digits.
    EXPECT_TRUE(fromPairs == back) << OptionsTest::FirstDifference(fromPairs, back);
}
