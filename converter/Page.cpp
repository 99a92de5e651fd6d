/*
 * Keeps the state of one document page: its size and rotation, shape records, tokenizer and cached
 * search data, and sizes the pixel buffers it is rendered into. Rotation has two sources, the
 * page's own value and a record shared by a range of pages in custom spreadsheet mode; the methods
 * that change it also turn the document's selection and drop data cached for the old orientation.
 * Most methods go through OwnerDocument for options, selections and token infos. Automatic
 * rotation runs a tokens-only drawing pass and reads off how far Rotation moved.
 */
#include "converter/Page.h"

#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"

#include <cmath>
#include <limits>

namespace Corvanta {
namespace VUD {

Page::Page(Document* document, const PageNumber number)
    : Shapes(std::make_shared<ShapeRecords>()), BlockShapes(std::make_shared<ShapeRecords>()),
      ClipPoints(std::make_shared<std::list<ClipPoint>>()), PathShapes(std::make_shared<ShapeRecords>()),
      Number(number), OwnerDocument(document)
{
    // Later methods use OwnerDocument without a null check, so a null document is refused here;
    // page numbers start at 1.
    if (!document || number == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// The clear calls empty the record containers themselves, so anyone else still sharing one of
// these pointers finds it empty afterwards.
Page::~Page()
{
    PathShapes->clear();
    PathOutlines.clear();
    BlockShapes->clear();
}

// True only while the page holds no tokenizer, collected drawing, search data, range record or
// horizontal lines, and its rotation is 0, 90, 180 or 270. Shapes and BlockShapes are not
// consulted.
bool Page::CanBeBuiltAgain() const
{
    return !PageTokenizer && !DrawingCollected && !SearchPOIsLoaded && SearchPOIs.empty() && !RangeCSData &&
           HorLinesAuto.empty() && !HorLinesAutoCalculated && HorLinesCustom.empty() && Rotation % 90 == 0 &&
           Rotation < 360;
}

Page::PageKind Page::GetPageKind(ProgressMonitor*)
{
    return Kind;
}

unsigned int Page::GetPageWidth(bool rotated) const
{
    // Only quarter turns to the side swap the two dimensions: a 612 by 792 page at 90 or 270
    // answers 792 here, at 180 still 612.
    return rotated && GetPageRotation() % 180 != 0 ? Length : Width;
}

unsigned int Page::GetPageLength(bool rotated) const
{
    return rotated && GetPageRotation() % 180 != 0 ? Width : Length;
}

bool Page::IsForOCR() const
{
    const Options& options = OwnerDocument->ConvOptions;
    const Options::OCRMode mode = options.GetOCRMode();
    if (mode == Options::OCRModeAllPages)
        return true;
    if (mode == Options::OCRModeNoPages)
        return false;
    // In the remaining modes only image pages of an OCR document qualify, and in the automatic
    // mode the option to convert image pages takes them out again.
    return OwnerDocument->IsOCRDocument() && Kind == PK_IMAGE &&
           !(options.GetConvertImagePages() && mode == Options::OCRModeAuto);
}

void Page::Load()
{
    if (!PageTokenizer)
        PageTokenizer = std::make_shared<Tokenizer>(Number, OwnerDocument);
}

bool Page::SetOutputScale(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negatives;
    // infinity falls to the second test. A valid scale is not stored here.
    if (!(scale > 0.0) || !std::isfinite(scale))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return false;
}

// The two flags are independent. Even with both false the tokens are deleted, while the tokenizer
// itself stays for further use.
void Page::Flush(bool flushDrawing, bool dropTokenizer)
{
    if (flushDrawing) {
        VGHorLineCount = 0;
        VGVertLineCount = 0;
        VGHorSegmentCount = 0;
        VGVertSegmentCount = 0;
        // Swapping with an empty temporary gives the memory back, which clear() would not do for a
        // vector.
        std::vector<VGHorLine>().swap(VGHorLines);
        std::vector<VGHorLine>().swap(VGHorSegments);
        std::vector<VGVertLine>().swap(VGVertLines);
        std::vector<VGVertLine>().swap(VGVertSegments);
        PathShapes->clear();
        PathOutlines.clear();
        std::vector<VGTable>().swap(VGTables);
        // The baselines serve the automatic rotation of the drawing that
        // collected them; the next drawing collects them again.
        for (std::set<std::int32_t>& baselines : GlyphBaselines)
            std::set<std::int32_t>().swap(baselines);
        DrawingCollected = false;
    }
    if (dropTokenizer)
        PageTokenizer.reset();
    else if (PageTokenizer)
        PageTokenizer->DeleteTokens();
}

Page::PixelBuffer Page::RenderForOCR(double x1, double y1, double x2, double y2, unsigned short rotation,
                                     unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                                     unsigned int& stride)
{
    return Render(x1, y1, x2, y2, rotation, dpi, colour, width, height, stride);
}

// The reduction stops at 360, not 0: 450 becomes 449 % 360 + 1 = 90, but 360 and 720 both end as
// 360 and are refused. The function and line are the caller's, so the error names the place of the
// call.
unsigned short Page::ReduceRenderRotation(unsigned int rotation, const char* function, unsigned line)
{
    // Subtracting 360 while the value is greater than 360, in one step.
    if (rotation > 360)
        rotation = (rotation - 1) % 360 + 1;
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        throw Error(ERR_WRONG_PARAM, function, line);
    return static_cast<unsigned short>(rotation);
}

// Sizes are in points, 72 to the inch, and rounded up to whole pixels. For 612 by 792 at 144 dpi
// and 3 bytes a pixel the scale is 2, giving 1224 by 1584; a turn of 90 swaps that to 1584 by 1224
// with a stride of 4752. The outputs are set only once the allocation has succeeded, and the
// buffer's contents are uninitialised.
Page::PixelBuffer Page::AllocateRenderBuffer(double w, double h, unsigned short dpi, unsigned bytes,
                                             unsigned short turn, unsigned int& width, unsigned int& height,
                                             unsigned int& stride)
{
    const double scale = dpi / 72.0;
    const double pw = std::ceil(w * scale);
    const double ph = std::ceil(h * scale);
    // Tested in floating point before the casts, since converting a double beyond the integer's
    // range is undefined. The negated form also refuses NaN.
    if (!(pw * ph * bytes <= static_cast<double>(kMaxRenderBytes)) || pw > 0x7FFFFFFF || ph > 0x7FFFFFFF)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    std::uint32_t outW = static_cast<std::uint32_t>(pw);
    std::uint32_t outH = static_cast<std::uint32_t>(ph);
    if (turn == 90 || turn == 270)
        std::swap(outW, outH);
    const std::uint64_t rowBytes = std::uint64_t(outW) * bytes;
    const std::uint64_t size = rowBytes * outH;
    // Checked again in 64-bit integers after the swap, because the row length depends on which
    // side became the width; a row must fit a signed 32-bit stride.
    if (size > kMaxRenderBytes || rowBytes > 0x7FFFFFFF)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    PixelBuffer buffer(new unsigned char[size == 0 ? 1 : size]);
    width = outW;
    height = outH;
    stride = static_cast<unsigned int>(rowBytes);
    return buffer;
}

Page::PixelBuffer Page::RenderForImgConversion(unsigned short rotation, unsigned short dpi, bool colour,
                                               unsigned int& width, unsigned int& height, unsigned int& stride)
{
    // Exactly one way of sizing is accepted: a resolution with width and height both 0, or no
    // resolution and just one of the two set.
    const bool sizing = dpi != 0 ? width == 0 && height == 0 : (width != 0) != (height != 0);
    if (!sizing)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned short turn = ReduceRenderRotation(rotation, CORVANTA_HERE);
    // The resolution divides by the page's size: a page without area has none.
    if (Width == 0 || Length == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const bool sideways = turn == 90 || turn == 270;
    if (dpi == 0) {
        // A sideways page has its Width running down the image, hence the swapped divisors: height
        // 1224 for a 612 by 792 page turned by 90 gives 1224 * 72 / 612 = 144 dpi.
        const double quotient =
            height != 0 ? height * 72.0 / (sideways ? Width : Length) : width * 72.0 / (sideways ? Length : Width);
        if (!(quotient >= 1.0) || quotient >= std::numeric_limits<unsigned short>::max() + 1.0)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        // The fraction is cut off, so the image can come out smaller than asked: height 1000 over
        // a Length of 792 gives 90.9, thus 90 dpi, at which 792 points span 990 pixels.
        dpi = static_cast<unsigned short>(quotient);
    }
    width = 0;
    height = 0;
    return RenderShown(0, 0, Width, Length, turn, dpi, colour, width, height, stride);
}

Page::PixelBuffer Page::RenderShown(double x1, double y1, double x2, double y2, unsigned short rotation,
                                    unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                                    unsigned int& stride)
{
    return Render(x1, y1, x2, y2, rotation, dpi, colour, width, height, stride);
}

void Page::GetTokenInfos(TokenInfos& infos, ProgressMonitor* monitor)
{
    infos.clear();
    OwnerDocument->GetTokenInfos(Number, infos, monitor);
}

void Page::ClearShapes()
{
    Shapes->clear();
    // The cursor is reset together with the records so that it does not go on referring to one
    // that is gone.
    ShapeCursor = Iterator<ShapeRecords>();
}

void Page::ClearBlockShapes()
{
    BlockShapes->clear();
}

void Page::ClearSearchPOIs()
{
    SearchPOIs.clear();
    SearchPOIsLoaded = false;
}

// Although const, this hands out the record for writing. Pages of one range share it, so a change
// made through one page shows in all of them.
Page::CSData& Page::Range(const char* function, unsigned line) const
{
    if (!RangeCSData)
        throw Error(ERR_INCONSISTENCY, function, line);
    return *RangeCSData;
}

unsigned int Page::GetPageRotation() const
{
    // In custom spreadsheet mode a page without a range record throws here, and so do the rotated
    // page sizes, which ask this method.
    if (OwnerDocument->IsCustSpreadsheetModeEnabled()) {
        const CSData& range = Range(CORVANTA_HERE);
        if (!range.PageRotationEnabled)
            return range.PageRotation;
    }
    return Rotation;
}

bool Page::GetPageRotationEnabled() const
{
    if (!OwnerDocument->IsCustSpreadsheetModeEnabled())
        return true;
    return Range(CORVANTA_HERE).PageRotationEnabled;
}

void Page::SetPageRotationEnabled(bool enabled)
{
    Document& document = *OwnerDocument;
    if (!document.IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    CSData& range = Range(CORVANTA_HERE);
    if (enabled == range.PageRotationEnabled)
        return;
    // Taken before the flag changes: when enabling this is the range's common rotation, when
    // disabling this page's own, which the whole range then adopts.
    const unsigned int r0 = GetPageRotation();
    // The pages of the range are those that share its record, first to last.
    std::vector<Page::Ptr> pages;
    for (const Page::Ptr& page : document.Pages)
        if (page && page->RangeCSData == RangeCSData)
            pages.push_back(page);
    if (enabled) {
        // Set before the loop so that GetPageRotation answers each page's own value. With the
        // range at 90, a page whose own rotation is 0 loses its cached data and one at 90 keeps
        // it.
        range.PageRotationEnabled = true;
        range.PageRotation = 0;
        for (const Page::Ptr& page : pages)
            if ((page->GetPageRotation() + 360 - r0) % 360 != 0) {
                document.ClearPageTokenInfos(page->Number);
                page->ClearSearchPOIs();
            }
        return;
    }
    for (const Page::Ptr& page : pages) {
        // Clockwise turn from the page's own rotation to the common one: with r0 at 90, a page at
        // 270 turns by (90 + 360 - 270) % 360 = 180.
        const unsigned int turn = (r0 + 360 - page->GetPageRotation()) % 360;
        if (turn != 0) {
            document.RotateSelectionClockwise(page->Number, turn);
            document.ClearPageTokenInfos(page->Number);
            page->ClearSearchPOIs();
        }
    }
    // Written only after the loop; with the flag already off, GetPageRotation would answer the
    // range's value for every page and the turns would be wrong.
    range.PageRotation = r0;
    range.PageRotationEnabled = false;
}

void Page::RotatePageClockwise(unsigned int angle)
{
    Document& document = *OwnerDocument;
    if (!document.ConvOptions.GetUseAutoRotation())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (document.IsCustSpreadsheetModeEnabled() && !Range(CORVANTA_HERE).PageRotationEnabled)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (RotationDetermined)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (angle % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, angle);
    // Whole turns leave the selection and the cached data untouched. Otherwise the turn adds to
    // the present rotation: 270 turned by 180 ends at 90.
    const unsigned int turn = angle % 360;
    if (turn == 0)
        return;
    document.RotateSelectionClockwise(Number, turn);
    document.ClearPageTokenInfos(Number);
    ClearSearchPOIs();
    Rotation = (turn + Rotation) % 360;
}

unsigned int Page::DetectPageRotation(ProgressMonitor* monitor)
{
    Document& document = *OwnerDocument;
    if (!document.ConvOptions.GetUseAutoRotation())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (document.IsCustSpreadsheetModeEnabled() && !Range(CORVANTA_HERE).PageRotationEnabled)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (RotationDetermined)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (!document.Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);

    // Rotation and the shown size are noted before the pass, which may change Rotation and with it
    // what the size methods answer.
    const unsigned int r0 = Rotation;
    const double w0 = GetPageWidth(true);
    const double l0 = GetPageLength(true);
    {
        // The drawing pass sees this page alone, wholly selected; its tokens
        // are dropped and the user's selection comes back however the pass
        // ends.
        const SkippedContent::Probe probe(document.Skipped);
        std::map<PageNumber, Document::PageSelections> saved = document.Selections;
        // Runs at the end of the block, also when the pass throws, and before the selection is
        // turned below, so that the turn applies to the user's selection and not to the temporary
        // one.
        struct Restore {
            Page& page;
            std::map<PageNumber, Document::PageSelections>& saved;
            ~Restore()
            {
                page.Flush(false, true);
                page.OwnerDocument->Selections.swap(saved);
            }
        } restore{*this, saved};
        document.Selections.clear();
        document.Selections[Number] = {Document::Selection{0.0, l0, 0.0, w0}};
        Flush(false, true);
        document.Drawer->DrawThePage(Number, Draw::TokensOnly, false, false, true,
                                     document.ConvOptions.GetFormConversionMethod1(), monitor);
    }
    // The net clockwise turn made by the pass: from 270 to 0 it is (360 - 270 + 0) % 360 = 90. The
    // restored selection still lies in the old orientation, so it is turned by this amount using
    // the old size.
    const unsigned int delta = (360 - r0 + Rotation) % 360;
    document.RotateSelectionClockwise(Number, w0, l0, delta);
    return delta;
}

} // namespace VUD
} // namespace Corvanta
