/*
 * Adapts a text-layer page to the converter's own page type. The constructor reads number and size
 * from the text-layer page into the base class, and Render turns a rectangle of it into pixels: it
 * checks the input, lets the shared helpers reduce the turn and size the buffer, then has the text
 * layer draw into that buffer.
 */
#include "converter/input/Text/Page.h"

#include "converter/Error.h"
#include "converter/input/Text/Document.h"

#include "textlayer/PixArray.h"
#include "textlayer/RenderingOptions.h"

#include <cmath>
#include <utility>

namespace Corvanta {
namespace VUD {
namespace Text {

namespace {

VUD::Document* CheckedDocument(Document* document)
{
    // Runs while the base class is being initialised, so a null document is refused before the
    // constructor body starts.
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return document;
}

PageNumber CheckedNumber(const TDL::Page::Ptr& page)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return page->GetPageNo();
}

} // namespace

Page::Page(Document* document, TDL::Page::Ptr page)
    : VUD::Page(CheckedDocument(document), CheckedNumber(page)), pTextDocument(document), pTextPage(std::move(page))
{
    const double width = pTextPage->GetWidth();
    const double height = pTextPage->GetHeight();
    // The range test comes before the cast because converting an out-of-range double is undefined.
    // NaN, zero and negative sizes fail it and give 0; 612.9 gives 612.
    Width = width > 0 && width < 4294967295.0 ? static_cast<unsigned int>(width) : 0;
    Length = height > 0 && height < 4294967295.0 ? static_cast<unsigned int>(height) : 0;
    Kind = PK_TEXT;
    RotationDetermined = true;
}

VUD::Page::PixelBuffer Page::Render(double x0, double y0, double x1, double y1, unsigned short rotation,
                                    unsigned short resolution, bool colour, unsigned int& width, unsigned int& height,
                                    unsigned int& stride)
{
    // Written as negated comparisons so that NaN is refused too; equal edges pass.
    if (!(x0 <= x1) || !(y0 <= y1))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned short turn = ReduceRenderRotation(rotation, CORVANTA_HERE);

    const unsigned bytes = colour ? 3 : 1;
    PixelBuffer buffer = AllocateRenderBuffer(x1 - x0, y1 - y0, resolution, bytes, turn, width, height, stride);
    // The product is taken in 64 bits so that it cannot wrap to 0 for a large picture.
    if (std::uint64_t(stride) * height == 0)
        return buffer;

    TDL::PixArray pixels(buffer.get(), width, height, colour ? TDL::ColorModelRGB : TDL::ColorModelGray,
                         {1.0, 1.0, 1.0}, TDL::PixArray::BitsPerComponent8, TDL::PixArray::ColorComponentOrderDefault,
                         -static_cast<std::int32_t>(stride));
    // The text layer takes both x values before both y values, unlike this method's own
    // parameters.
    pTextPage->Render(pixels, x0, x1, y0, y1, x0, x1, y0, y1, turn, TDL::BoxAdjustmentOutward, nullptr, 1000,
                      TDL::RenderingOptions(2.0));
    return buffer;
}

} // namespace Text
} // namespace VUD
} // namespace Corvanta
