#include "platform/ImagingKit/JBIG2Codec.h"

#include "platform/ImagingKit/JBIG2GenericCoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Last: jbig2.h defines `inline` away when it is not a macro, which would
// break any C++ header after it.
#include "platform/System/SharedLibrary.h"

#include <jbig2.h>
#undef inline

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

namespace {

constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;

// Segment types (ISO/IEC 14492 7.3).
enum SegmentType : unsigned {
    kPageInformation = 48,
    kEndOfStripe = 50,
    kEndOfFile = 51,
    kImmediateGenericRegion = 38,
    kImmediateLosslessGenericRegion = 39,
};

// The segment types jbig2dec decodes (or may skip without harm).
bool IsSupportedSegment(unsigned type)
{
    switch (type) {
    case 0:
    case 4:
    case 6:
    case 7:
    case 16:
    case 20:
    case 22:
    case 23:
    case 38:
    case 39:
    case 40:
    case 42:
    case 43:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 62:
        return true;
    default:
        return false;
    }
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A segment header for page 1 with no referred-to segments.
void PutSegmentHeader(std::vector<std::uint8_t>& out, std::uint32_t number, unsigned type, std::uint32_t length)
{
    PutU32(out, number);
    out.push_back(static_cast<std::uint8_t>(type)); // one-byte page association
    out.push_back(0);                               // no referred-to segments
    out.push_back(1);                               // page 1
    PutU32(out, length);
}

// The caller's memory and message callbacks, kept by every handle.
struct Callbacks {
    JB2_Callback_Alloc alloc = nullptr;
    void* allocParam = nullptr;
    JB2_Callback_Free free = nullptr;
    void* freeParam = nullptr;
    JB2_Callback_Message message = nullptr;
    void* messageParam = nullptr;
};

struct GuardedAllocator;

// What jbig2dec is given: its allocator first, so its pointer leads back.
struct AllocatorHook {
    Jbig2Allocator base;
    GuardedAllocator* self;
};

// The memory of one jbig2dec context, taken through the caller's callbacks
// and bounded. jbig2dec calls these from C: nothing may be thrown through
// it, so a callback's exception is kept and thrown again once jbig2dec has
// returned.
struct GuardedAllocator {
    AllocatorHook hook;
    Callbacks cb;
    std::size_t limit = 0;
    std::size_t used = 0;
    std::exception_ptr pending;
    bool fatal = false;
    // The document's abort flag: once set, no more memory is given, which
    // ends whatever the decoder is doing.
    std::atomic<bool>* abort = nullptr;
    // The caller's progress callback, asked at each request for memory and
    // each message.
    JB2_Callback_Progress progress = nullptr;
    void* progressParam = nullptr;

    // Asks the progress callback; a stop sets the abort flag.
    bool Stopped()
    {
        if (abort && abort->load(std::memory_order_relaxed))
            return true;
        if (!progress || pending)
            return false;
        long answer = 0;
        try {
            answer = progress(progressParam);
        } catch (...) {
            pending = std::current_exception();
            return true;
        }
        if (answer != 0 && abort)
            abort->store(true, std::memory_order_relaxed);
        return answer != 0;
    }

    static constexpr std::size_t kHeader = 16; // keeps the block's size, and alignment

    static GuardedAllocator* Self(Jbig2Allocator* a) { return reinterpret_cast<AllocatorHook*>(a)->self; }

    static void* Alloc(Jbig2Allocator* a, std::size_t size)
    {
        GuardedAllocator* self = Self(a);
        if (self->pending || size > self->limit || self->used > self->limit - size || self->Stopped())
            return nullptr;
        void* block = nullptr;
        try {
            block = self->cb.alloc ? self->cb.alloc(static_cast<unsigned long>(size + kHeader), self->cb.allocParam)
                                   : std::malloc(size + kHeader);
        } catch (...) {
            self->pending = std::current_exception();
            return nullptr;
        }
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof size);
        self->used += size;
        return static_cast<unsigned char*>(block) + kHeader;
    }

    static void Free(Jbig2Allocator* a, void* p)
    {
        if (!p)
            return;
        GuardedAllocator* self = Self(a);
        void* block = static_cast<unsigned char*>(p) - kHeader;
        std::size_t size;
        std::memcpy(&size, block, sizeof size);
        self->used -= size;
        try {
            if (self->cb.free)
                self->cb.free(block, self->cb.freeParam);
            else
                std::free(block);
        } catch (...) {
            if (!self->pending)
                self->pending = std::current_exception();
        }
    }

    static void* Realloc(Jbig2Allocator* a, void* p, std::size_t size)
    {
        if (!p)
            return Alloc(a, size);
        std::size_t old;
        std::memcpy(&old, static_cast<unsigned char*>(p) - kHeader, sizeof old);
        void* fresh = Alloc(a, size);
        if (!fresh)
            return nullptr;
        std::memcpy(fresh, p, std::min(old, size));
        Free(a, p);
        return fresh;
    }

    static void Error(void* data, const char* msg, Jbig2Severity severity, std::uint32_t)
    {
        auto* self = static_cast<GuardedAllocator*>(data);
        if (severity == JBIG2_SEVERITY_FATAL)
            self->fatal = true;
        self->Stopped();
        if (!self->cb.message || !msg || severity < JBIG2_SEVERITY_WARNING || self->pending)
            return;
        try {
            self->cb.message(msg, severity == JBIG2_SEVERITY_FATAL ? cJB2_Message_Error : cJB2_Message_Warning,
                             self->cb.messageParam);
        } catch (...) {
            self->pending = std::current_exception();
        }
    }
};

struct PageInfo {
    std::uint32_t association = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t resX = 0;
    std::uint32_t resY = 0;
    bool supported = true;
};

} // namespace

struct JB2_Compress_Context {
    Callbacks callbacks;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t resX = 0;
    std::uint32_t resY = 0;
    std::uint32_t rows = 0;
    std::unique_ptr<GenericRegionEncoder> coder;
};

namespace {

// Where one segment lies in the document's data: its header from `start`,
// its data from `dataStart` to `end`.
struct SegmentSpan {
    std::size_t start = 0;
    std::size_t dataStart = 0;
    std::size_t end = 0;
    unsigned type = 0;
};

} // namespace

struct JB2_Document_Context {
    Callbacks callbacks;
    // The segments read or made, without an end-of-file segment.
    std::vector<std::uint8_t> data;
    std::vector<SegmentSpan> segments;
    // Set by JB2_Document_Abort, from any thread.
    std::atomic<bool> abort{false};
    JB2_Callback_Progress progress = nullptr;
    void* progressParam = nullptr;
    std::vector<PageInfo> pages;
    // End-of-stripe rows by page association, for pages of unknown height.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stripeEnds;
    bool supported = true;
    unsigned long page = 0;
};

namespace {

// Reads the coded data segment by segment into the document, stopping at an
// end-of-file segment, at the end of the data, or at a header that cannot be
// whole.
class SegmentReader {
public:
    SegmentReader(JB2_Document_Context& doc, JB2_Callback_Read read, void* param, unsigned long length)
        : m_doc(doc), m_read(read), m_param(param), m_length(length)
    {
    }

    void ReadAll()
    {
        try {
            while (ReadSegment()) {
            }
        } catch (const ShortRead&) {
            // A reader that cannot serve what it holds: the data ends here.
            m_doc.data.resize(m_segmentStart);
        }
    }

private:
    struct ShortRead {};

    bool Known() const { return m_length != 0; }

    // Reads `count` bytes at the current position into the document's data.
    void Take(std::size_t count)
    {
        const std::size_t at = m_doc.data.size();
        m_doc.data.resize(at + count);
        if (count && m_read(m_doc.data.data() + at, m_pos, static_cast<unsigned long>(count), m_param) != count)
            throw ShortRead();
        m_pos += count;
    }

    bool Fits(std::uint64_t count) const { return !Known() || m_pos + count <= m_length; }

    bool ReadSegment()
    {
        const std::size_t start = m_doc.data.size();
        const std::uint64_t startPos = m_pos;
        m_segmentStart = start;
        // Segment number, flags, first byte of the referred-to segments.
        Take(6);
        const std::uint8_t* h = m_doc.data.data() + start;
        const std::uint32_t number = GetU32(h);
        const unsigned flags = h[4];
        const unsigned type = flags & 0x3F;
        if (type == kEndOfFile) {
            Drop(start, startPos);
            return false;
        }
        if (!Fits(0)) {
            // The 6 bytes straddled the end: what came back was not data.
            Drop(start, startPos);
            return false;
        }
        std::uint64_t referred = h[5] >> 5;
        std::uint64_t retention = 0;
        if (referred == 7) {
            if (!Fits(3))
                return Cut(start, startPos);
            Take(3);
            h = m_doc.data.data() + start;
            referred = GetU32(h + 5) & 0x1FFFFFFF;
            retention = (referred + 8) / 8;
        } else if (referred > 4) {
            return Cut(start, startPos);
        }
        const unsigned numberSize = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
        const std::uint64_t rest = retention + referred * numberSize + ((flags & 0x40) ? 4 : 1) + 4;
        // A header longer than the data (or than any sane header) is damage.
        if (!Fits(rest) || rest > (1u << 20))
            return Cut(start, startPos);
        Take(static_cast<std::size_t>(rest));
        h = m_doc.data.data() + start;
        const std::size_t tail = m_doc.data.size();
        const std::uint32_t association = (flags & 0x40) ? GetU32(h + tail - start - 8) : h[tail - start - 5];
        std::uint32_t length = GetU32(h + tail - start - 4);
        const std::size_t dataStart = m_doc.data.size();

        if (length == kUnknownLength) {
            if ((type != kImmediateGenericRegion && type != kImmediateLosslessGenericRegion) || !ReadUnknownLength())
                return Cut(start, startPos);
        } else {
            if (!Fits(length)) {
                // Cut short: keep what there is; the decoder makes what it can.
                if (Known() && m_length > m_pos)
                    Take(static_cast<std::size_t>(m_length - m_pos));
                Note(type, association, dataStart);
                return false;
            }
            if (!Known() && length > kMaxUnboundedSegment)
                return Cut(start, startPos);
            Take(length);
        }
        Note(type, association, dataStart);
        return true;
    }

    // An immediate generic region of unknown length ends with 0xFF 0xAC
    // (arithmetic) or 0x00 0x00 (MMR) and a four-byte row count.
    bool ReadUnknownLength()
    {
        if (!Fits(18))
            return false;
        Take(18); // region information and flags
        const bool mmr = (m_doc.data.back() & 1) != 0;
        const std::uint8_t first = mmr ? 0x00 : 0xFF;
        const std::uint8_t second = mmr ? 0x00 : 0xAC;
        std::uint64_t scanned = 0;
        while (Fits(1) && scanned < kMaxUnboundedSegment) {
            Take(1);
            ++scanned;
            const std::size_t n = m_doc.data.size();
            if (scanned >= 2 && m_doc.data[n - 2] == first && m_doc.data[n - 1] == second) {
                if (!Fits(4))
                    return false;
                Take(4);
                return true;
            }
        }
        return false;
    }

    void Note(unsigned type, std::uint32_t association, std::size_t dataStart)
    {
        m_doc.segments.push_back({m_segmentStart, dataStart, m_doc.data.size(), type});
        const std::uint8_t* d = m_doc.data.data() + dataStart;
        const std::size_t n = m_doc.data.size() - dataStart;
        if (!IsSupportedSegment(type))
            m_doc.supported = false;
        if (type == kPageInformation && n >= 19) {
            PageInfo page;
            page.association = association;
            page.width = GetU32(d);
            page.height = GetU32(d + 4);
            page.resX = GetU32(d + 8);
            page.resY = GetU32(d + 12);
            m_doc.pages.push_back(page);
        } else if (type == kEndOfStripe && n >= 4) {
            m_doc.stripeEnds.emplace_back(association, GetU32(d));
        }
    }

    void Drop(std::size_t start, std::uint64_t startPos)
    {
        m_doc.data.resize(start);
        m_pos = startPos;
    }

    bool Cut(std::size_t start, std::uint64_t startPos)
    {
        Drop(start, startPos);
        return false;
    }

    // Without a known length, a segment claiming more than this is taken
    // for damage rather than read.
    static constexpr std::uint64_t kMaxUnboundedSegment = 256u << 20;

    JB2_Document_Context& m_doc;
    JB2_Callback_Read m_read;
    void* m_param;
    std::uint64_t m_length;
    std::uint64_t m_pos = 0;
    std::size_t m_segmentStart = 0;
};

// What the segments of a page may ask for. Arithmetic coding can squeeze
// many decisions into one byte, so these are generous; they still keep a
// few bytes from claiming billions of glyphs or symbols.
constexpr std::uint64_t kCountsPerByte = 256;
constexpr std::uint64_t kFreeCount = 4096;
// A page this large (in bitmap bytes) is decoded even when nothing paints
// it; a larger one must be justified by the regions painted on it.
constexpr std::uint64_t kUnpaintedPageBytes = std::uint64_t(16) << 20;
// Regions together may cover the page this many times over before the
// decoder stops taking more of them.
constexpr std::uint64_t kPageCoverage = 16;

bool IsRegion(unsigned type)
{
    switch (type) {
    case 4:
    case 6:
    case 7:
    case 20:
    case 22:
    case 23:
    case 36:
    case 38:
    case 39:
    case 40:
    case 42:
    case 43:
        return true;
    default:
        return false;
    }
}

std::uint16_t GetU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// A count read from segment data, against what the rest of the data can
// code: at most kCountsPerByte per byte beyond kFreeCount.
bool CountFits(std::uint64_t count, std::size_t bytesLeft)
{
    return count <= kFreeCount + kCountsPerByte * bytesLeft;
}

// Which segments of the page go to the decoder, and whether the page's own
// size is justified by what is painted on it.
struct PagePlan {
    std::vector<bool> keep;
    bool plausible = true;
};

// Checks each segment's declared sizes and counts against its data and the
// page: a segment that claims more than it can hold is left out (the page
// then shows without it, as with any damaged segment), and regions stop
// being taken once they have covered the page kPageCoverage times.
PagePlan PlanPage(const JB2_Document_Context& doc, std::uint64_t pageWidth, std::uint64_t pageHeight)
{
    PagePlan plan;
    plan.keep.assign(doc.segments.size(), true);
    const std::uint64_t pageArea = pageWidth * pageHeight;
    const std::uint64_t areaLimit = std::max<std::uint64_t>(pageArea, std::uint64_t(1) << 20);
    const std::uint64_t coverageLimit = kPageCoverage * areaLimit;
    std::uint64_t covered = 0;
    std::uint64_t paintedBytes = 0;
    for (std::size_t i = 0; i < doc.segments.size(); ++i) {
        const SegmentSpan& seg = doc.segments[i];
        const std::uint8_t* d = doc.data.data() + seg.dataStart;
        const std::size_t n = seg.end - seg.dataStart;
        bool ok = true;
        if (seg.type == 0 && n >= 2) {
            // Symbol dictionary: flags, adaptive pixels, exported and new
            // symbol counts.
            const unsigned flags = GetU16(d);
            const bool huffman = flags & 1;
            const bool refineAggregate = flags & 2;
            std::size_t at = 2;
            if (!huffman)
                at += ((flags >> 10) & 3) == 0 ? 8 : 2;
            if (refineAggregate && !(flags & 0x1000))
                at += 4;
            if (n >= at + 8) {
                const std::uint64_t exported = GetU32(d + at);
                const std::uint64_t fresh = GetU32(d + at + 4);
                const std::size_t left = n - at - 8;
                ok = CountFits(fresh, left) && CountFits(exported, left + fresh);
            }
        } else if (seg.type == 16 && n >= 7) {
            // Pattern dictionary: GRAYMAX + 1 patterns in one collective
            // bitmap.
            ok = CountFits(std::uint64_t(GetU32(d + 3)) + 1, n - 7);
        } else if (IsRegion(seg.type)) {
            if (n < 17) {
                ok = false;
            } else {
                const std::uint64_t w = GetU32(d);
                const std::uint64_t h = GetU32(d + 4);
                const std::uint64_t x = GetU32(d + 8);
                const std::uint64_t y = GetU32(d + 12);
                const std::uint64_t area = w * h;
                ok = w <= 0xFFFFFFFEu && h <= 0xFFFFFFFEu && area <= areaLimit && covered + area <= coverageLimit;
                if (ok && (seg.type == 4 || seg.type == 6 || seg.type == 7) && n >= 19) {
                    // Text region: flags, Huffman flags, refinement pixels,
                    // then the number of glyph instances.
                    const unsigned flags = GetU16(d + 17);
                    std::size_t at = 19;
                    if (flags & 1)
                        at += 2;
                    if ((flags & 2) && !(flags & 0x8000))
                        at += 4;
                    if (n >= at + 4) {
                        const std::uint64_t instances = GetU32(d + at);
                        ok = instances <= std::max<std::uint64_t>(area, 1) && CountFits(instances, n - at - 4);
                    }
                }
                if (ok && (seg.type == 20 || seg.type == 22 || seg.type == 23) && n >= 17 + 1 + 8) {
                    // Halftone region: a grid of HGW x HGH cells, each a
                    // pattern placed on the region; a grid of far more cells
                    // than the region has pixels places nothing new.
                    const std::uint64_t cells = std::uint64_t(GetU32(d + 18)) * GetU32(d + 22);
                    ok = cells <= kFreeCount + 4 * area;
                }
                if (ok) {
                    covered += area;
                    // Only intermediate regions (4, 20, 36, 40) stay off
                    // the page; the others paint where they meet it.
                    if (seg.type != 4 && seg.type != 20 && seg.type != 36 && seg.type != 40 && x < pageWidth &&
                        (pageHeight == 0 || y < pageHeight)) {
                        const std::uint64_t cw = std::min(w, pageWidth - x);
                        const std::uint64_t ch = pageHeight ? std::min(h, pageHeight - y) : h;
                        paintedBytes += (cw + 7) / 8 * ch;
                    }
                }
            }
        }
        plan.keep[i] = ok;
    }
    const std::uint64_t pageBytes = (pageWidth + 7) / 8 * pageHeight;
    plan.plausible = pageBytes <= std::max(kUnpaintedPageBytes, 2 * paintedBytes);
    return plan;
}

} // namespace

JB2_Error JB2_Compress_Start(JB2_Handle_Compress* handle, JB2_Callback_Alloc alloc, void* allocParam,
                             JB2_Callback_Free free, void* freeParam, JB2_Callback_Message, void*)
{
    if (!handle)
        return cJB2_Error_Invalid_Parameter;
    auto* ctx = new (std::nothrow) JB2_Compress_Context();
    if (!ctx)
        return cJB2_Error_Not_Enough_Memory;
    ctx->callbacks = {alloc, allocParam, free, freeParam, nullptr, nullptr};
    *handle = ctx;
    return cJB2_Error_OK;
}

JB2_Error JB2_Compress_Set_Property(JB2_Handle_Compress handle, long property, unsigned long value)
{
    if (!handle)
        return cJB2_Error_Invalid_Parameter;
    const bool started = handle->coder != nullptr;
    switch (property) {
    case cJB2_Prop_Page_Width:
    case cJB2_Prop_Page_Height:
        if (started || value == 0 || value > 0xFFFFFFFEul)
            return cJB2_Error_Invalid_Parameter;
        (property == cJB2_Prop_Page_Width ? handle->width : handle->height) = static_cast<std::uint32_t>(value);
        return cJB2_Error_OK;
    case cJB2_Prop_Resolution_X:
    case cJB2_Prop_Resolution_Y:
        if (value > 0xFFFFFFFFul)
            return cJB2_Error_Invalid_Parameter;
        (property == cJB2_Prop_Resolution_X ? handle->resX : handle->resY) = static_cast<std::uint32_t>(value);
        return cJB2_Error_OK;
    case cJB2_Prop_Bitmap_Coder:
        return value == 10 || value == 20 ? cJB2_Error_OK : cJB2_Error_Invalid_Parameter;
    case cJB2_Prop_Generic_Template:
    case cJB2_Prop_Text_Template:
        return value <= 3 ? cJB2_Error_OK : cJB2_Error_Invalid_Parameter;
    case cJB2_Prop_Symbol_Matching:
        return value <= 2 ? cJB2_Error_OK : cJB2_Error_Invalid_Parameter;
    case cJB2_Prop_Symbol_Quality:
        return value <= 10 ? cJB2_Error_OK : cJB2_Error_Invalid_Parameter;
    case cJB2_Prop_Encoding_Mode:
        return value <= 1 ? cJB2_Error_OK : cJB2_Error_Invalid_Parameter;
    default:
        return cJB2_Error_Not_Supported;
    }
}

JB2_Error JB2_Compress_Line(JB2_Handle_Compress handle, const unsigned char* row)
{
    if (!handle || !row)
        return cJB2_Error_Invalid_Parameter;
    if (handle->width == 0 || handle->height == 0 || handle->rows >= handle->height)
        return cJB2_Error_Failure;
    try {
        if (!handle->coder)
            handle->coder.reset(new GenericRegionEncoder(handle->width));
        handle->coder->AddRow(row);
    } catch (const std::bad_alloc&) {
        return cJB2_Error_Not_Enough_Memory;
    }
    ++handle->rows;
    return cJB2_Error_OK;
}

JB2_Error JB2_Compress_End(JB2_Handle_Compress* handle, JB2_Handle_Document* document)
{
    if (!handle || !*handle || !document)
        return cJB2_Error_Invalid_Parameter;
    std::unique_ptr<JB2_Compress_Context> ctx(*handle);
    *handle = nullptr;
    *document = nullptr;
    if (ctx->rows == 0)
        return cJB2_Error_Failure;
    try {
        const std::vector<std::uint8_t> white((ctx->width + 7) / 8, 0);
        while (ctx->rows < ctx->height) {
            ctx->coder->AddRow(white.data());
            ++ctx->rows;
        }
        const std::vector<std::uint8_t>& coded = ctx->coder->Finish();
        std::unique_ptr<JB2_Document_Context> doc(new JB2_Document_Context());
        doc->callbacks = ctx->callbacks;
        std::vector<std::uint8_t>& out = doc->data;
        out.reserve(coded.size() + 64);
        // Page information: size, resolution, eventually lossless, default
        // pixel white, combination OR, not striped.
        PutSegmentHeader(out, 0, kPageInformation, 19);
        PutU32(out, ctx->width);
        PutU32(out, ctx->height);
        PutU32(out, ctx->resX);
        PutU32(out, ctx->resY);
        out.push_back(0x01);
        out.push_back(0);
        out.push_back(0);
        // The whole page as one immediate lossless generic region.
        PutSegmentHeader(out, 1, kImmediateLosslessGenericRegion,
                         static_cast<std::uint32_t>(17 + 1 + 8 + coded.size()));
        PutU32(out, ctx->width);
        PutU32(out, ctx->height);
        PutU32(out, 0);
        PutU32(out, 0);
        out.push_back(0);    // combination operator OR
        out.push_back(0x00); // arithmetic, template 0, no typical prediction
        for (std::int8_t v : GenericRegionEncoder::kAdaptivePixels)
            out.push_back(static_cast<std::uint8_t>(v));
        out.insert(out.end(), coded.begin(), coded.end());
        PageInfo page;
        page.association = 1;
        page.width = ctx->width;
        page.height = ctx->height;
        page.resX = ctx->resX;
        page.resY = ctx->resY;
        doc->pages.push_back(page);
        *document = doc.release();
    } catch (const std::bad_alloc&) {
        return cJB2_Error_Not_Enough_Memory;
    }
    return cJB2_Error_OK;
}

JB2_Error JB2_Document_Export_Document(JB2_Handle_Document document, JB2_Callback_Write write, void* writeParam,
                                       long format)
{
    if (!document || !write)
        return cJB2_Error_Invalid_Parameter;
    if (format != cJB2_Export_Embedded_Stream)
        return cJB2_Error_Not_Supported;
    if (document->pages.size() != 1)
        return cJB2_Error_Failure;
    const std::size_t n = document->data.size();
    if (n && write(document->data.data(), 0, static_cast<unsigned long>(n), writeParam) != n)
        return cJB2_Error_Failure;
    return cJB2_Error_OK;
}

JB2_Error JB2_Document_Start(JB2_Handle_Document* handle, JB2_Callback_Alloc alloc, void* allocParam,
                             JB2_Callback_Free free, void* freeParam, JB2_Callback_Read read, void* readParam,
                             unsigned long dataLength, JB2_Callback_Message message, void* messageParam)
{
    if (!handle || !read)
        return cJB2_Error_Invalid_Parameter;
    *handle = nullptr;
    std::unique_ptr<JB2_Document_Context> doc(new (std::nothrow) JB2_Document_Context());
    if (!doc)
        return cJB2_Error_Not_Enough_Memory;
    doc->callbacks = {alloc, allocParam, free, freeParam, message, messageParam};
    try {
        SegmentReader(*doc, read, readParam, dataLength).ReadAll();
    } catch (const std::bad_alloc&) {
        return cJB2_Error_Not_Enough_Memory;
    }
    if (doc->data.empty())
        return cJB2_Error_Invalid_Data;
    *handle = doc.release();
    return cJB2_Error_OK;
}

JB2_Error JB2_Document_Get_Property(JB2_Handle_Document handle, long property, unsigned long* value)
{
    if (!handle || !value)
        return cJB2_Error_Invalid_Parameter;
    if (property == cJB2_Prop_Number_Of_Pages) {
        *value = static_cast<unsigned long>(handle->pages.size());
        return cJB2_Error_OK;
    }
    if (property == cJB2_Prop_Page_Supported) {
        *value = handle->supported ? 1 : 0;
        return cJB2_Error_OK;
    }
    if (handle->page >= handle->pages.size())
        return cJB2_Error_Failure;
    const PageInfo& page = handle->pages[handle->page];
    switch (property) {
    case cJB2_Prop_Page_Plausible:
    case cJB2_Prop_Segments_Left_Out: {
        unsigned long height = 0;
        JB2_Document_Get_Property(handle, cJB2_Prop_Page_Height, &height);
        const PagePlan plan = PlanPage(*handle, page.width, height);
        *value = property == cJB2_Prop_Page_Plausible
                     ? (plan.plausible ? 1 : 0)
                     : static_cast<unsigned long>(std::count(plan.keep.begin(), plan.keep.end(), false));
        return cJB2_Error_OK;
    }
    case cJB2_Prop_Page_Width:
        *value = page.width;
        return cJB2_Error_OK;
    case cJB2_Prop_Page_Height:
        *value = page.height;
        if (page.height == kUnknownLength) {
            // A striped page of unknown height ends with its last stripe.
            unsigned long height = 0;
            for (const auto& end : handle->stripeEnds)
                if (end.first == page.association)
                    height = std::max<unsigned long>(height, static_cast<unsigned long>(end.second) + 1);
            *value = height;
        }
        return cJB2_Error_OK;
    case cJB2_Prop_Resolution_X:
        *value = page.resX;
        return cJB2_Error_OK;
    case cJB2_Prop_Resolution_Y:
        *value = page.resY;
        return cJB2_Error_OK;
    default:
        return cJB2_Error_Not_Supported;
    }
}

JB2_Error JB2_Document_Set_Page(JB2_Handle_Document handle, unsigned long page)
{
    if (!handle || page >= handle->pages.size())
        return cJB2_Error_Invalid_Parameter;
    handle->page = page;
    return cJB2_Error_OK;
}

namespace {

// jbig2dec, loaded on first use (a program that meets no JBIG2 picture never
// maps it). jbig2_ctx_new is a macro of jbig2_ctx_new_imp with the header's
// version.
struct Jbig2dec {
    decltype(&::jbig2_complete_page) complete_page;
    decltype(&::jbig2_ctx_free) ctx_free;
    decltype(&::jbig2_ctx_new_imp) ctx_new_imp;
    decltype(&::jbig2_data_in) data_in;
    decltype(&::jbig2_page_out) page_out;
    decltype(&::jbig2_release_page) release_page;
};

bool Bind(SharedLibrary& l, Jbig2dec& e)
{
    return l.Bind("jbig2_complete_page", e.complete_page) && l.Bind("jbig2_ctx_free", e.ctx_free) &&
           l.Bind("jbig2_ctx_new_imp", e.ctx_new_imp) && l.Bind("jbig2_data_in", e.data_in) &&
           l.Bind("jbig2_page_out", e.page_out) && l.Bind("jbig2_release_page", e.release_page);
}

const LoadedLibrary<Jbig2dec>& Loaded()
{
    static const LoadedLibrary<Jbig2dec> loaded("libjbig2dec.so.0", Bind);
    return loaded;
}

struct JbigContextCloser {
    const Jbig2dec& lib;
    Jbig2Ctx* ctx = nullptr;
    Jbig2Image* image = nullptr;
    explicit JbigContextCloser(const Jbig2dec& library) : lib(library) {}
    ~JbigContextCloser()
    {
        if (image)
            lib.release_page(ctx, image);
        if (ctx)
            lib.ctx_free(ctx);
    }
};

} // namespace

JB2_Error JB2_Document_Decompress_Page(JB2_Handle_Document handle, double scaleX, double scaleY, long left, long right,
                                       long top, long bottom, JB2_Callback_Output output, void* outputParam)
{
    if (!handle || !output)
        return cJB2_Error_Invalid_Parameter;
    if (scaleX != 1.0 || scaleY != 1.0 || left || right || top || bottom)
        return cJB2_Error_Not_Supported;
    if (handle->page >= handle->pages.size())
        return cJB2_Error_Failure;

    // The page bitmap and what the regions on it need, with room for
    // symbol dictionaries; a page beyond this is refused before any
    // allocation.
    unsigned long height = 0;
    JB2_Document_Get_Property(handle, cJB2_Prop_Page_Height, &height);
    const std::uint64_t pageBytes = (std::uint64_t(handle->pages[handle->page].width) + 7) / 8 * height;
    constexpr std::uint64_t kLimit = std::uint64_t(1) << 30;
    if (pageBytes > kLimit / 4)
        return cJB2_Error_Not_Enough_Memory;

    GuardedAllocator guard;
    guard.hook.base = {&GuardedAllocator::Alloc, &GuardedAllocator::Free, &GuardedAllocator::Realloc};
    guard.hook.self = &guard;
    guard.cb = handle->callbacks;
    guard.limit = static_cast<std::size_t>(std::min<std::uint64_t>(kLimit, (64u << 20) + 4 * pageBytes));
    const Jbig2dec* lib = Loaded().Find();
    if (!lib)
        return cJB2_Error_Missing_Library;
    JbigContextCloser closer(*lib);
    closer.ctx = lib->ctx_new_imp(&guard.hook.base, JBIG2_OPTIONS_EMBEDDED, nullptr, &GuardedAllocator::Error, &guard,
                                  JBIG2_VERSION_MAJOR, JBIG2_VERSION_MINOR);
    if (guard.pending)
        std::rethrow_exception(guard.pending);
    if (!closer.ctx)
        return cJB2_Error_Not_Enough_Memory;
    // The segments one at a time, so that an abort is seen between them; a
    // damaged page is still shown as far as it decoded.
    const PagePlan plan = PlanPage(*handle, handle->pages[handle->page].width, height);
    if (!plan.plausible)
        return cJB2_Error_Invalid_Data;
    guard.abort = &handle->abort;
    guard.progress = handle->progress;
    guard.progressParam = handle->progressParam;
    for (std::size_t i = 0; i < handle->segments.size(); ++i) {
        if (guard.Stopped()) {
            if (guard.pending)
                std::rethrow_exception(guard.pending);
            return cJB2_Error_Aborted;
        }
        if (!plan.keep[i])
            continue;
        const SegmentSpan& seg = handle->segments[i];
        lib->data_in(closer.ctx, handle->data.data() + seg.start, seg.end - seg.start);
        if (guard.pending)
            std::rethrow_exception(guard.pending);
    }
    if (handle->abort.load(std::memory_order_relaxed))
        return cJB2_Error_Aborted;
    lib->complete_page(closer.ctx);
    if (guard.pending)
        std::rethrow_exception(guard.pending);
    if (handle->abort.load(std::memory_order_relaxed))
        return cJB2_Error_Aborted;
    for (unsigned long i = 0;; ++i) {
        closer.image = lib->page_out(closer.ctx);
        if (guard.pending)
            std::rethrow_exception(guard.pending);
        if (!closer.image)
            return guard.fatal || guard.used >= guard.limit ? cJB2_Error_Invalid_Data : cJB2_Error_Failure;
        if (i == handle->page)
            break;
        lib->release_page(closer.ctx, closer.image);
        closer.image = nullptr;
    }

    const Jbig2Image* image = closer.image;
    const std::size_t rowBytes = (std::size_t(image->width) + 7) / 8;
    std::vector<unsigned char> row(rowBytes ? rowBytes : 1);
    const unsigned tailBits = image->width & 7;
    const unsigned char tailMask = tailBits ? static_cast<unsigned char>(0xFF << (8 - tailBits)) : 0xFF;
    for (std::uint32_t y = 0; y < image->height; ++y) {
        if (rowBytes) {
            std::memcpy(row.data(), image->data + std::size_t(y) * image->stride, rowBytes);
            row[rowBytes - 1] &= tailMask; // the pad bits are white
        }
        if (output(row.data(), y, image->width, 1, outputParam) != 0)
            return cJB2_Error_Failure;
    }
    return cJB2_Error_OK;
}

JB2_Error JB2_Document_Set_Progress_Callback(JB2_Handle_Document handle, JB2_Callback_Progress progress, void* param)
{
    if (!handle)
        return cJB2_Error_Invalid_Parameter;
    handle->progress = progress;
    handle->progressParam = param;
    return cJB2_Error_OK;
}

JB2_Error JB2_Document_Abort(JB2_Handle_Document handle)
{
    if (!handle)
        return cJB2_Error_Invalid_Parameter;
    handle->abort.store(true, std::memory_order_relaxed);
    return cJB2_Error_OK;
}

JB2_Error JB2_Document_End(JB2_Handle_Document* handle)
{
    if (!handle)
        return cJB2_Error_Invalid_Parameter;
    delete *handle;
    *handle = nullptr;
    return cJB2_Error_OK;
}

std::string JB2_Library_Unavailable()
{
    std::string why;
    return Loaded().Find(&why) ? std::string() : why;
}

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
