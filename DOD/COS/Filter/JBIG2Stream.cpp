/*
 * Runs a compression or a decompression through the imaging kit's JBIG2 codec, turning its
 * callbacks into reads and writes on memory buffers. Encoding goes Start, the setters, Compress,
 * CompressEnd, Export; the finished page passes from m_compress to m_document on the way. Decoding
 * goes DocumentStart, GetProperties, SetOutput, Decompress, so that the caller can size the output
 * from the page first. Results are returned as codes, while failed allocations, aborts and
 * unsupported pages are thrown as Error. Handles left open by a failure are closed in the
 * destructor.
 */
#include "DOD/COS/Filter/JBIG2Stream.h"

#include "DOD/COS/Filter/AbortCheck.h"

#include "DOD/Util/Error.h"

#include <cstdlib>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace Kit = Platform::ImagingKit;

namespace {

// Results of the stream's own checks.
constexpr long kAlreadyOpen = -20;
// Covers a zero argument or missing handle in the setters, a codec that gave no handle, a Compress
// that coded no row, and codec failures in Decompress that have no error of their own.
constexpr long kRefused = -500;
constexpr long kNoHandle = -1;
constexpr long kNoDocument = -7;
constexpr long kNotOnePage = -22;

} // namespace

const unsigned char Jbig2Stream::m_EOF[11] = {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Jbig2Stream::Jbig2Stream() : m_self(this) {}

// m_self is handed to the codec as the callback parameter and cast back there; copying is deleted,
// so the pointer stays that of the object holding the handles.
Jbig2Stream::Jbig2Stream(IO::ConstStringBuffer::ConstPtr input, IO::MemBuffer::Ptr output)
    : m_input(std::move(input)), m_output(std::move(output)), m_self(this)
{
    // The length is kept because Read compares each request with it; a null input counts as empty
    // and is refused here too.
    m_inputLength = m_input ? m_input->GetLength() : 0;
    if (m_inputLength == 0)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
}

Jbig2Stream::~Jbig2Stream()
{
    // A call that failed half-way leaves its handles here.
    if (m_compress) {
        Kit::JB2_Handle_Document doc = nullptr;
        Kit::JB2_Compress_End(&m_compress, &doc);
        Kit::JB2_Document_End(&doc);
    }
    Kit::JB2_Document_End(&m_document);
}

long Jbig2Stream::Start()
{
    if (m_compress)
        return kAlreadyOpen;
    if (Kit::JB2_Compress_Start(&m_compress, &Alloc, m_self, &Free, m_self, nullptr, nullptr) != 0 || !m_compress)
        return kRefused;
    const struct {
        long property;
        unsigned long value;
    } properties[] = {
        {Kit::cJB2_Prop_Bitmap_Coder, m_settings.bitmapCoder},
        {Kit::cJB2_Prop_Generic_Template, m_settings.genericTemplate},
        {Kit::cJB2_Prop_Symbol_Matching, m_settings.symbolMatching},
        {Kit::cJB2_Prop_Symbol_Quality, m_settings.symbolQuality},
        {Kit::cJB2_Prop_Text_Template, m_settings.textTemplate},
        {Kit::cJB2_Prop_Encoding_Mode, m_settings.encodingMode},
    };
    // The first property refused ends the call with the codec's own code; the handle stays open
    // and is ended by the destructor.
    for (const auto& p : properties)
        if (const long e = Kit::JB2_Compress_Set_Property(m_compress, p.property, p.value))
            return e;
    return 0;
}

long Jbig2Stream::SetWidth(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kRefused;
    m_width = n;
    // The row buffer made here also gives Compress its row length, so the width must be set before
    // it. A width of 10 gives (10 + 7) / 8 = 2 bytes.
    m_row.assign((std::size_t(n) + 7) / 8, 0);
    return Kit::JB2_Compress_Set_Property(m_compress, Kit::cJB2_Prop_Page_Width, n);
}

long Jbig2Stream::SetHeight(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kRefused;
    m_height = n;
    return Kit::JB2_Compress_Set_Property(m_compress, Kit::cJB2_Prop_Page_Height, n);
}

long Jbig2Stream::SetRowBytes(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kRefused;
    m_rowBytes = n;
    return 0;
}

long Jbig2Stream::SetDpmX(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kRefused;
    m_dpmX = n;
    return Kit::JB2_Compress_Set_Property(m_compress, Kit::cJB2_Prop_Resolution_X, n);
}

long Jbig2Stream::SetDpmY(std::uint32_t n)
{
    if (n == 0 || !m_compress)
        return kRefused;
    m_dpmY = n;
    return Kit::JB2_Compress_Set_Property(m_compress, Kit::cJB2_Prop_Resolution_Y, n);
}

long Jbig2Stream::Compress()
{
    if (!m_compress)
        return kNoHandle;
    // Input rows follow each other at whole-byte steps: with 2 bytes a row, row 3 starts at byte
    // 6. Inversion works on the copy in m_row, so the input keeps its own values.
    const std::size_t rowBytes = m_row.size();
    std::uint32_t coded = 0;
    for (std::uint32_t i = 0; i < m_height && rowBytes; ++i) {
        // A row beyond the data raises the input stream's ERR_WRONG_PARAM.
        m_input->GetChars(static_cast<IO::int64>(i) * static_cast<IO::int64>(rowBytes), rowBytes, m_row.data());
        if (m_invert)
            for (unsigned char& b : m_row)
                b = static_cast<unsigned char>(~b);
        if (const long e = Kit::JB2_Compress_Line(m_compress, m_row.data()))
            return e;
        ++coded;
    }
    // With no width or height set the loop never runs, which is reported as a failure rather than
    // as an empty page.
    return coded ? 0 : kRefused;
}

long Jbig2Stream::CompressEnd()
{
    if (!m_compress)
        return kNoHandle;
    return Kit::JB2_Compress_End(&m_compress, &m_document);
}

long Jbig2Stream::Export()
{
    if (!m_document)
        return kNoDocument;
    return Kit::JB2_Document_Export_Document(m_document, &Write, m_self, m_settings.exportFormat);
}

long Jbig2Stream::DocumentStart()
{
    if (m_document)
        return kAlreadyOpen;
    if (Kit::JB2_Document_Start(&m_document, &Alloc, m_self, &Free, m_self, &Read, m_self,
                                static_cast<unsigned long>(m_inputLength), nullptr, nullptr) != 0 ||
        !m_document)
        return kRefused;
    return 0;
}

long Jbig2Stream::GetProperties()
{
    if (!m_document)
        return kNoDocument;
    unsigned long pages = 0;
    if (const long e = Kit::JB2_Document_Get_Property(m_document, Kit::cJB2_Prop_Number_Of_Pages, &pages))
        return e;
    if (pages != 1)
        return kNotOnePage;
    // The single page is number 0, chosen before its size and resolution are asked for.
    if (const long e = Kit::JB2_Document_Set_Page(m_document, 0))
        return e;
    unsigned long values[4] = {};
    const long ids[4] = {Kit::cJB2_Prop_Page_Width, Kit::cJB2_Prop_Page_Height, Kit::cJB2_Prop_Resolution_X,
                         Kit::cJB2_Prop_Resolution_Y};
    for (int i = 0; i < 4; ++i)
        if (const long e = Kit::JB2_Document_Get_Property(m_document, ids[i], &values[i]))
            return e;
    m_width = static_cast<std::uint32_t>(values[0]);
    m_height = static_cast<std::uint32_t>(values[1]);
    m_dpmX = static_cast<std::uint32_t>(values[2]);
    m_dpmY = static_cast<std::uint32_t>(values[3]);
    unsigned long supported = 0;
    if (const long e = Kit::JB2_Document_Get_Property(m_document, Kit::cJB2_Prop_Page_Supported, &supported))
        return e;
    // Thrown, not returned: JBIG2Decode turns any non-zero result into ERR_PDF_STREAM_CORRUPTED,
    // which would hide that the page merely uses regions the decoder lacks.
    if (!supported)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    unsigned long plausible = 0;
    if (const long e = Kit::JB2_Document_Get_Property(m_document, Kit::cJB2_Prop_Page_Plausible, &plausible))
        return e;
    m_plausible = plausible != 0;
    return 0;
}

long Jbig2Stream::Decompress()
{
    // Output writes through m_output, so SetOutput must come first when the stream was built
    // without one, as in JBIG2Decode.
    if (!m_document)
        return kNoDocument;
    // The caller's abort polling reaches the codec while it decodes.
    Kit::JB2_Document_Set_Progress_Callback(
        m_document, [](void*) -> long { return AbortRequested() ? 1 : 0; }, nullptr);
    const long result = Kit::JB2_Document_Decompress_Page(m_document, 1.0, 1.0, 0, 0, 0, 0, &Output, m_self);
    // An abort and a missing library are thrown so that the caller can tell them from damaged
    // data; the other codec codes fold into kRefused.
    if (result == Kit::cJB2_Error_Aborted)
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    if (result == Kit::cJB2_Error_Missing_Library)
        throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, Kit::JB2_Library_Unavailable());
    if (result != 0)
        return kRefused;
    return 0;
}

long Jbig2Stream::DocumentEnd()
{
    return Kit::JB2_Document_End(&m_document);
}

void* Jbig2Stream::Alloc(unsigned long size, void*)
{
    // malloc(0) may return null, which the test below would take for exhausted memory, so a size
    // of 0 asks for 1 byte.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    return block;
}

long Jbig2Stream::Free(void* block, void*)
{
    std::free(block);
    return 0;
}

unsigned long Jbig2Stream::Read(unsigned char* buffer, unsigned long offset, unsigned long count, void* param)
{
    auto* s = static_cast<Jbig2Stream*>(param);
    if (count == 0)
        return 0;
    if (static_cast<std::uint64_t>(offset) + count <= static_cast<std::uint64_t>(s->m_inputLength)) {
        s->m_input->GetChars(static_cast<IO::int64>(offset), count, buffer);
        return count;
    }
    // At or past the end (also when the request straddles it): the
    // end-of-file segment, continued where the last such read stopped.
    for (unsigned long k = 0; k < count; ++k)
        buffer[k] = m_EOF[(s->m_eofPos + k) % sizeof m_EOF];
    // m_eofPos carries on across calls: with 11 bytes in m_EOF, three reads of 4 serve bytes 0 to
    // 3, 4 to 7, then 8, 9, 10 and 0, leaving it at 1.
    s->m_eofPos = static_cast<unsigned>((s->m_eofPos + count) % sizeof m_EOF);
    return count;
}

unsigned long Jbig2Stream::Write(const unsigned char* bytes, unsigned long offset, unsigned long count, void* param)
{
    auto* s = static_cast<Jbig2Stream*>(param);
    s->m_output->PutChars(static_cast<IO::int64>(offset), bytes, count);
    s->m_written += count;
    return count;
}

long Jbig2Stream::Output(unsigned char* row, unsigned long line, unsigned long width, unsigned long bitsPerPixel,
                         void* param)
{
    auto* s = static_cast<Jbig2Stream*>(param);
    // The row size below assumes one bit per pixel; another depth would be laid out wrongly, so it
    // is refused.
    if (bitsPerPixel != 1)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(bitsPerPixel));
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    if (rowBytes == 0)
        return 0;
    if (s->m_invert)
        for (std::size_t k = 0; k < rowBytes; ++k)
            row[k] = static_cast<unsigned char>(~row[k]);
    s->m_output->PutChars(static_cast<IO::int64>(line) * static_cast<IO::int64>(rowBytes), row, rowBytes);
    s->m_written += rowBytes;
    return 0;
}

void Jbig2Stream::Message(const char* text, Platform::ImagingKit::JB2_Message_Level level, void* param)
{
    if (text && param && level == Kit::cJB2_Message_Error)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
