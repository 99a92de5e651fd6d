#pragma once
// The JPX filter: JPEG 2000 image data (JP2 and JPX files, bare
// codestreams) through the imaging kit's codec.
//
// Both functions follow the convention of the other filters (Filter.h):
// the data string is replaced, and left as it was on failure. Unlike the
// other decoders, JPXDecode takes the image object itself and completes its
// dictionary, since a JPX image may leave its colour space and depth to the
// codestream.

#include "DOD/COS/Compression.h"
#include "DOD/COS/Filter/FilterParams.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

// Codes samples in PDF's layout (components interleaved, `bitsPerComponent`
// bits each, 1 to 16, rows padded to whole bytes) into a JPX file at
// `quality` (1 to 100; the irreversible wavelet, so 100 is near-lossless).
// `colorSpace` gives the components: gray, RGB or CMYK names (abbreviations
// allowed); any other is ERR_INCONSISTENCY. Data shorter than the rows, or
// a sample count beyond 32 bits, is ERR_PDF_OBJECT_DAMAGED; a codec failure
// (quality 0, a depth the codec refuses) ERR_UNKNOWN with its result as the
// error's extra value. `image` is not changed.
void JPXEncode(Std::String& data, Object& image, const std::uint32_t width, const std::uint32_t height,
               const std::uint8_t bitsPerComponent, const Std::String& colorSpace,
               Compression::CMImageComprQuality quality);

// Decodes to samples that match what the dictionary says afterwards:
// - the colour components, interleaved, at the "BitsPerComponent" written
//   into the dictionary: the codestream's depth when it is 1, 2, 4, 8 or 16,
//   else the next of these (above 16: 16), every component scaled to it;
//   an image mask (ImageMask true) gives 1-bit samples and changes nothing
//   in the dictionary;
// - without a "ColorSpace" entry, one is written from the codestream:
//   DeviceGray, DeviceRGB (sYCC is decoded to RGB) or DeviceCMYK, a Lab
//   array with the codestream's ranges, and for an ICC-described image the
//   device space of its component count (the profile cannot be kept: a
//   stream cannot be a direct value);
// - an opacity channel goes to `opacity` (one component at the same depth)
//   when given, and is otherwise dropped: the samples hold only the colour
//   components, with or without "SMaskInData" (a renderer that does not
//   apply the image's own opacity draws it unmasked).
// With an indexed "ColorSpace", a palette image's indices are delivered;
// otherwise its palette is applied.
// Failures: Width or Height missing or not above 0
// ERR_IMG_UNRECOGNIZED_FORMAT; not a number, ImageMask not a boolean, an
// indirect value without a document ERR_PDF_SYNTAX; SMaskInData not a number
// ERR_NOT_IMPLEMENTED, outside 0 to 2 ERR_IMG_UNRECOGNIZED_FORMAT, non-zero
// with an SMask entry ERR_PDF_OBJECT_DAMAGED; a codestream of another size
// ERR_PDF_OBJECT_DAMAGED; a colour space without a PDF equivalent and no
// "ColorSpace" entry ERR_IMG_UNRECOGNIZED_FORMAT; a codec failure
// ERR_UNKNOWN with its result as extra value; output beyond the output limit
// ERR_NOT_ENOUGH_MEMORY.
void JPXDecode(Std::String& data, Object& image, const IndirectObjectSource* document, Std::String* opacity = nullptr);

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
