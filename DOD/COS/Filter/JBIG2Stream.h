#pragma once
// Drives the imaging kit's JBIG2 codec for one filter call: opens its
// compression or document handle, sets its properties, and supplies the
// callbacks through which it allocates memory, reads the coded data, writes
// its output and hands over decoded rows.
//
// The codec works with 1 for black; the library's bilevel data has 0 for
// black (DeviceGray). With the invert flag set, rows are complemented on
// their way in and out.

#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/MemBuffer.h"
#include "platform/ImagingKit/JBIG2Codec.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

class Jbig2Stream {
public:
    // The header of an end-of-file segment (segment 0x7FFFFFFF, type 51,
    // page 0, no data). PDF's embedded streams end without one; reads past
    // the data are served from these bytes so the codec stops there.
    static const unsigned char m_EOF[11];

    Jbig2Stream();
    // Keeps both streams. An empty input raises ERR_NOT_ENOUGH_MEMORY.
    Jbig2Stream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output);
    virtual ~Jbig2Stream();
    Jbig2Stream(const Jbig2Stream&) = delete;
    Jbig2Stream& operator=(const Jbig2Stream&) = delete;

    // Replaces the output stream (decoding sizes it from the page).
    void SetOutput(IO::MemBuffer::Ptr output) { m_output = std::move(output); }
    void SetInvert(bool invert) { m_invert = invert; }

    // Each answers 0, or a negative result (see the .cpp for which).
    long Start();
    long SetWidth(std::uint32_t n);
    long SetHeight(std::uint32_t n);
    long SetRowBytes(std::uint32_t n);
    long SetDpmX(std::uint32_t n);
    long SetDpmY(std::uint32_t n);
    long Compress();
    long CompressEnd();
    long Export();
    long DocumentStart();
    long GetProperties();
    long Decompress();
    long DocumentEnd();

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint32_t DpmX() const { return m_dpmX; }
    std::uint32_t DpmY() const { return m_dpmY; }
    std::uint64_t BytesWritten() const { return m_written; }
    // After GetProperties: false for a page far larger than what is painted
    // on it, which decoding refuses.
    bool Plausible() const { return m_plausible; }
    // Where the next read past the data takes its end-of-file byte from.
    unsigned EOFPosition() const { return m_eofPos; }

    // Codec callbacks; `param` is the stream.
    static void* Alloc(unsigned long size, void* param);
    static long Free(void* block, void* param);
    static unsigned long Read(unsigned char* buffer, unsigned long offset, unsigned long count, void* param);
    static unsigned long Write(const unsigned char* bytes, unsigned long offset, unsigned long count, void* param);
    static long Output(unsigned char* row, unsigned long line, unsigned long width, unsigned long bitsPerPixel,
                       void* param);
    // Raises ERR_INCONSISTENCY for an error-level message with text.
    static void Message(const char* text, Platform::ImagingKit::JB2_Message_Level level, void* param);

    // The compression settings, fixed at construction.
    struct Settings {
        unsigned long bitmapCoder = 20; // arithmetic
        unsigned long genericTemplate = 0;
        unsigned long symbolMatching = 1;
        unsigned long symbolQuality = 5;
        unsigned long textTemplate = 0;
        unsigned long encodingMode = 0; // lossless
        long exportFormat = Platform::ImagingKit::cJB2_Export_Embedded_Stream;
    };

private:
    Platform::ImagingKit::JB2_Handle_Compress m_compress = nullptr;
    Platform::ImagingKit::JB2_Handle_Document m_document = nullptr;
    IO::ConstStringBuffer::ConstPtr m_input;
    std::int64_t m_inputLength = 0;
    IO::MemBuffer::Ptr m_output;
    std::uint64_t m_written = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_rowBytes = 0;
    std::uint32_t m_dpmX = 0;
    std::uint32_t m_dpmY = 0;
    const Settings m_settings;
    std::vector<unsigned char> m_row;
    bool m_invert = false;
    bool m_plausible = true;
    unsigned m_eofPos = 0;
    Jbig2Stream* const m_self;
};

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
