#pragma once
// The images the PDF source hands to layout analysis: an image XObject, an
// inline image, or a raster of 8-bit RGB pixels the interpreter made. The
// writers take their pixels as 24-bit RGB bitmaps (GetBitmap), optionally
// cut to a part, flipped and turned; colour images are converted into Adobe
// RGB (1998), stencil masks painted with the colour asked for where their
// Decode array says.
//
// GetBitmap reads nothing outside the image data: short data repeat the last
// complete row, and a bitmap far beyond what the data hold is refused.
//
// An image XObject that the document has not read yet is described from its
// dictionary alone (size, stencil mask): placing it on the page decodes
// nothing, and its samples are read and decoded on the first GetBitmap or
// GetColorSpace, by the writers that draw it. A stream whose data then
// cannot be decoded, or decodes to nothing, gives an empty bitmap; its box
// on the page stays, and the image is recorded on the document's skipped
// list ("image", its object number, of no one page since many pages may
// show it). An inline image that cannot be drawn is recorded as an item of
// its page, numbered as the page's drawing numbers its operator.

#include "converter/Image/Image.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Types.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Content/MarkedContentOperators.h"
#include "DOD/ADP/Content/Operator_BI_ID_EI.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/Core.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;
class Resource;

class Image : public VUD::Image {
public:
    using Ptr = std::shared_ptr<Image>;
    // The largest bitmap made beyond what the image's data hold, in bytes of
    // output: more is refused, however many pixels the image claims.
    static constexpr std::uint64_t kMaxBitmapBytes = std::uint64_t(512) << 20;

    // ERR_WRONG_PARAM for a null document or an empty stream; the image
    // class's errors for a dictionary it refuses.
    Image(Document* document, DOD::ADP::Stream_XObject_ImagePtr image);
    // An inline image whose colour space name is resolved in `resources`.
    // ERR_WRONG_PARAM for a null document or resources.
    Image(Document* document, std::shared_ptr<Resource> resources, const DOD::ADP::Content::Operator_BI_ID_EI& op);
    // An inline image whose data the content list could not decode and kept
    // as it came (`op`), operator `zOrder` of page `page`: placed as its
    // dictionary says (1 by 1 where it says no size), it gives no bitmap,
    // and a writer that asks for one records it as left out of the page.
    // ERR_WRONG_PARAM for a null document.
    Image(Document* document, const DOD::ADP::Content::Operator_Undocumented& op, PageNumber page, std::int32_t zOrder);
    // `size` bytes of 8-bit RGB samples (three bytes per pixel, rows one
    // after another). ERR_WRONG_PARAM for null data or any zero argument.
    Image(Document* document, const unsigned char* pixels, unsigned long size, unsigned width, unsigned height,
          unsigned char bitsPerComponent);
    ~Image() override = default;

    // `crop` cuts it to a part: its four fields are the part's left, top,
    // width and height as fractions of the image (as the interpreter's
    // token crop holds them), each taken within 0..1; null takes the whole. Empty for an empty image or part,
    // a raster without samples, or data that hold far less than asked. The
    // first argument is not used.
    std::shared_ptr<ImageConverter> GetBitmap(bool downsample, Color color, RectF* crop, bool flip,
                                              unsigned int rotation) override;

    bool IsMask() const { return m_ImageMask; }
    // Whether the image masks itself: a soft mask of its own ("SMask"), an
    // opacity channel in its JPEG 2000 data ("SMaskInData" not 0), or a
    // "Mask", a stencil image or a colour-key array. What lies under such
    // an image shows through it where the mask says.
    bool MasksItself() const { return m_MasksItself; }
    DOD::ADP::Stream_XObject_ImagePtr GetStream() const { return m_Stream; }
    // The document's caches find the image by this.
    const DOD::ADP::Stream_XObject_ImagePtr& GetKey() const { return m_Stream; }
    // The colour space the samples are in (read with them). Null when the
    // data cannot be read.
    DOD::ADP::ColorSpacePtr GetColorSpace();
    // Whether the samples of an image XObject were read (always for the
    // other kinds).
    bool SamplesRead() const { return !m_Deferred; }

private:
    // The image stream, read in full (the caller pins it).
    const DOD::ADP::Stream_XObject_Image& Loaded();
    // Takes size, mask, colour space, decode array and depth from `stream`.
    void Describe(const DOD::ADP::Stream_XObject_Image& stream);
    // Reads the stream in full when it was described from its dictionary;
    // false when it cannot be read.
    bool ReadSamples();
    // Records the image XObject (or the inline image of m_Page) as left
    // out, with the library's error code.
    void RecordUnreadable(std::int32_t code);

    DOD::DAL::Core::Ptr m_Core;
    DOD::ADP::Stream_XObject_ImagePtr m_Stream;
    std::string m_Samples;
    DOD::ADP::ColorSpacePtr m_ColorSpace;
    bool m_ImageMask = false;
    bool m_MasksItself = false;
    std::vector<double> m_Decode;
    std::shared_ptr<Resource> m_Resources;
    // Described from the dictionary; the samples not read yet.
    bool m_Deferred = false;
    // The stream could not be read in full, and why.
    bool m_Unreadable = false;
    std::int32_t m_UnreadableCode = 0;
    // Whose skipped list records an image that cannot be drawn; null for
    // the interpreter's own pixels.
    Document* m_Document = nullptr;
    // The page and operator of an inline image recorded when it cannot be
    // drawn; page 0 for the other kinds.
    PageNumber m_Page = 0;
    std::int32_t m_ZOrder = 0;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
