// The PDF-creation settings file: what a save writes, what a load makes of
// saved and hand-written files, the protected passwords and the per-user key.

#include "DOD/Util/StringConv.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Initialize.h"
#include "pdfcreator/Options.h"
#include "platform/UserFiles/UserKey.h"

#include "support/Caught.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Corvanta;
using PCR::Options;
using Page = PCR::Options::Page;
using Comp = PCR::Options::Compression;
using View = PCR::Options::View;
using TestSupport::ScratchDir;

namespace {

// Turns the tests' narrow paths into the wide strings that Initialize, Load and Save take.
std::wstring W(const std::string& text)
{
    return DOD::Util::ToWStr(text);
}

// A started engine (numbers are read in its locale), private temporary and
// configuration folders, and a folder for the settings files.
class PCROptionsFile : public ::testing::Test {
protected:
    // The application folder has to exist before the engine is given it. A failed assertion here
    // keeps the test body from running without an engine.
    void SetUp() override
    {
        std::filesystem::create_directory(scratch / "app");
        ASSERT_TRUE(PCR::Initialize(L"", L"", W(scratch / "app")).IsEmpty());
    }
    // This runs after each test, so a test that stops the engine itself starts it again before it
    // ends.
    void TearDown() override { PCR::UnInitialize(); }

    std::string Path(const std::string& name) const { return scratch / name; }

    // Loads `text` written as a file into `options`; the error thrown.
    PCR::Error LoadText(const std::string& text, Options& options)
    {
        // Each call overwrites the same file, so a test can load many texts in turn. When Load
        // throws nothing, the returned error is empty and its code is ERR_SUCCESS.
        const std::string path = Path("hand.pcrt");
        TestSupport::WriteFile(path, text);
        return TestSupport::ErrorOf<PCR::Error>([&] { options.Load(W(path)); });
    }

    // The path is looked up at the time of the call, so it follows the XDG_CONFIG_HOME and HOME
    // values then in force. Tests use this inside a ScopedEnv block.
    static std::string KeyPath()
    {
        std::string path;
        EXPECT_EQ(Platform::GetUserKeyPath(path), 0);
        return path;
    }

    // The order matters: the two variables below are built from this folder's path, so it is
    // declared first and destroyed last. As members they are set before SetUp starts the engine.
    ScratchDir scratch;
    TestSupport::ScopedEnv tmp{"TMPDIR", scratch.Path()};
    TestSupport::ScopedEnv config{"XDG_CONFIG_HOME", scratch / "config"};
};

// Every field away from its default; passwords of 32 bytes with bytes from
// 160 up, a title with accents and a tab.
Options EveryFieldChanged()
{
    Options o;
    // The tab, the accents and the characters <, & and > only come back if the file escapes and
    // encodes them properly.
    o.GetDocument().SetTitle(L"R\u00e9sum\u00e9\tna\u00efve <&>");
    o.GetDocument().SetSubject(L"Subject");
    o.GetDocument().SetAuthor(L"Author \u4e2d");
    o.GetDocument().SetKeywords(L"a; b");
    auto& s = o.GetSecurity();
    s.SetSecurePDF(true);
    std::string open, change;
    for (int i = 0; i < 32; ++i) {
        // The bytes run from 160 to 253 in steps of 3. Starting with 160 they are not valid UTF-8,
        // so the passwords have to be stored as bytes and not as text.
        open += char(160 + i * 3);
        // Even positions hold 255 down to 225 and odd ones an 'x', which mixes high bytes with
        // plain letters. Neither password contains a zero byte.
        change += char(i % 2 ? 'x' : 255 - i);
    }
    s.SetPasswordOpen(open);
    s.SetPasswordChange(change);
    s.SetAllowPrint(false);
    s.SetAllowCopyContent(false);
    s.SetAllowModifyDocument(false);
    s.SetAllowAddComments(false);
    s.SetAllowFillForms(false);
    s.SetAllowCopyContentForAccessibility(false);
    s.SetLowResPrintOnly(true);
    s.SetAllowAssembleDocument(false);
    auto& p = o.GetPage();
    p.SetResizePages(true);
    // Both dimensions have few enough digits to survive the six significant digits that a save
    // keeps; otherwise the records could not compare equal after a load.
    p.SetPaperSize(Page::PAPER_CUSTOM, 100.5, 200.25);
    p.SetOrientationPortrait(false);
    p.SetScale(250);
    auto& c = o.GetCompression();
    c.GetColorImages().SetDownsample(Comp::DOWNSAMPLE_AVERAGE);
    c.GetColorImages().SetResolution(72);
    c.GetColorImages().SetCompression(Comp::CG_COMPRESSION_JPEG);
    c.GetColorImages().SetQuality(Comp::JPEG_QUALITY_MAXIMUM);
    c.GetGreyscaleImages().SetDownsample(Comp::DOWNSAMPLE_OFF);
    c.GetGreyscaleImages().SetResolution(2400);
    c.GetGreyscaleImages().SetCompression(Comp::CG_COMPRESSION_ZIP);
    c.GetGreyscaleImages().SetQuality(Comp::JPEG_QUALITY_MINIMUM);
    c.GetMonochromeImages().SetDownsample(Comp::DOWNSAMPLE_SUBSAMPLE);
    c.GetMonochromeImages().SetResolution(10);
    c.GetMonochromeImages().SetCompression(Comp::MonochromeImages::MONO_COMPRESSION_CCITT);
    c.SetCompressText(false);
    auto& f = o.GetFonts();
    f.SetEmbedAllFonts(false);
    f.SetSubsetFonts(false);
    f.SetPercentage(35);
    f.SetUseAlwaysList(L"Arial;Times");
    // The separators at both ends have to come back as well, so the list must be kept as text and
    // not rebuilt from its names.
    f.SetUseNeverList(L";Courier;");
    o.GetColor().SetConvertCMYK2RGB(true);
    o.GetColor().SetColorModel(Options::Color::COLOR_MODEL_GRAY);
    auto& v = o.GetView();
    v.SetPageNumber(1000000000);
    v.SetZoomMode(View::ZOOM_FIT_WIDTH);
    v.SetZoomPercentage(800);
    v.SetHideToolbar(true);
    v.SetHideMenubar(true);
    v.SetHideUI(true);
    v.SetResizeWindowToPageSize(true);
    v.SetCenterWindow(true);
    v.SetShowTitle(false);
    v.SetPageMode(View::PAGE_MODE_FULL_SCREEN);
    v.SetPageModeAfterFullScreen(View::AFTER_FULL_SCREEN_THUMBNAILS);
    v.SetPageLayout(View::PAGE_LAYOUT_TWO_COLUMN_RIGHT);
    auto& m = o.GetMisc();
    m.SetRetainHyperlinks(true);
    m.SetRetainBookmarks(true);
    m.SetRetainComments(true);
    m.SetConvertHeadingsToBookmarks(true);
    m.SetExcelPrintEntireWorkbook(true);
    // The quotes belong to the value: they hold a path with a space together and separate the two
    // paths of the other list.
    m.SetMergeBeforeList(L"\"/a b.ps\"");
    m.SetMergeAfterList(L"\"/c.pdf\" \"/d.pdf\"");
    return o;
}

// A settings file with `body` under the root.
std::string SettingsText(const std::string& body, const std::string& rootAttributes = " Version=\"3.0\"")
{
    // The attributes are joined directly to the tag name, so a caller's text must start with its
    // own space. An empty string gives a root without a version.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PCR" + rootAttributes + ">" + body + "</PCR>\r\n";
}

// The record after Reset is not equal to a default one, so tests that expect a reset compare with
// this.
Options ResetRecord()
{
    Options o;
    o.Reset();
    return o;
}

} // namespace

TEST_F(PCROptionsFile, RecordsComeBackAsSaved)
{
    const Options changed = EveryFieldChanged();
    const struct {
        const char* what;
        Options saved;
        Options expected;
    } cases[] = {
        {"default", Options(), Options()},
        // The reset record's Letter dimensions pass through the paper setter,
        // which stores a table size with a custom 1 x 1.
        {"reset", ResetRecord(), Options()},
        {"every field", changed, changed},
    };
    // Save refuses a path that already exists, so each case gets a file of its own.
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = Path("saved" + std::to_string(n++) + ".pcrt");
        c.saved.Save(W(path));
        EXPECT_EQ(TestSupport::Mode(path), 0600) << c.what;
        // The target starts with other values in all fields, plus a stale title. A field that Load
        // left out would keep its old value and break the comparison.
        Options loaded = EveryFieldChanged();
        loaded.GetDocument().SetTitle(L"stale");
        loaded.Load(W(path));
        EXPECT_TRUE(loaded == c.expected) << c.what;
    }
    // This keeps the reset case above meaningful: the two records do differ before one of them is
    // saved and loaded.
    EXPECT_FALSE(ResetRecord() == Options());

    // Six significant digits; encryption only with a password.
    Options rounded;
    rounded.GetPage().SetPaperSize(Page::PAPER_CUSTOM, 215.9375, 12345.67);
    // Encryption is asked for without any password. The request does not survive the round trip,
    // as the last check shows.
    rounded.GetSecurity().SetSecurePDF(true);
    rounded.Save(W(Path("rounded.pcrt")));
    Options loaded;
    loaded.Load(W(Path("rounded.pcrt")));
    double w = 0, h = 0;
    EXPECT_EQ(loaded.GetPage().GetPaperSize(w, h), Page::PAPER_CUSTOM);
    // 215.9375 is written as 215.938 and 12345.67 as 12345.7. Exact comparison works because the
    // literal and the text in the file name the same decimal number and give the same double.
    EXPECT_EQ(w, 215.938);
    EXPECT_EQ(h, 12345.7);
    EXPECT_FALSE(loaded.GetSecurity().GetSecurePDF());
}

TEST_F(PCROptionsFile, SavedFileReadsWithAnIndependentParser)
{
    // The test needs an outside XML parser and is skipped, not failed, where there is none.
    if (!TestTools::HaveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const std::string path = Path("check.pcrt");
    EveryFieldChanged().Save(W(path));
    const std::string text = TestSupport::ReadFile(path);
    // The XML declaration with its carriage return and line feed is exactly 40 characters long,
    // and the closing tag with its line end 8.
    EXPECT_EQ(text.compare(0, 40, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"), 0);
    EXPECT_EQ(text.substr(text.size() - 8), "</PCR>\r\n");

    // The script prints the root with its attributes, then one line per group with its children in
    // file order, and an indented line for each child that has children itself. The title comes
    // out as hex, so the console encoding cannot change its accents.
    const char* script = "import sys, xml.etree.ElementTree as ET\n"
                         "root = ET.parse(sys.argv[1]).getroot()\n"
                         "print(root.tag, sorted(root.attrib.items()))\n"
                         "for group in root:\n"
                         "    print(group.tag + ':' + ','.join(c.tag for c in group))\n"
                         "    for child in group:\n"
                         "        if len(child):\n"
                         "            print(' ' + child.tag + ':' + ','.join(c.tag for c in child))\n"
                         "print(root.find('Document/Title').text.encode('utf-8').hex())\n"
                         "print(root.find('Security/PasswordOpen').attrib)\n";
    const TestTools::Result result = TestTools::Run({"python3", "-c", script, path});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string title = DOD::Util::ToU8(EveryFieldChanged().GetDocument().GetTitle());
    std::string titleHex;
    // The unsigned type matters: a byte such as 0xC3 in a signed char would be widened to a
    // negative int and print as ffffffc3.
    for (unsigned char byte : title) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        titleHex += digits;
    }
    // This fixes the names and also the order of all elements. A new or moved element in a saved
    // file has to be entered here as well.
    EXPECT_EQ(result.output,
              "PCR [('Version', '3.0')]\n"
              "Document:Title,Subject,Author,Keywords\n"
              "Security:SecurePDF,PasswordOpen,PasswordChange,AllowPrint,AllowCopyContent,AllowModifyDocument,"
              "AllowAddComments,AllowFillForms,AllowCopyContentForAccessibility,LowResPrintOnly,"
              "AllowAssembleDocument\n"
              "Page:ResizePages,PaperSize,PaperWidth,PaperHeight,OrientationPortrait,Scale\n"
              "Compression:CompressText,ColorImages,GreyscaleImages,MonochromeImages\n"
              " ColorImages:Downsample,Resolution,Compression,Quality\n"
              " GreyscaleImages:Downsample,Resolution,Compression,Quality\n"
              " MonochromeImages:Downsample,Resolution,Compression\n"
              "Font:EmbedAllFonts,SubsetFonts,Percentage,UseAlways,UseNever\n"
              "Color:ConvertCMYK2RGB,ColorModel\n"
              "View:PageNumber,ZoomMode,ZoomPercentage,HideToolbar,HideMenubar,HideUI,ResizeWindowToPageSize,"
              "CenterWindow,ShowTitle,PageMode,PageModeAfterFullScreen,PageLayout\n"
              "Other:RetainHyperlinks,RetainBookmarks,RetainComments,ConvertHeadingsToBookmarks,"
              "ExcelPrintEntireWorkbook,MergeBefore,MergeAfter\n" +
                  titleHex + "\n{'Protected': '1'}\n");
}

TEST_F(PCROptionsFile, HandWrittenFiles)
{
    // The title makes this record differ from a reset one, so the checks can tell a load that left
    // the record alone from one that reset it and then failed.
    Options before;
    before.GetDocument().SetTitle(L"before");
    using Check = std::function<void(const Options&)>;
    // A text that never becomes an XML tree leaves the record untouched. Once there is a tree, the
    // record is reset even if the root or its version is then refused.
    const Check unchanged = [&](const Options& o) { EXPECT_TRUE(o == before); };
    const Check reset = [](const Options& o) { EXPECT_TRUE(o == ResetRecord()); };
    // Builds a check for one expected size and its dimensions. The values are captured by copy
    // because the arguments are gone by the time the check runs.
    const auto paper = [](Page::PaperSize size, double width, double height) {
        return Check([=](const Options& o) {
            double w = 0, h = 0;
            EXPECT_EQ(o.GetPage().GetPaperSize(w, h), size);
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        });
    };
    // The extra number is compared with the first entry of the error, which for most out-of-range
    // values is the refused value itself: 5 for the paper size, 33 for the password length. A page
    // number too large for 32 bits is reported as 2147483647. A case without a check function
    // looks at the error alone.
    const struct {
        const char* what;
        std::string text;
        PCR::ErrorCode code;
        long long extra;
        Check check;
    } cases[] = {
        {"no children", SettingsText(""), PCR::ERR_SUCCESS, 0, reset},
        {"version 3.00", SettingsText("", " Version=\"3.00\""), PCR::ERR_FILE_WRONG_FORMAT, 0, reset},
        {"no version", SettingsText("<Document><Title>x</Title></Document>", ""), PCR::ERR_FILE_WRONG_FORMAT, 0, reset},
        {"other root", "<Settings Version=\"3.0\"/>", PCR::ERR_WRONG_PARAM, 0, reset},
        {"empty", "", PCR::ERR_WRONG_FORMAT, 0, unchanged},
        {"not XML", "<PCR Version=\"3.0\">", PCR::ERR_FILE_OPEN, 0, unchanged},
        {"scale not a number", SettingsText("<Page><Scale>abc</Scale></Page>"), PCR::ERR_SUCCESS, 0,
         [](const Options& o) { EXPECT_EQ(o.GetPage().GetScale(), 100); }},
        {"scale empty",
         SettingsText("<Document><Title>T</Title></Document><Security><SecurePDF>true</SecurePDF>"
                      "<PasswordOpen>pw</PasswordOpen></Security><Page><ResizePages>1</ResizePages>"
                      "<PaperSize>204</PaperSize><Scale/></Page><View><PageNumber>3</PageNumber></View>"),
         PCR::ERR_WRONG_PARAM, 0,
         [](const Options& o) {
             // Loading goes through the file in order and stops at the empty scale. The title, the
             // security settings and the paper size before it stay applied, while the page number
             // 3 after it is not reached and remains 1.
             EXPECT_EQ(o.GetDocument().GetTitle(), L"T");
             EXPECT_TRUE(o.GetSecurity().GetSecurePDF());
             EXPECT_EQ(o.GetSecurity().GetPasswordOpen(), "pw");
             EXPECT_TRUE(o.GetPage().GetResizePages());
             double w, h;
             EXPECT_EQ(o.GetPage().GetPaperSize(w, h), Page::PAPER_A4);
             EXPECT_EQ(o.GetView().GetPageNumber(), 1);
         }},
        {"secure TRUE",
         SettingsText("<Security><SecurePDF>TRUE</SecurePDF><PasswordChange>o</PasswordChange>"
                      "</Security>"),
         PCR::ERR_SUCCESS, 0,
         [](const Options& o) {
             // The word is accepted in capitals, while "yes" in the next case counts as false. The
             // password for changes alone is enough to keep encryption on.
             EXPECT_TRUE(o.GetSecurity().GetSecurePDF());
             EXPECT_EQ(o.GetSecurity().GetPasswordChange(), "o");
         }},
        {"secure yes", SettingsText("<Security><SecurePDF>yes</SecurePDF><PasswordOpen>p</PasswordOpen></Security>"),
         PCR::ERR_SUCCESS, 0, [](const Options& o) { EXPECT_FALSE(o.GetSecurity().GetSecurePDF()); }},
        {"secure without passwords",
         SettingsText("<Security><SecurePDF>true</SecurePDF><PasswordOpen/><PasswordChange/></Security>"),
         PCR::ERR_SUCCESS, 0, [](const Options& o) { EXPECT_FALSE(o.GetSecurity().GetSecurePDF()); }},
        {"dimensions without size",
         SettingsText("<Page><PaperWidth>100</PaperWidth><PaperHeight>200</PaperHeight></Page>"), PCR::ERR_SUCCESS, 0,
         paper(Page::PAPER_CUSTOM, 100, 200)},
        {"size only", SettingsText("<Page><PaperSize>204</PaperSize></Page>"), PCR::ERR_SUCCESS, 0,
         paper(Page::PAPER_A4, 210, 297)},
        {"custom without dimensions", SettingsText("<Page><PaperSize>0</PaperSize></Page>"), PCR::ERR_SUCCESS, 0,
         paper(Page::PAPER_CUSTOM, 1, 1)},
        {"paper size 5", SettingsText("<Page><PaperSize>5</PaperSize></Page>"), PCR::ERR_WRONG_PARAM, 5, nullptr},
        {"resolution 5000",
         SettingsText("<Compression><ColorImages><Resolution>5000</Resolution></ColorImages></Compression>"),
         PCR::ERR_WRONG_PARAM, 5000, nullptr},
        {"resolution under compression",
         SettingsText("<Compression><Resolution>5000</Resolution><CompressText>0</CompressText></Compression>"),
         PCR::ERR_SUCCESS, 0,
         [](const Options& o) {
             // The same 5000 is an error inside ColorImages. Directly under Compression it belongs
             // to no image kind and is ignored, and the element after it is still read.
             EXPECT_EQ(o.GetCompression().GetColorImages().GetResolution(), 150);
             EXPECT_FALSE(o.GetCompression().GetCompressText());
         }},
        {"two titles", SettingsText("<Document><Title>first</Title><Title>second</Title></Document>"), PCR::ERR_SUCCESS,
         0, [](const Options& o) { EXPECT_EQ(o.GetDocument().GetTitle(), L"first"); }},
        {"plain password", SettingsText("<Security><PasswordOpen>plain \xc3\xa9</PasswordOpen></Security>"),
         PCR::ERR_SUCCESS, 0, [](const Options& o) { EXPECT_EQ(o.GetSecurity().GetPasswordOpen(), "plain \xc3\xa9"); }},
        {"plain password of 33 bytes",
         SettingsText("<Security><PasswordOpen>" + std::string(33, 'p') + "</PasswordOpen></Security>"),
         PCR::ERR_WRONG_PARAM, 33, nullptr},
        {"protected text that is none",
         SettingsText("<Security><PasswordOpen Protected=\"1\">secret</PasswordOpen></Security>"), PCR::ERR_WRONG_PARAM,
         0, nullptr},
        {"percentage 0", SettingsText("<Font><Percentage>0</Percentage></Font>"), PCR::ERR_WRONG_PARAM, 0, nullptr},
        {"zoom mode 3", SettingsText("<View><ZoomMode>3</ZoomMode></View>"), PCR::ERR_WRONG_PARAM, 3, nullptr},
        {"page number beyond 32 bits", SettingsText("<View><PageNumber>99999999999</PageNumber></View>"),
         PCR::ERR_WRONG_PARAM, 2147483647, nullptr},
        {"unknown elements", SettingsText("<Extra/><View x=\"1\"><Unknown>1</Unknown><HideUI>1</HideUI></View>"),
         PCR::ERR_SUCCESS, 0, [](const Options& o) { EXPECT_TRUE(o.GetView().GetHideUI()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own copy, so what one load leaves behind cannot influence the
        // next.
        Options options = before;
        const PCR::Error error = LoadText(c.text, options);
        EXPECT_EQ(error.Code(), c.code);
        // Not all errors carry an entry, so the number is compared only where there is one to
        // read.
        if (c.code != PCR::ERR_SUCCESS && error.count) {
            EXPECT_EQ(error.entries[0].sec, c.extra);
        }
        if (c.check)
            c.check(options);
    }

    // A file of exactly the largest size is read; one byte more is refused.
    const std::string head = SettingsText("<Document><Title>big</Title></Document>");
    // XML allows white space after the root element, so the padding changes the size of the file
    // but not its meaning.
    std::string exact = head + std::string(Options::MAX_FILE_SIZE - head.size(), ' ');
    Options options = before;
    EXPECT_TRUE(LoadText(exact, options).IsEmpty());
    EXPECT_EQ(options.GetDocument().GetTitle(), L"big");
    // The record is put back first, because the comparison below must show that the refused load
    // changed nothing.
    options = before;
    EXPECT_EQ(LoadText(exact + " ", options).Code(), PCR::ERR_WRONG_FORMAT);
    EXPECT_TRUE(options == before);
    // A missing file and an empty path are different errors: one is found when opening, the other
    // is a wrong argument.
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Load(W(Path("missing.pcrt"))); }).Code(),
              PCR::ERR_FILE_OPEN);
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Load(L""); }).Code(), PCR::ERR_WRONG_PARAM);
}

TEST_F(PCROptionsFile, LoadNeedsTheEngine)
{
    const std::string path = Path("engine.pcrt");
    EveryFieldChanged().Save(W(path));
    // Saving comes first, while the engine runs; only the load is tried without it.
    ASSERT_TRUE(PCR::UnInitialize().IsEmpty());
    Options options;
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Load(W(path)); }).Code(), PCR::ERR_NOT_INITIALIZED);
    // What came before the first number was applied.
    EXPECT_EQ(options.GetDocument().GetTitle(), EveryFieldChanged().GetDocument().GetTitle());
    // The engine is started again so that TearDown finds it in the state it expects.
    ASSERT_TRUE(PCR::Initialize(L"", L"", W(scratch / "app")).IsEmpty());
}

TEST_F(PCROptionsFile, SaveIsWholeOrNothing)
{
    Options options = EveryFieldChanged();
    // Anything at the path is refused and left alone.
    const std::string existing = Path("existing.pcrt");
    // The content is compared after the refused save: the error code alone would not show that the
    // old file survived.
    TestSupport::WriteFile(existing, "keep");
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(W(existing)); }).Code(), PCR::ERR_FILE_CREATE);
    EXPECT_EQ(TestSupport::ReadFile(existing), "keep");
    // An existing folder as the target and a missing parent folder give the same code as an
    // existing file.
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(W(scratch.Path())); }).Code(), PCR::ERR_FILE_CREATE);
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(W(Path("no/such/folder.pcrt"))); }).Code(),
              PCR::ERR_FILE_CREATE);
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(L""); }).Code(), PCR::ERR_WRONG_PARAM);

    // A title the XML writer refuses; tab, line feed and carriage return are
    // fine.
    const std::string bad = Path("bad.pcrt");
    // XML 1.0 has no way to write the character U+0001, not even as a reference, so the save has
    // to fail as a whole.
    options.GetDocument().SetTitle(L"a\u0001b");
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(W(bad)); }).Code(), PCR::ERR_INTERNAL);
    EXPECT_FALSE(TestSupport::Exists(bad));
    options.GetDocument().SetTitle(L"a\tb\nc\rd");
    // The same path is used again. That works only because the refused save left no file there,
    // since an existing one would be refused.
    EXPECT_NO_THROW(options.Save(W(bad)));

    // A write that fails (the file size limit of a child process) leaves
    // nothing at the path.
    const std::string limited = Path("limited.pcrt");
    // The limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privilege. A child takes it, so the test process can go on writing files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit {};
        // The limit of 512 bytes lies below the size of a settings file. Exceeding it normally
        // kills the process with SIGXFSZ; with the signal ignored, the write fails with an error
        // that Save can report.
        limit.rlim_cur = limit.rlim_max = 512;
        ::signal(SIGXFSZ, SIG_IGN);
        // The exit status tells the parent what happened: 100 if the limit could not be set, 0 if
        // the save succeeded against expectation, otherwise the error code. The child leaves
        // through _exit, so it runs no exit handlers and does not continue with the test.
        int code = 100;
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            try {
                Options().Save(W(limited));
                code = 0;
            } catch (const PCR::Error& e) {
                code = e.Code();
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is settled before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), PCR::ERR_FILE_IO);
    EXPECT_FALSE(TestSupport::Exists(limited));
    // Checks that no file whose name starts with ".new-" is left beside the target, neither from
    // the failed write nor from the refused saves above.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        EXPECT_NE(entry.path().filename().string().compare(0, 5, ".new-"), 0) << entry.path();
}

TEST_F(PCROptionsFile, PasswordsAreProtectedWithTheUsersKey)
{
    const Options options = EveryFieldChanged();
    const std::string path = Path("secret.pcrt");
    options.Save(W(path));
    const std::string text = TestSupport::ReadFile(path);
    // The search is for the raw password bytes, which would be found if a password were copied
    // into the file unchanged.
    EXPECT_EQ(text.find(options.GetSecurity().GetPasswordOpen()), std::string::npos);
    EXPECT_EQ(text.find(options.GetSecurity().GetPasswordChange()), std::string::npos);
    EXPECT_NE(text.find("<PasswordOpen Protected=\"1\">"), std::string::npos);
    // A second save protects with a fresh vector: the texts differ.
    options.Save(W(Path("again.pcrt")));
    EXPECT_NE(TestSupport::ReadFile(Path("again.pcrt")), text);

    // The key: 16 bytes, private, in a private folder.
    const std::string key = KeyPath();
    // The save above created the key on first need, under the configuration folder that the
    // fixture set.
    EXPECT_EQ(key, scratch / "config/Corvanta Software/Settings.key");
    EXPECT_EQ(TestSupport::Mode(key), 0600);
    EXPECT_EQ(TestSupport::Mode(scratch / "config/Corvanta Software"), 0700);
    EXPECT_EQ(TestSupport::ReadFile(key).size(), 16u);

    Options loaded;
    loaded.Load(W(path));
    EXPECT_TRUE(loaded == options);

    // A damaged text is refused.
    std::string damaged = text;
    // The search text is 30 characters long, so this is the eleventh character of the protected
    // text and the markup around it stays intact.
    const std::size_t at = damaged.find("<PasswordChange Protected=\"1\">") + 40;
    // Swapping for '0', or for '1' if it already is '0', guarantees that the character really
    // changes.
    damaged[at] = damaged[at] == '0' ? '1' : '0';
    EXPECT_EQ(LoadText(damaged, loaded).Code(), PCR::ERR_WRONG_PARAM);

    // With another key (another configuration folder) the load fails.
    {
        TestSupport::ScopedEnv other("XDG_CONFIG_HOME", scratch / "other");
        EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { loaded.Load(W(path)); }).Code(), PCR::ERR_WRONG_PARAM);
        // This save uses a key in the other folder. Once the block ends, the fixture's folder
        // counts again, so the mismatch is tested in both directions.
        options.Save(W(Path("other.pcrt")));
    }
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { loaded.Load(W(Path("other.pcrt"))); }).Code(),
              PCR::ERR_WRONG_PARAM);

    // Without XDG_CONFIG_HOME (a relative one does not count) the key lies
    // in the home folder's ".config".
    {
        TestSupport::ScopedEnv relative("XDG_CONFIG_HOME", "relative");
        // HOME points into the scratch folder too, so the fallback cannot touch the real home
        // folder of whoever runs the tests.
        TestSupport::ScopedEnv home("HOME", scratch / "home");
        std::filesystem::create_directory(scratch / "home");
        options.Save(W(Path("home.pcrt")));
        EXPECT_EQ(KeyPath(), scratch / "home/.config/Corvanta Software/Settings.key");
        EXPECT_TRUE(TestSupport::Exists(KeyPath()));
        // The load happens while both variables are still set, because it has to find the same key
        // as the save before it.
        loaded.Load(W(Path("home.pcrt")));
        EXPECT_TRUE(loaded == options);
    }
}

TEST_F(PCROptionsFile, KeyFilesOfDoubtfulOriginAreRefused)
{
    const Options options = EveryFieldChanged();
    const std::string path = Path("secret.pcrt");
    // This first save creates the key. The copy made from it below lets each case start again with
    // the key that fits the file.
    options.Save(W(path));
    const std::string key = KeyPath();
    const std::string copy = Path("key-copy");
    std::filesystem::copy_file(key, copy);

    // Each case spoils one property of the key file: that it is a regular file, its mode, its
    // owner or its length. The link case points to a copy with the right content, so the content
    // cannot be the reason for the refusal.
    const struct {
        const char* what;
        std::function<bool()> spoil; // false: cannot be done here
    } cases[] = {
        {"link", [&] { return ::unlink(key.c_str()) == 0 && ::symlink(copy.c_str(), key.c_str()) == 0; }},
        {"readable by others", [&] { return ::chmod(key.c_str(), 0644) == 0; }},
        {"another user's", [&] { return ::chown(key.c_str(), 65534, 65534) == 0; }},
        {"not the key's size",
         [&] {
             // Five bytes instead of 16.
             TestSupport::WriteFile(key, "short");
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(key.c_str());
        // The old file is unlinked first because copy_file does not replace an existing one.
        // Unlinking also removes just the link of the first case and not the copy behind it, and
        // gives the restored key a new owner and mode.
        std::filesystem::copy_file(copy, key);
        ::chmod(key.c_str(), 0600);
        Options loaded;
        loaded.Load(W(path));
        // A control before the damage: the restored key is accepted, so the refusal below comes
        // from the spoiled property alone.
        ASSERT_TRUE(loaded == options);
        // Giving a file to another user normally takes root rights. Where a step cannot be done,
        // the case is reported as a failure and the loop goes on with the next.
        if (!c.spoil()) {
            ADD_FAILURE() << "cannot prepare the key file";
            continue;
        }
        EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { loaded.Load(W(path)); }).Code(), PCR::ERR_WRONG_PARAM);
        // Nor is such a key used to protect, or replaced.
        const std::string refused = Path("refused.pcrt");
        // Loading and saving report the same condition differently: a password that cannot be read
        // is a wrong parameter, one that cannot be protected an encryption error.
        EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(W(refused)); }).Code(), PCR::ERR_ENCRYPT);
        // No file is left, so the next case can use the same name without meeting an existing one.
        EXPECT_FALSE(TestSupport::Exists(refused));
    }
    // A key folder that is a link is refused too.
    ::unlink(key.c_str());
    // The real folder moves away and a link takes its place, so the usual path still leads to it.
    std::filesystem::rename(scratch / "config/Corvanta Software", scratch / "elsewhere");
    ASSERT_EQ(::symlink((scratch / "elsewhere").c_str(), (scratch / "config/Corvanta Software").c_str()), 0);
    Options loaded;
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { loaded.Load(W(path)); }).Code(), PCR::ERR_WRONG_PARAM);
    // The key file was removed above, and a save would normally make a new one. It is refused
    // here, so no key is created through the link.
    EXPECT_EQ(TestSupport::ErrorOf<PCR::Error>([&] { options.Save(W(Path("x.pcrt"))); }).Code(), PCR::ERR_ENCRYPT);
}
