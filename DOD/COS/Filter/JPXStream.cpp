/*
 * Runs one JPEG 2000 coding or decoding through the imaging kit, with the object itself as the
 * parameter that the codec hands back to the static callbacks. Coding sets the component count,
 * opens the handle, sets size, depth, colour space and quality, then the remaining properties, and
 * compresses; meanwhile Input unpacks samples from m_input and Write stores coded bytes in
 * m_output. Decoding opens the handle, sets properties, reads the image's description, takes an
 * output layout and decompresses; Read supplies coded bytes and Output packs samples into the
 * caller's buffers. The callbacks depend on fields filled by the earlier steps, so the order
 * matters.
 */
#include "DOD/COS/Filter/JPXStream.h"

#include "DOD/COS/Syntax.h"
#include "DOD/Util/Error.h"

#include <cstdlib>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace Kit = Platform::ImagingKit;

namespace {

// Results of this class's own, returned through the same long as the codec's codes; 0 is success
// in both. This one covers calls refused for a bad argument or a handle in the wrong state.
constexpr long kFailed = -100;
constexpr long kUnknownColourSpace = -35;
constexpr long kNoHandle = -4;
constexpr long kNoName = -14;

// A sample of `from` bits brought to `to` bits, rounding to the nearest.
std::uint32_t Scale(std::uint32_t v, unsigned from, unsigned to)
{
    if (from == to)
        return v;
    const std::uint64_t fromMax = (std::uint64_t(1) << from) - 1;
    const std::uint64_t toMax = (std::uint64_t(1) << to) - 1;
    return static_cast<std::uint32_t>((v * toMax * 2 + fromMax) / (2 * fromMax));
}

// Writes `v` (at most `bits` bits) as the sample at bit `pos` of `row`,
// most significant bit first.
void PutSample(unsigned char* row, std::uint64_t pos, unsigned bits, std::uint32_t v)
{
    if (bits == 8) {
        row[pos >> 3] = static_cast<unsigned char>(v);
    } else if (bits == 16) {
        row[pos >> 3] = static_cast<unsigned char>(v >> 8);
        row[(pos >> 3) + 1] = static_cast<unsigned char>(v);
    } else {
        // Depths 1, 2 and 4 only: `pos` must be a multiple of `bits`, so that a sample never
        // straddles two bytes. Two bits at position 10 go to byte 1 with shift 8 - 2 - 2 = 4 and
        // mask 0x30; the other bits of the byte are kept, since neighbouring samples share it.
        const unsigned shift = static_cast<unsigned>(8 - bits - (pos & 7));
        const unsigned mask = ((1u << bits) - 1) << shift;
        unsigned char& b = row[pos >> 3];
        b = static_cast<unsigned char>((b & ~mask) | ((v << shift) & mask));
    }
}

// Reads a sample of `bits` bits, most significant first. Going bit by bit lets it start anywhere
// and cross bytes: 12 bits at position 12 are the low half of byte 1 followed by all of byte 2.
std::uint32_t GetSample(const unsigned char* row, std::uint64_t pos, unsigned bits)
{
    if (bits == 8)
        return row[pos >> 3];
    std::uint32_t v = 0;
    for (unsigned k = 0; k < bits; ++k, ++pos)
        v = (v << 1) | ((row[pos >> 3] >> (7 - (pos & 7))) & 1);
    return v;
}

} // namespace

JpxStream::JpxStream() = default;

JpxStream::JpxStream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output)
    : m_input(std::move(input)), m_output(std::move(output))
{
}

// Closes a handle still open when a caller gives up part-way. This happens in the destructor's
// body, while the streams and fields the callbacks reach through `this` still exist.
JpxStream::~JpxStream()
{
    if (m_compress)
        Kit::JP2_Compress_End(&m_compress);
    if (m_decompress)
        Kit::JP2_Decompress_End(&m_decompress);
}

// The callbacks cast this value back to JpxStream*, so the object must stay at the same address
// while a handle is open; copying is deleted for the class.
Kit::JP2_Callback_Param JpxStream::Self() const
{
    return reinterpret_cast<Kit::JP2_Callback_Param>(this);
}

long JpxStream::SetSamplesPerPixel(const Std::String& colorSpace)
{
    if (IsCSNameGray(colorSpace, true))
        m_components = 1;
    else if (IsCSNameRGB(colorSpace, true))
        m_components = 3;
    else if (IsCSNameCMYK(colorSpace, true))
        m_components = 4;
    else
        return kUnknownColourSpace;
    return 0;
}

// The codec is told the component count here, so SetSamplesPerPixel must have succeeded first. A
// second start on an open handle is refused, as it would overwrite the handle.
long JpxStream::CompressStart()
{
    if (m_compress || (m_components != 1 && m_components != 3 && m_components != 4))
        return kFailed;
    if (Kit::JP2_Compress_Start(&m_compress, &Malloc, Self(), &Free, Self(), static_cast<short>(m_components)) != 0 ||
        !m_compress)
        return kFailed;
    return 0;
}

long JpxStream::SetWidth(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kFailed;
    // Kept as well as passed on, because CompressImage needs it for the row length.
    m_width = n;
    return Kit::JP2_Compress_SetProp(m_compress, Kit::cJP2_Prop_Width, n, -1, -1);
}

long JpxStream::SetHeight(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kFailed;
    m_height = n;
    return Kit::JP2_Compress_SetProp(m_compress, Kit::cJP2_Prop_Height, n, -1, -1);
}

long JpxStream::SetBitsPerSample(std::uint32_t n)
{
    if (n == 0 || n > 38 || !m_compress)
        return kFailed;
    m_bits = n;
    return Kit::JP2_Compress_SetProp(m_compress, Kit::cJP2_Prop_Bits_Per_Sample, n, -1, -1);
}

// Derives the codec's colour space from the component count, so it has to agree with the name
// given to SetSamplesPerPixel.
long JpxStream::SetColorSpace()
{
    if (!m_compress)
        return kFailed;
    switch (m_components) {
    case 1:
        m_colorSpace = Kit::cJP2_Colorspace_Gray;
        break;
    case 3:
        m_colorSpace = Kit::cJP2_Colorspace_RGBa;
        break;
    case 4:
        m_colorSpace = Kit::cJP2_Colorspace_CMYK;
        break;
    default:
        return kFailed;
    }
    return Kit::JP2_Compress_SetProp(m_compress, Kit::cJP2_Prop_Colorspace, m_colorSpace, -1, -1);
}

long JpxStream::SetQuality(long n)
{
    if (n <= 0 || n > 100 || !m_compress)
        return kFailed;
    m_quality = n;
    return Kit::JP2_Compress_SetProp(m_compress, Kit::cJP2_Prop_Quality, n, -1, -1);
}

// Call after SetQuality and SetBitsPerSample: the wavelet is chosen from both stored values.
// Quality 90 at 8 bits takes m_wavelet, while quality 100, or 4-bit samples at any quality, take
// 1.
long JpxStream::SetProperties()
{
    if (!m_compress)
        return kNoHandle;
    const struct {
        long id;
        Kit::JP2_Property_Value value;
    } properties[] = {
        {Kit::cJP2_Prop_Write_Parameter, Self()},
        {Kit::cJP2_Prop_Write_Function, reinterpret_cast<Kit::JP2_Property_Value>(&Write)},
        {Kit::cJP2_Prop_Input_Parameter, Self()},
        {Kit::cJP2_Prop_Input_Function, reinterpret_cast<Kit::JP2_Property_Value>(&Input)},
        {Kit::cJP2_Prop_File_Format, m_fileFormat},
        // The irreversible wavelet quantises: at full quality, and for
        // samples of fewer than 8 bits, where its rounding is visible, the
        // reversible one keeps every sample.
        {Kit::cJP2_Prop_Wavelet, m_quality >= 100 || m_bits < 8 ? 1 : m_wavelet},
        {Kit::cJP2_Prop_Quality, m_quality},
        {Kit::cJP2_Prop_Rate_Allocation, m_rateAllocation},
    };
    for (const auto& p : properties)
        if (const long e = Kit::JP2_Compress_SetProp(m_compress, p.id, p.value, -1, -1))
            return e;
    return 0;
}

long JpxStream::CompressImage()
{
    if (!m_compress)
        return kNoHandle;
    // Input locates rows by this length, so it is set before coding starts. Rounded up to whole
    // bytes: 5 gray pixels of 1 bit take 1 byte, 10 RGB pixels of 4 bits take 15.
    m_inRowBytes = static_cast<std::size_t>((std::uint64_t(m_width) * m_components * m_bits + 7) / 8);
    return Kit::JP2_Compress_Image(m_compress);
}

long JpxStream::CompressEnd()
{
    return m_compress ? Kit::JP2_Compress_End(&m_compress) : 0;
}

long JpxStream::DecompressStart()
{
    if (m_decompress)
        return kFailed;
    if (Kit::JP2_Decompress_Start(&m_decompress, &Malloc, Self(), &Free, Self(), &Read, Self()) != 0 || !m_decompress)
        return kFailed;
    return 0;
}

// The property loop stops at the first non-zero result and returns it, leaving the earlier
// properties set.
long JpxStream::SetDecompProperties(bool indices)
{
    if (!m_decompress)
        return kNoHandle;
    const struct {
        long id;
        Kit::JP2_Property_Value value;
    } properties[] = {
        {Kit::cJP2_Prop_Output_Parameter, Self()},
        {Kit::cJP2_Prop_Output_Function, reinterpret_cast<Kit::JP2_Property_Value>(&Output)},
        {Kit::cJP2_Prop_Decoder_Switch_16, 0},
        {Kit::cJP2_Prop_Decoder_Switch_21, 1},
        {Kit::cJP2_Prop_Input_Cache, 1},
        {Kit::cJP2_Prop_Ignore_Palette, indices ? 1 : 0},
    };
    for (const auto& p : properties)
        if (const long e = Kit::JP2_Decompress_SetProp(m_decompress, p.id, p.value))
            return e;
    return 0;
}

// Must precede DecompressImage: Output checks component, row and column against the values read
// here and scales from the depths. Until then the component count is 0 and Output refuses all
// samples.
long JpxStream::GetProperties()
{
    if (!m_decompress)
        return kFailed;
    unsigned long value = 0;
    if (const long e = Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Components, &value, 0, 0))
        return e;
    m_components = static_cast<unsigned>(value);
    if (const long e = Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Colorspace, &value, 0, 0))
        return e;
    m_colorSpace = static_cast<long>(value);
    const Kit::JP2_Channel_Def* defs = nullptr;
    unsigned long count = 0;
    if (const long e = Kit::JP2_Decompress_GetChannelDefs(m_decompress, &defs, &count))
        return e;
    m_channels.assign(defs, defs + count);
    m_opacity = 0;
    // Straight and premultiplied opacity count alike. Output subtracts this number from the
    // component count to find where opacity begins.
    for (const auto& d : m_channels)
        if (d.type == Kit::cJP2_Channel_Type_Opacity || d.type == Kit::cJP2_Channel_Type_Opacity_Premultiplied)
            ++m_opacity;
    if (const long e = Kit::JP2_Decompress_GetPalette(m_decompress, &m_palette))
        return e;

    unsigned long width = 0, height = 0, sign = 0;
    if (const long e = Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Width, &width, 0, 0))
        return e;
    if (const long e = Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Height, &height, 0, 0))
        return e;
    if (const long e = Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Signed_Samples, &sign, 0, 0))
        return e;
    m_width = static_cast<std::uint32_t>(width);
    m_height = static_cast<std::uint32_t>(height);
    m_signed = sign != 0;
    m_componentBits.assign(m_components, 0);
    for (unsigned c = 0; c < m_components; ++c) {
        if (const long e = Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Bits_Per_Sample, &value, 0,
                                                       static_cast<short>(c)))
            return e;
        m_componentBits[c] = static_cast<unsigned>(value);
    }
    // Only the first component's depth; components may differ, so Output scales by m_componentBits
    // instead.
    m_bits = m_components ? m_componentBits[0] : 0;
    if (m_colorSpace == Kit::cJP2_Colorspace_CIE_LABa) {
        // Relies on the six Lab properties having consecutive numbers, starting at the L range.
        for (int i = 0; i < 6; ++i)
            if (const long e =
                    Kit::JP2_Decompress_GetProp(m_decompress, Kit::cJP2_Prop_Lab_Range_L + i, &m_lab[i], 0, 0))
                return e;
    }
    return 0;
}

// Keeps the pointers without taking ownership, so both buffers must outlive DecompressImage.
// OutputRowBytes answers 0 until a colour count has been set here.
void JpxStream::SetOutputLayout(unsigned colour, unsigned bits, unsigned char* out, std::size_t size,
                                Std::String* opacity)
{
    m_outColour = colour;
    m_outBits = bits;
    m_out = out;
    m_outSize = size;
    m_opacityOut = opacity;
}

std::size_t JpxStream::OutputRowBytes() const
{
    return static_cast<std::size_t>((std::uint64_t(m_width) * m_outColour * m_outBits + 7) / 8);
}

long JpxStream::DecompressImage()
{
    if (!m_decompress)
        return kFailed;
    // The whole image must fit before decoding begins, because Output writes through m_out without
    // looking at m_outSize.
    const std::uint64_t size = std::uint64_t(OutputRowBytes()) * m_height;
    if (!m_out || size > m_outSize)
        return kFailed;
    // Sub-byte samples are merged into their bytes: start from zeros.
    std::memset(m_out, 0, static_cast<std::size_t>(size));
    // Sized under the same condition that Output tests before writing opacity. Rows are padded
    // separately: width 10 at 1 bit gives 2 bytes a row, so 8 bytes for 4 rows. Without an opacity
    // channel the caller's string is left alone.
    if (m_opacityOut && m_opacity)
        m_opacityOut->assign(static_cast<std::size_t>((std::uint64_t(m_width) * m_outBits + 7) / 8 * m_height), '\0');
    m_written = 0;
    if (const long e = Kit::JP2_Decompress_Image(m_decompress))
        return e;
    // Set only on success, so BytesWritten stays 0 after a failed decoding.
    m_written = size;
    return 0;
}

long JpxStream::DecompressEnd()
{
    if (!m_decompress)
        return kFailed;
    return Kit::JP2_Decompress_End(&m_decompress);
}

long JpxStream::GetColorSpace(Std::String& name) const
{
    switch (m_colorSpace) {
    case Kit::cJP2_Colorspace_Gray:
        name = "DeviceGray";
        return 0;
    case Kit::cJP2_Colorspace_RGBa:
    case Kit::cJP2_Colorspace_sYCC:
        name = "DeviceRGB";
        return 0; // the kit turns sYCC into sRGB
    case Kit::cJP2_Colorspace_ICC:
        name = "ICCBased";
        return 0;
    case Kit::cJP2_Colorspace_CMYK:
        name = "DeviceCMYK";
        return 0;
    case Kit::cJP2_Colorspace_CIE_LABa:
        name = "Lab";
        return 0;
    default:
        // `name` keeps its previous value here.
        return kNoName;
    }
}

void* JpxStream::Malloc(long size, Kit::JP2_Callback_Param)
{
    // A size of 0 asks for one byte, since malloc(0) may return null and would then look like
    // exhausted memory. A negative size ends in the same error as a failed allocation.
    void* block = size >= 0 ? std::malloc(size ? static_cast<std::size_t>(size) : 1) : nullptr;
    if (!block)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    return block;
}

Kit::JP2_Error JpxStream::Free(void* block, Kit::JP2_Callback_Param)
{
    std::free(block);
    return 0;
}

Kit::JP2_Error JpxStream::Input(Kit::JP2_Sample* samples, short component, unsigned long row, unsigned long column,
                                unsigned long count, Kit::JP2_Callback_Param param)
{
    auto* s = reinterpret_cast<JpxStream*>(param);
    if (!samples || !s)
        return -5;
    if (component < 0 || static_cast<unsigned>(component) >= s->m_components)
        return kFailed;
    if (count == 0)
        return 0;
    try {
        const std::uint64_t rowStart = std::uint64_t(row) * s->m_inRowBytes;
        const std::uint64_t bitsPerPixel = std::uint64_t(s->m_components) * s->m_bits;
        // Bit offsets within the row. For 8-bit RGB, component 1, column 2 and count 3, `first` is
        // 2 * 24 + 8 = 56 and `last` is 56 + 2 * 24 + 8 = 112, so bytes 7 to 13 are fetched and
        // samples are taken at bits 0, 24 and 48 of them.
        const std::uint64_t first = std::uint64_t(column) * bitsPerPixel + std::uint64_t(component) * s->m_bits;
        const std::uint64_t last = first + (count - 1) * bitsPerPixel + s->m_bits; // bit after the last sample
        // A run past the row's end would otherwise pick up the next row's samples.
        if (last > std::uint64_t(s->m_inRowBytes) * 8)
            return kFailed;
        const std::size_t fromByte = static_cast<std::size_t>(first / 8);
        const std::size_t bytes = static_cast<std::size_t>((last + 7) / 8) - fromByte;
        std::vector<unsigned char> buf(bytes);
        s->m_input->GetChars(static_cast<IO::int64>(rowStart + fromByte), bytes, buf.data());
        // Rebased to the fetched bytes; for depths below 8 it can start inside the first one, at 0
        // to 7.
        std::uint64_t pos = first - std::uint64_t(fromByte) * 8;
        for (unsigned long k = 0; k < count; ++k, pos += bitsPerPixel)
            samples[k] = static_cast<Kit::JP2_Sample>(GetSample(buf.data(), pos, s->m_bits));
        return 0;
    } catch (...) {
        return kFailed;
    }
}

Kit::JP2_Error JpxStream::Output(const Kit::JP2_Sample* samples, short component, unsigned long row,
                                 unsigned long column, unsigned long count, Kit::JP2_Callback_Param param)
{
    auto* s = reinterpret_cast<JpxStream*>(param);
    if (!samples || !s)
        return -3;
    if (component < 0 || static_cast<unsigned>(component) >= s->m_components)
        return kFailed;
    const unsigned c = static_cast<unsigned>(component);
    const unsigned from = s->m_componentBits[c];
    const unsigned to = s->m_outBits;
    if (std::uint64_t(column) + count > s->m_width || row >= s->m_height)
        return kFailed;
    // Opacity channels come last: with 4 components and 1 opacity channel, 0 to 2 are colour and 3
    // is opacity. Of several opacity channels only the first is delivered.
    const unsigned firstOpacity = s->m_components - s->m_opacity;
    unsigned char* base = nullptr;
    std::uint64_t pos = 0, step = 0;
    if (c < s->m_outColour && c < firstOpacity) {
        base = s->m_out + s->OutputRowBytes() * std::size_t(row);
        step = std::uint64_t(s->m_outColour) * to;
        // With 3 colours at 8 bits, component 2 of column 5 starts at bit 5 * 24 + 16 = 136, which
        // is byte 17 of the row.
        pos = column * step + std::uint64_t(c) * to;
    } else if (c == firstOpacity && s->m_opacity && s->m_opacityOut) {
        const std::size_t rowBytes = static_cast<std::size_t>((std::uint64_t(s->m_width) * to + 7) / 8);
        base = reinterpret_cast<unsigned char*>(&(*s->m_opacityOut)[0]) + rowBytes * row;
        step = to;
        pos = column * step;
    } else {
        // Answering 0 lets decoding go on for the remaining components.
        return 0; // a component the output has no room for is dropped
    }
    for (unsigned long k = 0; k < count; ++k, pos += step)
        PutSample(base, pos, to, Scale(static_cast<std::uint32_t>(samples[k]), from, to));
    return 0;
}

Kit::JP2_Error JpxStream::Write(const unsigned char* bytes, unsigned long offset, unsigned long count,
                                Kit::JP2_Callback_Param param)
{
    auto* s = reinterpret_cast<JpxStream*>(param);
    if (!bytes || !s || !s->m_output)
        return -3;
    try {
        // Stored at the offset the codec names, not appended. m_written adds up the counts, so
        // bytes written twice at one offset are counted twice.
        s->m_output->PutChars(static_cast<IO::int64>(offset), bytes, count);
    } catch (const Error&) {
        return kFailed;
    }
    s->m_written += count;
    return 0;
}

// Returns the number of bytes delivered; 0 stands for the end of the data as well as for a missing
// input or an exception.
unsigned long JpxStream::Read(unsigned char* buffer, unsigned long offset, unsigned long count,
                              Kit::JP2_Callback_Param param)
{
    auto* s = reinterpret_cast<JpxStream*>(param);
    if (!buffer || !s || !s->m_input)
        return 0;
    try {
        const IO::int64 length = s->m_input->GetLength();
        // Tested before the subtraction below, which is unsigned and would wrap for an offset past
        // the end. With 100 bytes of input, a request for 32 at offset 90 yields 10.
        if (static_cast<IO::int64>(offset) >= length || count == 0)
            return 0;
        const unsigned long n =
            static_cast<unsigned long>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(length) - offset));
        s->m_input->GetChars(static_cast<IO::int64>(offset), n, buffer);
        return n;
    } catch (...) {
        return 0;
    }
}

Kit::JP2_Error JpxStream::Cancel(Kit::JP2_Callback_Param)
{
    return 0;
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
