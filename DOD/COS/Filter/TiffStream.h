#pragma once
// libtiff over memory: the LZW and CCITT fax codecs of libtiff work on TIFF
// files, and this adaptor lets the filters run them on one strip held in
// memory.
//
// Decoding: libtiff reads a small synthetic big-endian TIFF file made of a
// process-wide header template (one directory of six entries), zero bytes up
// to the strip offset 204 and then the compressed input as the single strip.
// Reads are served by file offset, so any order of reads libtiff chooses sees
// the same consistent file. The template's strip byte count must be set to
// the input's length (SetStripByteCount) before the handle is opened.
//
// Encoding: the caller switches reading off and opens the handle; libtiff
// then creates a new file. The header it writes first is dropped, the strip
// lands at the start of the output (the file is empty when libtiff asks for
// its end), and what libtiff writes while the handle is closed (its
// directory) is dropped too, so the output holds exactly the strip's bytes
// (BytesWritten of them).
//
// The template is shared, mutable process state: users hold the object
// layer's scratch buffer, whose lock serialises them.

#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/MemBuffer.h"
#include "DOD/Util/Libtiff.h"

#include <tiffio.h>

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

class TiffStream {
public:
    // Bytes of the header template, and the strip's offset in the file.
    static constexpr std::size_t kHeaderSize = 86;
    static constexpr std::int64_t kStripOffset = 204;

    TiffStream();
    // ERR_NOT_ENOUGH_MEMORY unless both streams are there and not empty.
    TiffStream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output);
    ~TiffStream();
    TiffStream(const TiffStream&) = delete;
    TiffStream& operator=(const TiffStream&) = delete;

    // Opens the libtiff handle (owned by this object, closed on destruction):
    // null when input or output is missing; ERR_MISSING_RESOURCE when libtiff
    // cannot be loaded; ERR_NOT_INITIALIZED when libtiff refuses to open;
    // ERR_INCONSISTENCY when a handle is already open.
    TIFF* makeFileStream();
    // Stores both streams (ERR_INCONSISTENCY when either is already set) and
    // opens as above.
    TIFF* makeFileStream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output);

    // Before makeFileStream: the handle is to write a new file.
    void SetReadingOff() { m_readingOff = true; }

    // Bytes of the output written so far (the strip's bytes when encoding).
    std::int64_t BytesWritten() const { return m_written; }
    std::int64_t ReadPosition() const { return m_readPos; }
    std::int64_t WritePosition() const { return m_writePos; }

    // Setters of the shared template, read by later opens.
    static void SetStripByteCount(int count);
    static void SetWidth(int width);
    static void SetHeight(int height);
    // Compression 4 (T.6) for a negative k, else 3 (T.4).
    static void SetAlgorithm(short k);
    // false: PhotometricInterpretation 1; true leaves the entry as it is.
    static void SetPhotoInter(bool b);
    // The template's current bytes (kHeaderSize of them).
    static const unsigned char* HeaderTemplate();

    // The client procedures handed to libtiff. None throws.
    static tmsize_t read(thandle_t handle, void* buffer, tmsize_t size);
    static tmsize_t write(thandle_t handle, void* buffer, tmsize_t size);
    // Whence 0, 1 and 2 (from the file's end: the synthetic file when
    // reading, the bytes stored so far when writing); returns the new
    // position, or -1 for any other whence or a negative result.
    static toff_t seek(thandle_t handle, toff_t offset, int whence);
    static int close(thandle_t handle);
    static toff_t size(thandle_t handle);
    static int map(thandle_t handle, void** base, toff_t* size);
    static void unmap(thandle_t handle, void* base, toff_t size);

private:
    TIFF* m_tiff = nullptr;
    // Set with the handle.
    const Util::Libtiff* m_lib = nullptr;
    IO::ConstStringBuffer::ConstPtr m_input;
    std::int64_t m_inputLength = 0;
    IO::MemBuffer::Ptr m_output;
    std::int64_t m_capacity = 0;
    std::int64_t m_readPos = -1;
    std::int64_t m_writePos = -1;
    std::int64_t m_written = 0;
    // The template as it was when the handle was opened.
    unsigned char m_header[kHeaderSize] = {};
    bool m_skipNextWrite = true;
    bool m_closing = false;
    bool m_readingOff = false;

    TIFF* Open();
    std::int64_t FileEnd() const;
};

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
