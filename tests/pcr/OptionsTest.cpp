// The PDF-creation settings record: defaults, setter ranges, paper sizes,
// equality and copies.

#include "pdfcreator/Options.h"
#include "pdfcreator/Error.h"

#include "support/Caught.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace Corvanta;
using PCR::Options;
using Page = PCR::Options::Page;
using Comp = PCR::Options::Compression;
using View = PCR::Options::View;

namespace {

// Runs `set` on a fresh record and checks that it was refused with
// ERR_WRONG_PARAM and `extra`, and that nothing changed; or, when `extra` is
// negative, that it was accepted.
void ExpectSetter(const std::function<void(Options&)>& set, long long extra, const char* what)
{
    Options options;
    const Options before = options;
    const PCR::Error error = TestSupport::ErrorOf<PCR::Error>([&] { set(options); });
    if (extra < 0) {
        EXPECT_TRUE(error.IsEmpty()) << what << " refused";
        return;
    }
    EXPECT_EQ(error.Code(), PCR::ERR_WRONG_PARAM) << what;
    if (error.count) {
        EXPECT_EQ(error.entries[0].sec, extra) << what;
    }
    EXPECT_TRUE(options == before) << what << " changed the record";
}

const long long kAccepted = -1;

} // namespace

TEST(PCROptions, DefaultRecord)
{
    const Options o;
    const auto& d = o.GetDocument();
    EXPECT_TRUE(d.GetTitle().empty() && d.GetSubject().empty() && d.GetAuthor().empty() && d.GetKeywords().empty());
    const auto& s = o.GetSecurity();
    EXPECT_FALSE(s.GetSecurePDF());
    EXPECT_TRUE(s.GetPasswordOpen().empty() && s.GetPasswordChange().empty());
    EXPECT_TRUE(s.GetAllowPrint() && s.GetAllowCopyContent() && s.GetAllowModifyDocument() && s.GetAllowAddComments() &&
                s.GetAllowFillForms() && s.GetAllowCopyContentForAccessibility() && s.GetAllowAssembleDocument());
    EXPECT_FALSE(s.GetLowResPrintOnly());
    const auto& p = o.GetPage();
    double w = 0, h = 0;
    EXPECT_EQ(p.GetPaperSize(w, h), Page::PAPER_LETTER);
    EXPECT_EQ(w, 216);
    EXPECT_EQ(h, 279);
    EXPECT_FALSE(p.GetResizePages());
    EXPECT_TRUE(p.GetOrientationPortrait());
    EXPECT_EQ(p.GetScale(), 100);
    const auto& c = o.GetCompression();
    for (const Comp::CGImages* images : {static_cast<const Comp::CGImages*>(&c.GetColorImages()),
                                         static_cast<const Comp::CGImages*>(&c.GetGreyscaleImages())}) {
        EXPECT_EQ(images->GetDownsample(), Comp::DOWNSAMPLE_BICUBIC);
        EXPECT_EQ(images->GetResolution(), 150);
        EXPECT_EQ(images->GetCompression(), Comp::CG_COMPRESSION_AUTOMATIC);
        EXPECT_EQ(images->GetQuality(), Comp::JPEG_QUALITY_MEDIUM);
    }
    EXPECT_EQ(c.GetMonochromeImages().GetDownsample(), Comp::DOWNSAMPLE_BICUBIC);
    EXPECT_EQ(c.GetMonochromeImages().GetResolution(), 300);
    EXPECT_EQ(c.GetMonochromeImages().GetCompression(), Comp::MonochromeImages::MONO_COMPRESSION_LZW);
    EXPECT_TRUE(c.GetCompressText());
    const auto& f = o.GetFonts();
    EXPECT_TRUE(f.GetEmbedAllFonts() && f.GetSubsetFonts());
    EXPECT_EQ(f.GetPercentage(), 100);
    EXPECT_TRUE(f.GetUseAlwaysList().empty() && f.GetUseNeverList().empty());
    EXPECT_FALSE(o.GetColor().GetConvertCMYK2RGB());
    EXPECT_EQ(o.GetColor().GetColorModel(), PCR::Options::Color::COLOR_MODEL_RGB);
    const auto& v = o.GetView();
    EXPECT_EQ(v.GetPageNumber(), 1);
    EXPECT_EQ(v.GetZoomMode(), View::ZOOM_CUSTOM);
    EXPECT_EQ(v.GetZoomPercentage(), 100);
    EXPECT_FALSE(v.GetHideToolbar() || v.GetHideMenubar() || v.GetHideUI() || v.GetResizeWindowToPageSize() ||
                 v.GetCenterWindow());
    EXPECT_TRUE(v.GetShowTitle());
    EXPECT_EQ(v.GetPageMode(), View::PAGE_MODE_NORMAL);
    EXPECT_EQ(v.GetPageModeAfterFullScreen(), View::AFTER_FULL_SCREEN_NORMAL);
    EXPECT_EQ(v.GetPageLayout(), View::PAGE_LAYOUT_SINGLE_PAGE);
    const auto& m = o.GetMisc();
    EXPECT_FALSE(m.GetRetainHyperlinks() || m.GetRetainBookmarks() || m.GetRetainComments() ||
                 m.GetConvertHeadingsToBookmarks() || m.GetExcelPrintEntireWorkbook());
    EXPECT_TRUE(m.GetMergeBeforeList().empty() && m.GetMergeAfterList().empty());
}

TEST(PCROptions, PasswordBytes)
{
    const std::string max(32, 'a');
    const struct {
        std::string password;
        long long extra;
    } cases[] = {
        {"", kAccepted},
        {max, kAccepted},
        {max + "a", 33},
        {std::string(40, '\x01'), 40}, // the length is told before any byte
        {" ~", kAccepted},
        {"a\x7f", 127},
        {"a\x9f", 159},
        {"\xa0\xff", kAccepted},
        {"a\tb", 9},
        {"\xc3\xa9", kAccepted},     // e with acute accent
        {"\xe2\x82\xac", 130},       // the euro sign
        {std::string("a\0b", 3), 0}, // NUL
    };
    for (const auto& c : cases) {
        ExpectSetter([&](Options& o) { o.GetSecurity().SetPasswordOpen(c.password); }, c.extra, c.password.c_str());
        ExpectSetter([&](Options& o) { o.GetSecurity().SetPasswordChange(c.password); }, c.extra, c.password.c_str());
    }
    // A refusal keeps the password there was.
    Options o;
    o.GetSecurity().SetPasswordOpen("old");
    EXPECT_THROW(o.GetSecurity().SetPasswordOpen(max + "a"), PCR::Error);
    EXPECT_EQ(o.GetSecurity().GetPasswordOpen(), "old");
}

TEST(PCROptions, NumberAndEnumerationRanges)
{
    const auto minusOne = 4294967295LL;
    const struct {
        const char* what;
        std::function<void(Options&)> set;
        long long extra;
    } cases[] = {
        {"scale 0", [](Options& o) { o.GetPage().SetScale(0); }, 0},
        {"scale 1", [](Options& o) { o.GetPage().SetScale(1); }, kAccepted},
        {"scale 10000", [](Options& o) { o.GetPage().SetScale(10000); }, kAccepted},
        {"scale 10001", [](Options& o) { o.GetPage().SetScale(10001); }, 0},
        {"page 0", [](Options& o) { o.GetView().SetPageNumber(0); }, 0},
        {"page 1e9", [](Options& o) { o.GetView().SetPageNumber(1000000000); }, kAccepted},
        {"page 1e9+1", [](Options& o) { o.GetView().SetPageNumber(1000000001); }, 1000000001},
        {"zoom 9", [](Options& o) { o.GetView().SetZoomPercentage(9); }, 9},
        {"zoom 10", [](Options& o) { o.GetView().SetZoomPercentage(10); }, kAccepted},
        {"zoom 800", [](Options& o) { o.GetView().SetZoomPercentage(800); }, kAccepted},
        {"zoom 801", [](Options& o) { o.GetView().SetZoomPercentage(801); }, 801},
        {"percentage 0", [](Options& o) { o.GetFonts().SetPercentage(0); }, 0},
        {"percentage 1", [](Options& o) { o.GetFonts().SetPercentage(1); }, kAccepted},
        {"percentage 101", [](Options& o) { o.GetFonts().SetPercentage(101); }, 101},
        {"colour model 2", [](Options& o) { o.GetColor().SetColorModel(Options::Color::ColorModel(2)); }, kAccepted},
        {"colour model 3", [](Options& o) { o.GetColor().SetColorModel(Options::Color::ColorModel(3)); }, 3},
        {"colour model -1", [](Options& o) { o.GetColor().SetColorModel(Options::Color::ColorModel(-1)); }, minusOne},
        {"page mode 4", [](Options& o) { o.GetView().SetPageMode(View::PageMode(4)); }, 4},
        {"page mode -1", [](Options& o) { o.GetView().SetPageMode(View::PageMode(-1)); }, minusOne},
        {"layout 3", [](Options& o) { o.GetView().SetPageLayout(View::PageLayout(3)); }, kAccepted},
        {"layout 4", [](Options& o) { o.GetView().SetPageLayout(View::PageLayout(4)); }, 4},
        {"after full screen 3",
         [](Options& o) { o.GetView().SetPageModeAfterFullScreen(View::PageModeAfterFullScreen(3)); }, 3},
        {"zoom mode 3", [](Options& o) { o.GetView().SetZoomMode(View::ZoomMode(3)); }, 3},
        {"zoom mode -1", [](Options& o) { o.GetView().SetZoomMode(View::ZoomMode(-1)); }, minusOne},
        {"mono compression 5",
         [](Options& o) {
             o.GetCompression().GetMonochromeImages().SetCompression(Comp::MonochromeImages::Compression(5));
         },
         5},
        {"mono downsample 4",
         [](Options& o) { o.GetCompression().GetMonochromeImages().SetDownsample(Comp::ImageDownsample(4)); }, 4},
    };
    for (const auto& c : cases)
        ExpectSetter(c.set, c.extra, c.what);

    // The three image groups share their ranges.
    using Images = std::function<Comp::CGImages&(Options&)>;
    const Images colour = [](Options& o) -> Comp::CGImages& { return o.GetCompression().GetColorImages(); };
    const Images grey = [](Options& o) -> Comp::CGImages& { return o.GetCompression().GetGreyscaleImages(); };
    for (const Images& images : {colour, grey}) {
        ExpectSetter([&](Options& o) { images(o).SetResolution(9); }, 9, "resolution 9");
        ExpectSetter([&](Options& o) { images(o).SetResolution(10); }, kAccepted, "resolution 10");
        ExpectSetter([&](Options& o) { images(o).SetResolution(2400); }, kAccepted, "resolution 2400");
        ExpectSetter([&](Options& o) { images(o).SetResolution(2401); }, 2401, "resolution 2401");
        ExpectSetter([&](Options& o) { images(o).SetDownsample(Comp::ImageDownsample(4)); }, 4, "downsample 4");
        ExpectSetter([&](Options& o) { images(o).SetCompression(Comp::CGImageCompression(4)); }, kAccepted,
                     "compression 4");
        ExpectSetter([&](Options& o) { images(o).SetCompression(Comp::CGImageCompression(5)); }, 5, "compression 5");
        ExpectSetter([&](Options& o) { images(o).SetQuality(Comp::ImageJPEGQuality(5)); }, 5, "quality 5");
        ExpectSetter([&](Options& o) { images(o).SetQuality(Comp::ImageJPEGQuality(-1)); }, minusOne, "quality -1");
    }
    ExpectSetter([](Options& o) { o.GetCompression().GetMonochromeImages().SetResolution(9); }, 9, "mono 9");
    ExpectSetter([](Options& o) { o.GetCompression().GetMonochromeImages().SetResolution(2400); }, kAccepted,
                 "mono 2400");
    ExpectSetter([](Options& o) { o.GetCompression().GetMonochromeImages().SetResolution(2401); }, 2401, "mono 2401");
}

TEST(PCROptions, PaperSizes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int size;
        double width, height;
        long long extra;
    } cases[] = {
        {Page::PAPER_CUSTOM, 1, 100000, kAccepted},
        {Page::PAPER_CUSTOM, 0.999, 10, 0},
        {Page::PAPER_CUSTOM, 10, 100000.5, 0},
        {Page::PAPER_CUSTOM, nan, 10, 0},
        {Page::PAPER_CUSTOM, 10, nan, 0},
        {Page::PAPER_A4, 0, 0, kAccepted},
        {5, 10, 10, 5},
        {99, 10, 10, 99},
        {105, 10, 10, 105},
        {199, 10, 10, 199},
        {211, 10, 10, 211},
        {299, 10, 10, 299},
        {311, 10, 10, 311},
        {411, 10, 10, 411},
        {-1, 10, 10, 4294967295LL},
    };
    for (const auto& c : cases)
        ExpectSetter([&](Options& o) { o.GetPage().SetPaperSize(Page::PaperSize(c.size), c.width, c.height); }, c.extra,
                     std::to_string(c.size).c_str());

    // Every table size, with its own portrait dimensions whatever was passed.
    const struct {
        Page::PaperSize size;
        double width, height;
    } table[] = {
        {Page::PAPER_TABLOID, 279, 432}, {Page::PAPER_LEDGER, 432, 279},  {Page::PAPER_LEGAL, 216, 356},
        {Page::PAPER_LETTER, 216, 279},  {Page::PAPER_ARCH_E, 914, 1219}, {Page::PAPER_ARCH_A, 229, 305},
        {Page::PAPER_A0, 841, 1189},     {Page::PAPER_A4, 210, 297},      {Page::PAPER_A10, 26, 37},
        {Page::PAPER_B0, 1000, 1414},    {Page::PAPER_B5, 176, 250},      {Page::PAPER_B10, 31, 44},
        {Page::PAPER_C0, 917, 1297},     {Page::PAPER_C4, 229, 324},      {Page::PAPER_C10, 28, 40},
    };
    int tableSizes = 0;
    for (int number = 0; number <= 500; ++number) {
        double w = 0, h = 0;
        tableSizes += Page::GetPaperDimensions(Page::PaperSize(number), w, h) ? 1 : 0;
    }
    EXPECT_EQ(tableSizes, 42);
    for (const auto& t : table) {
        Options o;
        o.GetPage().SetPaperSize(t.size, 500, 600);
        double w = 0, h = 0;
        EXPECT_EQ(o.GetPage().GetPaperSize(w, h), t.size);
        EXPECT_EQ(w, t.width) << t.size;
        EXPECT_EQ(h, t.height) << t.size;
    }

    Options o;
    o.GetPage().SetPaperSize(Page::PAPER_CUSTOM, 215.9, 279.4);
    double w = 0, h = 0;
    EXPECT_EQ(o.GetPage().GetPaperSize(w, h), Page::PAPER_CUSTOM);
    EXPECT_EQ(w, 215.9);
    EXPECT_EQ(h, 279.4);
    // A refusal keeps size and dimensions together.
    EXPECT_THROW(o.GetPage().SetPaperSize(Page::PAPER_CUSTOM, 300, 0), PCR::Error);
    EXPECT_EQ(o.GetPage().GetPaperSize(w, h), Page::PAPER_CUSTOM);
    EXPECT_EQ(w, 215.9);
    EXPECT_EQ(h, 279.4);
}

TEST(PCROptions, ConstructionResetEqualityAndCopies)
{
    Options made;
    Options reset;
    reset.GetView().SetPageNumber(3);
    reset.Reset();
    // Both describe Letter, but the reset one stores Letter's dimensions as
    // its custom size.
    EXPECT_FALSE(made == reset);
    EXPECT_TRUE(made == Options());
    reset.GetPage().SetPaperSize(Page::PAPER_LETTER, 0, 0);
    EXPECT_TRUE(made == reset);

    // Resetting one group touches only that group.
    Options changed;
    changed.GetView().SetPageNumber(5);
    changed.GetFonts().SetPercentage(50);
    changed.GetView().Reset();
    EXPECT_EQ(changed.GetView().GetPageNumber(), 1);
    EXPECT_EQ(changed.GetFonts().GetPercentage(), 50);

    // Every field takes part in equality.
    const std::function<void(Options&)> changes[] = {
        [](Options& o) { o.GetDocument().SetKeywords(L"k"); },
        [](Options& o) { o.GetSecurity().SetPasswordChange("p"); },
        [](Options& o) { o.GetSecurity().SetAllowAssembleDocument(false); },
        [](Options& o) { o.GetPage().SetPaperSize(Page::PAPER_CUSTOM, 1, 2); },
        [](Options& o) { o.GetPage().SetOrientationPortrait(false); },
        [](Options& o) { o.GetCompression().GetGreyscaleImages().SetQuality(Comp::JPEG_QUALITY_HIGH); },
        [](Options& o) { o.GetCompression().GetMonochromeImages().SetResolution(301); },
        [](Options& o) { o.GetCompression().SetCompressText(false); },
        [](Options& o) { o.GetFonts().SetUseNeverList(L"Arial"); },
        [](Options& o) { o.GetColor().SetConvertCMYK2RGB(true); },
        [](Options& o) { o.GetView().SetPageLayout(View::PAGE_LAYOUT_ONE_COLUMN); },
        [](Options& o) { o.GetView().SetShowTitle(false); },
        [](Options& o) { o.GetMisc().SetExcelPrintEntireWorkbook(true); },
        [](Options& o) { o.GetMisc().SetMergeAfterList(L"\"a.ps\""); },
    };
    for (const auto& change : changes) {
        Options a;
        change(a);
        EXPECT_FALSE(a == Options());
        // A copy is equal and independent.
        Options copy(a);
        EXPECT_TRUE(copy == a);
        Options assigned;
        assigned = a;
        EXPECT_TRUE(assigned == a);
        copy.GetDocument().SetTitle(L"changed");
        EXPECT_FALSE(copy == a);
        EXPECT_TRUE(a.GetDocument().GetTitle().empty());
    }
}
