/*
 * Gives libtiff a TIFF file that exists only in memory, so that its codecs can run on bare strip
 * data. The callbacks at the end stand in for file access: reading serves a made-up header, a gap
 * of zeros and then the input, while writing fills the output buffer up to its capacity. The
 * setters patch a header template that the streams share, and opening copies it, so they must be
 * called before makeFileStream. The destructor closes the file with storing switched off, which
 * leaves the output as it was.
 */
#include "DOD/COS/Filter/TiffStream.h"

#include "DOD/COS/Filter/ScratchBuffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

// Big-endian TIFF start: header, six directory entries, no next directory.
unsigned char s_Template[TiffStream::kHeaderSize] = {
    'M',  'M',  0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,                         // magic, version 42, directory at 8
    0x00, 0x06,                                                             // 6 entries
    0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xAA, // ImageWidth
    0x01, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xBB, // ImageLength
    0x01, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, // Compression
    0x01, 0x06, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, // Photometric
    0x01, 0x11, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xCC, // StripOffsets
    0x01, 0x17, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xDD, // StripByteCounts
    0x00, 0x00, 0x00, 0x00,                                                 // no next directory
};

// Offsets of the value fields in s_Template. Entries start at 10 and take 12 bytes, with the value
// 8 bytes in: the width is at 10 + 8 = 18, the height at 10 + 12 + 8 = 30. They must follow any
// change in the order of the entries.
const std::size_t kWidthValue = 18;
const std::size_t kHeightValue = 30;
const std::size_t kCompressionValue = 42;
const std::size_t kPhotometricValue = 54;
const std::size_t kByteCountValue = 78;

// High byte first, to match the template's MM mark whatever the machine's own byte order: 1728 is
// stored as 00 00 06 C0.
void PutLong(std::size_t at, std::uint32_t v)
{
    s_Template[at] = static_cast<unsigned char>(v >> 24);
    s_Template[at + 1] = static_cast<unsigned char>(v >> 16);
    s_Template[at + 2] = static_cast<unsigned char>(v >> 8);
    s_Template[at + 3] = static_cast<unsigned char>(v);
}

// A short value takes the first two bytes of the four-byte value field; the other two stay 0.
void PutShort(std::size_t at, std::uint16_t v)
{
    s_Template[at] = static_cast<unsigned char>(v >> 8);
    s_Template[at + 1] = static_cast<unsigned char>(v);
}

// libtiff's messages go nowhere: the filters report through their results.
int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    // Non-zero tells libtiff that the message is dealt with, so its global handlers are not called
    // either.
    return 1;
}

TiffStream* Self(thandle_t handle)
{
    return static_cast<TiffStream*>(handle);
}

} // namespace

// For use with the makeFileStream overload that brings the buffers along.
TiffStream::TiffStream() = default;

TiffStream::TiffStream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output)
{
    if (!input || input->GetLength() <= 0 || !output || output->GetLength() <= 0)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    m_input = std::move(input);
    m_inputLength = m_input->GetLength();
    m_output = std::move(output);
    m_capacity = m_output->GetLength();
    m_readPos = 0;
    m_writePos = 0;
}

TiffStream::~TiffStream()
{
    if (m_tiff) {
        // Closing can make libtiff write pending data and its directory. The flag has to be set
        // first, so that write accepts those bytes without storing them.
        m_closing = true;
        m_lib->Close(m_tiff);
        m_tiff = nullptr;
    }
}

TIFF* TiffStream::makeFileStream()
{
    if (m_tiff)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (!m_input || !m_output)
        return nullptr;
    return Open();
}

TIFF* TiffStream::makeFileStream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output)
{
    // Only for a stream that has no buffers yet. A null buffer is not refused here: the call at
    // the end then returns nullptr.
    if (m_input || m_output || m_tiff)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    m_input = std::move(input);
    m_inputLength = m_input ? m_input->GetLength() : 0;
    m_output = std::move(output);
    m_capacity = m_output ? m_output->GetLength() : 0;
    m_readPos = 0;
    m_writePos = 0;
    return makeFileStream();
}

TIFF* TiffStream::Open()
{
    const Util::Libtiff& lib = Util::GetLibtiff();
    // The stream serves its own copy, so setters called later do not affect the open file.
    std::memcpy(m_header, s_Template, kHeaderSize);
    // libtiff reads or writes the header from where the file stands.
    m_readPos = 0;
    m_writePos = 0;
    TIFFOpenOptions* options = lib.OpenOptionsAlloc();
    if (!options)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    lib.OpenOptionsSetErrorHandlerExtR(options, Silence, nullptr);
    lib.OpenOptionsSetWarningHandlerExtR(options, Silence, nullptr);
    // Widths from a file size libtiff's per-row tables: no single one of
    // them may take more than the filters' whole output may.
    lib.OpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(GetOutputLimit()));
    // Reading opens the synthetic file read-only; writing creates a new file
    // (libtiff writes its header at once, which is dropped).
    m_tiff = lib.ClientOpenExt("TiffStream", m_readingOff ? "w" : "r", this, read, write, seek, close, size, map, unmap,
                               options);
    // The options are needed only during the open call, so they are freed before the check, on
    // success and failure alike.
    lib.OpenOptionsFree(options);
    if (!m_tiff)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    // Set whenever m_tiff is, so the destructor can rely on it to close the file.
    m_lib = &lib;
    return m_tiff;
}

std::int64_t TiffStream::FileEnd() const
{
    // When writing, the file ends behind the last byte stored, which is where a seek to the end
    // must lead libtiff to append.
    return m_readingOff ? m_written : kStripOffset + m_inputLength;
}

void TiffStream::SetStripByteCount(int count)
{
    PutLong(kByteCountValue, static_cast<std::uint32_t>(count));
}

void TiffStream::SetWidth(int width)
{
    PutLong(kWidthValue, static_cast<std::uint32_t>(width));
}

void TiffStream::SetHeight(int height)
{
    PutLong(kHeightValue, static_cast<std::uint32_t>(height));
}

void TiffStream::SetAlgorithm(short k)
{
    // Only the sign of k counts: 0 and positive values both select Group 3.
    PutShort(kCompressionValue, k < 0 ? COMPRESSION_CCITTFAX4 : COMPRESSION_CCITTFAX3);
}

void TiffStream::SetPhotoInter(bool b)
{
    if (!b)
        PutShort(kPhotometricValue, PHOTOMETRIC_MINISBLACK);
}

const unsigned char* TiffStream::HeaderTemplate()
{
    return s_Template;
}

tmsize_t TiffStream::read(thandle_t handle, void* buffer, tmsize_t size)
{
    TiffStream* self = Self(handle);
    if (self->m_readingOff || self->m_readPos < 0)
        return -1;
    if (size <= 0)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    const std::int64_t end = self->FileEnd();
    std::int64_t pos = self->m_readPos;
    // The inner max turns a position behind the end into 0 bytes; a request reaching past the end
    // gets what is there.
    std::int64_t left = std::min<std::int64_t>(size, std::max<std::int64_t>(0, end - pos));
    tmsize_t done = 0;
    // Header template, zero bytes up to the strip, then the input.
    while (left > 0) {
        std::int64_t n;
        // Each round serves one region, so a single request may run from the header across the gap
        // into the input.
        if (pos < static_cast<std::int64_t>(kHeaderSize)) {
            n = std::min<std::int64_t>(left, static_cast<std::int64_t>(kHeaderSize) - pos);
            std::memcpy(out + done, self->m_header + pos, static_cast<std::size_t>(n));
        } else if (pos < kStripOffset) {
            n = std::min<std::int64_t>(left, kStripOffset - pos);
            std::memset(out + done, 0, static_cast<std::size_t>(n));
        } else {
            n = left;
            try {
                self->m_input->GetChars(pos - kStripOffset, static_cast<std::size_t>(n), out + done);
            } catch (...) {
                // An exception must not pass through libtiff's C code. m_readPos is set only after
                // the loop, so a failed read does not move it.
                return -1;
            }
        }
        pos += n;
        done += static_cast<tmsize_t>(n);
        left -= n;
    }
    self->m_readPos = pos;
    return done;
}

tmsize_t TiffStream::write(thandle_t handle, void* buffer, tmsize_t size)
{
    TiffStream* self = Self(handle);
    // The dropped write is reported as done, or libtiff would see an error. Neither m_writePos nor
    // m_written moves, so the dropped bytes take no room in the output.
    if (self->m_skipNextWrite) {
        self->m_skipNextWrite = false;
        return size;
    }
    if (self->m_closing)
        return size;
    if (size <= 0)
        return 0;
    if (!self->m_output || self->m_writePos < 0)
        return -1;
    // With capacity 100 and position 90, a request for 20 stores 10 and returns 10, which libtiff
    // takes as a write error.
    const std::int64_t n = std::min<std::int64_t>(size, std::max<std::int64_t>(0, self->m_capacity - self->m_writePos));
    if (n > 0) {
        try {
            self->m_output->PutChars(self->m_writePos, buffer, static_cast<std::size_t>(n));
        } catch (...) {
            return -1;
        }
    }
    self->m_writePos += n;
    // The highest position reached, so going back to overwrite does not shrink the file.
    self->m_written = std::max(self->m_written, self->m_writePos);
    return static_cast<tmsize_t>(n);
}

toff_t TiffStream::seek(thandle_t handle, toff_t offset, int whence)
{
    TiffStream* self = Self(handle);
    // libtiff's offset type is unsigned; the cast restores a negative step.
    const std::int64_t delta = static_cast<std::int64_t>(offset);
    std::int64_t read;
    std::int64_t write;
    switch (whence) {
    case SEEK_SET:
        read = write = delta;
        break;
    case SEEK_CUR:
        read = self->m_readPos + delta;
        write = self->m_writePos + delta;
        break;
    case SEEK_END:
        read = write = self->FileEnd() + delta;
        break;
    default:
        return static_cast<toff_t>(-1);
    }
    // Checked before either is stored, so a refused seek leaves both positions alone. A position
    // behind the end is accepted, and read then returns 0.
    if (read < 0 || write < 0)
        return static_cast<toff_t>(-1);
    self->m_readPos = read;
    self->m_writePos = write;
    return static_cast<toff_t>(self->m_readingOff ? write : read);
}

int TiffStream::close(thandle_t)
{
    return 0;
}

toff_t TiffStream::size(thandle_t handle)
{
    return static_cast<toff_t>(Self(handle)->FileEnd());
}

int TiffStream::map(thandle_t, void**, toff_t*)
{
    // Refuses mapping, as the file is not one block of memory; libtiff then goes through read.
    return 0;
}

// Has nothing to undo, since map never succeeds.
void TiffStream::unmap(thandle_t, void*, toff_t) {}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
