/*
 * Codes and decodes JPEG 2000 image data, replacing the data string and, after decoding, bringing
 * the image dictionary into line with the samples. Both directions check sizes before allocating,
 * run the kit through a JpxStream in a fixed order of steps, and collect the output in a scratch
 * buffer. Decoding compares the dictionary with the codestream, then chooses component count,
 * depth and colour space, and only then decodes. Failed kit steps become Errors, so data and
 * dictionary change only after all steps have succeeded.
 */
#include "DOD/COS/Filter/JPXFilter.h"

#include "DOD/COS/Filter/JPXStream.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/MemBuffer.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace Kit = Platform::ImagingKit;

namespace {

// A step of the imaging kit that did not succeed: ERR_MISSING_RESOURCE with
// the loader's reason when OpenJPEG cannot be loaded, else ERR_UNKNOWN with
// the kit's code.
void CheckKitResult(long result)
{
    if (result == Kit::cJP2_Error_Missing_Library)
        throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, Kit::JP2_Library_Unavailable());
    if (result != 0)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, result);
}

std::int64_t Dimension(const Object& image, const char* key, const char* abbreviation, const DocPtr& document)
{
    const ConstObjectPtr value = GetParam(&image, key, document, abbreviation);
    if (!value)
        throw Error(ERR_IMG_UNRECOGNIZED_FORMAT, CORVANTA_HERE);
    if (value->type != OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(value->type));
    const double d = value->ToDouble();
    if (!(d >= 1.0))
        throw Error(ERR_IMG_UNRECOGNIZED_FORMAT, CORVANTA_HERE);
    // Fractions are cut, so 1.9 gives 1. Anything above the 32-bit maximum becomes 4294967296, one
    // past it, which keeps the cast away from doubles that int64 cannot hold.
    return d > 4294967295.0 ? 4294967296LL : static_cast<std::int64_t>(d);
}

// The depth PDF can hold that keeps a codestream depth's precision.
unsigned PDFDepth(unsigned bits)
{
    // The first depth that holds all bits wins: 3 gives 4 and 8 stays 8, while 10 or 12 pass the
    // whole list and give 16.
    for (unsigned depth : {1u, 2u, 4u, 8u})
        if (bits <= depth)
            return depth;
    return 16;
}

bool IsIndexed(const ConstObjectPtr& colorSpace, const DocPtr& document)
{
    if (!colorSpace)
        return false;
    if (colorSpace->type == OBJ_NAME)
        return IsCSNameIndexed(colorSpace->value, true);
    // The array form carries its family in the first element, which may itself be a reference;
    // GetParam resolved only the outer object.
    if (colorSpace->type == OBJ_ARRAY && !colorSpace->array.Empty()) {
        const ConstObjectPtr family = Resolve(colorSpace->array[0], document);
        return family && family->type == OBJ_NAME && IsCSNameIndexed(family->value, true);
    }
    return false;
}

ObjectPtr NameObject(const char* name)
{
    return std::make_shared<Object>(Std::String(name), true);
}

ObjectPtr NumberArray(std::initializer_list<double> values)
{
    auto a = std::make_shared<Object>();
    a->MakeArray();
    for (double v : values)
        a->array.PushBack(std::make_shared<Object>(v));
    return a;
}

// The Lab colour space of the codestream's ranges: a sample v of n bits
// stands for (v - offset) * range / (2^n - 1). The white point is D50, the
// illuminant of JPEG 2000's default Lab.
ObjectPtr LabColourSpace(const JpxStream& stream)
{
    // LabParams holds range and offset in pairs, L first, then a and b. PDF's Range entry covers
    // only a and b, so pair 0 is not read.
    const unsigned long* lab = stream.LabParams();
    const double top = double((std::uint64_t(1) << stream.BitsPerSample()) - 1);
    // With 8 bits top is 255; a range of 170 and an offset of 128 give -128 * 170 / 255 = -85.33
    // here and 127 * 170 / 255 = 84.67 in high. Converting to double before subtracting keeps an
    // offset above top from wrapping round as unsigned.
    const auto low = [&](int i) { return -double(lab[2 * i + 1]) * double(lab[2 * i]) / top; };
    const auto high = [&](int i) { return (top - double(lab[2 * i + 1])) * double(lab[2 * i]) / top; };
    auto params = std::make_shared<Object>();
    params->MakeDictionary();
    params->dictionary.Set("WhitePoint", NumberArray({0.9642, 1.0, 0.8249}));
    params->dictionary.Set("Range", NumberArray({low(1), high(1), low(2), high(2)}));
    auto cs = std::make_shared<Object>();
    cs->MakeArray();
    cs->array.PushBack(NameObject("Lab"));
    cs->array.PushBack(params);
    return cs;
}

// The colour space to write for the codestream's, or null when PDF has
// none for it.
ObjectPtr ColourSpaceFor(const JpxStream& stream, unsigned colour)
{
    // The number of colour components picks the device space, whichever of the codes grouped below
    // applies: an ICC codestream with 3 gives DeviceRGB, and one with 2 gives no space at all.
    const char* byCount = colour == 1 ? "DeviceGray" : colour == 3 ? "DeviceRGB" : colour == 4 ? "DeviceCMYK" : nullptr;
    switch (stream.ColorSpaceCode()) {
    case Kit::cJP2_Colorspace_Gray:
    case Kit::cJP2_Colorspace_RGBa:
    case Kit::cJP2_Colorspace_sYCC:
    case Kit::cJP2_Colorspace_CMYK:
    case Kit::cJP2_Colorspace_ICC:
        return byCount ? NameObject(byCount) : ObjectPtr();
    case Kit::cJP2_Colorspace_CIE_LABa:
        return colour == 3 ? LabColourSpace(stream) : ObjectPtr();
    default:
        return ObjectPtr();
    }
}

} // namespace

void JPXEncode(Std::String& data, Object&, const std::uint32_t width, const std::uint32_t height,
               const std::uint8_t bitsPerComponent, const Std::String& colorSpace,
               Compression::CMImageComprQuality quality)
{
    // This stream only turns the colour space name into a component count, so the size checks run
    // before any buffer is made.
    JpxStream probe;
    if (probe.SetSamplesPerPixel(colorSpace) != 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::uint64_t components = probe.Components();
    const std::uint64_t bits = std::uint64_t(width) * height * bitsPerComponent * components;
    // Rows are padded to whole bytes: 10 pixels of one 1-bit component take 2 bytes, so 4 rows
    // need 8 bytes, although they hold only 40 bits.
    const std::uint64_t rowBytes = (std::uint64_t(width) * components * bitsPerComponent + 7) / 8;
    if (bits > 0xFFFFFFFFull || rowBytes * height > data.size())
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);

    ScratchBuffer buffer(data.size() + data.size() / 2 + 65536);
    JpxStream stream(std::make_shared<IO::ConstStringBuffer>(data),
                     std::make_shared<IO::MemBuffer>(buffer.Data(), buffer.Size()));
    const auto check = CheckKitResult;
    check(stream.SetSamplesPerPixel(colorSpace));
    check(stream.CompressStart());
    check(stream.SetWidth(width));
    check(stream.SetHeight(height));
    check(stream.SetBitsPerSample(bitsPerComponent));
    check(stream.SetColorSpace());
    check(stream.SetQuality(quality));
    check(stream.SetProperties());
    check(stream.CompressImage());
    check(stream.CompressEnd());
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(stream.BytesWritten()));
}

void JPXDecode(Std::String& data, Object& image, const IndirectObjectSource* document, Std::String* opacity)
{
    const DocPtr doc(document);
    const std::int64_t width = Dimension(image, "Width", "W", doc);
    const std::int64_t height = Dimension(image, "Height", "H", doc);
    bool imageMask = false;
    if (const ConstObjectPtr mask = GetParam(&image, "ImageMask", doc, "IM")) {
        if (mask->type != OBJ_BOOLEAN)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(mask->type));
        imageMask = mask->ToBoolean();
    }
    const bool hasSMask = image.dictionary.Get("SMask") != nullptr;
    // The value is only validated; whether opacity is delivered depends on the opacity argument. 1
    // or 2 claims a mask inside the data and cannot stand beside an explicit SMask.
    if (const ConstObjectPtr inData = GetParam(&image, "SMaskInData", doc)) {
        if (inData->type != OBJ_NUMERIC)
            throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, static_cast<std::int64_t>(inData->type));
        const double v = inData->ToDouble();
        if (v != 0 && v != 1 && v != 2)
            throw Error(ERR_IMG_UNRECOGNIZED_FORMAT, CORVANTA_HERE);
        if (v != 0 && hasSMask)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    }
    const ConstObjectPtr colorSpace = GetParam(&image, "ColorSpace", doc, "CS");

    const auto check = CheckKitResult;
    JpxStream stream(std::make_shared<IO::ConstStringBuffer>(data), IO::MemBuffer::Ptr());
    check(stream.DecompressStart());
    check(stream.SetDecompProperties(IsIndexed(colorSpace, doc)));
    check(stream.GetProperties());
    if (stream.Width() != width || stream.Height() != height)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);

    const unsigned colour = stream.Components() - stream.OpacityChannels();
    // A mask is always written as one 1-bit component, whatever the codestream holds.
    const unsigned outColour = imageMask ? 1 : colour;
    const unsigned outBits = imageMask ? 1 : PDFDepth(stream.BitsPerSample());
    // What goes into the dictionary is settled before anything changes, so
    // a failure leaves data and dictionary as they were.
    ObjectPtr newColourSpace;
    if (!imageMask && !colorSpace) {
        newColourSpace = ColourSpaceFor(stream, colour);
        if (!newColourSpace)
            throw Error(ERR_IMG_UNRECOGNIZED_FORMAT, CORVANTA_HERE, stream.ColorSpaceCode());
    }

    // The samples hold the colour components only, as the colour space
    // describes them; an opacity channel (with SMaskInData 1 or 2 the
    // image's own soft mask) goes to `opacity` when asked for, else it is
    // left out.
    Std::String alpha;
    {
        // 10 pixels of 3 colours at 16 bits are 480 bits, or 60 bytes a row; the total is held
        // against the limit before the scratch buffer is asked for.
        const std::uint64_t size = std::uint64_t(stream.Width()) * outColour * outBits;
        const std::uint64_t bytes = (size + 7) / 8 * stream.Height();
        if (bytes > GetOutputLimit())
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(bytes));
        ScratchBuffer buffer(static_cast<std::size_t>(bytes ? bytes : 1));
        stream.SetOutputLayout(outColour, outBits, buffer.Data(), buffer.Size(), opacity ? &alpha : nullptr);
        check(stream.DecompressImage());
        check(stream.DecompressEnd());
        data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(stream.BytesWritten()));
    }
    // Swapped in even when alpha is empty, so the caller does not keep an older mask.
    if (opacity)
        opacity->swap(alpha);
    // An image mask keeps its dictionary as it is. Otherwise BitsPerComponent is overwritten with
    // the depth actually stored, so a 12-bit codestream ends with 16, while an existing ColorSpace
    // is kept.
    if (!imageMask) {
        if (newColourSpace)
            image.dictionary.Set("ColorSpace", newColourSpace);
        image.dictionary.Set("BitsPerComponent", std::make_shared<Object>(static_cast<int>(outBits)));
    }
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
