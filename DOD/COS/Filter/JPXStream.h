#pragma once
// Drives the imaging kit's JPEG 2000 codec for one filter call: opens its
// compression or decompression handle, sets and reads its properties, and
// supplies the callbacks through which it reads and writes coded data,
// takes the samples to code and hands over decoded samples.
//
// Samples to code are read from PDF's sample layout (components
// interleaved, `bits` bits each, rows padded to whole bytes). Decoded
// samples are written in the same layout at the depth the caller chooses
// (SetOutputLayout), each component scaled from its own depth to it; the
// colour components go to the output and the first opacity channel, when
// asked for, to a separate buffer.

#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/MemBuffer.h"
#include "DOD/Util/StringTypes.h"
#include "platform/ImagingKit/JPEG2000Codec.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

class JpxStream {
public:
    JpxStream();
    // Keeps both streams (the output for coding; it may be empty).
    JpxStream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output);
    virtual ~JpxStream();
    JpxStream(const JpxStream&) = delete;
    JpxStream& operator=(const JpxStream&) = delete;

    // --- Compression. Each answers 0 or a negative result.
    // Components from a colour-space name: gray names 1, RGB 3, CMYK 4;
    // -35 for any other.
    long SetSamplesPerPixel(const Std::String& colorSpace);
    long CompressStart();
    long SetWidth(std::uint32_t n);
    long SetHeight(std::uint32_t n);
    long SetBitsPerSample(std::uint32_t n);
    long SetColorSpace();
    long SetQuality(long n);
    long SetProperties();
    long CompressImage();
    long CompressEnd();

    // --- Decompression.
    long DecompressStart();
    // `indices`: deliver a palette image's indices (the dictionary names an
    // indexed colour space) instead of its colours.
    long SetDecompProperties(bool indices = false);
    long GetProperties();
    // Where decoded samples go: `colour` colour components per pixel at
    // `bits` bits (1, 2, 4, 8 or 16) into [out, out + size); the first
    // opacity channel, at the same depth, into `opacity` when not null.
    void SetOutputLayout(unsigned colour, unsigned bits, unsigned char* out, std::size_t size, Std::String* opacity);
    long DecompressImage();
    long DecompressEnd();
    // The colour space's name for the codec's code; -14 without one.
    long GetColorSpace(Std::String& name) const;

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    unsigned Components() const { return m_components; }
    unsigned BitsPerSample() const { return m_bits; }
    bool SignedSamples() const { return m_signed; }
    long ColorSpaceCode() const { return m_colorSpace; }
    // Opacity channels among the components (they come last).
    unsigned OpacityChannels() const { return m_opacity; }
    // The ranges and offsets of L*, a*, b* of a Lab image.
    const unsigned long* LabParams() const { return m_lab; }
    std::uint64_t BytesWritten() const { return m_written; }
    // Bytes per row of the decoded colour samples.
    std::size_t OutputRowBytes() const;

    // Codec callbacks; `param` is the stream.
    static void* Malloc(long size, Platform::ImagingKit::JP2_Callback_Param param);
    static Platform::ImagingKit::JP2_Error Free(void* block, Platform::ImagingKit::JP2_Callback_Param param);
    static Platform::ImagingKit::JP2_Error Input(Platform::ImagingKit::JP2_Sample* samples, short component,
                                                 unsigned long row, unsigned long column, unsigned long count,
                                                 Platform::ImagingKit::JP2_Callback_Param param);
    static Platform::ImagingKit::JP2_Error Output(const Platform::ImagingKit::JP2_Sample* samples, short component,
                                                  unsigned long row, unsigned long column, unsigned long count,
                                                  Platform::ImagingKit::JP2_Callback_Param param);
    static Platform::ImagingKit::JP2_Error Write(const unsigned char* bytes, unsigned long offset, unsigned long count,
                                                 Platform::ImagingKit::JP2_Callback_Param param);
    static unsigned long Read(unsigned char* buffer, unsigned long offset, unsigned long count,
                              Platform::ImagingKit::JP2_Callback_Param param);
    static Platform::ImagingKit::JP2_Error Cancel(Platform::ImagingKit::JP2_Callback_Param param);

private:
    Platform::ImagingKit::JP2_Callback_Param Self() const;

    Platform::ImagingKit::JP2_Comp_Handle m_compress = nullptr;
    Platform::ImagingKit::JP2_Decomp_Handle m_decompress = nullptr;
    IO::ConstStringBuffer::ConstPtr m_input;
    IO::MemBuffer::Ptr m_output;
    std::uint64_t m_written = 0;

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    unsigned m_components = 0;
    unsigned m_bits = 0;
    bool m_signed = false;
    long m_colorSpace = 0;
    long m_quality = 90;
    // Coding settings fixed at construction.
    const long m_fileFormat = 2; // a JPX file
    const long m_wavelet = 0;    // irreversible
    const long m_rateAllocation = 0;
    // Decoding: channel roles and the palette, as the codec reports them.
    std::vector<Platform::ImagingKit::JP2_Channel_Def> m_channels;
    Platform::ImagingKit::JP2_Palette_Params m_palette = {0, 0};
    std::vector<unsigned> m_componentBits; // of every delivered component
    unsigned m_opacity = 0;
    unsigned long m_lab[6] = {};

    // Decoding output layout.
    unsigned m_outColour = 0;
    unsigned m_outBits = 8;
    unsigned char* m_out = nullptr;
    std::size_t m_outSize = 0;
    Std::String* m_opacityOut = nullptr;
    // Coding input layout: bytes per row of the data.
    std::size_t m_inRowBytes = 0;
};

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
