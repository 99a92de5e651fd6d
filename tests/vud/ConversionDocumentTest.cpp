// The conversion document: page access, option changes, flushing, and the
// page's own state, sizes and renders for page images.

#include "PageModelTestSupport.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace PageModelTest;

namespace {

// Drives documents and pages built on bare page boxes through the test classes, setting state by
// hand and then checking which parts of it a call keeps, resets or refuses. Tokens get in through
// GiveTokens, which the option and flush tests use to see whether a page's tokenizer is dropped,
// emptied or kept. The sizing tests read the render calls that TestPage records, so they check the
// request a page makes and not pixels. Tests build their own documents, often a new one for each
// table row, so no state passes from one case to the next.
const std::vector<PageBox> kThreeLetterPages = {{612, 792, 0}, {612, 792, 0}, {612, 792, 0}};

// Gives the page a tokenizer holding one text token.
void GiveTokens(Page& page)
{
    // Load has to come first: a new page has a null PageTokenizer, and the next line dereferences
    // it. Since Load keeps a tokenizer that is already there, a second call on the same page would
    // add a second token to the first one.
    page.Load();
    TestDraw::Append(*page.PageTokenizer, {Token::Text, 10, 10, 50, 20, false});
}

} // namespace

TEST(ConversionDocument, GetPageLimitsAndIdentity)
{
    // Page numbers run from 1 to count, so 0 and count + 1 are the nearest values outside. With
    // count 0 both limits are refused and the inner loop does not run.
    for (std::size_t count : {0u, 1u, 3u}) {
        TestDocument doc(std::vector<PageBox>(count, PageBox{612, 792, 0}));
        SCOPED_TRACE(count);
        EXPECT_EQ(doc.GetPagesNum(), count);
        EXPECT_VUD_ERROR(doc.GetPage(0), ERR_OUT_OF_RANGE);
        EXPECT_VUD_ERROR(doc.GetPage(static_cast<PageNumber>(count + 1)), ERR_OUT_OF_RANGE);
        for (PageNumber n = 1; n <= count; ++n) {
            const Page::Ptr first = doc.GetPage(n);
            // Asking twice has to give the same object, since the other tests set state through
            // one GetPage call and read it back through another. Page n sits at index n - 1 of
            // Pages.
            EXPECT_EQ(first, doc.GetPage(n));
            EXPECT_EQ(first, doc.Pages[n - 1]);
            EXPECT_EQ(first->GetPageNo(), n);
        }
    }
}

TEST(ConversionDocument, NewDocumentState)
{
    Options options;
    options.SetUseAutoRotation(false);
    TestDocument doc(kThreeLetterPages, options);
    EXPECT_EQ(doc.Type, Document::DT_PDF);
    EXPECT_FALSE(doc.IsOCRDocument());
    EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
    EXPECT_FALSE(doc.IsAnythingSelected());
    EXPECT_EQ(doc.GetNumberOfSelectedPages(), 0u);
    // Pages count from 1, so the search starts at page 1, while the hit index starts at 0.
    EXPECT_EQ(doc.SearchStartPage, 1u);
    EXPECT_EQ(doc.SearchHitIndex, 0u);
    EXPECT_TRUE(doc.SearchText.empty());
    EXPECT_FALSE(doc.SearchMatchCase || doc.SearchWholeWords);
    EXPECT_FALSE(doc.CADConversion || doc.NonCADConversion || doc.LinesToOutput || doc.ImagesToBackground ||
                 doc.BackgroundPicture);
    EXPECT_TRUE(doc.HeaderTexts.empty() && doc.FooterTexts.empty());
    EXPECT_TRUE(doc.TokenInfosCache.empty() && doc.SavedSelections.empty());
    EXPECT_EQ(doc.OutputFonts.GetFontsNumber(), 1u); // no tracker yet
    EXPECT_TRUE(doc.ConvOptions == options);
}

TEST(ConversionDocument, SetOptionsDropsWhatTheChangeInvalidates)
{
    // The two flags are separate outcomes: a change may clear the output fonts, drop the tokens,
    // do both or do neither. The last row makes one change of each sort at once, to show that
    // handling one does not hide the other.
    const struct {
        const char* name;
        std::function<void(Options&)> change;
        bool fontsCleared;
        bool tokensDropped;
    } cases[] = {
        {"nothing", [](Options&) {}, false, false},
        {"KeepOrigFontNames", [](Options& o) { o.SetKeepOrigFontNames(!o.GetKeepOrigFontNames()); }, true, false},
        {"SplitBkgrImage", [](Options& o) { o.SetSplitBkgrImage(!o.GetSplitBkgrImage()); }, false, true},
        // No OCR engine: this one never counts.
        {"InvalidUnicodeCharsFromOCR",
         [](Options& o) { o.SetInvalidUnicodeCharsFromOCR(!o.GetInvalidUnicodeCharsFromOCR()); }, false, false},
        {"ForceSpaces", [](Options& o) { o.SetForceSpaces(!o.GetForceSpaces()); }, false, true},
        {"ShowInvalidUnicodeChars", [](Options& o) { o.SetShowInvalidUnicodeChars(!o.GetShowInvalidUnicodeChars()); },
         false, true},
        {"EliminateRepeatedForExcelOnly",
         [](Options& o) { o.SetEliminateRepeatedForExcelOnly(!o.GetEliminateRepeatedForExcelOnly()); }, false, true},
        {"FormConversionMethod1", [](Options& o) { o.SetFormConversionMethod1(Options::FormConversionControlTokens); },
         false, true},
        {"DefaultConversionFactorDX", [](Options& o) { o.SetDefaultConversionFactorDX(60.0); }, false, true},
        // A setting that leaves layout analysis alone.
        {"UseAutoRotation", [](Options& o) { o.SetUseAutoRotation(!o.GetUseAutoRotation()); }, false, false},
        {"both",
         [](Options& o) {
             o.SetKeepOrigFontNames(!o.GetKeepOrigFontNames());
             o.SetSplitBkgrImage(!o.GetSplitBkgrImage());
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc(kThreeLetterPages);
        doc.Drawing().contents[1].tokens = {{Token::Text, 10, 10, 50, 20, false}};
        TokenInfos infos;
        doc.GetTokenInfos(1, infos, nullptr); // fills the cache
        // All three pages get a tokenizer, so that a change which reaches just some of the pages
        // fails the check at the end.
        for (PageNumber n = 1; n <= 3; ++n)
            GiveTokens(*doc.GetPage(n));
        // Asking for a font takes the table from its initial 1 entry to 2. Without this step a
        // cleared table and an untouched one would both count 1.
        doc.OutputFonts.GetFontIdForMSWordTable(0xff000000u);
        ASSERT_EQ(doc.OutputFonts.GetFontsNumber(), 2u);

        // The change is made on a copy of the document's own options, so the row "nothing" hands
        // back equal options and must leave fonts, cache and tokenizers as they are.
        Options changed = doc.ConvOptions;
        c.change(changed);
        doc.SetOptions(changed);

        EXPECT_TRUE(doc.ConvOptions == changed);
        EXPECT_EQ(doc.OutputFonts.GetFontsNumber(), c.fontsCleared ? 1u : 2u);
        EXPECT_EQ(doc.TokenInfosCache.count(1), c.tokensDropped ? 0u : 1u);
        // The comparison works both ways: the tokenizer must be null when tokens are dropped, and
        // must still exist when they are not.
        for (PageNumber n = 1; n <= 3; ++n)
            EXPECT_EQ(doc.GetPage(n)->PageTokenizer == nullptr, c.tokensDropped) << n;
    }
}

TEST(ConversionDocument, SetOptionsTreatsAnUnorderedFactorAsAChange)
{
    // A factor that is not a number never equals itself.
    Options nan;
    // The document starts with this value and is then given the same options again. A plain
    // comparison of the two factors finds them different, so the layout results go although
    // nothing was edited.
    nan.SetDefaultConversionFactorDX(std::numeric_limits<double>::quiet_NaN());
    TestDocument doc(kThreeLetterPages, nan);
    GiveTokens(*doc.GetPage(2));
    doc.SetOptions(nan);
    EXPECT_EQ(doc.GetPage(2)->PageTokenizer, nullptr);
    // Comparing with the value put in would fail even when it was stored correctly, so the test
    // asks for its kind.
    EXPECT_TRUE(std::isnan(doc.ConvOptions.GetDefaultConversionFactorDX()));
}

TEST(ConversionDocument, FlushAllPagesFlushesEveryPage)
{
    TestDocument empty({});
    empty.FlushAllPages(true, true); // no page: nothing to do

    const struct {
        bool drawing, tokenizer;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawing << c.tokenizer);
        TestDocument doc(kThreeLetterPages);
        for (PageNumber n = 1; n <= 3; ++n) {
            const Page::Ptr page = doc.GetPage(n);
            GiveTokens(*page);
            // Set by hand, as no drawing is collected here; without it the flag would be false
            // before the flush and the check below would prove nothing.
            page->DrawingCollected = true;
        }
        doc.FlushAllPages(c.drawing, c.tokenizer);
        for (PageNumber n = 1; n <= 3; ++n) {
            const Page::Ptr page = doc.GetPage(n);
            EXPECT_EQ(page->DrawingCollected, !c.drawing);
            // The tokenizer flag decides whether the object goes, not whether its tokens do: with
            // the flag off the tokenizer stays but its list is empty, even when both flags are
            // false.
            EXPECT_EQ(page->PageTokenizer == nullptr, c.tokenizer);
            if (page->PageTokenizer) {
                EXPECT_EQ(page->PageTokenizer->pFirst, nullptr);
            }
        }
    }
}

TEST(ConversionDocument, PagesHeldByCallersLoseTheirTokenizerWithTheDocument)
{
    // Declared outside the block so that this pointer keeps the page alive after the document is
    // destroyed. The end of the document must therefore release the tokenizer itself and cannot
    // leave that to the page's destructor.
    Page::Ptr kept;
    {
        TestDocument doc(kThreeLetterPages);
        kept = doc.GetPage(2);
        GiveTokens(*kept);
    }
    EXPECT_EQ(kept->PageTokenizer, nullptr);
}

TEST(ConversionPage, ConstructionChecksItsArguments)
{
    TestDocument doc({});
    // Each call has one bad argument and is otherwise valid, so the error can be put down to the
    // null document or to page number 0.
    EXPECT_VUD_ERROR(TestPage(nullptr, 1, 612, 792, 0), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(TestPage(&doc, 0, 612, 792, 0), ERR_WRONG_PARAM);
}

TEST(ConversionPage, NewPageState)
{
    TestDocument doc({});
    // The page is built directly and not fetched from the document, which has no pages; the
    // constructor accepts number 4 all the same.
    TestPage page(&doc, 4, 612, 792, 0);
    EXPECT_EQ(page.GetPageKind(nullptr), Page::PK_UNKNOWN);
    EXPECT_EQ(page.GetPageRotation(), 0u);
    EXPECT_EQ(page.GetOriginalRotation(), 0u);
    EXPECT_FALSE(page.GetPageRotationDetermined());
    EXPECT_TRUE(page.GetPageRotationEnabled());
    // These five start at -1, which no real count can be, while the glyph counters below start at
    // 0.
    EXPECT_EQ(page.ImageCount, -1);
    EXPECT_EQ(page.PathPointCount, -1);
    EXPECT_EQ(page.TopmostShapePos, -1);
    EXPECT_EQ(page.DrawingLeft, -1);
    EXPECT_EQ(page.DrawingBottom, -1);
    EXPECT_EQ(page.GlyphsUpright + page.Glyphs90 + page.GlyphsNotUpright, 0);
    EXPECT_FALSE(page.DrawingCollected || page.NeedsBackgroundImage || page.HasImages || page.HasPaths ||
                 page.HasShadingOrPattern || page.SearchPOIsLoaded);
    EXPECT_EQ(page.PageTokenizer, nullptr);
    EXPECT_EQ(page.RangeCSData, nullptr);
    // The shared lists exist from the start, empty.
    ASSERT_TRUE(page.Shapes && page.BlockShapes && page.ClipPoints && page.PathShapes);
    // The lists are dereferenced here, which is why the check before it is an ASSERT that ends the
    // test on a null pointer.
    EXPECT_TRUE(page.Shapes->empty() && page.BlockShapes->empty() && page.ClipPoints->empty() &&
                page.PathShapes->empty());
    EXPECT_TRUE(page.ShapeCursor.IsEndOrInvalid());
    EXPECT_FALSE(page.IsForOCR());
}

TEST(ConversionPage, LoadKeepsAnExistingTokenizer)
{
    TestDocument doc(kThreeLetterPages);
    const Page::Ptr page = doc.GetPage(2);
    page->Load();
    // Holding the first tokenizer keeps it alive, so a replacement made by the second Load could
    // not turn up at the same address and pass for it.
    const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer;
    ASSERT_NE(tokenizer, nullptr);
    EXPECT_EQ(tokenizer->uPageNumber, 2u);
    // The tokenizer's link back to its page has to be locked before use; it does not keep the page
    // alive.
    EXPECT_EQ(tokenizer->pPage.lock(), page);
    page->Load();
    EXPECT_EQ(page->PageTokenizer, tokenizer);
}

TEST(ConversionPage, FlushWithEachFlagPair)
{
    const struct {
        bool drawing, tokenizer;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawing << c.tokenizer);
        TestDocument doc(kThreeLetterPages);
        const Page::Ptr page = doc.GetPage(1);
        // Each vector holds 1000 entries while its count says 3 are in use, so the counts and the
        // storage can be checked apart. The four counts add up to 12 when the drawing is kept.
        page->VGHorLines.assign(1000, VGHorLine());
        page->VGHorSegments.assign(1000, VGHorLine());
        page->VGVertLines.assign(1000, VGVertLine());
        page->VGVertSegments.assign(1000, VGVertLine());
        page->VGHorLineCount = page->VGVertLineCount = page->VGHorSegmentCount = page->VGVertSegmentCount = 3;
        page->VGTables.resize(2);
        page->PathShapes->push_back(Shape());
        page->PathOutlines.push_back({7, {{1, 2}, {3, 4}}});
        page->Shapes->push_back(Shape());
        page->ClipPoints->push_back(ClipPoint());
        page->GlyphsUpright = 5;
        page->DrawingCollected = true;
        GiveTokens(*page);
        const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer;

        page->Flush(c.drawing, c.tokenizer);

        EXPECT_EQ(page->VGHorLineCount + page->VGVertLineCount + page->VGHorSegmentCount + page->VGVertSegmentCount,
                  c.drawing ? 0 : 12);
        // Capacity is checked, not size: flushing the drawing must give the memory back, and a
        // plain clear() would normally leave room for the 1000 entries.
        EXPECT_EQ(page->VGHorLines.capacity() == 0 && page->VGVertSegments.capacity() == 0, c.drawing);
        EXPECT_EQ(page->VGTables.empty(), c.drawing);
        EXPECT_EQ(page->PathShapes->empty() && page->PathOutlines.empty(), c.drawing);
        EXPECT_EQ(page->DrawingCollected, !c.drawing);
        // Shapes, clip outlines and counters are the interpreter's to reset.
        EXPECT_EQ(page->Shapes->size(), 1u);
        EXPECT_EQ(page->ClipPoints->size(), 1u);
        EXPECT_EQ(page->GlyphsUpright, 5);
        if (c.tokenizer) {
            EXPECT_EQ(page->PageTokenizer, nullptr);
        } else {
            EXPECT_EQ(page->PageTokenizer, tokenizer); // the same object, its tokens gone
            EXPECT_EQ(tokenizer->pFirst, nullptr);
            EXPECT_EQ(tokenizer->pCurrent, nullptr);
        }
    }
}

TEST(ConversionPage, DisplayedSizeFollowsTheRotation)
{
    // A quarter turn (90 or 270) swaps width and length, and 180 leaves them. Asking for the
    // unrotated size gives 612 by 792 whatever the rotation.
    const struct {
        unsigned rotation;
        bool rotated;
        unsigned width, length;
    } cases[] = {{0, true, 612, 792},   {0, false, 612, 792},  {90, true, 792, 612},  {90, false, 612, 792},
                 {180, true, 612, 792}, {270, true, 792, 612}, {270, false, 612, 792}};
    for (const auto& c : cases) {
        TestDocument doc({{612, 792, c.rotation}});
        const Page::Ptr page = doc.GetPage(1);
        EXPECT_EQ(page->GetPageWidth(c.rotated), c.width) << c.rotation << c.rotated;
        EXPECT_EQ(page->GetPageLength(c.rotated), c.length) << c.rotation << c.rotated;
    }
}

TEST(ConversionPage, RenderForImgConversionSizing)
{
    // A size is turned into a resolution as pixels * 72 / page side, cut to a whole number: 1224 *
    // 72 / 612 = 144. The result must be at least 1 and fit an unsigned short: on a page 1 unit
    // wide, 910 pixels give 65520, which fits under 65535, while 911 would give 65592.
    const struct {
        unsigned pageWidth, pageLength;
        unsigned rotation, dpi, width, height;
        bool fails;
        unsigned short renderRotation, renderDpi;
    } cases[] = {
        {612, 792, 0, 0, 1224, 0, false, 0, 144},     // width over the page width
        {612, 792, 90, 0, 1224, 0, false, 90, 111},   // turned: over the length, 111.27 truncated
        {612, 792, 0, 0, 0, 1584, false, 0, 144},     // height over the length
        {612, 792, 270, 0, 0, 1224, false, 270, 144}, // turned: height over the width
        {612, 792, 450, 0, 1224, 0, false, 90, 111},  // 450 renders as 90
        {612, 792, 630, 150, 0, 0, false, 270, 150},
        {612, 792, 180, 150, 0, 0, false, 180, 150},
        {612, 792, 360, 150, 0, 0, true, 0, 0}, // 360 itself is refused
        {612, 792, 720, 150, 0, 0, true, 0, 0},
        {612, 792, 45, 150, 0, 0, true, 0, 0},
        {612, 792, 0, 150, 1224, 0, true, 0, 0}, // a dpi and a size
        {612, 792, 0, 150, 0, 10, true, 0, 0},
        {612, 792, 0, 0, 1224, 1584, true, 0, 0}, // both sizes
        {612, 792, 0, 0, 0, 0, true, 0, 0},       // no sizing at all
        {0, 792, 0, 150, 0, 0, true, 0, 0},       // a page without width
        {612, 0, 0, 0, 1224, 0, true, 0, 0},      // a page without length
        {612, 792, 0, 0, 1, 0, true, 0, 0},       // 0.12 dpi
        {1, 1, 0, 0, 1000, 0, true, 0, 0},        // 72000 dpi does not fit
        {1, 1, 0, 0, 910, 0, false, 0, 65520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageWidth << "x" << c.pageLength << " rot " << c.rotation << " dpi "
                                        << c.dpi << " " << c.width << "x" << c.height);
        TestDocument doc({{c.pageWidth, c.pageLength, 0}});
        TestPage& page = doc.PageAt(1);
        // Width and height are passed by reference and serve as both request and answer, so copies
        // are used and the row stays intact for comparison. Stride starts at 7, which no
        // successful row expects, so a stride left unset would show.
        unsigned width = c.width, height = c.height, stride = 7;
        if (c.fails) {
            EXPECT_VUD_ERROR(page.RenderForImgConversion(static_cast<unsigned short>(c.rotation),
                                                         static_cast<unsigned short>(c.dpi), true, width, height,
                                                         stride),
                             ERR_WRONG_PARAM);
            // A refusal comes before any render is requested and leaves the caller's sizes as they
            // were.
            EXPECT_TRUE(page.renders.empty());
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            continue;
        }
        const Page::PixelBuffer pixels = page.RenderForImgConversion(
            static_cast<unsigned short>(c.rotation), static_cast<unsigned short>(c.dpi), false, width, height, stride);
        ASSERT_EQ(page.renders.size(), 1u);
        const RenderCall& r = page.renders[0];
        EXPECT_EQ(r.rotation, c.renderRotation);
        EXPECT_EQ(r.dpi, c.renderDpi);
        EXPECT_FALSE(r.colour);
        // The whole unrotated page box.
        EXPECT_EQ(r.x1, 0);
        EXPECT_EQ(r.y1, 0);
        // The box keeps the page's own width and length even for a turned render; the rotation is
        // passed on separately and the sides are not swapped here.
        EXPECT_EQ(r.x2, c.pageWidth);
        EXPECT_EQ(r.y2, c.pageLength);
        EXPECT_NE(pixels, nullptr);
        EXPECT_EQ(stride, width); // gray: the render's own answer came back
    }
}

TEST(ConversionPage, ReduceRenderRotation)
{
    // Beyond 360 the remainder counts if it is 90, 180 or 270: 810 - 720 = 90. A remainder of 0 is
    // accepted just for 0 itself, so 360 and 720 are refused. 4294967290 lies near the top of the
    // unsigned range and leaves 250, which is no quarter turn.
    const struct {
        unsigned in;
        int out; // -1: refused
    } cases[] = {{0, 0},    {90, 90},  {180, 180}, {270, 270}, {360, -1},        {361, -1},
                 {450, 90}, {720, -1}, {810, 90},  {1, -1},    {4294967290u, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        if (c.out < 0) {
            EXPECT_VUD_ERROR(Page::ReduceRenderRotation(c.in, CORVANTA_HERE), ERR_WRONG_PARAM);
        } else {
            EXPECT_EQ(Page::ReduceRenderRotation(c.in, CORVANTA_HERE), c.out);
        }
    }
}

TEST(ConversionPage, RenderForOCRPassesTheRequestOn)
{
    TestDocument doc(kThreeLetterPages);
    TestPage& page = doc.PageAt(1);
    unsigned width = 0, height = 0, stride = 0;
    // The box is 82 - 10 = 72 wide and 164 - 20 = 144 high, and at 72 dpi one unit makes one
    // pixel. The turn by 90 then puts the 144 across, and colour takes three bytes a pixel, for a
    // stride of 432.
    page.RenderForOCR(10, 20, 82, 164, 90, 72, true, width, height, stride);
    ASSERT_EQ(page.renders.size(), 1u);
    EXPECT_EQ(page.renders[0].x1, 10);
    EXPECT_EQ(page.renders[0].y2, 164);
    EXPECT_EQ(page.renders[0].rotation, 90);
    EXPECT_TRUE(page.renders[0].colour);
    EXPECT_EQ(width, 144u); // turned: the box's height across
    EXPECT_EQ(height, 72u);
    EXPECT_EQ(stride, 3 * 144u);
}

TEST(ConversionPage, IsForOCRFollowsTheOCRMode)
{
    // The all-pages and no-pages modes decide alone, against what document and page kind suggest.
    // Auto needs three things together: an OCR document, an image page, and image pages not set to
    // be converted; each of the last three rows breaks one of them.
    const struct {
        Options::OCRMode mode;
        bool ocrDocument;
        Page::PageKind kind;
        bool convertImagePages;
        bool expected;
    } cases[] = {
        {Options::OCRModeAllPages, false, Page::PK_TEXT, false, true},
        {Options::OCRModeNoPages, true, Page::PK_IMAGE, false, false},
        {Options::OCRModeAuto, true, Page::PK_IMAGE, false, true},
        {Options::OCRModeAuto, true, Page::PK_IMAGE, true, false},
        {Options::OCRModeAuto, true, Page::PK_TEXT, false, false},
        {Options::OCRModeAuto, false, Page::PK_IMAGE, false, false},
    };
    for (const auto& c : cases) {
        Options options;
        options.SetOCRMode(c.mode);
        options.SetConvertImagePages(c.convertImagePages);
        TestDocument doc(kThreeLetterPages, options);
        doc.OCRDocument = c.ocrDocument;
        // The kind is set on the page before asking, so the answer does not depend on working it
        // out from the page's content.
        doc.GetPage(1)->SetPageKind(c.kind);
        EXPECT_EQ(doc.GetPage(1)->IsForOCR(), c.expected) << c.mode << c.ocrDocument << c.kind << c.convertImagePages;
    }
}

TEST(ConversionPage, ClearShapesDetachesTheCursor)
{
    TestDocument doc(kThreeLetterPages);
    const Page::Ptr page = doc.GetPage(1);
    page->Shapes->push_back(Shape());
    // The cursor shares the list with the page, so clearing the list alone would leave the cursor
    // attached to it.
    page->ShapeCursor = Iterator<ShapeRecords>(page->Shapes);
    page->BlockShapes->push_back(Shape());
    page->ClearShapes();
    EXPECT_TRUE(page->Shapes->empty());
    // The error shows that the cursor has no container at all, which is more than standing at the
    // end of an empty one.
    EXPECT_VUD_ERROR(page->ShapeCursor.GetContainer(), ERR_NOT_INITIALIZED);
    // Block shapes are a list of their own: ClearShapes leaves the one entry, and it takes
    // ClearBlockShapes to remove it.
    EXPECT_EQ(page->BlockShapes->size(), 1u);
    page->ClearBlockShapes();
    EXPECT_TRUE(page->BlockShapes->empty());
}
