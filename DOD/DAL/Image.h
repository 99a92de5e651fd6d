#pragma once
// The document access layer's handle on one image: either an image XObject
// of the document (a stream image) or samples held in memory with their
// size, depth, colour space and Decode array (a sample image, as read from
// an inline image or given by a caller). It answers the image's size, the
// output colour model and space that fit it best, its component depth, and
// converts its samples into an output model, space and depth through the
// document's colour object.
//
// A stream image reads its stream at every call (handles cache nothing). An
// image mask (/ImageMask true) has 1-bit components and converts as a 1-bit
// DeviceGray image with its Decode array: 0 paints, as black. Sample data
// shorter than the image's size convert with the missing samples as 0.
//
// Callers hold the document's lock. Every failure is a thrown DOD::Error.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Image {
public:
    using Ptr = std::shared_ptr<Image>;
    using ConstPtr = std::shared_ptr<const Image>;

    // A stream image. ERR_WRONG_PARAM for an empty core or stream.
    Image(Core::Ptr core, ADP::Stream_XObject_ImagePtr stream);
    // A sample image; copies the Decode array and the samples.
    // ERR_WRONG_PARAM for an empty core, a width or height of 0, a depth
    // other than 1, 2, 4, 8, 16 (the depth as extra value), an empty colour
    // space, one that is neither a device space nor Indexed (its family as
    // extra value), or no samples.
    Image(Core::Ptr core, const std::uint32_t width, const std::uint32_t height, const std::uint8_t bpc,
          ADP::ColorSpacePtr colorSpace, const std::vector<double>& decode, const Std::String& samples);
    virtual ~Image() = default;

    // The image XObject of a stream image; empty for a sample image.
    ADP::Stream_XObject_ImagePtr GetStream() const { return m_stream; }

    // ERR_OBJECT_NOT_FOUND when the image has neither samples nor a stream.
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    // The output model and space that fit the image's colour space best
    // (an Indexed space through its base). ERR_WRONG_PARAM for an image
    // without a colour space (an image mask), ERR_OBJ_NOT_SUPPORTED_OPERATION
    // for Pattern.
    ColorModel GetColorModel() const;
    ColorSpace GetColorSpace() const;
    // The depth of the image's colour components: 8 for Indexed images (that
    // of the colour table), 1 for image masks, the samples' depth otherwise.
    // ERR_PDF_RESOURCE_DAMAGED for a stream image without colour space that
    // is no mask, ERR_INCONSISTENCY for a depth other than 1, 2, 4, 8, 16.
    BitsPerComponent GetBPC() const;
    // The samples converted into `model`, `space` and `bits` (8 or 16):
    // rows of ceil(width * components * bits / 8) bytes, top to bottom.
    // `out` is emptied first. ERR_NOT_IMPLEMENTED (the model as extra value)
    // for a model other than gray, RGB and CMYK; ERR_NOT_ENOUGH_MEMORY for a
    // result beyond the decoded-size limit, before anything is allocated;
    // the conversion's errors pass through.
    void GetData(ColorModel model, ColorSpace space, BitsPerComponent bits, Std::String& out) const;

private:
    // The image token reads the stream or the samples to put the image
    // into a content.
    friend class ImageToken;

    // The colour space and depth of the samples as stored (the index depth
    // for Indexed images); an image mask gets DeviceGray.
    ADP::ColorSpacePtr SourceColorSpace() const;
    void MatchColorSpace(ColorModel& model, ColorSpace& space) const;

    Core::Ptr m_core;
    ADP::Stream_XObject_ImagePtr m_stream;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint8_t m_bpc = 0;
    ADP::ColorSpacePtr m_colorSpace;
    std::vector<double> m_decode;
    Std::String m_samples;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
