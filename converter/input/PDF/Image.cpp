/*
 * Holds an image from one of four sources (a stream object, an inline image, an inline image that
 * counts as unreadable from the start, or pixels in memory) and renders a part of it as a 24-bit
 * bitmap. A stream's samples may be left undecoded at construction; GetBitmap and GetColorSpace go
 * through ReadSamples, which decodes them on first need. Depth and colour space can change in that
 * step, so they must not be relied on before it. Failures to read are remembered and reported to
 * the document's list of skipped items.
 */
#include "converter/input/PDF/Image.h"

#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Colors.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cstring>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;
namespace DAL = DOD::DAL;

namespace {

// A fraction of a part edge, kept within the image.
double Fraction(double value)
{
    // Written as a negated comparison so that NaN, too, becomes 0.
    if (!(value > 0))
        return 0;
    return value < 1 ? value : 1;
}

// Data far shorter than the rows asked for: more than this many times the
// bytes present (plus a little) is refused rather than made up.
constexpr std::uint64_t kShortDataFactor = 64;
constexpr std::uint64_t kShortDataSlack = 1u << 20;

} // namespace

Image::Image(Document* document, ADP::Stream_XObject_ImagePtr image) : m_Stream(std::move(image)), m_Document(document)
{
    if (!document || m_Stream.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Core = document->GetCore();
    // An image the document has not read: its dictionary, read without the
    // data and taken through the image class as a full read takes it,
    // says where the image goes. Decoding (a JPEG 2000 image costs more
    // than the rest of a page) waits for a writer that draws it.
    const ADP::Memory::SwapableRef* ref = m_Stream.GetRef();
    // Only an indirect object that is neither in memory nor modified takes this path. If the
    // dictionary cannot be read or is not a stream, control falls through to the full read below.
    if (ref && ref->document && ref->objNum != 0 && !ref->object && !ref->modified) {
        DOD::COS::ObjectPtr raw;
        const DOD::Error read = ref->document->GetCOSObjectSkeleton(ref->objNum, ref->genNum, raw);
        if (!read.Failed() && raw && raw->type == DOD::COS::OBJ_STREAM) {
            const ADP::Stream_XObject_Image dictionary(*ref->document, raw);
            Describe(dictionary);
            m_Deferred = true;
            return;
        }
    }
    ADP::Memory::AutoLockPtr pin(m_Stream);
    Describe(Loaded());
}

// The reference points into the stream's object, so both callers hold an AutoLockPtr on m_Stream
// while they use it.
const ADP::Stream_XObject_Image& Image::Loaded()
{
    return *m_Stream.operator->();
}

// Runs once for a stream read in full, and a second time for a deferred one when its samples are
// read; the second run overwrites what the dictionary gave.
void Image::Describe(const ADP::Stream_XObject_Image& stream)
{
    width = stream.width;
    height = stream.height;
    m_ImageMask = stream.imageMask;
    m_Decode = stream.decode;
    m_MasksItself = !stream.mask.IsEmpty() || !stream.colorKeyMask.IsEmpty() || !stream.sMask.IsEmpty();
    if (!m_MasksItself && !stream.sMaskInData.IsEmpty()) {
        // An entry that cannot be read may still mask the image.
        try {
            m_MasksItself = stream.sMaskInData->Value != 0;
        } catch (const DOD::Error& error) {
            // An abort must stop the whole job, so it is not taken for an unreadable entry.
            if (error.Code() == DOD::ERR_ABORTED)
                throw;
            m_MasksItself = true;
        }
    }
    // A stencil mask has one bit per pixel whatever the dictionary says; gray gives it the single
    // component that the stride calculation needs.
    if (m_ImageMask) {
        bitsPerPixel = 1;
        m_ColorSpace = ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY));
    } else {
        bitsPerPixel = stream.bitsPerComponent;
        m_ColorSpace = stream.colorSpace;
    }
}

// Decodes a deferred image at most once and answers whether samples can be used. A failure is
// final: m_Unreadable makes later calls return false without another try.
bool Image::ReadSamples()
{
    if (m_Unreadable)
        return false;
    if (!m_Deferred)
        return true;
    // Describe overwrites both fields, so they are saved before it runs.
    const std::uint32_t placedWidth = width, placedHeight = height;
    try {
        ADP::Memory::AutoLockPtr pin(m_Stream);
        // Decoding may say what the dictionary left out (the depth and
        // colour space of a JPEG 2000 image).
        Describe(Loaded());
    } catch (const DOD::Error& error) {
        // Leaving here keeps m_Deferred set and m_Unreadable clear, so a later call would try the
        // read again.
        if (error.Code() == DOD::ERR_ABORTED)
            throw;
        m_Unreadable = true;
        m_UnreadableCode = error.Code();
    }
    // The size the image was placed with stays.
    width = placedWidth;
    height = placedHeight;
    m_Deferred = false;
    return !m_Unreadable;
}

void Image::RecordUnreadable(std::int32_t code)
{
    // With a page known, the entry names the page and the place in its drawing order. Otherwise it
    // uses page 0 and the stream's object number, and an image that has neither is not recorded.
    if (m_Document && m_Page != 0) {
        m_Document->Skipped.Add(m_Page, "image", 0, code, true, m_ZOrder);
        return;
    }
    const ADP::Memory::SwapableRef* ref = m_Stream.GetRef();
    if (!m_Document || !ref || ref->objNum == 0)
        return;
    m_Document->Skipped.Add(0, "image", static_cast<std::uint32_t>(ref->objNum), code, true);
}

ADP::ColorSpacePtr Image::GetColorSpace()
{
    // Asking for the colour space can trigger the full decode, because the dictionary may not have
    // named one. An unreadable image answers an empty pointer.
    if (!ReadSamples())
        return ADP::ColorSpacePtr();
    return m_ColorSpace;
}

Image::Image(Document* document, std::shared_ptr<Resource> resources, const ADP::Content::Operator_BI_ID_EI& op)
    : m_Samples(op.data), m_ImageMask(op.imageMask), m_Decode(op.decode), m_Resources(std::move(resources))
{
    if (!document || !m_Resources)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Core = document->GetCore();
    width = op.width;
    height = op.height;
    if (m_ImageMask) {
        bitsPerPixel = 1;
        m_ColorSpace = ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY));
    } else {
        bitsPerPixel = op.bitsPerComponent;
        // A name takes precedence over the operator's colour space object and is looked up in the
        // resources passed in.
        m_ColorSpace = op.colorSpaceName.empty() ? op.colorSpace
                                                 : m_Resources->GetObjectNamedColorSpace(op.colorSpaceName.c_str());
    }
}

namespace {

// A size entry of an inline image's dictionary as written (full or
// abbreviated key); 0 where it is missing or not a usable number.
std::uint32_t InlineSize(const DOD::COS::Dictionary& dictionary, const char* full, const char* abbreviation)
{
    const DOD::COS::ConstObjectPtr o = dictionary.GetAny(full, abbreviation);
    if (!o || o->type != DOD::COS::OBJ_NUMERIC)
        return 0;
    const double v = o->ToDouble();
    // The test also turns away NaN, and the upper limit keeps the cast in range. Fractions are
    // cut: 12.7 becomes 12, while 0.5 is refused.
    if (!(v >= 1 && v <= 2147483647.0))
        return 0;
    return static_cast<std::uint32_t>(v);
}

} // namespace

// Stands in for an inline image without usable samples. It starts out unreadable, so GetBitmap
// returns null and records the failure under the page and drawing order given here.
Image::Image(Document* document, const ADP::Content::Operator_Undocumented& op, PageNumber page, std::int32_t zOrder)
    : m_Unreadable(true), m_UnreadableCode(DOD::ERR_PDF_STREAM_CORRUPTED), m_Document(document), m_Page(page),
      m_ZOrder(zOrder)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Core = document->GetCore();
    width = height = 1;
    bitsPerPixel = 8;
    if (!op.operands.empty() && op.operands[0] && op.operands[0]->type == DOD::COS::OBJ_DICTIONARY) {
        const DOD::COS::Dictionary& dictionary = op.operands[0]->dictionary;
        const std::uint32_t w = InlineSize(dictionary, "Width", "W");
        const std::uint32_t h = InlineSize(dictionary, "Height", "H");
        // The size is taken whole or not at all: a width of 200 without a usable height leaves the
        // image 1 by 1.
        if (w != 0 && h != 0) {
            width = w;
            height = h;
        }
        const DOD::COS::ConstObjectPtr mask = dictionary.GetAny("ImageMask", "IM");
        m_ImageMask = mask && mask->type == DOD::COS::OBJ_BOOLEAN && mask->ToBoolean();
        if (m_ImageMask)
            bitsPerPixel = 1;
    }
}

Image::Image(Document*, const unsigned char* pixels, unsigned long size, unsigned width_, unsigned height_,
             unsigned char bitsPerComponent)
{
    if (!pixels || size == 0 || width_ == 0 || height_ == 0 || bitsPerComponent == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The pixels are copied, so the caller's buffer may go away afterwards. This constructor sets
    // neither core nor colour space, which leads GetBitmap to its plain copy of three bytes per
    // pixel.
    m_Samples.assign(reinterpret_cast<const char*>(pixels), size);
    width = width_;
    height = height_;
    bitsPerPixel = bitsPerComponent;
}

// Null means no bitmap. Unreadable, empty or far too short data is also recorded as skipped; an
// empty part, a bitmap above kMaxBitmapBytes or a stride that cannot be computed is not. The
// colour matters for stencil masks only.
std::shared_ptr<ImageConverter> Image::GetBitmap(bool, Color color, RectF* crop, bool flip, unsigned int rotation)
{
    if (width == 0 || height == 0)
        return nullptr;
    std::uint32_t x = 0, y = 0, partW = width, partH = height;
    // The added 0.5 makes up for fractions that fall just short of a whole pixel. For 29 of 100
    // pixels, 0.29 * 100 can come out slightly under 29 and be cut to 28, while 0.29 * 100.5 =
    // 29.145 is cut to 29.
    if (crop) {
        // The part's fields are its left, top, width and height, each a
        // fraction of the image (the interpreter's crop of a token).
        x = static_cast<std::uint32_t>(Fraction(crop->left) * (width + 0.5));
        y = static_cast<std::uint32_t>(Fraction(crop->top) * (height + 0.5));
        partW = static_cast<std::uint32_t>(Fraction(crop->right) * (width + 0.5));
        partH = static_cast<std::uint32_t>(Fraction(crop->bottom) * (height + 0.5));
        // The part stays inside the image.
        x = std::min(x, width);
        y = std::min(y, height);
        // For a width of 100, a left edge of 0.8 and a part width of 0.5 give x = 80 and partW =
        // 50, cut here to 20. A left edge of 1 leaves 0, which returns null below.
        partW = std::min(partW, width - x);
        partH = std::min(partH, height - y);
    }
    if (partW == 0 || partH == 0)
        return nullptr;
    // This has to come before the stride is computed, since decoding may change the depth and the
    // colour space. Empty parts have returned already and cost no decoding.
    if (!ReadSamples()) {
        RecordUnreadable(m_UnreadableCode);
        return nullptr;
    }

    // Computed in 64 bits so that a large part cannot wrap around and slip under the limit.
    const std::uint64_t outStride = std::uint64_t(partW) * 3;
    const std::uint64_t outSize = outStride * partH;
    if (outSize > kMaxBitmapBytes)
        return nullptr;

    std::uint8_t components = 3;
    std::uint32_t stride = 0;
    try {
        if (!m_ColorSpace.IsEmpty())
            components = DAL::Colors::GetNumberOfComponents(m_ColorSpace);
        stride = DAL::Colors::CalcMinStride(width, components, bitsPerPixel);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        return nullptr;
    }
    if (stride == 0)
        return nullptr;

    // Keeps the stream's object in place for the rest of the method, because data and source point
    // into it.
    ADP::Memory::AutoLockPtr pin(m_Stream);
    const std::string& data = m_Stream.IsEmpty() ? m_Samples : m_Stream->Data;
    if (data.empty()) {
        RecordUnreadable(DOD::ERR_PDF_STREAM_CORRUPTED);
        return nullptr;
    }
    // Counts the rows from the top of the image to the bottom of the part, not just the part's
    // own. With 1,000 bytes present, up to 64,000 + 1,048,576 = 1,112,576 bytes may be asked for.
    const std::uint64_t needed = (std::uint64_t(y) + partH) * stride;
    if (needed > data.size() * kShortDataFactor + kShortDataSlack) {
        RecordUnreadable(DOD::ERR_PDF_STREAM_CORRUPTED);
        return nullptr;
    }
    // A row that is only partly there does not count: 1,000 bytes at a stride of 300 make 3
    // complete rows.
    const std::uint64_t completeRows = data.size() / stride;

    // Starts out white, so pixels that no branch below writes stay white.
    std::vector<std::uint8_t> out(outSize, 255);
    const std::uint8_t* source = reinterpret_cast<const std::uint8_t*>(data.data());

    if (m_ImageMask) {
        // Zero bits paint by default; a Decode array that starts with 1 makes the one bits paint
        // instead.
        const int paint = !m_Decode.empty() && m_Decode.front() == 1 ? 1 : 0;
        const std::uint8_t rgb[3] = {static_cast<std::uint8_t>((color >> 16) & 0xFF),
                                     static_cast<std::uint8_t>((color >> 8) & 0xFF),
                                     static_cast<std::uint8_t>(color & 0xFF)};
        for (std::uint32_t row = 0; row < partH; ++row)
            for (std::uint32_t col = 0; col < partW; ++col) {
                // Rows start on byte boundaries and the highest bit is the leftmost pixel. With a
                // stride of 2 and no offset, row 1, column 3 is bit 19: byte 2, shifted right by
                // 4.
                const std::uint64_t bit = (std::uint64_t(y) + row) * stride * 8 + x + col;
                if (bit / 8 >= data.size())
                    continue; // past the data: left white
                const int value = (source[bit / 8] >> (7 - bit % 8)) & 1;
                if (value == paint)
                    std::memcpy(&out[row * outStride + col * 3], rgb, 3);
            }
    } else if (m_Core) {
        DAL::Colors::ColorTable table;
        std::uint64_t lastComplete = y;
        for (std::uint32_t k = 0; k < partH; ++k) {
            std::uint64_t row = std::uint64_t(y) + k;
            // With 3 complete rows, y = 1 and partH = 4, the rows converted are 1, 2, 2, 2. The
            // first row has nothing before it to repeat, so it is tried even when incomplete.
            if (row >= completeRows && k > 0)
                row = lastComplete; // short data: the last complete row again
            else if (row < completeRows)
                lastComplete = row;
            try {
                // Converting one row per call lets short data repeat a row and keeps earlier rows
                // when a later one fails.
                m_Core->Colors.ConvertImage(width, height, x, partW, static_cast<std::uint32_t>(row), 1, m_ColorSpace,
                                            m_Decode, bitsPerPixel, stride, source, data.size(), DAL::CM_RGB,
                                            DAL::CS_ADOBE_RGB_1998, DAL::BPC_8, static_cast<std::uint32_t>(outStride),
                                            &out[k * outStride], static_cast<std::size_t>(outStride),
                                            ADP::FunctionPtr(), ADP::FunctionPtr(), table);
            } catch (const DOD::Error& caught) {
                DOD::RethrowMachineFailure(caught);
                break; // the rows converted so far make the bitmap
            }
        }
    } else {
        for (std::uint32_t k = 0; k < partH; ++k) {
            const std::uint64_t start = (std::uint64_t(y) + k) * stride + std::uint64_t(x) * 3;
            // Stops at the first row the data does not fully cover, so the copy never reads past
            // its end.
            if (start + outStride > data.size())
                break;
            std::memcpy(&out[k * outStride], source + start, static_cast<std::size_t>(outStride));
        }
    }

    auto converter = std::make_shared<ImageConverter>();
    // The loops above ignore flip and rotation; partW and partH are the size before either, and
    // the converter receives both.
    converter->Load(out.data(), partW, partH, 24, static_cast<long>(outStride), flip, rotation, false);
    return converter;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
