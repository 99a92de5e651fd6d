/*
 * Gives out the properties of one image and converts its samples, whether they sit in a document
 * stream or were handed in as memory. A non-zero m_height marks the in-memory kind: its
 * constructor rejects 0 and the stream constructor leaves the member at 0, so nearly every method
 * branches on it before touching m_stream. GetData gathers colour space, depth, Decode array and
 * samples from whichever source applies and passes them to the core's colour object, which does
 * the conversion.
 */
#include "DOD/DAL/Image.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/DAL/ColorSpaceMatch.h"
#include "DOD/DAL/ImageSamples.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Image::Image(Core::Ptr core, ADP::Stream_XObject_ImagePtr stream) : m_core(std::move(core)), m_stream(stream)
{
    if (!m_core || m_stream.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// The members are filled before the checks run, but a throw from the body means no object comes
// into being. The length of the samples is not compared with the image's size here, only that
// there are some.
Image::Image(Core::Ptr core, const std::uint32_t width, const std::uint32_t height, const std::uint8_t bpc,
             ADP::ColorSpacePtr colorSpace, const std::vector<double>& decode, const Std::String& samples)
    : m_core(std::move(core)), m_width(width), m_height(height), m_bpc(bpc), m_colorSpace(colorSpace), m_decode(decode)
{
    if (!m_core || width == 0 || height == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!IsSampleDepth(bpc))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bpc);
    if (colorSpace.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!IsDeviceColorSpace(colorSpace) && colorSpace->type != ADP::ColorSpace::TYPE_INDEXED)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(colorSpace->type));
    if (samples.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Copied only after all the checks have passed, so a rejected call does not duplicate the
    // samples.
    m_samples = samples;
}

// A sample image has a non-zero m_width by construction, so 0 here means that the answer must come
// from the stream.
std::uint32_t Image::GetWidth() const
{
    if (m_width)
        return m_width;
    if (m_stream.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_stream->width;
}

std::uint32_t Image::GetHeight() const
{
    if (m_height)
        return m_height;
    if (m_stream.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_stream->height;
}

// Shared by GetColorModel and GetColorSpace, which each keep one half of the result. Both outputs
// get a defined value before the match is asked for.
void Image::MatchColorSpace(ColorModel& model, ColorSpace& space) const
{
    model = CM_RGB;
    space = CS_SRGB;
    GetBestCSMatch(m_height ? m_colorSpace : m_stream->colorSpace, model, space);
}

ColorModel Image::GetColorModel() const
{
    ColorModel model;
    ColorSpace space;
    MatchColorSpace(model, space);
    return model;
}

ColorSpace Image::GetColorSpace() const
{
    ColorModel model;
    ColorSpace space;
    MatchColorSpace(model, space);
    return space;
}

BitsPerComponent Image::GetBPC() const
{
    std::uint32_t depth = 0;
    if (m_height) {
        if (m_colorSpace.IsEmpty())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        // The answer describes colours, not stored samples: a 4-bit Indexed image reports 8 here,
        // while GetData still reads its indices as 4-bit samples.
        depth = m_colorSpace->type == ADP::ColorSpace::TYPE_INDEXED ? 8 : m_bpc;
    } else {
        if (m_stream.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pin(m_stream);
        const ADP::ColorSpacePtr& space = m_stream->colorSpace;
        if (space.IsEmpty()) {
            if (!m_stream->imageMask)
                throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
            depth = 1;
        } else {
            depth = space->type == ADP::ColorSpace::TYPE_INDEXED ? 8 : m_stream->bitsPerComponent;
        }
    }
    if (!IsSampleDepth(depth))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, depth);
    return static_cast<BitsPerComponent>(depth);
}

// Needs a non-empty m_stream unless this is a sample image; GetData checks that first. The result
// is empty for a stream with neither colour space nor mask flag, which GetData turns into an
// error.
ADP::ColorSpacePtr Image::SourceColorSpace() const
{
    if (m_height)
        return m_colorSpace;
    const ADP::ColorSpacePtr& space = m_stream->colorSpace;
    if (space.IsEmpty() && m_stream->imageMask)
        return ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY));
    return space;
}

void Image::GetData(ColorModel model, ColorSpace space, BitsPerComponent bits, Std::String& out) const
{
    out.clear();
    if (!m_height && m_stream.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // Declared ahead of the stream reads below, so it lives until the function returns and spans
    // the whole conversion.
    ADP::Memory::AutoLockPtr pin(m_stream);
    const ADP::ColorSpacePtr source = SourceColorSpace();
    const std::uint32_t width = GetWidth();
    const std::uint32_t height = GetHeight();
    const bool mask = !m_height && m_stream->colorSpace.IsEmpty() && m_stream->imageMask;
    // A mask is read as 1 bit whatever bitsPerComponent the stream states.
    const std::uint8_t sourceBits = m_height ? m_bpc : mask ? 1 : m_stream->bitsPerComponent;
    const std::vector<double>& decode = m_height ? m_decode : m_stream->decode;
    const Std::String& samples = m_height ? m_samples : m_stream->Data;
    if (model != CM_GRAY && model != CM_RGB && model != CM_CMYK)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, static_cast<std::int64_t>(model));
    if (source.IsEmpty())
        throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);

    const std::uint32_t sourceStride = Colors::CalcMinStride(width, Colors::GetNumberOfComponents(source), sourceBits);
    const std::uint32_t targetStride =
        Colors::CalcMinStride(width, Colors::GetNumberOfComponents(model), static_cast<std::uint8_t>(bits));
    // Widened before multiplying, as the product of two 32-bit values may pass 32 bits. Ten RGB
    // pixels at 8 bits and 4 rows give 30 * 4 = 120 bytes.
    const std::uint64_t size = std::uint64_t(targetStride) * height;
    if (size > COS::Filter::GetOutputLimit() || size > out.max_size())
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    Std::String converted(static_cast<std::size_t>(size), '\0');
    Colors::ColorTable table;
    m_core->Colors.ConvertImage(width, height, source, decode, sourceBits, sourceStride,
                                reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size(), model, space,
                                bits, targetStride, reinterpret_cast<std::uint8_t*>(&converted[0]), converted.size(),
                                {}, {}, table);
    // Only a finished conversion reaches the caller; if ConvertImage throws, `out` stays empty.
    out.swap(converted);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
